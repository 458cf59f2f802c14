// screens_console_test.cpp -- the control and system consoles: rows sliding in one at a time,
// the log, the taps, and leaving (the steering key, the switches, or the full data reset).
#include "screens/console.h"
#include "screens_fixture.h"

using core::Screen;
using testing_support::screen_flag;

using namespace screens_test;

namespace {

// Indexes into the menu flags, passed to open_console to choose the screen under test. The control
// console has 2 rows and the system console 5; the tests let the rows slide in, press their
// buttons, and read the result from the switches, the log and the stored settings.
constexpr int control = 10, system_screen = 11;

// The centre of row i's button at rest.
double button_x() { return 300; }
// Rows stand 70 apart, the first button's top is at 20, and the last 20 reaches its centre: row 1
// gives 40, row 3 gives 180.
double button_y(int row) { return 20 + 70 * (row - 1) + 20; }

// The options flag is down while the console is open, so finding it at 1 after leaving shows that
// the console raised it.
void open_console(Game& game, int screen, double language = 1) {
  open_screen(game, screen, language);
  screen_flag(game.g(), Screen::options) = 0;
}

// Collects rows 1 to 10 from oldest to newest and skips empty ones, so tests can compare just the
// lines written so far.
std::vector<std::string> log_of(Game& game) {
  std::vector<std::string> out;
  for (int i = 1; i <= 10; ++i)
    if (!game.g().log_show[i].empty()) out.push_back(game.g().log_show[i]);
  return out;
}

// Some switches are stored under other names: developer as dev, umbrel as umbrelmod and winter as
// snow. Vibration and snow are in [game], the other two in [system].
void set_system_switches(Game& game, double vibration, double dev, double umbrel, double snow) {
  auto& o = game.g().option_database;
  o.vibration = vibration;
  o.developer = dev;
  o.umbrel = umbrel;
  o.winter = snow;
}

}  // namespace

TEST(ScreensConsole, LogLineWritesTheValueAsAWholeNumber) {
  struct Case {
    const char* text;
    double value;
    const char* line;
  };
  // Fractions are cut, not rounded: 2.75 gives 2. Negative zero must print as 0, without a sign.
  for (const Case c : {Case{"gesture..(", 1, "gesture..(1)"}, Case{"reset..(", 0, "reset..(0)"},
                       Case{"dev..(", 12, "dev..(12)"}, Case{"dev..(", -0.0, "dev..(0)"},
                       Case{"dev..(", 2.75, "dev..(2)"}})
    EXPECT_EQ(screens::console::log_line(c.text, c.value), c.line);
}

TEST(ScreensConsole, RowsArriveOneAfterAnotherIn27Frames) {
  struct Case {
    int screen, rows, total;
  };
  // Each row takes 27 frames and the next one waits for it: 2 * 27 = 54 and 5 * 27 = 135.
  for (const Case c : {Case{control, 2, 54}, Case{system_screen, 5, 135}}) {
    SCOPED_TRACE(c.screen);
    Game game;
    open_console(game, c.screen);
    auto& g = game.g();
    // One frame short of the first arrival: the row is near its place but has not been snapped to
    // it.
    game.frames(26);
    EXPECT_EQ(g.anime_cnt, 1);
    EXPECT_GT(g.console_box[1].panel_x, 10);
    EXPECT_EQ(g.console_box[2].panel_x, 370);  // the next row waits
    game.frame();
    EXPECT_EQ(g.anime_cnt, 2);
    EXPECT_EQ(g.console_box[1].panel_x, 10);  // snapped exactly
    EXPECT_EQ(g.console_box[1].button_x, 260);
    // Each frame covers a fifth of what is left, so after 27 frames 0.8^27, about 0.0024, remains.
    // On the way to 0.5 that gives 0.5 * (1 - 0.0024) = 0.4988.
    EXPECT_NEAR(g.console_box[1].panel_alpha, 0.4988, 1e-4);  // alphas are not snapped
    EXPECT_EQ(log_of(game).size(), 1u);
    // 27 frames have run, so this stops at total - 1, with the last row still on its way; the next
    // frame completes it.
    game.frames(c.total - 28);
    EXPECT_EQ(g.anime_cnt, c.rows);
    game.frame();
    // The counter ends one past the last row, which marks that all rows have arrived.
    EXPECT_EQ(g.anime_cnt, c.rows + 1);
    EXPECT_EQ(log_of(game).size(), static_cast<std::size_t>(c.rows));
    for (int i = 1; i <= c.rows; ++i) {
      EXPECT_EQ(g.console_box[i].panel_y, 10 + 70 * (i - 1));
      EXPECT_EQ(g.console_box[i].button_y, 20 + 70 * (i - 1));
    }
  }
}

TEST(ScreensConsole, ArrivalAndTapLines) {
  struct Case {
    int screen;
    std::vector<int> taps;  // rows tapped once all have arrived
    std::vector<std::string> log;
  };
  // Control rows choose a mode, so tapping the one already chosen logs nothing: from mode 1, the
  // taps 1, 2, 2, 1 write two lines. System rows flip their switch, so each tap writes one. Both
  // control rows show the same steering value on arrival.
  const Case cases[] = {
      {control,
       {1, 2, 2, 1},
       {"gesture..(1)", "joystic..(1)", "set joystick..(2)", "set gesture..(1)"}},
      {system_screen,
       {1, 2, 3, 4, 5},
       {"vibration..(1)", "resetting..(0)", "dev..(0)", "umbrelmod..(1)", "snow background..(7)",
        "set vibration..(0)", "reset..(1)", "set dev..(1)", "set umbrelmod..(0)",
        "set snow background..(1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    Game game;
    open_console(game, c.screen);
    game.g().option_database.steering = 1;
    set_system_switches(game, 1, 0, 1, 7);       // a file may hold any number: 7 becomes 1
    game.g().option_database.reset_pending = 1;  // cleared at entry
    // Five rows need 135 frames, so all of them are at rest before the first tap.
    game.frames(140);
    // A press is enough; the consoles do not wait for a release.
    for (int row : c.taps) press(game, button_x(), button_y(row));
    EXPECT_EQ(log_of(game), c.log);
  }
}

TEST(ScreensConsole, LogKeepsTheTenNewestLines) {
  Game game;
  open_console(game, system_screen);
  set_system_switches(game, 1, 0, 0, 0);
  game.frames(140);
  // Five arrival lines and seven taps make twelve, so the two oldest, vibration and resetting,
  // drop out and the dev arrival line becomes the first. Seven flips from 0 end at 1.
  for (int i = 0; i < 7; ++i) press(game, button_x(), button_y(3));
  const auto log = log_of(game);
  ASSERT_EQ(log.size(), 10u);
  EXPECT_EQ(log.front(), "dev..(0)");
  EXPECT_EQ(log.back(), "set dev..(1)");
  EXPECT_EQ(game.g().option_database.developer, 1);
}

TEST(ScreensConsole, OnlyRowsOnTheScreenCanBeTapped) {
  Game game;
  open_console(game, system_screen);
  set_system_switches(game, 1, 0, 0, 0);
  auto& g = game.g();
  game.frames(5);
  // Row 3 has not begun to slide: its resting place is empty.
  press(game, button_x(), button_y(3));
  EXPECT_EQ(g.option_database.developer, 0);
  // Row 1 is tapped where it is drawn while sliding, before its arrival line is written.
  const double x = g.console_box[1].button_x;
  // The row moves before the press is tested, so the tap must aim at the position after this
  // frame's step, a fifth of the way closer to 260. One pixel inside that left edge hits.
  const double next_x = x + (260 - x) / 5;
  press(game, next_x + 1, button_y(1));
  EXPECT_EQ(g.option_database.vibration, 0);
  EXPECT_EQ(log_of(game), std::vector<std::string>{"set vibration..(0)"});
  game.frames(30);
  // The arrival line comes after the tap's line and shows the value at the time of arrival,
  // already changed to 0.
  EXPECT_EQ(log_of(game)[1], "vibration..(0)");
  EXPECT_TRUE(game.events("sound").empty());  // taps are silent
}

TEST(ScreensConsole, ControlConsoleStoresTheSteeringModeOnLeaving) {
  Game game;
  open_console(game, control);
  game.g().option_database.steering = 1;
  game.g().option_database.sound = 1;
  game.frames(60);
  press(game, button_x(), button_y(2));
  back_key(game);
  // The tap on row 2 chose mode 2, and leaving writes it under "key".
  EXPECT_EQ(setting(game, "system", "key"), 2);
  EXPECT_EQ(screen_flag(game.g(), Screen::control_console), 0);
  EXPECT_EQ(screen_flag(game.g(), Screen::options), 1);
  EXPECT_TRUE(game.sound_played("cancel_bgm"));
  // Nothing else is written.
  EXPECT_EQ(setting(game, "system", "bgm"), -1);
}

TEST(ScreensConsole, SystemConsoleLeavesByStoringTheSwitchesOrByTheResetQuestion) {
  struct Case {
    const char* name;
    int reset_taps;  // taps on the reset row
    std::deque<bool> answers;
    double language;
    bool asked, reset, stored;
  };
  // A second tap on the reset row clears it again, so no question comes and the switches are
  // stored as usual. Once the question is asked they are not stored, whichever way it is answered:
  // declining writes nothing, confirming writes the reset values.
  const Case cases[] = {
      {"no reset", 0, {}, 1, false, false, true},
      {"reset set and cleared", 2, {}, 1, false, false, true},
      {"reset declined", 1, {false}, 2, true, false, false},
      {"reset confirmed", 1, {true}, 1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    testing_support::write_file(game.data_dir(), "setting.ini",
                                "[system]\nlanguage = 2\ntutorial = 1\nbuild = 4\nauto_save = 1\n"
                                "[game]\nhigh_score = 305\nreplay = 1\ndifficulty = 3\n");
    testing_support::write_file(game.data_dir(), "day_db.ini",
                                "[system]\nday = 5\ncharacter_num = 9\n");
    open_console(game, system_screen, c.language);
    // Read after the game has started, because the start already moves build from 4 to 5; a copy
    // taken earlier would differ for that reason alone.
    const std::string before = testing_support::read_file(game.data_dir(), "setting.ini");
    // Set after the start so that memory differs from the file; if leaving stored the switches by
    // mistake, the comparison would show it.
    set_system_switches(game, 0, 1, 1, 1);
    game.platform().logged_dialogs().answers = c.answers;
    game.frames(140);
    for (int i = 0; i < c.reset_taps; ++i) press(game, button_x(), button_y(2));
    back_key(game);
    const auto questions = game.events("question");
    ASSERT_EQ(questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      // The question follows the language in memory: 1 asks in Korean, 2 in Japanese.
      EXPECT_EQ(questions[0]["text"],
                c.language == 1 ? "모든 데이터를 지우시겠어요?" : "すべてのデータを削除しますか？");
    }
    EXPECT_EQ(game.platform().restart_requested, c.reset);
    EXPECT_EQ(screen_flag(game.g(), Screen::options), 1);
    EXPECT_EQ(screen_flag(game.g(), Screen::system_console), 0);
    if (c.stored) {
      EXPECT_EQ(setting(game, "game", "vibration"), 0);
      EXPECT_EQ(setting(game, "system", "dev"), 1);
      EXPECT_EQ(setting(game, "system", "umbrelmod"), 1);
      EXPECT_EQ(setting(game, "game", "snow"), 1);
      // The file began with auto_save at 1; leaving with the switches stored writes 0.
      EXPECT_EQ(setting(game, "system", "auto_save"), 0);
    } else if (!c.reset) {
      EXPECT_EQ(testing_support::read_file(game.data_dir(), "setting.ini"), before);
    } else {
      // Difficulty keeps its 3 through the reset, while the score, replay and snow go to 0 and
      // vibration goes back on.
      const std::pair<const char*, double> reset[] = {
          {"snow", 0}, {"vibration", 1}, {"high_score", 0}, {"replay", 0}, {"difficulty", 3}};
      for (auto [key, value] : reset) EXPECT_EQ(setting(game, "game", key), value) << key;
      // Language and tutorial at 0 are what make the next start a first start. Build stays at 5,
      // so the reset does not restart the launch count.
      const std::pair<const char*, double> system[] = {{"bgm", 1},
                                                       {"se_bgm", 1},
                                                       {"key", 1},
                                                       {"dev", 0},
                                                       {"umbrelmod", 0},
                                                       {"replay", 0},
                                                       {"tutorial", 0},
                                                       {"auto_save", 0},
                                                       {"__main_character", 0},
                                                       {"guesture_tutorial", 0},
                                                       {"language", 0},
                                                       {"build", 5}};
      for (auto [key, value] : system) EXPECT_EQ(setting(game, "system", key), value) << key;
    }
    // Checked for all the cases: no way of leaving may touch the lottery result.
    EXPECT_EQ(testing_support::read_file(game.data_dir(), "day_db.ini"),
              "[system]\nday = 5\ncharacter_num = 9\n");
  }
}

// After a confirmed reset the next start asks for the language, shows the tutorial, has no
// attract demo and a high score of 0, and keeps today's lottery result.
TEST(ScreensConsole, NextStartAfterTheResetIsAFirstStartButForTheLottery) {
  Game game(1, 5);
  testing_support::write_file(
      game.data_dir(), "setting.ini",
      "[system]\nlanguage = 1\ntutorial = 1\n[game]\nhigh_score = 305\nreplay = 1\n");
  testing_support::write_file(game.data_dir(), "day_db.ini",
                              "[system]\nday = 5\ncharacter_num = 9\n");
  open_console(game, system_screen);
  game.platform().logged_dialogs().answers = {true};
  game.frames(10);
  press(game, button_x(), button_y(1));  // row 1 is on the screen by now
  // Gives row 2 time to arrive, since a row that has not begun to slide cannot be tapped.
  game.frames(140);
  press(game, button_x(), button_y(2));
  back_key(game);
  ASSERT_TRUE(game.platform().restart_requested);

  // A second game on the same data directory stands for the restarted program; what it knows of
  // the first comes from the files.
  Game next(1, 5, game.data_dir());
  next.start();
  next.frames(60);
  auto& g = next.g();
  EXPECT_EQ(screen_flag(g, Screen::language_select), 1);  // the language screen asks
  EXPECT_EQ(screen_flag(g, Screen::main_menu), 0);
  tap(next, 180, 95);  // Korean
  next.frames(2);
  EXPECT_EQ(screen_flag(g, Screen::tutorial), 1);  // the tutorial
  EXPECT_EQ(screen_flag(g, Screen::play), 0);      // no attract demo
  EXPECT_EQ(screen_flag(g, Screen::lottery), 0);
  EXPECT_EQ(g.h_score, 0);
  // The character comes from the kept day_db.ini, not from a new draw.
  EXPECT_EQ(g.character_num, 9);
  EXPECT_EQ(stored(next, core::settings::day_db_ini, "system", "day"), 5);
}
