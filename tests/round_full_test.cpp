// round_full_test.cpp -- whole live rounds played by the greedy driver at every level: the
// round reaches its end, and no value ever leaves its range on the way.
#include <string>

#include "round_greedy.h"

using testing_support::Game;

namespace {

// Every bound the round keeps, checked after each frame.
void expect_in_range(const core::Controller& g) {
  ASSERT_GE(g.tail_long, 1);
  ASSERT_LE(g.tail_long, 60);
  ASSERT_GE(g.hurdle_database.hurdle_num, 0);
  ASSERT_LE(g.hurdle_database.hurdle_num, 20);
  ASSERT_GE(g.item_collect_box.held_count, 0);
  ASSERT_LE(g.item_collect_box.held_count, 5);
  ASSERT_GE(g.item_box.kind, 0);
  ASSERT_LE(g.item_box.kind, 4);
  ASSERT_GE(g.item_box.cell_x, 1);
  ASSERT_LE(g.item_box.cell_x, 10);
  ASSERT_GE(g.item_box.cell_y, 1);
  ASSERT_LE(g.item_box.cell_y, 10);
  ASSERT_GE(g.n_score, 0);
  ASSERT_GE(g.h_score, g.n_score);
  ASSERT_GE(g.combo, 1);
  ASSERT_GE(g.item_counter, 0);
  ASSERT_LE(g.item_counter, 100);
  const double t = g.power_overwhelming_timer;
  ASSERT_TRUE(t == -1 || (t >= 1 && t <= 180)) << t;
  ASSERT_GE(g.difficulty_alpha, -0.011);
  ASSERT_LE(g.difficulty_alpha, 0.711);
  for (int i = 1; i <= static_cast<int>(g.tail_long); ++i) {
    const auto& s = g.character_database[i];
    ASSERT_LE(std::abs(s.offset_x), 32);
    ASSERT_LE(std::abs(s.offset_y), 32);
    ASSERT_GE(s.skin, 0);
    ASSERT_LE(s.skin, 135);
    ASSERT_GE(s.anim_frame, 0);
    ASSERT_LE(s.anim_frame, 3);
    if (g.game_over == 0 && g.game_count_down == 0) {
      ASSERT_GE(s.cell_x, 1);
      ASSERT_LE(s.cell_x, 10);
      ASSERT_GE(s.cell_y, 1);
      ASSERT_LE(s.cell_y, 10);
    }
  }
  for (int i = 1; i <= static_cast<int>(g.hurdle_database.hurdle_num); ++i) {
    const auto& h = g.hurdle_database.rows[i];
    ASSERT_GE(h.cell_x, 2);
    ASSERT_LE(h.cell_x, 8);
    ASSERT_GE(h.cell_y, 2);
    ASSERT_LE(h.cell_y, 8);
  }
  for (int r = 1; r <= 2; ++r)
    for (int i = 1; i <= 9; ++i) {
      ASSERT_GE(g.score_box[r][i], 0);
      ASSERT_LE(g.score_box[r][i], 9);
    }
}

}  // namespace

// In developer mode the body is no obstacle, so the greedy driver always reaches 60.
TEST(RoundFull, GreedyRoundsReachTheClearAtEveryLevel) {
  const double hurdles_at[] = {0, 0, 11, 17, 17};
  for (int level = 1; level <= 4; ++level) {
    for (std::uint64_t seed : {1, 2, 3}) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      Game game(seed);
      round_greedy::start_live_round(game, level);
      game.g().option_database.developer = 1;
      round_greedy::play_round(game, expect_in_range, 60000);
      core::Controller& g = game.g();
      ASSERT_EQ(g.game_over, 1);
      EXPECT_EQ(g.game_clear, 1);
      EXPECT_EQ(g.tail_long, 60);
      EXPECT_EQ(g.pause, 1);
      // Collections of one kind may have taken some hurdles away again.
      EXPECT_LE(g.hurdle_database.hurdle_num, hurdles_at[level]);
      EXPECT_EQ(g.replay_database.counts.hurdle_count, level == 1 ? 0 : level == 2 ? 11 : 17);
    }
  }
}

// Outside developer mode the round ends (cleared or not) and its end-of-round block runs once.
TEST(RoundFull, GreedyRoundsEndOnThePauseMenuWithTheirEndBlockRun) {
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Game game(7);
    round_greedy::start_live_round(game, level);
    round_greedy::play_round(game, expect_in_range, 60000);
    core::Controller& g = game.g();
    ASSERT_EQ(g.game_over, 1);
    EXPECT_EQ(g.pause, 1);
    EXPECT_EQ(g.save_replay, 0);
    const auto posts = game.events("achievement");
    EXPECT_FALSE(posts.empty());
    const bool end_sound = game.sound_played(g.game_clear == 1 ? "get_bgm" : "die_bgm");
    EXPECT_TRUE(end_sound);
  }
}
