// round_items_test.cpp -- the pickup's score and journal row, the collection and its sets,
// the item's kind clock and the score digits.
#include <vector>

#include "round/items.h"
#include "round_greedy.h"

using testing_support::Game;

namespace {

// The fixture holds a level 2 round that is past its countdown. Its tests call the pickup
// directly, so score, collection and journal change without the snake moving.
class RoundItems : public ::testing::Test {
 protected:
  void SetUp() override {
    round_greedy::start_live_round(game, 2);
    round_greedy::skip_countdown(game);
  }
  core::Controller& g() { return game.g(); }
  // Eats an item of `kind` with no bonus chance open, so only the pickup scores.
  void eat(double kind) {
    g().bonus.active = 0;
    // The kind is set before each pickup because the pickup itself puts a new item, with its own
    // kind, in the same item_box.
    g().item_box.kind = kind;
    play::pick_up_item(g());
  }
  // Counts the sounds since the events were last cleared, so a test that runs several cases
  // compares the count before and after.
  int ufo_sounds() {
    int n = 0;
    for (const auto& e : game.events("sound")) n += e["name"] == "ufo_bgm";
    return n;
  }
  Game game;
};

}  // namespace

TEST_F(RoundItems, APickupScoresLengthTimesThreeTimesComboAndJournalsTheNewItem) {
  g().tail_long = 10;
  g().combo = 2;
  g().n_score = 0;
  g().timer = 777;
  // The round's start has already journalled items, so the new row is found relative to this
  // count.
  const double rows_before = g().replay_database.counts.item_count;
  eat(0);
  // 10 * 3 * 2 = 60: the length before the pickup counts. The grown length of 11 would give 66.
  EXPECT_EQ(g().n_score, 60);
  EXPECT_EQ(g().tail_long, 11);
  EXPECT_EQ(g().item_box.change_epoch, 777);
  EXPECT_EQ(g().log[12], "item_create");
  ASSERT_EQ(g().replay_database.counts.item_count, rows_before + 1);
  // Journal rows count from 1, so the new count is also the index of the newest row.
  const auto& row = g().replay_database.rows[static_cast<int>(rows_before + 1)];
  EXPECT_EQ(row.item_x, g().item_box.cell_x);
  EXPECT_EQ(row.item_y, g().item_box.cell_y);
  EXPECT_EQ(row.item_kind, g().item_box.kind);
}

// A collection survives while its kinds are all equal or all different. In {0, 1, 0} the third
// item repeats a kind beside a different one, which empties it; in {0, 0, 1} a different kind
// joins a pair, with the same result.
TEST_F(RoundItems, MixedCollectionsEmptyAndOnlyOneKindOrAllDifferentKindsStay) {
  struct Case {
    std::vector<double> kinds;
    double held_after;
  };
  const Case cases[] = {
      {{0, 1, 0}, 0}, {{0, 0, 1}, 0}, {{0, 1, 2, 3}, 4}, {{4, 4, 4, 4}, 4}, {{3, 3, 2}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.kinds));
    // Some cases end with four items held, which would otherwise carry over into the next case.
    g().item_collect_box = {};
    for (double k : c.kinds) eat(k);
    EXPECT_EQ(g().item_collect_box.held_count, c.held_after);
    EXPECT_EQ(ufo_sounds(), 0);
  }
}

// Kinds 0 and 3 each add one to the combo, 1 removes a hurdle, 2 arms the invincibility and 4
// gives 3000 points. Five different kinds grant all of these at once, so the combo goes from 1 to
// 3.
TEST_F(RoundItems, EachSetOfFiveGrantsItsOwnEffectOnly) {
  struct Case {
    std::vector<double> kinds;
    double hurdles_before;
    // The state expected after the fifth pickup. The sets that arm the invincibility stay held,
    // with 5 items; the others empty at once.
    double combo, held, points, invincibility, hurdles_after;
  };
  const double armed = play::invincibility_armed, off = play::invincibility_off;
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, 1, 2, 0, 0, off, 1},
      {{1, 1, 1, 1, 1}, 1, 1, 0, 0, off, 0},
      {{1, 1, 1, 1, 1}, 0, 1, 0, 0, off, 0},
      {{2, 2, 2, 2, 2}, 1, 1, 5, 0, armed, 1},
      {{3, 3, 3, 3, 3}, 1, 2, 0, 0, off, 1},
      {{4, 4, 4, 4, 4}, 1, 1, 0, 3000, off, 1},
      {{2, 3, 0, 1, 4}, 1, 3, 5, 3000, armed, 0},
      {{2, 3, 0, 1, 4}, 0, 3, 5, 3000, armed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.kinds) + " hurdles " + std::to_string(c.hurdles_before));
    g().item_collect_box = {};
    g().combo = 1;
    g().power_overwhelming_timer = off;
    g().hurdle_database.hurdle_num = c.hurdles_before;
    g().tail_long = 1;
    const int ufo_before = ufo_sounds();
    // Stops one short of the end, so the pickup that completes the set can be measured alone.
    for (std::size_t i = 0; i + 1 < c.kinds.size(); ++i) eat(c.kinds[i]);
    // The combo is still 1 here, so the last pickup itself is worth length times three: 5 * 3 = 15
    // at a length of 5. What remains after subtracting it is the set's own reward.
    const double before = g().n_score + g().tail_long * 3;  // the last pickup's own points
    eat(c.kinds.back());
    // One sound for a completed set, even when it grants several effects.
    EXPECT_EQ(ufo_sounds(), ufo_before + 1);
    EXPECT_EQ(g().combo, c.combo);
    EXPECT_EQ(g().item_collect_box.held_count, c.held);
    EXPECT_EQ(g().n_score - before, c.points);
    EXPECT_EQ(g().power_overwhelming_timer, c.invincibility);
    EXPECT_EQ(g().hurdle_database.hurdle_num, c.hurdles_after);
  }
}

TEST_F(RoundItems, AFullCollectionTakesNoMoreItemsAndGrantsNothingAgain) {
  // Five different kinds include the invincibility, so the collection stays full instead of
  // emptying, which is the state this test needs.
  for (double k : {2, 3, 0, 1, 4}) eat(k);
  ASSERT_EQ(g().combo, 3);
  const int ufo = ufo_sounds();
  eat(0);
  eat(1);
  EXPECT_EQ(g().item_collect_box.held_count, 5);
  // The first kind eaten is still in the first place, so the later pickups did not overwrite or
  // shift the collection.
  EXPECT_EQ(g().item_collect_box.held_kind[1], 2);
  EXPECT_EQ(g().combo, 3);
  EXPECT_EQ(ufo_sounds(), ufo);
}

TEST_F(RoundItems, AnUneatenItemChangesEvery120FramesFromTheRoundsStart) {
  // A snake of one segment walks left and right forever; the item lies out of its way.
  Game fresh;
  round_greedy::start_live_round(fresh, 1);
  fresh.frame();
  core::Controller& s = fresh.g();
  s.item_box.cell_x = 10;
  s.item_box.cell_y = 10;
  std::vector<double> changes;
  while (s.timer < 500) {
    // The direction flips when the first segment has no sideways offset, that is, when it rests on
    // a cell, which keeps it away from the walls.
    if (s.character_database[1].offset_x == 0) s.master_direction = s.master_direction == 1 ? 2 : 1;
    const std::size_t before = fresh.events("sound").size();
    fresh.frame();
    // Looks through the sounds added by this frame alone; the timer read is the one after the
    // frame.
    for (std::size_t i = before; i < fresh.events("sound").size(); ++i)
      if (fresh.events("sound")[i]["name"] == "item_change_bgm") changes.push_back(s.timer);
  }
  // The multiple at 120 is absent because it falls within the 180 frames of the countdown.
  EXPECT_EQ(changes, (std::vector<double>{240, 360, 480}));
  EXPECT_EQ(s.replay_database.counts.item_count, 4);  // the first item and three changes

  // After a pickup at 500 the clock counts from there.
  g().item_box.change_epoch = 500;
  changes.clear();
  // The round's own timer is the loop variable, and no frames run, so the kind clock is tested by
  // itself.
  for (g().timer = 501; g().timer <= 800; ++g().timer) {
    // A change is recognised by its new journal row here, not by its sound.
    const double kind_rows = g().replay_database.counts.item_count;
    play::change_item_kind(g());
    if (g().replay_database.counts.item_count != kind_rows) changes.push_back(g().timer);
  }
  // 500 + 120 and 500 + 240; the next one, 860, lies past the loop's end.
  EXPECT_EQ(changes, (std::vector<double>{620, 740}));
}

TEST(RoundScoreDigits, NineDigitsMostSignificantFirstAndTenDigitsShowAllNines) {
  struct Case {
    double score;
    std::array<double, 9> digits;
  };
  // Beyond nine digits the display stops at all nines, and a negative score shows zeros.
  // 52345678901 also exceeds a 32-bit integer, so a narrow conversion would show.
  const Case cases[] = {{305, {0, 0, 0, 0, 0, 0, 3, 0, 5}},
                        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
                        {123456789, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                        {999999999, {9, 9, 9, 9, 9, 9, 9, 9, 9}},
                        {1000000000, {9, 9, 9, 9, 9, 9, 9, 9, 9}},
                        {52345678901, {9, 9, 9, 9, 9, 9, 9, 9, 9}},
                        {305.9, {0, 0, 0, 0, 0, 0, 3, 0, 5}},  // the whole part shows
                        {-12, {0, 0, 0, 0, 0, 0, 0, 0, 0}}};
  Game game;
  game.start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    game.g().n_score = c.score;
    play::split_score_digits(game.g());
    // The score box counts its places from 1 and the expected array from 0.
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(game.g().score_box[1][i], c.digits[i - 1]) << i;
  }
  game.g().h_score = 1000305;  // the upper row holds the high score
  play::split_score_digits(game.g());
  const std::array<double, 9> high = {0, 0, 1, 0, 0, 0, 3, 0, 5};
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(game.g().score_box[2][i], high[i - 1]) << i;
}
