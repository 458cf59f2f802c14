// screens_lottery_test.cpp -- the daily lottery: its timeline from the tap to the stored
// result, the way back to the main menu, the back key, and the once-a-day rule.
#include "screens_fixture.h"

using core::Screen;
using testing_support::screen_flag;

using namespace screens_test;

namespace {

// The same counter that stamps each recorded event, so its value can be compared with the "frame"
// field that frames_of collects.
long long frame_now(Game& game) { return game.platform().events().frame; }

std::vector<long long> frames_of(Game& game, const std::string& sound) {
  std::vector<long long> out;
  for (const auto& e : game.events("sound"))
    if (e["name"] == sound) out.push_back(e["frame"].get<long long>());
  return out;
}

// Takes one frame, in which the finger is lifted at the given point. The default point is the one
// the tests tap.
void release(Game& game, double x = 180, double y = 320) {
  game.frame([&](platform::ScriptedInput& in) { in.release(x, y); });
}

// Searches the raw text for the word "day", which works only where the test did not write a
// day_db.ini itself. The back key test starts with such a file and so compares the whole text.
bool result_stored(Game& game) {
  return testing_support::read_file(game.data_dir(), "day_db.ini").find("day") != std::string::npos;
}

}  // namespace

TEST(ScreensLottery, FourteenDrawsThenTheResultIs466FramesAfterTheTap) {
  Game game(3, 5);
  open_screen(game, 15);
  game.g().option_database.sound = 1;
  game.frames(90);
  EXPECT_EQ(game.g().start_suffle, 0);
  EXPECT_TRUE(frames_of(game, "select_bgm").empty());  // nothing is drawn before the tap

  press(game, 180, 320);
  release(game);
  // Time zero is the frame of the release, not of the press: ok_bgm is recorded in this very
  // frame, and the later times are offsets from it.
  const long long tap = frame_now(game);
  EXPECT_EQ(frames_of(game, "ok_bgm"), std::vector<long long>{tap});
  EXPECT_EQ(game.g().character_num, 0);

  game.frames(100);
  press(game, 10, 10);  // taps during the shuffle neither speed it up nor skip it
  release(game, 10, 10);
  // 100 frames, one for the press, one for the release and these 363 make 465, so the next single
  // frame is the 466th after the tap.
  game.frames(466 - 103);
  EXPECT_FALSE(result_stored(game));
  // Taken one frame before the result is stored. The stored number must equal it, so storing keeps
  // the last picture drawn and does not draw afresh.
  const double last_drawn = game.g().character_num;
  game.frame();
  ASSERT_TRUE(result_stored(game));
  EXPECT_EQ(frame_now(game), tap + 466);
  EXPECT_EQ(stored(game, core::settings::day_db_ini, "system", "day"), 5);
  EXPECT_EQ(stored(game, core::settings::day_db_ini, "system", "character_num"), last_drawn);
  EXPECT_EQ(frames_of(game, "get_bgm"), std::vector<long long>{tap + 466});
  EXPECT_EQ(frames_of(game, "ok_bgm").size(), 1u);

  std::vector<long long> expected;
  long long at = tap, gap = 4;
  // The gaps are 4, 7, 11, 15 and so on up to 55, which puts the draws at tap + 4, + 11, + 22, +
  // 37 ... + 407. In the loop header draw is raised before gap is computed from it; the other
  // order would repeat a wrong gap.
  for (int draw = 0; draw < 14; ++draw, gap = 4 * draw + 3) expected.push_back(at += gap);
  EXPECT_EQ(expected.back(), tap + 407);
  EXPECT_EQ(frames_of(game, "select_bgm"), expected);

  // The second tap sends the picture to the corner, and the main menu takes over.
  release(game);
  // The release alone counts as the second tap; no press goes before it here.
  EXPECT_EQ(game.g().anime_s, 1);
  EXPECT_EQ(frames_of(game, "ok_bgm").size(), 2u);
  // The limit of 200 frames turns a lottery that does not close into a failed check instead of an
  // endless loop.
  for (int i = 0; i < 200 && screen_flag(game.g(), Screen::lottery) == 1; ++i) game.frame();
  EXPECT_EQ(screen_flag(game.g(), Screen::lottery), 0);
  EXPECT_EQ(screen_flag(game.g(), Screen::main_menu), 1);
  EXPECT_LE(game.g().box_database[2].x, 1);
  EXPECT_LE(game.g().box_database[2].y, 1);
  EXPECT_EQ(game.g().character_num, last_drawn);
}

TEST(ScreensLottery, BackKeyReleasedEndsTheApplicationStoringNothing) {
  struct Case {
    const char* name;
    int frames_after_tap;  // -1: no tap
  };
  for (const Case c : {Case{"waiting", -1}, Case{"shuffling", 200}}) {
    SCOPED_TRACE(c.name);
    Game game(1, 5);
    // The stored day 4 differs from the game's day 5, so a draw is due, and a result written by
    // mistake would change this text.
    testing_support::write_file(game.data_dir(), "day_db.ini",
                                "[system]\nday = 4\ncharacter_num = 9\n");
    open_screen(game, 15);
    game.frames(10);
    if (c.frames_after_tap >= 0) {
      tap(game, 180, 320);
      // 200 frames lie well inside the 466 of the timeline: the draws are still running and
      // nothing has been stored yet.
      game.frames(c.frames_after_tap);
    }
    game.frame([](platform::ScriptedInput& in) { in.key_down(platform::key_back); });
    EXPECT_FALSE(game.platform().end_requested);  // on the release, not the press
    game.frame([](platform::ScriptedInput& in) { in.key_up(platform::key_back); });
    EXPECT_TRUE(game.platform().end_requested);
    EXPECT_EQ(testing_support::read_file(game.data_dir(), "day_db.ini"),
              "[system]\nday = 4\ncharacter_num = 9\n");
  }
}

// The stored day is a day of the month: the 5th of any month counts as drawn.
TEST(ScreensLottery, ComesOnceADayOfTheMonthFromTheMainMenu) {
  // Declared outside the block so that the later games start on the directory the first one
  // filled, after that game is gone.
  std::string dir;
  {
    Game first(1, 5);
    dir = first.data_dir();
    testing_support::write_file(dir, "setting.ini", "[system]\nlanguage = 1\ntutorial = 1\n");
    first.start();
    first.frame();
    ASSERT_EQ(screen_flag(first.g(), Screen::lottery), 1);
    ASSERT_EQ(screen_flag(first.g(), Screen::main_menu), 0);
    tap(first, 180, 320);
    // More than the 466 frames the result takes, so it is stored before the second tap sends the
    // picture away.
    first.frames(470);
    tap(first, 180, 320);
    first.frames(150);
    ASSERT_EQ(screen_flag(first.g(), Screen::main_menu), 1);
    EXPECT_EQ(screen_flag(first.g(), Screen::lottery), 0);
  }
  struct Case {
    int day;
    bool lottery;
  };
  // Both cases read the day 5 left by the first game. The case of day 6 only looks at which screen
  // opens and makes no draw, so the stored day stays as it was.
  for (const Case c : {Case{5, false}, Case{6, true}}) {
    SCOPED_TRACE(c.day);
    Game next(1, c.day, dir);
    next.start();
    next.frames(2);
    EXPECT_EQ(screen_flag(next.g(), Screen::lottery), c.lottery ? 1 : 0);
    EXPECT_EQ(screen_flag(next.g(), Screen::main_menu), c.lottery ? 0 : 1);
  }
}
