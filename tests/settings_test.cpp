// settings_test.cpp -- defaults, damaged files, the grouped writes and safe saving.
#include "core/settings.h"

#include <filesystem>

#include "game_fixture.h"

using testing_support::Game;
using testing_support::read_file;
using testing_support::write_file;
namespace settings = core::settings;

TEST(Settings, AFreshInstallationReadsTheDefaults) {
  Game game;
  auto& g = game.g();
  // The four readers each fill a part of the options and counters, so all of them run before the
  // checks.
  settings::read_main_menu_settings(g);
  settings::read_sound_settings(g);
  settings::read_lottery_settings(g);
  settings::read_language_screen_settings(g);
  EXPECT_EQ(g.h_score, 0);
  EXPECT_EQ(g.option_database.steering, 1);
  EXPECT_EQ(g.option_database.umbrel, 0);
  EXPECT_EQ(g.option_database.developer, 0);
  EXPECT_EQ(g.option_database.winter, 1);
  // A missing key reads as 0 here, although the defaults row of the options menu stores 1. The two
  // sets of defaults are not the same; winter differs as well, read as 1 but stored as 0.
  EXPECT_EQ(g.option_database.auto_save, 0);
  EXPECT_EQ(g.option_database.music, 1);
  EXPECT_EQ(g.option_database.sound, 1);
  EXPECT_EQ(g.option_database.vibration, 1);
  EXPECT_EQ(g.guesture_tutorial, 0);
  EXPECT_EQ(g.tmp_save_day, 0);
  EXPECT_EQ(g.language_tmp, 0);
  // The last argument is what a missing key reads as, so this 1 comes from the call and not from a
  // file.
  EXPECT_EQ(settings::read_number(g, settings::setting_ini, "game", "difficulty", 1), 1);
  // Reading creates nothing.
  EXPECT_FALSE(game.platform().files().exists("setting.ini"));
}

TEST(Settings, DamagedKeysReadAsTheirDefaultsAndTheRestSurvivesAWrite) {
  Game game;
  // Four kinds of damage: a word for a number, an empty value, a line with control characters, and
  // a number with a letter after it. high_score and se_bgm are whole and must come through.
  write_file(game.data_dir(), "setting.ini",
             "[game]\nhigh_score = 1234\nsnow = banana\nvibration=\n\x01\x02 garbage line\n"
             "[system]\nkey = 2x\nse_bgm = 0\n");
  auto& g = game.g();
  settings::read_main_menu_settings(g);
  settings::read_sound_settings(g);
  EXPECT_EQ(g.h_score, 1234);
  EXPECT_EQ(g.option_database.winter, 1);
  EXPECT_EQ(g.option_database.vibration, 1);
  // "2x" is not taken as 2: a value must be a number to its end, or the default 1 stands.
  EXPECT_EQ(g.option_database.steering, 1);
  EXPECT_EQ(g.option_database.sound, 0);

  // The write changes one key in a damaged file. The reads after it show that the whole keys of
  // both sections are carried over into the new file.
  settings::write_number(g, settings::setting_ini, "system", "language", 2);
  EXPECT_EQ(settings::read_number(g, settings::setting_ini, "game", "high_score", 0), 1234);
  EXPECT_EQ(settings::read_number(g, settings::setting_ini, "system", "language", 0), 2);
  EXPECT_EQ(settings::read_number(g, settings::setting_ini, "system", "se_bgm", 1), 0);
}

TEST(Settings, RoundEndWritesOnlyIntoAnExistingFile) {
  Game game;
  auto& g = game.g();
  g.set_difficulty = 3;
  g.h_score = 321;
  // There is no setting.ini yet, and the end of a round must not be what creates it.
  settings::write_round_end_settings(g);
  EXPECT_FALSE(game.platform().files().exists("setting.ini"));

  // Creates the file, so that the same call now has something to write into.
  settings::advance_launch_counter(g);
  settings::write_round_end_settings(g);
  // In these four reads the fallback differs from the expected value, 9 against 0 here, so a key
  // that was not written fails the check.
  EXPECT_EQ(settings::read_number(g, settings::setting_ini, "game", "interrupt", 9), 0);
  EXPECT_EQ(settings::read_number(g, settings::setting_ini, "game", "replay", 0), 1);
  EXPECT_EQ(settings::read_number(g, settings::setting_ini, "game", "difficulty", 0), 3);
  EXPECT_EQ(settings::read_number(g, settings::setting_ini, "game", "high_score", 0), 321);
}

TEST(Settings, FullDataResetRestoresFirstStartValuesAndKeepsTheRest) {
  Game game;
  // Mixes keys the reset must change with build and difficulty, which it must leave alone.
  write_file(game.data_dir(), "setting.ini",
             "[system]\nbuild = 7\nlanguage = 2\ntutorial = 1\ndev = 1\nkey = 2\n"
             "[game]\nhigh_score = 900\ndifficulty = 4\nreplay = 1\nsnow = 1\ninterrupt = 0\n");
  write_file(game.data_dir(), "day_db.ini", "[system]\nday = 5\ncharacter_num = 77\n");
  auto& g = game.g();
  settings::full_data_reset(g);
  struct Expect {
    const char* section;
    const char* key;
    double value;
  };
  // snow goes to 0, although a missing snow key reads as on, so the reset has to write the key and
  // cannot just remove it.
  for (const Expect& e :
       {Expect{"game", "snow", 0}, Expect{"system", "bgm", 1}, Expect{"system", "se_bgm", 1},
        Expect{"game", "vibration", 1}, Expect{"system", "key", 1}, Expect{"system", "dev", 0},
        Expect{"system", "umbrelmod", 0}, Expect{"game", "replay", 0},
        Expect{"system", "replay", 0}, Expect{"system", "tutorial", 0},
        Expect{"system", "auto_save", 0}, Expect{"game", "high_score", 0},
        Expect{"system", "__main_character", 0}, Expect{"system", "guesture_tutorial", 0},
        Expect{"system", "language", 0}, Expect{"system", "build", 7},
        Expect{"game", "difficulty", 4}}) {
    // No expected value is -1, so a missing key fails. That also proves keys such as auto_save,
    // which the file above does not have, are written by the reset.
    EXPECT_EQ(settings::read_number(g, settings::setting_ini, e.section, e.key, -1), e.value)
        << e.section << "/" << e.key;
  }
  // The lottery's file is left untouched, so a reset does not earn a second draw on the same day.
  EXPECT_EQ(settings::read_number(g, settings::day_db_ini, "system", "day", 0), 5);
  EXPECT_EQ(settings::read_number(g, settings::day_db_ini, "system", "character_num", 0), 77);
}

TEST(Settings, SavingReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  Game game;
  auto& g = game.g();
  // Two saves in a row, the second one over a file that already exists.
  settings::advance_launch_counter(g);
  settings::store_options(g);
  // A temporary file left behind would show up with an extension other than .ini.
  for (const auto& entry : std::filesystem::directory_iterator(game.data_dir()))
    EXPECT_EQ(entry.path().extension(), ".ini") << entry.path();
  // The loop above would also pass on an empty directory; this proves that a file was really
  // saved.
  EXPECT_NE(read_file(game.data_dir(), "setting.ini").find("build"), std::string::npos);
}

TEST(Settings, AnUnwritableDataDirectoryDoesNotStopTheGame) {
  // A directory below a regular file can be neither created nor written, even by root.
  const auto parent = testing_support::fresh_dir("unwritable");
  // An ordinary file in the place where the path needs a directory, which makes blocker/data
  // impossible to create.
  write_file(parent, "blocker", "");
  Game game(1, 1, (std::filesystem::path(parent) / "blocker" / "data").string());
  game.start();
  game.frames(3);
  EXPECT_FALSE(game.platform().files().exists("setting.ini"));
  // The build number is set in memory even though it could not be stored.
  EXPECT_EQ(game.g().build, 1077);
}

TEST(Settings, EachDamagedLineIsLostOnItsOwn) {
  struct Case {
    const char* name;
    std::string raw;
    // How many lines readable_ini_text must report as damaged.
    int damaged_lines;
    double language, high_score;  // what [system] language and [game] high_score read as
  };
  using namespace std::string_literals;
  // The s suffix on the texts with NUL bytes makes them std::string literals with their full
  // length; as plain literals they would end at the first NUL. In the UTF-16 texts the digit 2 is
  // written \x32, because a 2 right after \0 would be read as part of an octal escape. A line lost
  // takes only its own key with it, but a section header lost takes the section: the unclosed
  // [game leaves high_score at -1. The UTF-16 texts hold one section each, so the key of the other
  // reads -1.
  const Case cases[] = {
      {"whole", "[system]\nlanguage = 2\n[game]\nhigh_score = 9\n", 0, 2, 9},
      {"CRLF and a byte-order mark", "\xEF\xBB\xBF[system]\r\nlanguage = 2\r\n[game]\r\nhigh_score = 9\r\n", 0, 2, 9},
      {"NUL in a section header", "[system]\0\nlanguage = 2\n[game]\nhigh_score = 9\n"s, 1, 2, 9},
      {"NUL in a value", "[system]\nlanguage = 2\0\n[game]\nhigh_score = 9\n"s, 1, -1, 9},
      {"a byte that is not UTF-8", "[system]\nlanguage = \x82\n[game]\nhigh_score = 9\n", 1, -1, 9},
      {"a byte-order mark inside", "[system]\n\xEF\xBB\xBFlanguage = 2\n[game]\nhigh_score = 9\n", 1, -1, 9},
      {"a line that is no key", "[system]\nlanguage 2\n[game]\nhigh_score = 9\n", 1, -1, 9},
      {"a section never closed", "[system]\nlanguage = 2\n[game\nhigh_score = 9\n", 1, 2, -1},
      {"UTF-16 LE", "\xFF\xFE[\0s\0y\0s\0t\0e\0m\0]\0\n\0l\0a\0n\0g\0u\0a\0g\0e\0=\0\x32\0\n\0"s, 0, 2, -1},
      {"UTF-16 BE", "\xFE\xFF\0[\0s\0y\0s\0t\0e\0m\0]\0\n\0l\0a\0n\0g\0u\0a\0g\0e\0=\0\x32\0\n"s, 0, 2, -1},
      {"UTF-16 with a lone surrogate", "\xFF\xFE[\0g\0a\0m\0e\0]\0\n\0\x00\xD8\n\0h\0i\0g\0h\0_\0s\0c\0o\0r\0e\0=\0\x39\0"s, 1, -1, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is checked twice: on its own for the count, then from disk through IniFile for what
    // the keys read as.
    EXPECT_EQ(settings::readable_ini_text(c.raw).damaged_lines, c.damaged_lines);
    Game game;
    write_file(game.data_dir(), "setting.ini", c.raw);
    settings::IniFile ini(game.platform().files(), "setting.ini");
    EXPECT_EQ(ini.read("system", "language", -1), c.language);
    EXPECT_EQ(ini.read("game", "high_score", -1), c.high_score);
  }
}

TEST(Settings, AFileMovedAsideIsToldInTheChosenLanguage) {
  struct Case {
    double language;
    bool korean, japanese;
  };
  // Language 0 means none was chosen, and the message then speaks both.
  for (const Case c : {Case{1, true, false}, Case{2, false, true}, Case{0, true, true}}) {
    SCOPED_TRACE(c.language);
    Game game;
    // The \x01 line is the damage that makes the file worth keeping aside.
    write_file(game.data_dir(), "setting.ini", "[system]\nbuild = 1\n\x01\n");
    auto& g = game.g();
    // Runs first because it is here that the damaged file is moved aside, which gives
    // tell_file_troubles something to tell. The language is set only afterwards, so it is looked
    // up at the time of telling.
    settings::advance_launch_counter(g);
    g.language_tmp = c.language;
    settings::tell_file_troubles(g);
    settings::tell_file_troubles(g);  // told once
    const auto boxes = game.events("message");
    ASSERT_EQ(boxes.size(), 1u);
    const auto text = boxes[0]["text"].get<std::string>();
    EXPECT_NE(text.find("setting.ini.damaged"), std::string::npos) << text;
    EXPECT_EQ(text.find("옮겨") != std::string::npos, c.korean) << text;
    EXPECT_EQ(text.find("残しました") != std::string::npos, c.japanese) << text;
    // The file set aside holds the original bytes, the damaged line included, so nothing the
    // player had is lost.
    EXPECT_EQ(read_file(game.data_dir(), "setting.ini.damaged"), "[system]\nbuild = 1\n\x01\n");
  }
}

// The window names the folder a player can open; the page, whose saves lie in the browser's
// storage, names none (a path such as /save/setting.ini.damaged leads nowhere there).
TEST(Settings, FileTroublesNameAFolderOnlyInTheWindow) {
  // Without the browser flag this is the window's case; the copy below differs from it in that
  // flag alone.
  const platform::SetAside set_aside{"setting.ini", "/save/setting.ini.damaged"};
  platform::SetAside set_aside_on_page = set_aside;
  set_aside_on_page.browser = true;
  struct Case {
    const char* what;
    settings::FileTroubleText text;
    std::string named;             // in both languages
    const char *korean, *japanese;  // said instead of a folder, or nothing
  };
  const Case cases[] = {
      {"set aside, window", settings::set_aside_text(set_aside), "/save/setting.ini.damaged", nullptr,
       nullptr},
      {"set aside, page", settings::set_aside_text(set_aside_on_page), "setting.ini", "브라우저의 저장 공간",
       "ブラウザの保存領域"},
      {"save failure, window", settings::save_failure_text({"/save"}), "/save", nullptr, nullptr},
      {"save failure, page", settings::save_failure_text({"/save", true}), "", "이 브라우저", "このブラウザ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both languages have to keep the rule, so each check runs on the Korean and on the Japanese
    // text.
    for (const std::string& text : {c.text.korean, c.text.japanese}) {
      EXPECT_NE(text.find(c.named), std::string::npos) << text;
      // A null korean marks the cases of the window. The folder must appear in exactly those and
      // in none of the page's.
      EXPECT_EQ(text.find("/save") != std::string::npos, c.korean == nullptr) << text;
    }
    if (c.korean) {
      EXPECT_NE(c.text.korean.find(c.korean), std::string::npos) << c.text.korean;
      EXPECT_NE(c.text.japanese.find(c.japanese), std::string::npos) << c.text.japanese;
    }
  }
}
