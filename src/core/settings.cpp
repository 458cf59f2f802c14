// settings.cpp -- SimpleIni over the platform's data directory.
#include "core/settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include "core/controller.h"

namespace core::settings {

struct IniFile::Impl {
  Impl(platform::Files& f, std::string n) : files(f), name(std::move(n)) {}
  platform::Files& files;
  std::string name;
  bool existed = false;
  CSimpleIniA ini{false, false, false};
};

IniFile::IniFile(platform::Files& files, std::string name)
    : impl_(std::make_unique<Impl>(files, std::move(name))) {
  if (auto text = files.read(impl_->name)) {
    impl_->existed = true;
    // A damaged file loads what it can; unreadable keys then read as their defaults.
    impl_->ini.LoadData(text->data(), text->size());
  }
}

IniFile::~IniFile() = default;

bool IniFile::existed() const { return impl_->existed; }

double IniFile::read(std::string_view section, std::string_view key, double fallback) const {
  const char* text =
      impl_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
  if (text == nullptr) return fallback;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text, &end);
  if (end == text || errno == ERANGE || !std::isfinite(v)) return fallback;
  while (*end == ' ' || *end == '\t' || *end == '"') ++end;
  if (*end != '\0') return fallback;
  return v;
}

void IniFile::write(std::string_view section, std::string_view key, double value) {
  std::string text;
  if (value == std::floor(value) && std::fabs(value) < 9.0e15) {
    text = std::to_string(static_cast<long long>(value));
  } else {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    text = buf;
  }
  impl_->ini.SetValue(std::string(section).c_str(), std::string(key).c_str(), text.c_str());
}

bool IniFile::save() {
  std::string out;
  if (impl_->ini.Save(out) < 0) return false;
  return impl_->files.write(impl_->name, out);
}

double read_number(Controller& g, const char* file, std::string_view section,
                   std::string_view key, double fallback) {
  return IniFile(g.io.files(), file).read(section, key, fallback);
}

void write_number(Controller& g, const char* file, std::string_view section,
                  std::string_view key, double value) {
  IniFile ini(g.io.files(), file);
  ini.write(section, key, value);
  ini.save();
}

void advance_launch_counter(Controller& g) {
  IniFile ini(g.io.files(), setting_ini);
  ini.write("system", "build", ini.read("system", "build", 0) + 1);
  ini.save();
}

void read_language_screen_settings(Controller& g) {
  IniFile ini(g.io.files(), setting_ini);
  g.__main_character = ini.read("system", "__main_character", 0);
  g.language_tmp = ini.read("system", "language", 0);
}

void read_main_menu_settings(Controller& g) {
  IniFile ini(g.io.files(), setting_ini);
  g.h_score = ini.read("game", "high_score", 0);
  g.option_database.steering = ini.read("system", "key", 1);
  g.option_database.umbrel = ini.read("system", "umbrelmod", 0);
  g.option_database.developer = ini.read("system", "dev", 0);
  ini.read("game", "interrupt", 0);  // read as the game always has; nothing depends on it
  g.option_database.winter = ini.read("game", "snow", 1);
  g.option_database.auto_save = ini.read("system", "auto_save", 0);
  g.guesture_tutorial = ini.read("system", "guesture_tutorial", 0);
}

void read_sound_settings(Controller& g) {
  IniFile ini(g.io.files(), setting_ini);
  g.option_database.music = ini.read("system", "bgm", 1);
  g.option_database.sound = ini.read("system", "se_bgm", 1);
  g.option_database.vibration = ini.read("game", "vibration", 1);
}

void read_lottery_settings(Controller& g) {
  IniFile ini(g.io.files(), day_db_ini);
  g.tmp_save_day = ini.read("system", "day", 0);
  g.character_num = ini.read("system", "character_num", 0);
}

void write_round_end_settings(Controller& g) {
  IniFile ini(g.io.files(), setting_ini);
  if (!ini.existed()) return;
  ini.write("game", "interrupt", 0);
  ini.write("game", "replay", 1);
  ini.write("game", "difficulty", g.set_difficulty);
  ini.write("game", "high_score", g.h_score);
  ini.save();
}

void store_options(Controller& g) {
  const auto& o = g.option_database;
  IniFile ini(g.io.files(), setting_ini);
  ini.write("system", "bgm", o.music);
  ini.write("system", "se_bgm", o.sound);
  ini.write("game", "vibration", o.vibration);
  ini.write("system", "key", o.steering);
  ini.write("system", "umbrelmod", o.umbrel);
  ini.write("system", "dev", o.developer);
  ini.write("game", "snow", o.winter);
  ini.write("system", "auto_save", o.auto_save);
  ini.save();
}

void store_control_console(Controller& g) {
  write_number(g, setting_ini, "system", "key", g.option_database.steering);
}

void store_system_console(Controller& g) {
  const auto& o = g.option_database;
  IniFile ini(g.io.files(), setting_ini);
  ini.write("game", "vibration", o.vibration);
  ini.write("system", "dev", o.developer);
  ini.write("system", "umbrelmod", o.umbrel);
  ini.write("game", "snow", o.winter);
  ini.write("system", "auto_save", 0);
  ini.save();
}

void full_data_reset(Controller& g) {
  IniFile ini(g.io.files(), setting_ini);
  ini.write("game", "snow", 0);
  ini.write("system", "bgm", 1);
  ini.write("system", "se_bgm", 1);
  ini.write("game", "vibration", 1);
  ini.write("system", "key", 1);
  ini.write("system", "dev", 0);
  ini.write("system", "umbrelmod", 0);
  ini.write("game", "replay", 0);
  ini.write("system", "replay", 0);
  ini.write("system", "tutorial", 0);
  ini.write("system", "auto_save", 0);
  ini.write("game", "high_score", 0);
  ini.write("system", "__main_character", 0);
  ini.write("system", "guesture_tutorial", 0);
  ini.write("system", "language", 0);
  ini.save();
}

void store_leaving_game(Controller& g) {
  IniFile ini(g.io.files(), setting_ini);
  ini.write("system", "__main_character", g.__main_character);
  ini.write("system", "guesture_tutorial", 1);
  ini.save();
}

void store_lottery_result(Controller& g) {
  IniFile ini(g.io.files(), day_db_ini);
  ini.write("system", "day", g.io.day_of_month());
  ini.write("system", "character_num", g.character_num);
  ini.save();
}

}  // namespace core::settings
