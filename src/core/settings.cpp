// settings.cpp -- the grouped reads and writes of the two settings files, by the key table.
#include "core/settings.h"

#include <iterator>
#include <string>
#include <utility>

#include "core/controller.h"

namespace core::settings {

static_assert([] {
  for (int i = 0; i < static_cast<int>(std::size(all_keys)); ++i)
    if (static_cast<int>(all_keys[i].id) != i) return false;
  return true;
}(), "the key table is in the order of its enum");

double read(const IniFile& ini, Key k) {
  const auto& i = info(k);
  return ini.read(i.section, i.key, i.fallback);
}

void write(IniFile& ini, Key k, double value) { ini.write(info(k).section, info(k).key, value); }

double read_setting(Controller& g, Key k) { return read(IniFile(g.io.files(), info(k).file), k); }

void write_setting(Controller& g, Key k, double value) {
  IniFile ini(g.io.files(), info(k).file);
  write(ini, k, value);
  ini.save();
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
  write(ini, Key::build, read(ini, Key::build) + 1);
  ini.save();
}

void read_language_screen_settings(Controller& g) {
  IniFile ini(g.io.files(), setting_ini);
  g.__main_character = read(ini, Key::main_character);
  g.language_tmp = read(ini, Key::language);
}

void read_main_menu_settings(Controller& g) {
  IniFile ini(g.io.files(), setting_ini);
  auto& o = g.option_database;
  g.h_score = read(ini, Key::high_score);
  o.steering = read(ini, Key::steering);
  o.umbrel = read(ini, Key::umbrel);
  o.developer = read(ini, Key::developer);
  read(ini, Key::interrupt);  // read as the game always has; nothing depends on it
  o.winter = read(ini, Key::winter);
  o.auto_save = read(ini, Key::auto_save);
  g.guesture_tutorial = read(ini, Key::guesture_tutorial);
}

void read_sound_settings(Controller& g) {
  IniFile ini(g.io.files(), setting_ini);
  g.option_database.music = read(ini, Key::music);
  g.option_database.sound = read(ini, Key::sound);
  g.option_database.vibration = read(ini, Key::vibration);
}

void read_lottery_settings(Controller& g) {
  IniFile ini(g.io.files(), day_db_ini);
  g.tmp_save_day = read(ini, Key::day);
  g.character_num = read(ini, Key::character_num);
}

void write_round_end_settings(Controller& g) {
  IniFile ini(g.io.files(), setting_ini);
  if (!ini.existed()) return;
  write(ini, Key::interrupt, 0);
  write(ini, Key::replay, 1);
  write(ini, Key::difficulty, g.set_difficulty);
  write(ini, Key::high_score, g.h_score);
  ini.save();
}

void store_options(Controller& g) {
  const auto& o = g.option_database;
  IniFile ini(g.io.files(), setting_ini);
  write(ini, Key::music, o.music);
  write(ini, Key::sound, o.sound);
  write(ini, Key::vibration, o.vibration);
  write(ini, Key::steering, o.steering);
  write(ini, Key::umbrel, o.umbrel);
  write(ini, Key::developer, o.developer);
  write(ini, Key::winter, o.winter);
  write(ini, Key::auto_save, o.auto_save);
  ini.save();
}

void store_control_console(Controller& g) { write_setting(g, Key::steering, g.option_database.steering); }

void store_system_console(Controller& g) {
  const auto& o = g.option_database;
  IniFile ini(g.io.files(), setting_ini);
  write(ini, Key::vibration, o.vibration);
  write(ini, Key::developer, o.developer);
  write(ini, Key::umbrel, o.umbrel);
  write(ini, Key::winter, o.winter);
  write(ini, Key::auto_save, 0);
  ini.save();
}

void full_data_reset(Controller& g) {
  IniFile ini(g.io.files(), setting_ini);
  for (const auto& [key, value] : {std::pair{Key::winter, 0}, {Key::music, 1}, {Key::sound, 1},
                                   {Key::vibration, 1}, {Key::steering, 1}, {Key::developer, 0},
                                   {Key::umbrel, 0}, {Key::replay, 0}, {Key::system_replay, 0},
                                   {Key::tutorial, 0}, {Key::auto_save, 0}, {Key::high_score, 0},
                                   {Key::main_character, 0}, {Key::guesture_tutorial, 0},
                                   {Key::language, 0}})
    write(ini, key, value);
  ini.save();
}

void store_leaving_game(Controller& g) {
  IniFile ini(g.io.files(), setting_ini);
  write(ini, Key::main_character, g.__main_character);
  write(ini, Key::guesture_tutorial, 1);
  ini.save();
}

void store_lottery_result(Controller& g) {
  IniFile ini(g.io.files(), day_db_ini);
  write(ini, Key::day, g.io.day_of_month());
  write(ini, Key::character_num, g.character_num);
  ini.save();
}

// A player who closes the window or leaves the page has left the screen, as its EXIT or
// back key leaves it, and expects the choices made there kept: the options and the consoles
// store what leaving them stores, the main menu what leaving the game from it stores. A
// quit is no answer to the data reset's question: with the reset pending the system console
// stores nothing, as when the answer is no. A round is saved only when it ends, so a quit in
// play stores nothing; neither do the other screens, whose ways out store nothing.
void store_at_quit(Controller& g) {
  if (screen_on(g, Screen::options)) {
    store_options(g);
  } else if (screen_on(g, Screen::control_console)) {
    store_control_console(g);
  } else if (screen_on(g, Screen::system_console)) {
    if (g.option_database.reset_pending != 1) store_system_console(g);
  } else if (screen_on(g, Screen::main_menu)) {
    store_leaving_game(g);
  }
}

namespace {
void tell(Controller& g, const FileTroubleText& text) {
  if (in_korean(g)) {
    g.io.dialogs().message(text.korean);
  } else if (in_japanese(g)) {
    g.io.dialogs().message(text.japanese);
  } else {
    g.io.dialogs().message(text.korean + "\r\n" + text.japanese);
  }
}
}  // namespace

FileTroubleText set_aside_text(const platform::SetAside& file) {
  if (file.browser)
    return {file.name + " 파일을 다 읽을 수 없어서 원본을 이 브라우저의 저장 공간에 따로 옮겨 두었습니다.",
            file.name + " を読み切れなかったため、元のファイルをこのブラウザの保存領域に別に残しました。"};
  return {file.name + " 파일을 다 읽을 수 없어서 원본을 " + file.kept_as + "(으)로 옮겨 두었습니다.",
          file.name + " を読み切れなかったため、元のファイルを " + file.kept_as + " として残しました。"};
}

FileTroubleText save_failure_text(const platform::SaveFailure& failure) {
  const std::string korean = failure.browser ? "이 브라우저" : failure.dir;
  const std::string japanese = failure.browser ? "このブラウザ" : failure.dir;
  return {korean + "에 저장할 수 없어서 이번 진행 상황은 남지 않습니다.",
          japanese + "に保存できないため、今回の進行状況は残りません。"};
}

void tell_file_troubles(Controller& g) {
  auto& files = g.io.files();
  for (const auto& file : files.take_set_aside()) tell(g, set_aside_text(file));
  if (const auto failure = files.take_save_failure()) tell(g, save_failure_text(*failure));
}

}  // namespace core::settings
