// settings.h -- the two INI files of the data directory and the grouped reads and writes
// the screens make. Each group opens its file, does its accesses in order and saves it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Files;
}

namespace core {
class Controller;
}

namespace core::settings {

inline constexpr const char* setting_ini = "setting.ini";
inline constexpr const char* day_db_ini = "day_db.ini";

// One INI file, loaded at open and written (atomically) by save(). A key that is missing
// or does not hold a number reads as the caller's default.
class IniFile {
 public:
  IniFile(platform::Files& files, std::string name);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;
  bool existed() const;
  double read(std::string_view section, std::string_view key, double fallback) const;
  void write(std::string_view section, std::string_view key, double value);
  bool save();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Single accesses, each its own group.
double read_number(Controller& g, const char* file, std::string_view section,
                   std::string_view key, double fallback);
void write_number(Controller& g, const char* file, std::string_view section,
                  std::string_view key, double value);

// Start-up: [system] build + 1.
void advance_launch_counter(Controller& g);
// Language screen entry: `__main_character` and `language_tmp`.
void read_language_screen_settings(Controller& g);
// Main-menu entry, step 5: high score, steering, umbrel, developer, interrupt, snow,
// auto save and the swipe-hint flag.
void read_main_menu_settings(Controller& g);
// Main-menu entry, step 8: music, sound effects and vibration.
void read_sound_settings(Controller& g);
// Main-menu entry, step 9: the lottery's day into `tmp_save_day` and `character_num`.
void read_lottery_settings(Controller& g);
// End of a live round, only if setting.ini exists: interrupt 0, replay 1, difficulty, high score.
void write_round_end_settings(Controller& g);
// Leaving the options screen: all eight options.
void store_options(Controller& g);
// Leaving the control console: the steering mode.
void store_control_console(Controller& g);
// Leaving the system console without a reset: its switches, auto save 0.
void store_system_console(Controller& g);
// The full data reset's fifteen writes, in their fixed order.
void full_data_reset(Controller& g);
// Leaving the game from the main menu: the chosen character and guesture_tutorial 1.
void store_leaving_game(Controller& g);
// The lottery's result: today's day and `character_num`.
void store_lottery_result(Controller& g);

}  // namespace core::settings
