// round_hurdles_test.cpp -- the lengths that create hurdles at each level, removed and lost
// lengths, the full table, and the darkness pulse.
#include <vector>

#include "round/hurdles.h"
#include "round/items.h"
#include "round_greedy.h"

using testing_support::Game;

namespace {

// Each test calls start() itself, because the level differs, and then mostly drives hurdle
// creation through grow_to() without running frames, so the snake stays where start() put it.
class RoundHurdles : public ::testing::Test {
 protected:
  void start(double level) {
    round_greedy::start_live_round(game, level);
    round_greedy::skip_countdown(game);
    // Every row on one cell in a corner, so the board stays free for hurdles.
    for (int i = 1; i <= 60; ++i) {
      // Sixty rows cover the longest length these tests set through grow_to(), 59, so growing
      // never brings in a row that lies elsewhere.
      g().character_database[i].cell_x = 9;
      g().character_database[i].cell_y = 9;
    }
  }
  core::Controller& g() { return game.g(); }
  // Two simulated frames' hurdle creation at a length; true when a hurdle came.
  bool grow_to(double length) {
    g().tail_long = length;
    const double before = g().hurdle_database.hurdle_num;
    // The count is compared before the first call and after the second, so a hurdle made by either
    // one counts.
    play::create_hurdles(g());
    play::create_hurdles(g());
    return g().hurdle_database.hurdle_num != before;
  }
  Game game;
};

}  // namespace

TEST_F(RoundHurdles, GrowingToFiftyNineCreatesHurdlesAtTheMultiplesOfTheActiveIntervals) {
  // These are the multiples of 5 up to 55, and those merged with the multiples of 8. 40 belongs to
  // both intervals but is listed once, since one length gives one hurdle.
  const std::vector<double> none, fives = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55},
                                  both = {5, 8, 10, 15, 16, 20, 24, 25, 30, 32, 35, 40, 45, 48, 50, 55, 56};
  // Indexed by level, hence the unused entry 0.
  const std::vector<double>* expected[] = {nullptr, &none, &fives, &both, &both, &both};
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    // Starting again must bring the hurdle count and the journal's count back to zero, or the
    // later levels would inherit the rows of the earlier ones.
    start(level);
    std::vector<double> lengths;
    for (double n = 1; n <= 59; ++n)
      if (grow_to(n)) lengths.push_back(n);
    EXPECT_EQ(lengths, *expected[level]);
    // The longest list has 17 lengths, below the limit of 20 rows, so the limit does not cut this
    // count short.
    EXPECT_EQ(g().replay_database.counts.hurdle_count, expected[level]->size());
  }
}

TEST_F(RoundHurdles, ARemovedOrLostLengthIsNotServedAgainBeforeTheNextMultiple) {
  start(2);
  for (double n = 1; n <= 20; ++n) grow_to(n);
  // The lengths 5, 10, 15 and 20 each gave one.
  ASSERT_EQ(g().hurdle_database.hurdle_num, 4);
  play::remove_newest_hurdle(g());
  // Length 20 was already served, so removing its hurdle does not make it due again.
  EXPECT_FALSE(grow_to(20));
  for (double n = 21; n <= 24; ++n) EXPECT_FALSE(grow_to(n));
  EXPECT_TRUE(grow_to(25));
  // Four less the removed one, plus the one for 25.
  EXPECT_EQ(g().hurdle_database.hurdle_num, 4);

  start(2);
  for (double n = 1; n <= 5; ++n) grow_to(n);
  EXPECT_FALSE(grow_to(4));  // a theft
  EXPECT_FALSE(grow_to(5));
  EXPECT_EQ(g().hurdle_database.hurdle_num, 1);
}

TEST_F(RoundHurdles, ATwentyFirstHurdleIsNotCreated) {
  start(2);
  g().hurdle_database.hurdle_num = play::hurdle_rows;
  // Row 21 lies just past the last usable row. It is zeroed so that a write there would show up in
  // cell_x below.
  g().hurdle_database.rows[21] = {};
  game.clear_events();
  EXPECT_FALSE(grow_to(25));
  EXPECT_EQ(g().hurdle_database.hurdle_num, 20);
  EXPECT_EQ(g().hurdle_database.rows[21].cell_x, 0);
  // The refused length still counts as served: the flag is down and 25 is stored.
  EXPECT_EQ(g().c_hurdle, 0);
  EXPECT_EQ(g().save_tail_long, 25);
  EXPECT_FALSE(game.sound_played("danger_bgm"));
}

TEST_F(RoundHurdles, APickupsHurdleComesInTheFrameAfterTheStep) {
  start(2);
  game.frames(32);  // the head rests on (5, 6)
  g().tail_long = 4;
  for (int i = 1; i <= 4; ++i) {
    g().character_database[i].cell_x = 5;
    // The four rows stand in a column, (5, 6), (5, 5), (5, 4) and (5, 3), with the head at the
    // bottom.
    g().character_database[i].cell_y = 6 - (i - 1);
    g().character_database[i].offset_y = 0;
  }
  // The item lies on the head's own cell, so the step in the next frame eats it and the length
  // goes from 4 to 5.
  g().item_box.cell_x = 5;
  g().item_box.cell_y = 6;
  game.frame();
  ASSERT_EQ(g().tail_long, 5);
  EXPECT_EQ(g().hurdle_database.hurdle_num, 0);
  game.frame();
  EXPECT_EQ(g().hurdle_database.hurdle_num, 1);
  EXPECT_TRUE(game.sound_played("danger_bgm"));
}

TEST(RoundDarkness, RisesSeventyFramesPastPointSevenThenFallsSeventyBelowZero) {
  Game game;
  game.start();
  core::Controller& g = game.g();
  for (int i = 1; i <= 70; ++i) {
    play::advance_darkness(g);
    ASSERT_EQ(g.difficulty_back, i < 70 ? 0 : 1) << i;
  }
  // An exact comparison on purpose: seventy additions of 0.01 leave this rounding residue, which a
  // value computed as 70 * 0.01 would not have.
  EXPECT_EQ(g.difficulty_alpha, 0.7000000000000004);
  for (int i = 1; i <= 70; ++i) {
    play::advance_darkness(g);
    ASSERT_EQ(g.difficulty_back, i < 70 ? 1 : 0) << i;
  }
  EXPECT_LE(g.difficulty_alpha, 0);
  // The way down leaves a residue too, so zero is checked as a narrow range.
  EXPECT_GT(g.difficulty_alpha, -1e-15);

  // A round that starts while the pulse was falling goes to -0.01 first, then rises.
  g.difficulty_alpha = 0;
  g.difficulty_back = 1;
  play::advance_darkness(g);
  EXPECT_DOUBLE_EQ(g.difficulty_alpha, -0.01);
  EXPECT_EQ(g.difficulty_back, 0);
}
