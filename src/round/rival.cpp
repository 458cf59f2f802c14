// rival.cpp -- the rival: a breadth-first search from its cell to the item each time it stands
// on a cell, one cell per 33 frames, and the theft of the item when it gets there first.
#include "round/rival.h"

#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/multiple.h"
#include "replay/journal.h"
#include "round/board.h"
#include "round/bonus.h"
#include "round/placement.h"

namespace play {

namespace {

constexpr int board_cells = 10;
constexpr double theft_shake = 20;

bool on_board(double x, double y) {
  return x >= 1 && x <= board_cells && y >= 1 && y <= board_cells;
}

// The debug log's line for a move in each direction code: 0 down, 1 left, 2 right, 3 up.
constexpr const char* move_log_lines[4] = {"ai down", "ai left", "ai right", "ai up"};

bool on_item(const core::Controller& g) {
  return g.item_box.cell_x == g.ai_database.cell_x && g.item_box.cell_y == g.ai_database.cell_y;
}

void mark_board_cell(core::Controller& g, double x, double y) {
  if (on_board(x, y)) g.root[static_cast<int>(x)][static_cast<int>(y)] = 1;
}

// The rival got to the item first: the chance fails, the item moves and the snake pays.
void steal_item(core::Controller& g) {
  fail_bonus_chance(g);
  assets::play_round_effect(g, platform::Sound::item_get_bgm);
  if (assets::shake_allowed(g)) g.shake = theft_shake;
  g.delay = g.delay_temp;
  place_item_after_theft(g);
  g.item_box.kind = g.rng().whole(4);
  replay::take_item_kind(g);
  replay::record_item_after_theft(g);
  if (g.tail_long > 1) {
    g.tail_long -= 1;  // the last segment is dropped
  } else {
    g.game_over = 1;
  }
  g.append_log("item_create");
}

// `root2` 1 for every board cell that holds neither a snake segment nor a hurdle; the marks
// in `root` are used as scratch and end at 0.
void build_walkable_map(core::Controller& g) {
  for (int x = 1; x <= board_cells; ++x)
    for (int y = 1; y <= board_cells; ++y) g.root[x][y] = 0;
  for (int i = 1; i <= static_cast<int>(g.tail_long); ++i)
    mark_board_cell(g, g.character_database[i].cell_x, g.character_database[i].cell_y);
  const auto& hurdles = g.hurdle_database;
  for (int i = 1; i <= static_cast<int>(hurdles.hurdle_num); ++i)
    mark_board_cell(g, hurdles.rows[i].cell_x, hurdles.rows[i].cell_y);
  for (int x = 1; x <= board_cells; ++x) {
    for (int y = 1; y <= board_cells; ++y) {
      g.root2[x][y] = g.root[x][y] == 0 ? 1 : 0;
      g.root[x][y] = 0;
    }
  }
}

void move_rival(core::Controller& g) {
  auto& r = g.ai_database;
  if (g.delay > 0 || !core::is_direction(r.facing)) return;
  const int d = static_cast<int>(r.facing);
  // Facing off the board it stays, and decides again next frame.
  if (!on_board(r.cell_x + direction_dx[d], r.cell_y + direction_dy[d])) return;
  move_one_cell(r, r.facing);  // aligned, so the other axis's offset is 0 already
  g.append_log(move_log_lines[d]);
}

void decide(core::Controller& g) {
  if (on_item(g)) steal_item(g);
  build_walkable_map(g);
  find_rival_path(g);
  replay::record_rival_direction(g);
  replay::take_rival_direction(g);
  // Not checked against the walkable map: a direction from an earlier search or from the
  // journal may lead onto a segment or a hurdle.
  move_rival(g);
}

// Moves a non-zero offset one step toward 0.
void slide_toward_zero(double& offset, double step) { offset += offset > 0 ? -step : step; }

}  // namespace

bool rival_in_round(const core::Controller& g) {
  return g.difficulty_database.rival_on == 1 || replay::rival_count(g) != 0;
}

void place_rival(core::Controller& g) {
  auto& r = g.ai_database;
  r = {};
  if (!rival_in_round(g)) return;  // off the board at (0, 0)
  r.cell_x = 1;
  r.cell_y = 1;
  r.frames_per_cell = 32;
  r.step_px = 1;
  r.anim_period = 4;
}

void advance_rival(core::Controller& g) {
  auto& r = g.ai_database;
  if (g.delay > 0) g.delay -= 1;
  if (core::is_multiple(g.timer, r.anim_period))
    r.anim_frame = r.anim_frame >= 3 ? 0 : r.anim_frame + 1;
  if (r.offset_x == 0 && r.offset_y == 0) {
    // Aligned: it decides, unless it waits after a theft or the round is over.
    if (g.game_over == 0 && g.delay <= 0) decide(g);
  } else if (r.offset_x != 0) {
    slide_toward_zero(r.offset_x, r.step_px);  // across first, then down or up
  } else {
    slide_toward_zero(r.offset_y, r.step_px);
  }
}

// Breadth-first search over the walkable map from the rival's cell to the item's; `facing`
// becomes the first move of a shortest path. Queue slots are never cleared, so when the
// item cannot be reached the rival heads for whatever slot 2 holds: its first walkable
// neighbour, or, with none, what an earlier search left there. Each board cell enters the
// queue at most once, so a search fills at most 100 slots.
void find_rival_path(core::Controller& g) {
  auto& q = g.bfs_q;
  auto& r = g.ai_database;
  for (auto& column : g.bfs_root) column.fill(0);
  q[1].cell_x = r.cell_x;
  q[1].cell_y = r.cell_y;
  q[1].parent = 0;
  g.bfs_root[static_cast<int>(r.cell_x)][static_cast<int>(r.cell_y)] = 1;
  int front = 0, rear = 1;

  // Neighbours in the order left, down, right, up.
  constexpr int order[4] = {1, 0, 2, 3};
  for (;;) {
    if (front == rear) {
      r.facing = q[2].step_dir;
      return;
    }
    ++front;
    const double x = q[front].cell_x, y = q[front].cell_y;
    if (x == g.item_box.cell_x && y == g.item_box.cell_y) break;
    for (int dir : order) {
      const double nx = x + direction_dx[dir], ny = y + direction_dy[dir];
      if (!on_board(nx, ny)) continue;
      const int ix = static_cast<int>(nx), iy = static_cast<int>(ny);
      if (g.root2[ix][iy] != 1 || g.bfs_root[ix][iy] != 0) continue;
      ++rear;
      q[rear] = {nx, ny, static_cast<double>(dir), static_cast<double>(front)};
      g.bfs_root[ix][iy] = 1;
    }
  }

  // Found at slot `front`. Found in slot 1 (the item on the rival's own cell) there is no
  // first move, and `facing` keeps its previous value.
  int f = front;
  if (f == 1) return;
  while (q[f].parent != 1) f = static_cast<int>(q[f].parent);
  r.facing = q[f].step_dir;
}

void draw_rival(core::Controller& g) {
  if (!rival_in_round(g) || g.game_count_down != 0) return;
  const auto& r = g.ai_database;
  const auto blend = g.option_database.umbrel == 1 ? platform::black : platform::white;
  // A direction read from a damaged journal shows the row facing down.
  const double row = core::is_direction(r.facing) ? r.facing : 0;
  g.draw().draw_sprite_part(platform::Sprite::rival_sheet, static_cast<int>(g.__main_character),
                            r.anim_frame * 32, row * 32, 31, 31, cell_px(r.cell_x) + r.offset_x,
                            cell_px(r.cell_y) + r.offset_y, blend, 1);
}

}  // namespace play
