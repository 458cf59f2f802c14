// round_board_test.cpp -- the snake's step: timing, reversing, the tail cell, hurdles, the
// collision pass with invincibility and developer mode, the wall and the clear.
#include <vector>

#include "round/board.h"
#include "round/items.h"
#include "round_greedy.h"

using testing_support::Game;

namespace {

struct Cell {
  double x, y;
};

// A round in play at level 1 after its first step. `lay_snake` lays the snake out by hand:
// head first, every segment aligned and no longer fresh, the item moved out of the way.
class RoundBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    round_greedy::start_live_round(game, 1);
    round_greedy::skip_countdown(game);
  }
  core::Controller& g() { return game.g(); }

  // `facing` is the direction every segment last moved in.
  void lay_snake(const std::vector<Cell>& cells, double facing) {
    g().item_box.cell_x = 10;
    g().item_box.cell_y = 10;
    g().tail_long = static_cast<double>(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      auto& row = g().character_database[i + 1];
      row.cell_x = cells[i].x;
      row.cell_y = cells[i].y;
      row.offset_x = row.offset_y = 0;
      row.facing = row.next_facing = facing;
      row.fresh = 0;
    }
  }
  void step(double direction) {
    g().master_direction = direction;
    play::step_snake(g());
  }
  Cell cell(int row) const {
    const auto& r = const_cast<Game&>(game).g().character_database[row];
    return {r.cell_x, r.cell_y};
  }

  Game game;
};

#define EXPECT_CELL(c, ex, ey) \
  do {                         \
    EXPECT_EQ((c).x, ex);      \
    EXPECT_EQ((c).y, ey);      \
  } while (0)

}  // namespace

TEST_F(RoundBoard, WithoutSteeringTheFirstItemIsEatenAtTheSecondStepForThreePoints) {
  // The countdown's last frame placed the head at (5, 5) and took the first step down.
  EXPECT_EQ(g().timer, 180);
  EXPECT_CELL(cell(1), 5, 6);
  EXPECT_EQ(g().character_database[1].offset_y, -32);
  game.frames(32);
  EXPECT_EQ(g().character_database[1].offset_y, 0);
  EXPECT_EQ(g().tail_long, 1);
  game.frame();  // timer 213: the second step eats the item on (5, 6)
  EXPECT_EQ(g().timer, 213);
  EXPECT_EQ(g().tail_long, 2);
  EXPECT_EQ(g().n_score, 3);
  EXPECT_CELL(cell(1), 5, 7);
  EXPECT_CELL(cell(2), 5, 6);
}

TEST_F(RoundBoard, ReversingSwapsALengthTwoSnakeAndCollidesFromLengthThree) {
  struct Case {
    std::vector<Cell> snake;
    double over;
  };
  const Case cases[] = {{{{5, 5}, {5, 4}}, 0}, {{{5, 5}, {5, 4}, {5, 3}}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snake.size());
    g().game_over = 0;
    lay_snake(c.snake, 0);
    step(3);  // up, against the last move down
    EXPECT_EQ(g().game_over, c.over);
    EXPECT_CELL(cell(1), 5, 4);
    EXPECT_CELL(cell(2), 5, 5);
  }
}

TEST_F(RoundBoard, TheHeadMayTakeTheTailsCellExceptInAStepThatEats) {
  // A square: the head moves down onto the cell the tail is leaving.
  const std::vector<Cell> square = {{5, 5}, {6, 5}, {6, 6}, {5, 6}};
  for (double eats : {0, 1}) {
    SCOPED_TRACE(eats);
    g().game_over = 0;
    lay_snake(square, 1);
    g().item_box.cell_x = eats ? 5 : 10;
    g().item_box.cell_y = eats ? 5 : 10;
    step(0);
    EXPECT_EQ(g().tail_long, 4 + eats);
    EXPECT_EQ(g().game_over, eats);
    EXPECT_CELL(cell(static_cast<int>(g().tail_long)), eats ? 5 : 6, 6);
  }
}

TEST_F(RoundBoard, AHurdleEndsTheRoundAtTheNextStepAfterOneMoreMove) {
  lay_snake({{1, 5}}, 1);
  g().hurdle_database.hurdle_num = 1;
  g().hurdle_database.rows[1] = {1, 5, 0};
  step(1);  // left, off the board: the snake still moves
  EXPECT_EQ(g().game_over, 1);
  EXPECT_CELL(cell(1), 0, 5);
  EXPECT_EQ(g().log[11], "game over");
  EXPECT_EQ(g().log[12], "tail_swap");
  // The head slides into the margin; in the frame its offset is 0 the round rests.
  game.frames(32);
  EXPECT_EQ(g().pause, 0);
  game.frame();
  EXPECT_EQ(g().pause, 1);
  EXPECT_EQ(g().character_database[1].offset_x, 0);
}

TEST_F(RoundBoard, AnySegmentOnTheRivalsCellCollides) {
  lay_snake({{5, 5}, {5, 4}, {5, 3}}, 0);
  g().ai_database.cell_x = 5;
  g().ai_database.cell_y = 4;  // where segment 3 arrives
  step(0);
  EXPECT_EQ(g().game_over, 1);
}

TEST_F(RoundBoard, DeveloperModeIgnoresBodyAndRivalButNotWallOrClear) {
  g().option_database.developer = 1;
  // Reversing a line of five: segment 3 collides; the pass stops there, so segments 4
  // and 5 show at their new cells at once.
  lay_snake({{5, 6}, {5, 5}, {5, 4}, {5, 3}, {5, 2}}, 0);
  step(3);
  EXPECT_EQ(g().game_over, 0);
  EXPECT_EQ(g().character_database[3].offset_y, -32);
  EXPECT_EQ(g().character_database[4].offset_y, 0);
  EXPECT_EQ(g().character_database[5].offset_y, 0);

  lay_snake({{5, 5}}, 0);
  g().ai_database.cell_x = 5;
  g().ai_database.cell_y = 6;
  step(0);
  EXPECT_EQ(g().game_over, 0);

  g().ai_database = {};
  lay_snake({{1, 5}}, 1);
  step(1);
  EXPECT_EQ(g().game_over, 1);
}

TEST_F(RoundBoard, TheStepToSixtyClearsEvenOffTheBoardButARivalHitComesFirst) {
  std::vector<Cell> long_snake(59, Cell{3, 3});
  long_snake[0] = {1, 1};
  for (double rival_on_target : {0, 1}) {
    SCOPED_TRACE(rival_on_target);
    g().game_over = g().game_clear = 0;
    lay_snake(long_snake, 1);
    g().item_box.cell_x = 1;
    g().item_box.cell_y = 1;
    g().ai_database.cell_x = 0;
    g().ai_database.cell_y = rival_on_target;  // (0, 1) is where the head goes
    step(1);
    EXPECT_EQ(g().tail_long, 60);
    EXPECT_EQ(g().game_over, 1);
    EXPECT_EQ(g().game_clear, rival_on_target ? 0 : 1);
  }
}

TEST_F(RoundBoard, InvincibilityFallsByOneForEveryRowTheCollisionPassProcesses) {
  std::vector<Cell> line;
  for (int y = 10; y >= 1; --y) line.push_back({4, double(y)});  // head at (4, 10), facing up
  g().power_overwhelming_timer = play::invincibility_armed;
  g().item_collect_box.held_count = 5;
  lay_snake(line, 3);
  g().ai_database.cell_x = 5;
  g().ai_database.cell_y = 10;
  step(2);  // right onto the rival: absorbed, then nine more rows burn
  EXPECT_EQ(g().game_over, 0);
  EXPECT_EQ(g().power_overwhelming_timer, 170);
  g().ai_database = {};
  for (int k = 1; k <= 16; ++k) {
    lay_snake(line, 3);
    step(2);
  }
  EXPECT_EQ(g().power_overwhelming_timer, 10);
  EXPECT_EQ(g().item_collect_box.held_count, 5);
  lay_snake(line, 3);
  step(2);
  EXPECT_EQ(g().power_overwhelming_timer, play::invincibility_off);
  EXPECT_EQ(g().item_collect_box.held_count, 0);
}

TEST_F(RoundBoard, RowTwoTurnsOneStepAfterTheHeadAndAGrownRowFollowsAtOnce) {
  lay_snake({{5, 5}, {5, 4}, {5, 3}}, 0);
  step(2);  // the head turns right; row 2 still moves down into the head's old cell
  EXPECT_EQ(g().character_database[1].facing, 2);
  EXPECT_EQ(g().character_database[2].facing, 0);
  EXPECT_EQ(g().character_database[3].facing, 0);
  step(2);
  EXPECT_EQ(g().character_database[2].facing, 2);
  EXPECT_EQ(g().character_database[3].facing, 0);
  // A fresh row takes the facing of the row ahead of it on its first move.
  g().character_database[4].fresh = 1;
  g().character_database[4].facing = 3;
  g().tail_long = 4;
  step(2);
  EXPECT_EQ(g().character_database[4].fresh, 0);
  EXPECT_EQ(g().character_database[4].facing, 0);
}
