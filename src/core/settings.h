// settings.h -- the two INI files of the data directory and the grouped reads and writes
// the screens make. Each group opens its file, does its accesses in order and saves it.
#pragma once

#include <string>
#include <string_view>

#include "core/ini_file.h"
#include "platform/platform.h"

namespace core {
class Controller;
}

namespace core::settings {

inline constexpr const char* setting_ini = "setting.ini";
inline constexpr const char* day_db_ini = "day_db.ini";

// Every key the game keeps, each once with its file, section and the value a read gives when
// the key is missing or damaged.
// clang-format off
#define SETTINGS_KEYS(X)                                                       \
  X(build, setting_ini, "system", "build", 0)                                  \
  X(language, setting_ini, "system", "language", 0)                            \
  X(main_character, setting_ini, "system", "__main_character", 0)              \
  X(tutorial, setting_ini, "system", "tutorial", 0)                            \
  X(guesture_tutorial, setting_ini, "system", "guesture_tutorial", 0)          \
  X(steering, setting_ini, "system", "key", 1)                                 \
  X(umbrel, setting_ini, "system", "umbrelmod", 0)                             \
  X(developer, setting_ini, "system", "dev", 0)                                \
  X(auto_save, setting_ini, "system", "auto_save", 0)                          \
  X(music, setting_ini, "system", "bgm", 1)                                    \
  X(sound, setting_ini, "system", "se_bgm", 1)                                 \
  X(system_replay, setting_ini, "system", "replay", 0)                         \
  X(high_score, setting_ini, "game", "high_score", 0)                          \
  X(difficulty, setting_ini, "game", "difficulty", 1)                          \
  X(replay, setting_ini, "game", "replay", 0)                                  \
  X(interrupt, setting_ini, "game", "interrupt", 0)                            \
  X(winter, setting_ini, "game", "snow", 1)                                    \
  X(vibration, setting_ini, "game", "vibration", 1)                            \
  X(day, day_db_ini, "system", "day", 0)                                       \
  X(character_num, day_db_ini, "system", "character_num", 0)
// clang-format on

enum class Key {
#define SETTINGS_ENUM_ENTRY(id, file, section, key, fallback) id,
  SETTINGS_KEYS(SETTINGS_ENUM_ENTRY)
#undef SETTINGS_ENUM_ENTRY
};

struct KeyInfo {
  Key id;
  const char* file;
  const char* section;
  const char* key;
  double fallback;
};

inline constexpr KeyInfo all_keys[] = {
#define SETTINGS_TABLE_ENTRY(id, file, section, key, fallback) {Key::id, file, section, key, fallback},
    SETTINGS_KEYS(SETTINGS_TABLE_ENTRY)
#undef SETTINGS_TABLE_ENTRY
};

constexpr const KeyInfo& info(Key k) { return all_keys[static_cast<int>(k)]; }

// A key of an open file: its value, or its default.
double read(const IniFile& ini, Key k);
void write(IniFile& ini, Key k, double value);

// Single accesses, each its own group: by the table, or with the caller's own default.
double read_setting(Controller& g, Key k);
void write_setting(Controller& g, Key k, double value);
double read_number(Controller& g, const char* file, std::string_view section,
                   std::string_view key, double fallback);
void write_number(Controller& g, const char* file, std::string_view section,
                  std::string_view key, double value);

// Start-up: [system] build + 1.
void advance_launch_counter(Controller& g);
// Language screen entry: `__main_character` and `language_tmp`.
void read_language_screen_settings(Controller& g);
// The main menu's entry, first: high score, steering, umbrel, developer, interrupt, snow,
// auto save and the swipe-hint flag.
void read_main_menu_settings(Controller& g);
// The main menu's entry, after the tutorial and replay flags: music, sound effects and
// vibration.
void read_sound_settings(Controller& g);
// The main menu's entry, last: the lottery's day into `tmp_save_day` and `character_num`.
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
// The run may end now (the window closed, the page hidden or left): what the way out of the
// screen in front would store, and nothing else. Changes nothing in the state.
void store_at_quit(Controller& g);
// A message box, in the chosen language (both while none is chosen), for every file of the
// data directory that was moved aside before being written over because it could not be
// read whole, and once when saving there has begun to fail.
void tell_file_troubles(Controller& g);
// The text of those boxes, in Korean and in Japanese. The page names no folder: its saves lie
// in the browser's storage, which the player cannot open.
struct FileTroubleText {
  std::string korean, japanese;
};
FileTroubleText set_aside_text(const platform::SetAside& file);
FileTroubleText save_failure_text(const platform::SaveFailure& failure);

}  // namespace core::settings
