// bonus_round_test.cpp -- the bonus chance inside live rounds: settled by the pickup at the
// 11th or 12th step after the one that opened it, with the banner and the sounds of that frame.
#include <algorithm>
#include <cmath>

#include "game_fixture.h"
#include "round_greedy.h"

using core::Screen;
using testing_support::screen_flag;

using testing_support::Game;

namespace {

// The next frame steps the snake (the head stands on its cell during play).
bool steps_next_frame(const core::Controller& g) {
  const auto& head = g.character_database[1];
  return g.game_count_down == 0 && g.pause == 0 && g.game_over == 0 && head.offset_x == 0 &&
         head.offset_y == 0;
}

bool on_snake(const core::Controller& g, double x, double y) {
  for (int i = 1; i <= static_cast<int>(g.tail_long); ++i)
    if (g.character_database[i].cell_x == x && g.character_database[i].cell_y == y) return true;
  return false;
}

// Moves the item to the free cell farthest from the head, so it is not eaten yet.
void move_item_away(core::Controller& g) {
  const auto& head = g.character_database[1];
  double best = -1;
  for (double x = 1; x <= 10; ++x) {
    for (double y = 1; y <= 10; ++y) {
      const double d = std::abs(x - head.cell_x) + std::abs(y - head.cell_y);
      if (on_snake(g, x, y) || d <= best) continue;
      best = d;
      g.item_box.cell_x = x;
      g.item_box.cell_y = y;
    }
  }
}

}  // namespace

TEST(BonusRound, TheChanceOpenedAtLength4PaysAtThe11thStepAndFailsAtThe12th) {
  struct Case {
    int step;
    bool success;
  };
  for (const Case& c : {Case{11, true}, Case{12, false}}) {
    SCOPED_TRACE(c.step);
    Game game;
    round_greedy::start_live_round(game, 1);
    auto& g = game.g();
    g.option_database.sound = 1;
    int frames = 0;
    while (g.bonus.active != 1) {
      round_greedy::steer_greedily(g);
      game.frame();
      ASSERT_LT(++frames, 5000);
      ASSERT_EQ(g.game_over, 0);
    }
    ASSERT_EQ(g.tail_long, 5);  // opened by the pickup at length 4
    ASSERT_EQ(g.bonus.frames_left, 384);
    EXPECT_EQ(screen_flag(g, Screen::bonus_reveal), 1);  // the art reveal starts with it
    int steps = 0, simulated = 0;
    for (;;) {
      const bool stepping = steps_next_frame(g);
      if (stepping) ++steps;
      if (stepping && steps == c.step) {
        g.item_box.cell_x = g.character_database[1].cell_x;
        g.item_box.cell_y = g.character_database[1].cell_y;
        g.item_collect_box.held_count = 0;  // no set of five in the way
      } else if (stepping && on_snake(g, g.item_box.cell_x, g.item_box.cell_y)) {
        move_item_away(g);
      }
      round_greedy::steer_greedily(g);
      const double before = g.n_score, combo = g.combo;
      game.clear_events();
      game.frame();
      ++simulated;
      ASSERT_EQ(g.game_over, 0);
      if (steps < c.step) continue;
      EXPECT_EQ(simulated, 33 * c.step);  // 363 or 396 frames after the opening pickup
      const double points = 5 * 3 * combo;
      EXPECT_EQ(g.n_score, c.success ? before + points + 3000
                                     : std::max(0.0, before + points - 100));
      EXPECT_EQ(g.bonus.active, 0);
      EXPECT_EQ(g.bonus_get, c.success ? 1 : 0);
      EXPECT_EQ(g.bonus_show_timer, 79);  // the banner starts in the frame that settles it
      EXPECT_TRUE(game.sound_played(c.success ? "get_bgm" : "mission_fail_bgm"));
      EXPECT_EQ(g.tail_long, 6);
      break;
    }
  }
}

TEST(BonusRound, WithSoundEffectsOffTheChanceStillOpensButNoRevealStarts) {
  Game game;
  round_greedy::start_live_round(game, 1);
  auto& g = game.g();
  g.option_database.sound = 0;
  g.option_database.music = 0;
  int frames = 0;
  while (g.bonus.active != 1) {
    round_greedy::steer_greedily(g);
    game.frame();
    ASSERT_LT(++frames, 5000);
  }
  EXPECT_EQ(screen_flag(g, Screen::bonus_reveal), 0);
  EXPECT_EQ(g.a_flag, 0);
  EXPECT_TRUE(game.events("sound").empty());
}

TEST(BonusRound, APauseStopsTheWindowAndThePanelWhileABannerKeepsFading) {
  Game game;
  round_greedy::start_live_round(game, 1);
  auto& g = game.g();
  int frames = 0;
  while (g.bonus.active != 1) {
    round_greedy::steer_greedily(g);
    game.frame();
    ASSERT_LT(++frames, 5000);
  }
  game.frames(60);
  g.bonus_show = 1;  // a banner starting as the round pauses
  game.frame([](platform::ScriptedInput& in) { in.key_down(platform::key_back); });
  ASSERT_EQ(g.pause, 1);
  const auto panel = g.bonus;
  const double banner = g.bonus_show_timer;
  game.frame([](platform::ScriptedInput& in) { in.key_up(platform::key_back); });
  game.frames(9);
  EXPECT_EQ(g.bonus.frames_left, panel.frames_left);
  EXPECT_EQ(g.bonus.shown_y, panel.shown_y);
  EXPECT_EQ(g.bonus.shown_alpha, panel.shown_alpha);
  EXPECT_EQ(g.bonus_show_timer, banner - 10);
}
