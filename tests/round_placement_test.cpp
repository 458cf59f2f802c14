// round_placement_test.cpp -- the candidate sets of the three placements, the outer-ring
// mark that outlives its placement, and placements that find no free cell.
#include <set>
#include <utility>

#include "round/hurdles.h"
#include "round/placement.h"
#include "round_greedy.h"

using testing_support::Game;

namespace {

using CellSet = std::set<std::pair<int, int>>;

// Reads the candidate list that the latest placement left behind, for items and hurdles alike, so
// it must be called before another placement refills it. This list starts at row 0, unlike the
// snake and hurdle rows, which start at 1.
CellSet candidates(const core::Controller& g) {
  CellSet out;
  for (int i = 0; i < static_cast<int>(g.item_counter); ++i)
    out.insert({int(g.item_create_database[i].cell_x), int(g.item_create_database[i].cell_y)});
  return out;
}

// Covers the cells 1 to 10 and leaves out the ring at index 0, where a mark may remain after a
// placement.
bool board_marks_clear(const core::Controller& g) {
  for (int x = 1; x <= 10; ++x)
    for (int y = 1; y <= 10; ++y)
      if (g.root[x][y] != 0) return false;
  return true;
}

class RoundPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    round_greedy::start_live_round(game, 2);
    round_greedy::skip_countdown(game);
  }
  core::Controller& g() { return game.g(); }
  // Writes the snake's rows from 1, the head first, and sets the length to match. Rows past the
  // new length keep their old cells.
  void lay_snake(const std::vector<std::pair<int, int>>& cells) {
    g().tail_long = static_cast<double>(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      g().character_database[i + 1].cell_x = cells[i].first;
      g().character_database[i + 1].cell_y = cells[i].second;
    }
  }
  Game game;
};

}  // namespace

TEST_F(RoundPlacement, AfterTheFirstItemEveryOtherCellIsACandidate) {
  game.frames(33);  // the second step eats at (5, 6)
  ASSERT_EQ(g().tail_long, 2);
  // 100 cells less (5, 6).
  EXPECT_EQ(g().item_counter, 99);
  const CellSet c = candidates(g());
  EXPECT_EQ(c.count({5, 6}), 0u);
  EXPECT_EQ(c.count({5, 7}), 1u);  // where the head went in the same step
  // The cell is marked in root2 and is a candidate nevertheless.
  EXPECT_EQ(g().root2[5][7], 1);
  EXPECT_TRUE(board_marks_clear(g()));
  EXPECT_NE(std::make_pair(int(g().item_box.cell_x), int(g().item_box.cell_y)), std::make_pair(5, 6));
}

TEST_F(RoundPlacement, AHurdleNeedsEmptyRightAndLowerNeighboursAwayFromTheBorderAndHead) {
  lay_snake({{5, 5}});
  // (1, 3) lies outside the square of candidates and is no right or lower neighbour of a cell in
  // it, so the item takes nothing away.
  g().item_box.cell_x = 1;
  g().item_box.cell_y = 3;
  ASSERT_TRUE(play::place_hurdle(g(), 1));
  CellSet expected;
  for (int x = 2; x <= 8; ++x)
    for (int y = 2; y <= 8; ++y) expected.insert({x, y});
  // The head, its four neighbours, then the cells whose right or lower neighbour is one of those:
  // for (3, 5) that is (4, 5) on the right, for (5, 3) it is (5, 4) below. 49 - 10 = 39.
  for (auto c : CellSet{{5, 5}, {4, 5}, {6, 5}, {5, 4}, {5, 6}, {3, 5}, {4, 4}, {4, 6}, {5, 3}, {6, 4}})
    expected.erase(c);
  EXPECT_EQ(expected.size(), 39u);
  EXPECT_EQ(candidates(g()), expected);
  EXPECT_EQ(g().hurdle_database.hurdle_num, 1);
  const auto& h = g().hurdle_database.rows[1];
  EXPECT_EQ(expected.count({int(h.cell_x), int(h.cell_y)}), 1u);
  EXPECT_TRUE(board_marks_clear(g()));
}

TEST_F(RoundPlacement, AHeadNeighbourMarkInTheOuterRingLastsUntilTheNextReset) {
  lay_snake({{1, 4}});
  ASSERT_TRUE(play::place_hurdle(g(), 1));
  // The left neighbour of a head at (1, 4) is (0, 4), outside the board, and its mark is not wiped
  // with those on the board.
  EXPECT_NE(g().root[0][4], 0);
  // With (2, 4) and (1, 5) taken, the ring mark is the third neighbour of (1, 4).
  lay_snake({{2, 4}, {1, 5}});
  play::place_item_after_pickup(g());
  // Three taken neighbours rule a cell out for the item, even though the cell itself is empty.
  EXPECT_EQ(candidates(g()).count({1, 4}), 0u);
  EXPECT_EQ(candidates(g()).count({1, 3}), 1u);

  // Asks for a reset, which the next frame carries out and which clears the ring as well.
  g().r_flag = 1;
  game.frame();
  EXPECT_EQ(g().root[0][4], 0);
  lay_snake({{2, 4}, {1, 5}});
  play::place_item_after_pickup(g());
  // Without the ring mark just two neighbours are taken, so the cell is allowed again.
  EXPECT_EQ(candidates(g()).count({1, 4}), 1u);
}

TEST_F(RoundPlacement, TheItemAfterATheftNeverLandsOnTheRival) {
  lay_snake({{5, 5}});
  g().ai_database.cell_x = 3;
  g().ai_database.cell_y = 7;
  // One placement shows one cell out of many, so a wrongly allowed cell could easily go unnoticed
  // without repeats.
  for (int n = 0; n < 300; ++n) {
    play::place_item_after_theft(g());
    ASSERT_FALSE(g().item_box.cell_x == 3 && g().item_box.cell_y == 7);
    ASSERT_FALSE(g().item_box.cell_x == 5 && g().item_box.cell_y == 5);
  }
}

TEST_F(RoundPlacement, AFullBoardLeavesTheItemWhereItWasAndCreatesNoHurdle) {
  // A snake of 100 rows on every cell of the board.
  std::vector<std::pair<int, int>> cells;
  for (int y = 1; y <= 10; ++y)
    for (int x = 1; x <= 10; ++x) cells.push_back({x, y});
  lay_snake(cells);
  g().item_box.cell_x = 4;
  g().item_box.cell_y = 4;
  play::place_item_after_pickup(g());
  EXPECT_EQ(g().item_counter, 0);
  EXPECT_EQ(g().item_box.cell_x, 4);
  EXPECT_EQ(g().item_box.cell_y, 4);

  // A length of 50 filling the inner cells: no hurdle, nothing journalled, length served.
  cells.clear();
  for (int y = 2; y <= 8; ++y)
    for (int x = 2; x <= 8; ++x) cells.push_back({x, y});
  // The inner square has 49 cells; this one brings the length to 50, a multiple of 5, so that a
  // hurdle is due at level 2.
  cells.push_back({1, 1});
  lay_snake(cells);
  // Set by hand because create_hurdles() is called just once here.
  g().c_hurdle = 1;
  g().save_tail_long = 0;
  const auto log_before = g().log;
  play::create_hurdles(g());
  EXPECT_EQ(g().hurdle_database.hurdle_num, 0);
  EXPECT_EQ(g().replay_database.counts.hurdle_count, 0);
  EXPECT_EQ(g().c_hurdle, 0);
  // The length counts as served although no cell was found, so the attempt is not repeated at the
  // same length.
  EXPECT_EQ(g().save_tail_long, 50);
  EXPECT_EQ(g().log, log_before);
}
