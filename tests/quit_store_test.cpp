// quit_store_test.cpp -- closing the window or leaving the page keeps the player's choices:
// what the way out of the screen in front stores reaches setting.ini, nothing else is
// written, and the game's state is left as it was.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "screens_fixture.h"

using core::Screen;
using testing_support::read_file;
using testing_support::screen_flag;
using testing_support::write_file;

using namespace screens_test;

namespace {

// Every key of setting.ini with a value unlike its default, so that a key written is seen.
constexpr const char* settled =
    "[system]\nbuild = 4\nlanguage = 1\n__main_character = 0\ntutorial = 1\nguesture_tutorial = 1\n"
    "key = 1\numbrelmod = 0\ndev = 0\nauto_save = 1\nbgm = 0\nse_bgm = 1\nreplay = 0\n"
    "[game]\nhigh_score = 12\ndifficulty = 2\nreplay = 0\ninterrupt = 0\nsnow = 0\nvibration = 1\n";

using Values = std::map<std::string, double>;  // "section/key" -> value

Values setting_values(Game& game) {
  Values v;
  for (const auto& k : core::settings::all_keys)
    if (k.file == core::settings::setting_ini)
      v[std::string(k.section) + "/" + k.key] = setting(game, k.section, k.key, -99);
  return v;
}

std::map<std::string, std::string> files_of(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files[entry.path().filename().string()] = read_file(dir, entry.path().filename().string());
  return files;
}

// A file written again is a new file renamed over the old one.
ino_t inode_of(Game& game, const char* name) {
  struct stat s {};
  ::stat((std::filesystem::path(game.data_dir()) / name).c_str(), &s);
  return s.st_ino;
}

void release(Game& game, double x, double y) {
  game.frame([&](platform::ScriptedInput& in) {
    in.move(x, y);
    in.release(x, y);
  });
}
void main_menu_at_rest(Game& game) {
  game.start();
  game.frames(90);
  ASSERT_EQ(screen_flag(game.g(), Screen::main_menu), 1);
}
void options_at_rest(Game& game) {
  main_menu_at_rest(game);
  tap(game, 64, 410 + 16);  // OPTIONS
  game.frames(90);
  ASSERT_EQ(screen_flag(game.g(), Screen::options), 1);
}
void tap_music(Game& game) { tap(game, 244, 126); }
// From the options, once both rows have arrived.
void control_console_at_rest(Game& game) {
  tap(game, 64, 290 + 16);
  game.frames(60);
  ASSERT_EQ(screen_flag(game.g(), Screen::control_console), 1);
}
void system_console_at_rest(Game& game) {
  tap(game, 64, 350 + 16);
  game.frames(140);
  ASSERT_EQ(screen_flag(game.g(), Screen::system_console), 1);
}
void tap_console_button(Game& game, int row) { tap(game, 300, 40 + 70 * (row - 1)); }
void swipe_character(Game& game) {
  press(game, 355, 400);
  for (double x = 330; x > 180; x -= 30) game.frame([&](auto& in) { in.move(x, 400); });
  release(game, 180, 400);
}

// The eight options as leaving the options stores them: the settled file's, with the music.
Values stored_options(double music) {
  return {{"system/bgm", music}, {"system/se_bgm", 1},    {"game/vibration", 1},
          {"system/key", 1},     {"system/umbrelmod", 0}, {"system/dev", 0},
          {"game/snow", 0},      {"system/auto_save", 1}};
}

struct QuitCase {
  const char* name;
  std::function<void(Game&)> play;  // from the start to the moment of the quit
  Values written;                   // the keys the quit writes, with their values
};

}  // namespace

TEST(QuitStore, AQuitStoresWhatTheScreensOwnWayOutStoresAndNothingElse) {
  const QuitCase cases[] = {
      {"options after the music was switched on",
       [](Game& game) {
         options_at_rest(game);
         tap_music(game);
       },
       stored_options(1)},
      {"options with nothing changed", options_at_rest, stored_options(0)},
      // The music switched in the options is kept only when the options are left.
      {"control console after joystick was chosen",
       [](Game& game) {
         options_at_rest(game);
         tap_music(game);
         control_console_at_rest(game);
         tap_console_button(game, 2);
         ASSERT_EQ(game.g().option_database.steering, 2);
       },
       {{"system/key", 2}}},
      {"system console with its switches changed",
       [](Game& game) {
         options_at_rest(game);
         system_console_at_rest(game);
         tap_console_button(game, 3);  // developer mode on
         tap_console_button(game, 5);  // winter theme on
       },
       {{"game/vibration", 1},
        {"system/dev", 1},
        {"system/umbrelmod", 0},
        {"game/snow", 1},
        {"system/auto_save", 0}}},
      // A quit is no answer to the reset's question: nothing is reset, nothing stored.
      {"system console with the reset pending",
       [](Game& game) {
         options_at_rest(game);
         system_console_at_rest(game);
         tap_console_button(game, 3);
         tap_console_button(game, 2);
         ASSERT_EQ(game.g().option_database.reset_pending, 1);
       },
       {}},
      {"main menu after a character swipe",
       [](Game& game) {
         main_menu_at_rest(game);
         swipe_character(game);
         ASSERT_EQ(game.g().__main_character, 1);
       },
       {{"system/__main_character", 1}, {"system/guesture_tutorial", 1}}},
      {"main menu with nothing changed",
       main_menu_at_rest,
       {{"system/__main_character", 0}, {"system/guesture_tutorial", 1}}},
      // A round is saved when it ends: neither its score nor its journal is kept at a quit.
      {"a round in play",
       [](Game& game) {
         main_menu_at_rest(game);
         tap(game, 20, 120);  // START
         game.frames(60);
         tap(game, 180, 130);  // level 1
         game.frames(300);
         ASSERT_EQ(screen_flag(game.g(), Screen::play), 1);
         ASSERT_TRUE(game.g().live_play());
         game.g().n_score = game.g().h_score = 500;  // a new best
       },
       {}},
      {"the difficulty screen",
       [](Game& game) {
         main_menu_at_rest(game);
         tap(game, 20, 120);
         game.frames(30);
         ASSERT_EQ(screen_flag(game.g(), Screen::difficulty_select), 1);
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game game(1, 1);
    write_file(game.data_dir(), "setting.ini", settled);
    write_file(game.data_dir(), "day_db.ini", "[system]\nday = 1\ncharacter_num = 3\n");
    c.play(game);
    if (testing::Test::HasFatalFailure()) return;
    const auto before = files_of(game.data_dir());
    Values expected = setting_values(game);
    for (const auto& [key, value] : c.written) expected[key] = value;
    const std::string state = game.g().dump_state();
    const auto inode = inode_of(game, "setting.ini");

    game.g().quit_requested();

    EXPECT_EQ(setting_values(game), expected);
    auto after = files_of(game.data_dir());
    if (c.written.empty()) {
      EXPECT_EQ(inode_of(game, "setting.ini"), inode) << "setting.ini is not written again";
    }
    after.erase("setting.ini");
    auto others = before;
    others.erase("setting.ini");
    EXPECT_EQ(after, others) << "only setting.ini is written";
    EXPECT_EQ(game.g().dump_state(), state) << "a quit changes nothing in the game";
    // The page hidden and then left asks twice: the second writes the same.
    const auto once = read_file(game.data_dir(), "setting.ini");
    game.g().quit_requested();
    EXPECT_EQ(read_file(game.data_dir(), "setting.ini"), once);
  }
}
