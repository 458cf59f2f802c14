// rival_test.cpp -- the rival on hand-made boards: its path search with the queue's leftovers,
// its rhythm, the theft and the wait after it, and its drawing.
#include <string>
#include <vector>

#include "game_fixture.h"
#include "recording_renderer.h"
#include "round/bonus.h"
#include "round/rival.h"

using testing_support::Game;

namespace {

struct Cell {
  double x, y;
};

// A live level-5 board with nothing on it yet: the rival at (1, 1), a snake of one segment
// at `head`, the item at `item`.
void board(Game& game, Cell head, Cell item) {
  game.start();
  auto& g = game.g();
  g.menu.fill(0);
  g.language_tmp = 1;
  g.option_database.sound = 1;
  g.option_database.vibration = 1;
  g.difficulty_database.rival_on = 1;
  g.game_speed = 32;
  g.tail_long = 1;
  g.character_database[1].cell_x = head.x;
  g.character_database[1].cell_y = head.y;
  g.item_box.cell_x = item.x;
  g.item_box.cell_y = item.y;
  g.delay = 0;
  g.delay_temp = 240;
  play::reset_bonus(g);
  play::place_rival(g);
}

void put_rival(Game& game, Cell c) {
  game.g().ai_database.cell_x = c.x;
  game.g().ai_database.cell_y = c.y;
}

void add_hurdles(Game& game, const std::vector<Cell>& cells) {
  auto& h = game.g().hurdle_database;
  for (const Cell& c : cells) {
    h.hurdle_num += 1;
    h.rows[static_cast<int>(h.hurdle_num)] = {c.x, c.y, 0};
  }
}

// Simulated frames of the rival alone, with the frame counter running as in a round.
void run_rival(Game& game, int frames) {
  for (int i = 0; i < frames; ++i) {
    game.g().timer += 1;
    play::advance_rival(game.g());
  }
}

std::vector<std::string> rival_log(const core::Controller& g) {
  std::vector<std::string> out;
  for (int i = 1; i <= 12; ++i)
    if (g.log[i].rfind("ai ", 0) == 0) out.push_back(g.log[i]);
  return out;
}

}  // namespace

TEST(RivalPath, TakesTheFirstNeededDirectionInTheOrderLeftDownRightUpFirst) {
  Game game;
  board(game, {10, 10}, {5, 6});
  run_rival(game, 9 * 33);
  const std::vector<std::string> expected = {"ai down", "ai down",  "ai down",
                                             "ai down", "ai down",  "ai right",
                                             "ai right", "ai right", "ai right"};
  EXPECT_EQ(rival_log(game.g()), expected);
  EXPECT_EQ(game.g().ai_database.cell_x, 5);
  EXPECT_EQ(game.g().ai_database.cell_y, 6);
}

TEST(RivalPath, FirstDecisionOfALevel5RoundGoesDownPastTheHead) {
  Game game;
  board(game, {5, 5}, {5, 6});
  run_rival(game, 1);
  const auto& r = game.g().ai_database;
  EXPECT_EQ(r.facing, 0);
  EXPECT_EQ(r.cell_x, 1);
  EXPECT_EQ(r.cell_y, 2);
  EXPECT_EQ(r.offset_y, -32);
  EXPECT_EQ(game.g().log[12], "ai down");
  // The walkable map is scratch: the marks end at 0, the snake's cell is not walkable.
  EXPECT_EQ(game.g().root[5][5], 0);
  EXPECT_EQ(game.g().root2[5][5], 0);
  EXPECT_EQ(game.g().root2[5][6], 1);
}

TEST(RivalPath, FollowsTheParentsBackToTheFirstMoveAroundObstacles) {
  struct Case {
    const char* what;
    Cell rival, item;
    std::vector<Cell> hurdles;
    double facing;
  };
  const Case cases[] = {
      // A wall in column 3 with a gap at the bottom: down first, although right is nearer.
      {"around a wall", {2, 2}, {4, 2}, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}, 0},
      // The gap is above: up is the only way.
      {"through the top", {2, 5}, {4, 5}, {{3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7},
                                           {3, 8}, {3, 9}, {3, 10}}, 3},
      // Item to the upper left: left comes before up.
      {"left before up", {6, 6}, {3, 2}, {}, 1},
      // Item to the lower right: down comes before right.
      {"down before right", {2, 2}, {7, 9}, {}, 0},
      // A neighbour: one move straight to it.
      {"next door", {4, 4}, {4, 3}, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game game;
    board(game, {10, 10}, c.item);
    put_rival(game, c.rival);
    add_hurdles(game, c.hurdles);
    run_rival(game, 1);
    EXPECT_EQ(game.g().ai_database.facing, c.facing);
  }
}

TEST(RivalPath, AnUnreachableItemSendsTheRivalToItsFirstWalkableNeighbour) {
  struct Case {
    const char* what;
    std::vector<Cell> hurdles;
    double facing;
  };
  // The item at (10, 10) is walled off by hurdles at (9, 10) and (10, 9).
  const Case cases[] = {
      {"left open", {}, 1},
      {"left blocked", {{4, 5}}, 0},
      {"left and down blocked", {{4, 5}, {5, 6}}, 2},
      {"only up open", {{4, 5}, {5, 6}, {6, 5}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game game;
    board(game, {1, 10}, {10, 10});
    put_rival(game, {5, 5});
    add_hurdles(game, {{9, 10}, {10, 9}});
    add_hurdles(game, c.hurdles);
    run_rival(game, 1);
    EXPECT_EQ(game.g().ai_database.facing, c.facing);
  }
}

TEST(RivalPath, WithNoWalkableNeighbourTheRivalReusesQueueSlot2FromAnEarlierSearch) {
  // Walled in at (5, 5) by four hurdles, the item elsewhere.
  const std::vector<Cell> walls = {{4, 5}, {5, 6}, {6, 5}, {5, 4}};
  {
    SCOPED_TRACE("slot 2 never written: down");
    Game game;
    board(game, {10, 10}, {1, 1});
    put_rival(game, {5, 5});
    add_hurdles(game, walls);
    run_rival(game, 1);
    EXPECT_EQ(game.g().ai_database.facing, 0);
    EXPECT_EQ(game.g().ai_database.cell_y, 6);  // onto the hurdle: the move ignores the map
    EXPECT_EQ(game.g().log[12], "ai down");
  }
  {
    SCOPED_TRACE("slot 2 left by an earlier search");
    Game game;
    board(game, {10, 10}, {9, 1});
    put_rival(game, {8, 8});
    add_hurdles(game, {{7, 8}, {8, 9}});  // the earlier search's slot 2: right, to (9, 8)
    run_rival(game, 1);
    EXPECT_EQ(game.g().bfs_q[2].step_dir, 2);
    game.g().hurdle_database.hurdle_num = 0;
    game.g().ai_database.offset_x = 0;
    put_rival(game, {5, 5});
    add_hurdles(game, walls);
    run_rival(game, 1);
    EXPECT_EQ(game.g().ai_database.facing, 2);
    EXPECT_EQ(game.g().ai_database.cell_x, 6);
    EXPECT_EQ(game.g().ai_database.cell_y, 5);
  }
  {
    SCOPED_TRACE("slot 2 points off the board: stays and decides again every frame");
    Game game;
    board(game, {10, 10}, {5, 5});
    put_rival(game, {1, 1});
    game.g().bfs_q[2].step_dir = 1;
    add_hurdles(game, {{2, 1}, {1, 2}});
    run_rival(game, 3);
    EXPECT_EQ(game.g().ai_database.cell_x, 1);
    EXPECT_EQ(game.g().ai_database.cell_y, 1);
    EXPECT_EQ(game.g().replay_database.counts.rival_count, 3);  // three recorded decisions
  }
}

TEST(RivalPath, TheItemOnTheRivalsOwnCellKeepsItsFacing) {
  Game game;
  board(game, {10, 10}, {4, 4});
  put_rival(game, {4, 4});
  game.g().ai_database.facing = 3;
  play::find_rival_path(game.g());
  EXPECT_EQ(game.g().ai_database.facing, 3);
}

TEST(RivalPath, ASearchFillsAtMost100SlotsAndVisitsEachCellOnce) {
  Game game;
  board(game, {10, 10}, {10, 10});  // the item under the head: unreachable
  put_rival(game, {1, 1});
  for (auto& s : game.g().bfs_q) s = {7, 7, 7, 7};  // leftovers everywhere
  run_rival(game, 1);
  const auto& q = game.g().bfs_q;
  EXPECT_EQ(q[101].cell_x, 7);  // never written
  EXPECT_EQ(q[100].cell_x, 7);  // the 99 walkable cells fill slots 1 to 99
  std::array<std::array<int, 11>, 11> seen{};
  for (int i = 1; i <= 99; ++i)
    seen[static_cast<int>(q[i].cell_x)][static_cast<int>(q[i].cell_y)]++;
  for (int x = 1; x <= 10; ++x)
    for (int y = 1; y <= 10; ++y) EXPECT_EQ(seen[x][y], x == 10 && y == 10 ? 0 : 1);
  EXPECT_EQ(game.g().ai_database.facing, 0);  // slot 2: down, the first walkable neighbour
}

TEST(RivalMove, MovesEvery33FramesAndFinishesOffsetXBeforeOffsetY) {
  Game game;
  board(game, {10, 10}, {3, 3});
  run_rival(game, 1);
  EXPECT_EQ(game.g().ai_database.offset_y, -32);
  run_rival(game, 31);
  EXPECT_EQ(game.g().ai_database.offset_y, -1);
  run_rival(game, 1);
  EXPECT_EQ(game.g().ai_database.offset_y, 0);
  EXPECT_EQ(game.g().ai_database.cell_y, 2);  // no new decision in the frame it arrives
  run_rival(game, 1);
  EXPECT_EQ(game.g().ai_database.cell_y, 3);

  auto& r = game.g().ai_database;
  r.offset_x = 3;
  r.offset_y = -2;
  run_rival(game, 3);
  EXPECT_EQ(r.offset_x, 0);
  EXPECT_EQ(r.offset_y, -2);
  run_rival(game, 2);
  EXPECT_EQ(r.offset_y, 0);
}

TEST(RivalMove, AnimatesEveryFourFramesWhetherOrNotItMoves) {
  Game game;
  board(game, {10, 10}, {3, 3});
  game.g().delay = 500;
  std::vector<double> frames;
  for (int i = 0; i < 20; ++i) {
    run_rival(game, 1);
    frames.push_back(game.g().ai_database.anim_frame);
  }
  const std::vector<double> expected = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0, 0, 0, 0, 1};
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(game.g().ai_database.cell_x, 1);
  EXPECT_EQ(game.g().ai_database.cell_y, 1);
}

TEST(RivalMove, MakesNoDecisionOnceTheRoundIsOverButFinishesItsSlide) {
  Game game;
  board(game, {10, 10}, {3, 3});
  run_rival(game, 1);
  game.g().game_over = 1;
  run_rival(game, 100);
  EXPECT_EQ(game.g().ai_database.cell_y, 2);
  EXPECT_EQ(game.g().ai_database.offset_y, 0);
}

TEST(RivalTheft, FailsTheChanceMovesTheItemShortensTheSnakeAndWaits240Frames) {
  Game game;
  board(game, {10, 10}, {1, 2});
  auto& g = game.g();
  g.tail_long = 3;
  g.character_database[2] = g.character_database[3] = g.character_database[1];
  g.character_database[2].cell_y = 9;
  g.character_database[3].cell_y = 8;
  g.tail_long = 8;  // a chance opened at length 8 ...
  play::start_bonus_chance(g);
  g.tail_long = 3;
  g.n_score = 1000;
  run_rival(game, 33);  // ... the rival arrives on the item's cell
  EXPECT_EQ(g.ai_database.cell_y, 2);
  game.clear_events();
  run_rival(game, 1);  // and takes it at its next decision
  EXPECT_EQ(g.bonus.active, 0);
  EXPECT_EQ(g.n_score, 900);
  EXPECT_EQ(g.bonus_show, 1);
  EXPECT_EQ(g.bonus_get, 0);
  EXPECT_EQ(g.tail_long, 2);
  EXPECT_EQ(g.game_over, 0);
  EXPECT_EQ(g.delay, 240);
  EXPECT_EQ(g.shake, 20);
  EXPECT_FALSE(g.item_box.cell_x == 1 && g.item_box.cell_y == 2);
  std::vector<std::string> names;
  for (const auto& e : game.events("sound")) names.push_back(e["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"mission_fail_bgm", "item_get_bgm"}));
  EXPECT_EQ(g.log[12], "item_create");
  EXPECT_EQ(g.ai_database.offset_y, 0);  // no move while it waits

  // It stands still, aligned, and decides again 240 frames after the theft.
  const double x = g.ai_database.cell_x, y = g.ai_database.cell_y;
  g.item_box.cell_x = 5;
  g.item_box.cell_y = 5;
  run_rival(game, 239);
  EXPECT_EQ(g.ai_database.cell_x, x);
  EXPECT_EQ(g.ai_database.cell_y, y);
  EXPECT_EQ(g.ai_database.offset_x + g.ai_database.offset_y, 0);
  run_rival(game, 1);
  EXPECT_NE(g.ai_database.offset_x + g.ai_database.offset_y, 0);
}

TEST(RivalTheft, RobbingASnakeOfLength1EndsTheRoundWithoutTouchingAClosedChance) {
  Game game;
  board(game, {10, 10}, {1, 1});
  auto& g = game.g();
  g.n_score = 30;
  run_rival(game, 1);
  EXPECT_EQ(g.game_over, 1);
  EXPECT_EQ(g.tail_long, 1);
  EXPECT_EQ(g.n_score, 30);
  EXPECT_EQ(g.bonus_show, 0);
  EXPECT_FALSE(g.item_box.cell_x == 1 && g.item_box.cell_y == 1);
}

TEST(RivalTheft, NoShakeInTheAttractDemoOrWithVibrationOff) {
  struct Case {
    double background_process, vibration, shake;
  };
  for (const Case& c : {Case{0, 1, 20}, Case{0, 0, 0}, Case{1, 1, 0}}) {
    Game game;
    board(game, {10, 10}, {1, 1});
    game.g().background_process = c.background_process;
    game.g().replay = c.background_process;
    game.g().option_database.vibration = c.vibration;
    run_rival(game, 1);
    EXPECT_EQ(game.g().shake, c.shake);
    EXPECT_EQ(game.sound_played("item_get_bgm"), c.background_process == 0);
  }
}

TEST(Rival, StaysOffTheBoardAndUndrawnWhenNotInTheRound) {
  Game game;
  board(game, {10, 10}, {3, 3});
  auto& g = game.g();
  g.ai_database.facing = 2;
  g.difficulty_database.rival_on = 0;
  play::place_rival(g);
  EXPECT_FALSE(play::rival_in_round(g));
  EXPECT_EQ(g.ai_database.cell_x, 0);
  EXPECT_EQ(g.ai_database.cell_y, 0);
  EXPECT_EQ(g.ai_database.facing, 0);
  auto& rec = testing_support::record_drawing(game.platform());
  play::draw_rival(g);
  EXPECT_TRUE(rec.calls.empty());
  g.replay_database.counts.rival_count = 4;  // a recorded rival brings it back
  EXPECT_TRUE(play::rival_in_round(g));
}

TEST(RivalDrawing, TheCharactersRivalFrameAtItsSlidingPositionBlackInUmbrelMode) {
  struct Case {
    double umbrel;
    platform::Colour blend;
  };
  for (const Case& c : {Case{0, platform::white}, Case{1, platform::black}}) {
    Game game;
    board(game, {10, 10}, {3, 3});
    auto& g = game.g();
    g.__main_character = 2;
    g.option_database.umbrel = c.umbrel;
    run_rival(game, 5);  // moved down, 4 frames into the slide, animation frame 1
    auto& rec = testing_support::record_drawing(game.platform());
    g.game_count_down = 1;
    play::draw_rival(g);
    EXPECT_TRUE(rec.calls.empty());  // not during the countdown
    g.game_count_down = 0;
    play::draw_rival(g);
    const auto parts = rec.of("part");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].sprite, platform::Sprite::rival_sheet);
    EXPECT_EQ(parts[0].frame, 2);
    EXPECT_EQ(parts[0].a, 32);  // animation frame 1
    EXPECT_EQ(parts[0].b, 0);   // facing down
    EXPECT_EQ(parts[0].c, 31);
    EXPECT_EQ(parts[0].x, 20);
    EXPECT_EQ(parts[0].y, 32 + 20 - 28);
    EXPECT_EQ(parts[0].blend, c.blend);
  }
}

TEST(RivalPlayback, FollowsTheRecordedDirectionsWithoutAProfileThenItsOwnSearch) {
  Game game;
  board(game, {10, 10}, {1, 8});  // its own search goes down, and left once it is off column 1
  auto& g = game.g();
  g.replay = 1;  // the replay viewer
  g.difficulty_database.rival_on = 0;
  g.replay_database.counts.rival_count = 2;
  g.replay_database.rows[1].rival_dir = 2;
  g.replay_database.rows[2].rival_dir = 2;
  play::place_rival(g);
  ASSERT_TRUE(play::rival_in_round(g));
  run_rival(game, 3 * 33);
  EXPECT_EQ(rival_log(g), (std::vector<std::string>{"ai right", "ai right", "ai left"}));
  EXPECT_EQ(g.replay_database.counts.rival_cursor, 2);
  EXPECT_EQ(g.replay_database.counts.rival_count, 2);  // nothing recorded in playback
}
