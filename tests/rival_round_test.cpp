// rival_round_test.cpp -- the rival inside live level-5 rounds: its first decision, the
// theft against the bonus chance and the hurdles, collisions with any segment, and whole
// rounds played by the greedy driver with the rival's invariants checked every frame.
#include <string>

#include "game_fixture.h"
#include "round_greedy.h"

using testing_support::Game;

namespace {

constexpr double standing = 1e9;  // a `delay` that keeps the rival where it is

// Runs frames of a live level-5 round until its first simulated frame has run.
void run_to_first_simulated_frame(Game& game) {
  auto& g = game.g();
  game.frame();  // the reset
  while (g.game_count_down == 1) game.frame();
}

// A live level-5 round in which the rival stands still (after its first move) until a test
// forces a theft; the greedy driver keeps the snake away from it.
void start_with_standing_rival(Game& game) {
  round_greedy::start_live_round(game, 5);
  run_to_first_simulated_frame(game);
  game.g().delay = standing;
}

bool on_snake(const core::Controller& g, double x, double y) {
  for (int i = 1; i <= static_cast<int>(g.tail_long); ++i)
    if (g.character_database[i].cell_x == x && g.character_database[i].cell_y == y) return true;
  return false;
}

// Plays greedily until `done` holds after a frame; fails when the round ends first.
template <class Done>
void play_until(Game& game, Done done) {
  auto& g = game.g();
  for (int n = 0; !done(g); ++n) {
    ASSERT_LT(n, 40000);
    ASSERT_EQ(g.game_over, 0) << "the round ended at length " << g.tail_long;
    round_greedy::steer_greedily(g);
    game.frame();
  }
}

// Puts the item on the standing rival's cell; the rival takes it in the next frame.
void force_theft(Game& game) {
  auto& g = game.g();
  ASSERT_EQ(g.ai_database.offset_x + g.ai_database.offset_y, 0);
  ASSERT_FALSE(on_snake(g, g.ai_database.cell_x, g.ai_database.cell_y));
  g.item_box.cell_x = g.ai_database.cell_x;
  g.item_box.cell_y = g.ai_database.cell_y;
  g.delay = 0;
  round_greedy::steer_greedily(g);
  game.frame();
  ASSERT_EQ(g.delay, 240);
  g.delay = standing;
}

bool logged_in_a_row(const core::Controller& g, const std::string& a, const std::string& b) {
  for (int i = 1; i < 12; ++i)
    if (g.log[i] == a && g.log[i + 1] == b) return true;
  return false;
}

}  // namespace

TEST(RivalRound, FirstDecisionComesBeforeTheSnakesFirstStepAndGoesDownTo1_2) {
  Game game;
  round_greedy::start_live_round(game, 5);
  run_to_first_simulated_frame(game);
  const auto& g = game.g();
  EXPECT_EQ(g.timer, 180);
  EXPECT_EQ(g.ai_database.cell_x, 1);
  EXPECT_EQ(g.ai_database.cell_y, 2);
  EXPECT_EQ(g.ai_database.facing, 0);
  EXPECT_EQ(g.log[11], "ai down");
  EXPECT_EQ(g.log[12], "tail_swap");
  EXPECT_EQ(g.replay_database.counts.rival_count, 1);
  EXPECT_EQ(g.replay_database.rows[1].rival_dir, 0);
}

TEST(RivalRound, TheftFailsTheChanceOpenedAt8AndTheNextPickupOpensANewOne) {
  Game game;
  start_with_standing_rival(game);
  auto& g = game.g();
  g.option_database.sound = 1;
  ASSERT_NO_FATAL_FAILURE(
      play_until(game, [](const core::Controller& g) { return g.tail_long == 9; }));
  ASSERT_EQ(g.bonus.active, 1);  // opened by the pickup at length 8
  const double hurdles = g.hurdle_database.hurdle_num, score = g.n_score;
  ASSERT_EQ(g.save_tail_long, 8);
  game.clear_events();
  ASSERT_NO_FATAL_FAILURE(force_theft(game));
  EXPECT_EQ(g.bonus.active, 0);
  EXPECT_EQ(g.bonus_get, 0);
  EXPECT_EQ(g.bonus_show_timer, 79);
  EXPECT_EQ(g.n_score, std::max(0.0, score - 100));
  EXPECT_EQ(g.tail_long, 8);
  EXPECT_EQ(g.hurdle_database.hurdle_num, hurdles);  // back at the length of the last hurdle
  EXPECT_TRUE(game.sound_played("mission_fail_bgm"));
  EXPECT_TRUE(game.sound_played("item_get_bgm"));

  const double before = g.n_score;
  g.item_collect_box.held_count = 0;  // no set of five in the way
  game.clear_events();
  ASSERT_NO_FATAL_FAILURE(
      play_until(game, [](const core::Controller& g) { return g.tail_long == 9; }));
  EXPECT_EQ(g.bonus.active, 1);
  EXPECT_EQ(g.bonus.frames_left, 384);
  EXPECT_EQ(g.n_score, before + 8 * 3 * g.combo);  // nothing settled
  EXPECT_FALSE(game.sound_played("get_bgm"));
  EXPECT_FALSE(game.sound_played("mission_fail_bgm"));
}

TEST(RivalRound, AHurdleOwedToATheftComesInItsFrameButRegrowingToTheLastCreationGivesNone) {
  // The greedy driver does not survive every round to length 16: take the first that does.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Game game(seed);
    start_with_standing_rival(game);
    auto& g = game.g();
    while (g.save_tail_long != 16 && g.game_over == 0) {
      round_greedy::steer_greedily(g);
      game.frame();
    }
    round_greedy::steer_greedily(g);
    game.frame();  // the frame after the creation re-arms it
    if (g.game_over == 1) continue;
    SCOPED_TRACE(seed);
    const double hurdles = g.hurdle_database.hurdle_num;
    ASSERT_NO_FATAL_FAILURE(force_theft(game));
    EXPECT_EQ(g.tail_long, 15);
    EXPECT_EQ(g.save_tail_long, 15);
    EXPECT_EQ(g.hurdle_database.hurdle_num, hurdles + 1);
    EXPECT_TRUE(logged_in_a_row(g, "item_create", "create hurdle"));

    ASSERT_NO_FATAL_FAILURE(force_theft(game));
    EXPECT_EQ(g.tail_long, 14);
    g.item_collect_box.held_count = 0;  // no set of five taking a hurdle away
    ASSERT_NO_FATAL_FAILURE(
        play_until(game, [](const core::Controller& g) { return g.tail_long == 15; }));
    game.frames(5);  // the frames after the pickup, where its hurdle would come
    EXPECT_EQ(g.hurdle_database.hurdle_num, hurdles + 1);
    EXPECT_EQ(g.save_tail_long, 15);
    return;
  }
  FAIL() << "no greedy round reached length 16";
}

TEST(RivalRound, AnySegmentEndingAStepOnTheRivalsNewCellCollides) {
  // A snake of three going down column 5, head at (5, 4). The rival stands beside the cell
  // that segment `row` enters, walled in by hurdles, so it takes the left move that queue
  // slot 2 holds and lands on that cell in the same frame as the snake's step.
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    Game game;
    start_with_standing_rival(game);
    auto& g = game.g();
    ASSERT_NO_FATAL_FAILURE(play_until(game, [](const core::Controller& g) {
      return g.character_database[1].offset_x == 0 && g.character_database[1].offset_y == 0 &&
             g.ai_database.offset_x == 0 && g.ai_database.offset_y == 0;
    }));
    g.tail_long = 3;
    for (int i = 1; i <= 3; ++i) {
      auto& s = g.character_database[i];
      s.cell_x = 5;
      s.cell_y = 5 - i;
      s.offset_x = s.offset_y = 0;
      s.facing = s.next_facing = 0;
      s.fresh = 0;
    }
    g.master_direction = 0;
    g.item_box.cell_x = 10;
    g.item_box.cell_y = 10;
    g.item_collect_box.held_count = 0;
    g.power_overwhelming_timer = -1;
    const double y = 6 - row;  // the cell (5, y) is where segment `row` ends the step
    g.ai_database.cell_x = 6;
    g.ai_database.cell_y = y;
    auto& h = g.hurdle_database;
    h.hurdle_num = 3;
    h.rows[1] = {6, y - 1, 0};
    h.rows[2] = {7, y, 0};
    h.rows[3] = {6, y + 1, 0};
    g.save_tail_long = 3;
    g.bfs_q[2].step_dir = 1;
    g.delay = 0;
    game.frame();
    EXPECT_EQ(g.ai_database.cell_x, 5);
    EXPECT_EQ(g.ai_database.cell_y, y);
    EXPECT_EQ(g.character_database[row].cell_y, y);
    EXPECT_EQ(g.game_over, 1);
    EXPECT_EQ(g.log[11], "game over");
  }
}

TEST(RivalRound, WholeRoundsAgainstTheRivalKeepItsInvariants) {
  int thefts = 0, rounds_with_theft = 0;
  for (std::uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(seed);
    Game game(seed);
    round_greedy::start_live_round(game, 5);
    auto& g = game.g();
    const core::QueueSlot sentinel{-7, -7, -7, -7};
    g.bfs_q[101] = sentinel;
    int frame = 0, last_move = -1, round_thefts = 0;
    double item_x = 0, item_y = 0, rival_x = 0, rival_y = 0;
    round_greedy::play_round(game, [&](core::Controller& g) {
      ++frame;
      const auto& r = g.ai_database;
      if (g.game_count_down == 1) return;
      // Every decided move stays on the board.
      EXPECT_GE(r.cell_x, 1);
      EXPECT_LE(r.cell_x, 10);
      EXPECT_GE(r.cell_y, 1);
      EXPECT_LE(r.cell_y, 10);
      EXPECT_EQ(g.bfs_q[101].cell_x, sentinel.cell_x);  // the queue stays within 100 slots
      if (r.cell_x != rival_x || r.cell_y != rival_y) last_move = frame;
      if (g.delay == g.delay_temp) {
        // A theft in this frame: one decision (33 frames) after the move onto the item.
        EXPECT_EQ(frame - last_move, 33);
        ++round_thefts;
      }
      if (g.item_box.cell_x != item_x || g.item_box.cell_y != item_y) {
        // A new item (after a pickup or a theft) never lies on the rival's cell.
        EXPECT_FALSE(g.item_box.cell_x == r.cell_x && g.item_box.cell_y == r.cell_y);
      }
      item_x = g.item_box.cell_x;
      item_y = g.item_box.cell_y;
      rival_x = r.cell_x;
      rival_y = r.cell_y;
    });
    EXPECT_EQ(g.game_over, 1);
    thefts += round_thefts;
    if (round_thefts > 0) ++rounds_with_theft;
  }
  EXPECT_GT(rounds_with_theft, 0);  // the rounds did put the theft to the test
  RecordProperty("thefts", thefts);
}
