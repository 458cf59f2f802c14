// front_flow_test.cpp -- the front door as a player meets it: first start, language, tutorial,
// main menu, the lottery on a new day, a round started from the difficulty screen, and
// leaving the game with and without the cancel sound.
#include <ostream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "game_fixture.h"

using core::Screen;
using testing_support::screen_flag;

using testing_support::Game;
using testing_support::write_file;
namespace settings = core::settings;

namespace {

// One call is one frame with the finger going down. Nothing lifts it until release() is called, so
// a test can look at the state between the two.
void press(Game& game, double x, double y) { game.frame([&](auto& in) { in.press(x, y); }); }
// Moves to the point before lifting, within one frame, so the touch can end somewhere other than
// where it began. The swipe in the leaving test needs this: it presses at x 300 and releases at x
// 100.
void release(Game& game, double x, double y) {
  game.frame([&](auto& in) {
    in.move(x, y);
    in.release(x, y);
  });
}
// Down and up share a frame, so the key is not left held for the frames that follow.
void back_key(Game& game) {
  game.frame([](auto& in) {
    in.key_down(platform::key_back);
    in.key_up(platform::key_back);
  });
}

// No setting.ini or day_db.ini is written here, which is what makes it a first start: no language,
// no seen tutorial and no drawn day are stored. Adding any of these files would skip a screen this
// test walks through.
TEST(FrontFlow, FirstStartRunsLanguageMainMenuTutorialMainMenuAndTheLottery) {
  Game game(1, 5);  // day 5 of the month: not drawn yet
  auto& g = game.g();
  game.start();
  game.frame();
  EXPECT_EQ(screen_flag(g, Screen::language_select), 1);
  EXPECT_EQ(g.string_database[2], "한국어");
  EXPECT_EQ(game.events("signin").size(), 1u);
  // Gives the bars time to reach their places. They cover a tenth of the remaining way each frame,
  // so after 40 frames about 1.5% of it is left (0.9 to the 40th) and y 95 falls on the Korean
  // bar.
  game.frames(40);
  press(game, 180, 95);
  EXPECT_EQ(screen_flag(g, Screen::language_select), 1) << "nothing is chosen on the press";
  release(game, 180, 95);
  // The main menu started in the same frame and sent us on to the tutorial.
  EXPECT_EQ(g.language_tmp, 1);
  EXPECT_EQ(screen_flag(g, Screen::language_select), 0);
  EXPECT_EQ(screen_flag(g, Screen::main_menu), 0);
  EXPECT_EQ(screen_flag(g, Screen::tutorial), 1);
  EXPECT_EQ(screen_flag(g, Screen::lottery), 0) << "no lottery while the tutorial opens";
  EXPECT_EQ(g.gradation, 40);
  EXPECT_EQ(settings::read_number(g, settings::setting_ini, "system", "language", 0), 1);

  game.frame();
  EXPECT_EQ(game.events("reseed").size(), 1u);
  // The press turns the page, so no release is sent. Each round takes 21 frames: the press, 19
  // more, and the one after the check. On page 3 that last frame ends the tutorial, so the flag
  // still reads 1 in all three checks.
  for (int page = 1; page <= 3; ++page) {
    press(game, 180, 320);
    game.frames(19);
    EXPECT_EQ(screen_flag(g, Screen::tutorial), 1) << "page " << page;
    game.frame();
  }
  EXPECT_EQ(screen_flag(g, Screen::tutorial), 0);
  EXPECT_EQ(settings::read_number(g, settings::setting_ini, "system", "tutorial", 0), 1);
  EXPECT_EQ(screen_flag(g, Screen::main_menu), 0);
  EXPECT_EQ(screen_flag(g, Screen::lottery), 1) << "the main menu's second entry opens the lottery";
  // Today is day 5 and no day is stored, which reads as 0. The two differ, so the draw is due; in
  // the next test both are 12 and the lottery stays shut.
  EXPECT_EQ(g.tmp_day, 5);
  EXPECT_EQ(g.tmp_save_day, 0);
  EXPECT_EQ(game.events("achievement").size(), 2u);  // ach_main_menu at both entries
}

TEST(FrontFlow, StoredLanguageGoesStraightToTheMainMenuInFrameOne) {
  Game game(1, 12);
  write_file(game.data_dir(), "setting.ini",
             "[system]\nlanguage = 2\ntutorial = 1\n__main_character = 2\nguesture_tutorial = 1\n"
             "[game]\nhigh_score = 4321\n");
  // The stored day has to equal the day given to Game above, or the lottery would open over the
  // menu.
  write_file(game.data_dir(), "day_db.ini", "[system]\nday = 12\ncharacter_num = 136\n");
  auto& g = game.g();
  game.start();
  game.frame();
  EXPECT_EQ(screen_flag(g, Screen::language_select), 0);
  EXPECT_EQ(screen_flag(g, Screen::main_menu), 1);
  EXPECT_EQ(g.m_flag, 0);
  EXPECT_EQ(g.language_tmp, 2);
  EXPECT_EQ(g.__main_character, 2);
  // Each character owns seven consecutive poses starting at 7 times its number, so character 2 has
  // 14 to 20. The pose within them is left open.
  EXPECT_GE(g.version_select, 14);
  EXPECT_LE(g.version_select, 20);
  EXPECT_EQ(g.h_score, 4321);
  EXPECT_EQ(g.character_num, 136);
  EXPECT_EQ(g.guesture_tutorial, 1);
  EXPECT_EQ(screen_flag(g, Screen::lottery), 0);
  EXPECT_EQ(g.main_menu_box[2].x, 360 - 36.0) << "eased once in the entry frame";
  EXPECT_EQ(g.main_menu_box[7].label_row, 7);
  const auto ach = game.events("achievement");
  ASSERT_EQ(ach.size(), 1u);
  EXPECT_EQ(ach[0]["id"], game.platform().config().setting("ach_main_menu", "ach_main_menu"));
}

TEST(FrontFlow, MainMenuToTheDifficultyScreenToALiveRound) {
  Game game(3, 1);
  // The stored replay = 1 is what lets the demo start; without it the assertion on the play screen
  // below would fail.
  write_file(game.data_dir(), "setting.ini",
             "[system]\nlanguage = 1\ntutorial = 1\n[game]\nreplay = 1\n");
  write_file(game.data_dir(), "day_db.ini", "[system]\nday = 1\n");
  auto& g = game.g();
  game.start();
  game.frame();
  ASSERT_EQ(screen_flag(g, Screen::play), 1) << "the attract demo runs beneath the menu";
  game.frames(60);
  press(game, 20, 120);
  EXPECT_EQ(screen_flag(g, Screen::difficulty_select), 1);
  EXPECT_EQ(screen_flag(g, Screen::play), 0) << "the difficulty screen stops the demo";
  // The demo also runs on the play screen, so the screen flag cannot tell the two apart.
  // live_play() does, and it holds as soon as the demo has been stopped.
  EXPECT_TRUE(g.live_play());
  release(game, 20, 120);
  game.frames(60);
  press(game, 180, 300);  // level 3
  EXPECT_EQ(screen_flag(g, Screen::play), 1);
  EXPECT_EQ(g.r_flag, 1);
  EXPECT_EQ(g.set_difficulty, 3);
  EXPECT_TRUE(g.live_play());
  EXPECT_TRUE(game.sound_played("ok_bgm"));

  // The round resets in the next frame and counts 3, 2, 1 down before the snake moves.
  game.frame();
  EXPECT_EQ(g.game_count_down, 1);
  std::vector<double> counts{g.count_down_num};
  // The limit of 200 frames turns a stuck countdown into a failed test instead of an endless one.
  // A value is noted when it differs from the last, after the frame has run, so the closing 0 is
  // caught even in the frame that ends the loop.
  for (int f = 0; f < 200 && g.game_count_down != 0; ++f) {
    game.frame();
    if (counts.empty() || counts.back() != g.count_down_num) counts.push_back(g.count_down_num);
  }
  EXPECT_EQ(counts, (std::vector<double>{3, 2, 1, 0}));
  EXPECT_EQ(g.game_count_down, 0);
  EXPECT_EQ(g.r_flag, 0);
  EXPECT_EQ(screen_flag(g, Screen::main_menu), 0);

  // Back by the pause menu: the main menu starts in the same frame and restarts the demo.
  back_key(game);
  ASSERT_EQ(g.pause, 1);
  game.frames(60);
  // Read after the 60 frames, when the box has come to rest, so the press follows the layout
  // instead of fixed coordinates. Ten pixels in from the corner keeps it off the edge.
  const auto& to_menu = g.pause_box[2];
  press(game, to_menu.x + 10, to_menu.y + 10);
  EXPECT_EQ(screen_flag(g, Screen::main_menu), 1);
  EXPECT_EQ(g.m_flag, 0);
  EXPECT_EQ(screen_flag(g, Screen::play), 1);
  EXPECT_EQ(g.r_flag, 1);
  EXPECT_TRUE(g.attract_demo());
}

// Leaving from the main menu, by the back key or by button 7, with effects on and off.
struct Leaving {
  bool by_back_key;
  double effects;
};

// Lets GoogleTest name the failing case in words; without it the parameter would be printed as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Leaving& c) {
  return os << (c.by_back_key ? "back key" : "button 7") << ", effects " << c.effects;
}

class FrontLeaving : public ::testing::TestWithParam<Leaving> {};

TEST_P(FrontLeaving, WaitsForTheCancelSoundOnlyWithEffectsOnAndStoresTheCharacter) {
  const auto& c = GetParam();
  Game game(1, 1);
  // The cast matters: std::to_string on a double would write 1.000000 instead of 1.
  write_file(game.data_dir(), "setting.ini",
             "[system]\nlanguage = 1\ntutorial = 1\nse_bgm = " +
                 std::to_string(static_cast<int>(c.effects)) + "\n");
  write_file(game.data_dir(), "day_db.ini", "[system]\nday = 1\n");
  auto& g = game.g();
  game.start();
  game.frames(61);
  press(game, 300, 60);  // a swipe to character 1
  release(game, 100, 60);
  ASSERT_EQ(g.__main_character, 1);
  g.guesture_tutorial = 0;  // stored as 1 all the same
  // Drops what the start and the swipe logged, so the sounds and the single exit checked below
  // belong to leaving.
  game.clear_events();
  if (c.by_back_key)
    back_key(game);
  else
    press(game, 20, 480);
  auto& audio = game.platform().virtual_audio();
  const auto sounds = game.events("sound");
  ASSERT_EQ(game.events("exit").size(), 1u);
  if (c.effects == 1) {
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back()["name"], "cancel_bgm");
    // Guards the next check: a sound of length 0 would count as finished without any waiting.
    EXPECT_GT(audio.length(platform::Sound::cancel_bgm), 0);
    EXPECT_FALSE(audio.is_playing(platform::Sound::cancel_bgm)) << "the frame waited for it";
  } else {
    EXPECT_FALSE(game.sound_played("cancel_bgm"));
  }
  EXPECT_EQ(settings::read_number(g, settings::setting_ini, "system", "__main_character", 0), 1);
  EXPECT_EQ(settings::read_number(g, settings::setting_ini, "system", "guesture_tutorial", 0), 1);
}

// Both ways out crossed with both effect settings, as each way has to respect the option by
// itself.
INSTANTIATE_TEST_SUITE_P(Ways, FrontLeaving,
                         ::testing::Values(Leaving{true, 1}, Leaving{true, 0}, Leaving{false, 1},
                                           Leaving{false, 0}));

}  // namespace
