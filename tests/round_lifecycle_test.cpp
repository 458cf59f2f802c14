// round_lifecycle_test.cpp -- the countdown in each mode, pausing and resuming, the pause
// rows, resuming after the end, the pause menu, the end-of-round block and the demo's restart.
#include <string>
#include <vector>

#include "core/settings.h"
#include "round_greedy.h"

using core::Screen;

using testing_support::Game;

namespace {

std::vector<std::string> names(const std::vector<nlohmann::ordered_json>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.contains("name") ? e["name"] : e["id"]);
  return out;
}

int count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// Frames until the round rests on the pause menu after its end.
void run_to_rest(Game& game) {
  for (int n = 0; n < 5000 && !(game.g().game_over == 1 && game.g().pause == 1); ++n) game.frame();
  ASSERT_EQ(game.g().pause, 1);
}

// The centre of a pause row once it has slid in.
void press_row(Game& game, int row) {
  const double x = 110 + 139 / 2.0, y = 50.0 * row + 14;
  game.frame([&](platform::ScriptedInput& in) { in.press(x, y); });
  game.frame([&](platform::ScriptedInput& in) { in.release(x, y); });
}

void press_back(Game& game) {
  game.frame([](platform::ScriptedInput& in) { in.key_down(platform::key_back); });
  game.frame([](platform::ScriptedInput& in) { in.key_up(platform::key_back); });
}

}  // namespace

TEST(RoundCountdown, ShowsThreeTwoOneWithTicksPerModeAndTheDemoStartsAtOnce) {
  struct Case {
    const char* mode;
    double background_process, replay, sound;
    int ticks, first_simulated_frame;
  };
  const Case cases[] = {{"live", 0, 0, 1, 3, 181},
                        {"live, sound off", 0, 0, 0, 0, 181},
                        {"viewer, sound off", 0, 1, 0, 3, 181},
                        {"demo", 1, 1, 1, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Game game;
    round_greedy::start_live_round(game, 1);
    core::Controller& g = game.g();
    g.background_process = c.background_process;
    g.replay = c.replay;
    g.option_database.sound = c.sound;
    std::vector<int> tick_frames, number_changes;
    int first_simulated = 0;
    for (int frame = 1; frame <= 200 && !first_simulated; ++frame) {
      const double shown = g.count_down_num;
      const std::size_t sounds = game.events("sound").size();
      game.frame();
      for (std::size_t i = sounds; i < game.events("sound").size(); ++i)
        if (game.events("sound")[i]["name"] == "time2_bgm") tick_frames.push_back(frame);
      if (frame > 1 && g.count_down_num != shown) number_changes.push_back(frame);
      if (g.game_count_down == 0) first_simulated = frame;
    }
    EXPECT_EQ(first_simulated, c.first_simulated_frame);
    const int logged = static_cast<int>(std::count(g.log.begin(), g.log.end(), "count down"));
    EXPECT_EQ(static_cast<int>(tick_frames.size()), c.ticks);
    if (c.ticks == 3) {
      EXPECT_EQ(tick_frames, (std::vector<int>{60, 120, 180}));
    }
    if (c.background_process == 0) {
      EXPECT_EQ(number_changes, (std::vector<int>{60, 120, 180}));
      EXPECT_EQ(g.timer, 180);
      EXPECT_EQ(logged, 3);
    } else {
      EXPECT_EQ(logged, 1);  // the demo's single tick still logs
    }
  }
}

TEST(RoundPause, TheBackKeyFreezesTheCountdownAndASecondPressResumesIt) {
  Game game;
  round_greedy::start_live_round(game, 1);
  game.frames(30);
  const double left = game.g().start_timer;
  press_back(game);  // pauses at the end of the press frame, after its countdown step
  EXPECT_EQ(game.g().pause, 1);
  EXPECT_EQ(game.g().log[12], "pause");
  game.frames(20);
  EXPECT_EQ(game.g().start_timer, left - 1);
  EXPECT_EQ(game.g().timer, 30);
  EXPECT_TRUE(game.sound_played("pause_bgm"));
  // The press that resumes does not pause again in the same frame.
  game.frame([](platform::ScriptedInput& in) { in.key_down(platform::key_back); });
  EXPECT_EQ(game.g().pause, 0);
  EXPECT_EQ(game.g().log[12], "resume");
  EXPECT_TRUE(game.sound_played("cancel_bgm"));
  game.frame();
  EXPECT_EQ(game.g().start_timer, left - 2);
}

// The window or the page shown again after it was out of sight, and the window losing the
// keyboard's focus, pause a round the player steers, as the back key does; the demo, the
// viewer's round and a paused round stay so.
TEST(RoundPause, AwayFromTheWindowPausesOnlyARoundThePlayerSteers) {
  for (const auto away : {&core::Controller::back_in_sight, &core::Controller::lost_focus}) {
    for (const auto mode : {core::Mode::attract_demo, core::Mode::replay_viewer}) {
      Game watched;
      round_greedy::start_live_round(watched, 1);
      core::set_mode(watched.g(), mode);
      watched.frames(200);
      (watched.g().*away)();
      EXPECT_EQ(watched.g().pause, 0);
    }

    Game game;
    round_greedy::start_live_round(game, 1);
    game.frames(200);  // past the countdown
    ASSERT_EQ(game.g().pause, 0);
    (game.g().*away)();
    EXPECT_EQ(game.g().pause, 1);
    EXPECT_EQ(game.g().log[12], "pause");
    game.frame();
    EXPECT_TRUE(game.sound_played("pause_bgm"));
    (game.g().*away)();
    EXPECT_NE(game.g().log[11], "pause") << "a paused round is not paused again";
  }
}

TEST(RoundPause, RowsFadeInOnlyOnceARoundAndSlideInAtEveryPause) {
  Game game;
  round_greedy::start_live_round(game, 1);
  game.frame();
  core::Controller& g = game.g();
  EXPECT_EQ(g.pause_box[1].x, 0);
  EXPECT_EQ(g.pause_box[2].x, 360);
  press_back(game);  // the first paused frame is the release frame
  const double alpha = g.pause_box[1].alpha;
  EXPECT_GT(alpha, 0);
  EXPECT_GT(g.pause_box[1].x, 0);
  EXPECT_LT(g.pause_box[2].x, 360);
  EXPECT_NEAR(g.pause_alpha, 0.1, 1e-12);
  game.frames(10);
  EXPECT_NEAR(g.pause_alpha, 0.7, 1e-9);
  press_back(game);  // resume: the rows go back to their sides, their opacity stays
  const double faded = g.pause_box[1].alpha;
  game.frame();
  EXPECT_EQ(g.pause_alpha, 0);
  EXPECT_EQ(g.pause_box[1].x, 0);
  EXPECT_EQ(g.pause_box[4].x, 360);
  EXPECT_EQ(g.pause_box[1].alpha, faded);
  press_back(game);
  EXPECT_GT(g.pause_box[1].alpha, faded);
  EXPECT_GT(g.pause_box[1].x, 0);
}

TEST(RoundPause, ResumingAfterTheEndRunsOneSimulatedFrameAndRestsAgain) {
  Game game;
  round_greedy::start_live_round(game, 1);
  run_to_rest(game);
  core::Controller& g = game.g();
  game.frames(80);  // the rows have slid in
  const double timer = g.timer;
  const int pause_sounds = count(names(game.events("sound")), "pause_bgm");
  game.frame([](platform::ScriptedInput& in) { in.press(180, 164); });  // resume
  EXPECT_EQ(g.pause, 0);
  game.frame([](platform::ScriptedInput& in) { in.release(180, 164); });
  EXPECT_EQ(g.timer, timer + 1);
  EXPECT_EQ(g.pause, 1);
  EXPECT_NEAR(g.pause_alpha, 0.7, 1e-9);
  EXPECT_NEAR(g.pause_box[3].x, 110, 1);
  EXPECT_EQ(count(names(game.events("sound")), "pause_bgm"), pause_sounds);
  EXPECT_EQ(count(names(game.events("score")), "board_high_score"), 1);
}

TEST(RoundPauseMenu, RestartStopsTheMusicAndTheResetStartsItAgainMainMenuLeaves) {
  Game game;
  round_greedy::start_live_round(game, 1);
  press_back(game);
  game.frames(40);
  game.clear_events();
  press_row(game, 4);
  auto sounds = game.events("sound");
  const auto stops = game.events("stop");
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops[0]["name"], "bgm");
  EXPECT_EQ(sounds[0]["name"], "ok_bgm");
  EXPECT_EQ(sounds[1]["name"], "bgm");  // the reset in the release frame
  EXPECT_EQ(game.g().pause, 0);
  EXPECT_EQ(game.g().game_count_down, 1);
  EXPECT_EQ(game.g().timer, 0);

  press_back(game);
  game.frames(40);
  game.clear_events();
  game.frame([](platform::ScriptedInput& in) { in.press(180, 114); });
  // The main menu took over (or sent on to the tutorial or the lottery).
  const auto& g = game.g();
  EXPECT_FALSE(core::screen_on(g, Screen::play));
  EXPECT_TRUE(core::screen_on(g, Screen::main_menu) || core::screen_on(g, Screen::tutorial) ||
              core::screen_on(g, Screen::lottery));
  EXPECT_TRUE(game.sound_played("cancel_bgm"));
}

TEST(RoundEndBlock, PostsInOrderSavesOnceAndDeveloperModeOnlySounds) {
  for (double developer : {0, 1}) {
    SCOPED_TRACE(developer);
    Game game;
    testing_support::write_file(game.data_dir(), "replay.txt", "0\n0 0 0 0 0 0 0 0\n");
    round_greedy::start_live_round(game, 3);
    core::Controller& g = game.g();
    g.option_database.developer = developer;
    g.h_score = 5000;
    const std::string settings_before = testing_support::read_file(game.data_dir(), "setting.ini");
    run_to_rest(game);  // without steering the snake runs down into the wall
    game.frames(100);
    EXPECT_EQ(g.game_clear, 0);
    EXPECT_EQ(count(names(game.events("sound")), "die_bgm"), 1);
    const std::string replay = testing_support::read_file(game.data_dir(), "replay.txt");
    const std::string settings = testing_support::read_file(game.data_dir(), "setting.ini");
    if (developer == 1) {
      EXPECT_TRUE(game.events("achievement").empty());
      EXPECT_TRUE(game.events("score").empty());
      EXPECT_EQ(replay, "0\n0 0 0 0 0 0 0 0\n");
      EXPECT_EQ(settings, settings_before);
      continue;
    }
    EXPECT_EQ(names(game.events("score")), (std::vector<std::string>{"board_high_score"}));
    EXPECT_EQ(names(game.events("achievement")),
              (std::vector<std::string>{"ach_level_3", "ach_score_3000", "ach_score_5000"}));
    EXPECT_NE(replay, "0\n0 0 0 0 0 0 0 0\n");
    EXPECT_EQ(core::settings::read_number(g, "setting.ini", "game", "replay", 0), 1);
    EXPECT_EQ(core::settings::read_number(g, "setting.ini", "game", "difficulty", 0), 3);
    EXPECT_EQ(core::settings::read_number(g, "setting.ini", "game", "high_score", 0), 5000);
    EXPECT_EQ(g.save_replay, 0);
  }
}

TEST(RoundDemo, TheDemoIsSilentAndStartsItsRoundAgainWhenItEnds) {
  Game game;
  round_greedy::start_live_round(game, 1);
  core::Controller& g = game.g();
  g.background_process = 1;
  g.replay = 1;
  game.clear_events();
  int resets = 0;
  for (int n = 0; n < 1500; ++n) {
    game.frame();
    if (g.timer == 0) ++resets;
    // The pause that ends a demo round is lifted in the same frame: no pause menu ever rests,
    // and the dimming gets no further than its first step before the reset clears it.
    ASSERT_EQ(g.pause, 0);
    ASSERT_LE(g.pause_alpha, 0.1);
  }
  EXPECT_GE(resets, 3);
  EXPECT_TRUE(game.events("sound").empty());
  EXPECT_TRUE(game.events("achievement").empty());
}

TEST(RoundViewer, AnEndedRoundHoldsItsLastPositionWhileTheViewerKeepsItPlaying) {
  Game game;
  round_greedy::start_live_round(game, 1);
  core::Controller& g = game.g();
  g.replay = 1;  // the viewer's mode; it clears the pause after every frame
  run_to_rest(game);
  const double x = g.character_database[1].cell_x, y = g.character_database[1].cell_y;
  game.clear_events();
  for (int n = 0; n < 300; ++n) {
    g.pause = 0;
    game.frame();
    ASSERT_EQ(g.pause, 1);
  }
  EXPECT_EQ(g.character_database[1].cell_x, x);
  EXPECT_EQ(g.character_database[1].cell_y, y);
  const auto sounds = names(game.events("sound"));
  EXPECT_GE(count(sounds, "item_change_bgm"), 2);
  EXPECT_EQ(count(sounds, "pause_bgm"), 0);
  EXPECT_TRUE(game.events("achievement").empty());
}
