// board.cpp -- the snake's step every 33 frames and its slide in between.
#include "round/board.h"

#include <cmath>

#include "core/controller.h"
#include "core/multiple.h"
#include "replay/journal.h"
#include "round/items.h"

namespace play {

namespace {

// Moves the snake over the grid. step_snake changes whole cells at once and gives the moved
// segments a pixel offset of one cell back; slide_snake then wears the offsets down to 0 frame by
// frame, so the next step belongs after the slide has ended. Both work on character_database,
// where row 1 is the head and row tail_long the last segment, and a step ends the round by setting
// game_over.
constexpr double game_speed = 32;
constexpr double slide_px = 1;  // floor(map_tile_size / game_speed)

bool same_cell(const core::Segment& a, const core::Segment& b) {
  return a.cell_x == b.cell_x && a.cell_y == b.cell_y;
}

// A value that is no direction code counts as 0 (down), which keeps the table lookups inside their
// four entries.
int direction_index(double facing) {
  return core::is_direction(facing) ? static_cast<int>(facing) : 0;
}

void end_round_by_step(core::Controller& g) {
  g.game_over = 1;
  g.append_log("game over");
}

// A collision with the rival or the own body: absorbed by invincibility, ignored in
// developer mode, otherwise the end. Returns false when the pass has to stop.
bool collide(core::Controller& g) {
  if (absorb_collision(g)) return true;
  if (g.option_database.developer != 1) end_round_by_step(g);
  return false;
}

// Runs from the tail forward because a row copies the row ahead, which must still hold its old
// cell. At length 4, row 4 takes row 3's cell before row 3 takes row 2's; in the other order the
// whole body would land on the head's cell.
void shift_body(core::Controller& g) {
  auto& rows = g.character_database;
  for (int i = static_cast<int>(g.tail_long); i >= 2; --i) {
    rows[i].cell_x = rows[i - 1].cell_x;
    rows[i].cell_y = rows[i - 1].cell_y;
    if (rows[i].fresh == 1) {
      rows[i].fresh = 0;
      rows[i].facing = rows[i].next_facing = rows[i - 1].facing;
    } else if (i != 2) {
      rows[i].facing = rows[i - 1].facing;
    } else {
      // Row 1 already faces this step's way; row 2 takes its previous facing.
      rows[2].facing = rows[2].next_facing;
      rows[2].next_facing = rows[1].facing;
    }
  }
}

void run_collision_pass(core::Controller& g) {
  auto& rows = g.character_database;
  const auto& head = rows[1];
  for (int i = 1; i <= static_cast<int>(g.tail_long); ++i) {
    if (i != 1) set_move_offset(rows[i], rows[i].facing);
    burn_invincibility(g);
    if (same_cell(g.ai_database, rows[i]) && !collide(g)) return;
    if (i != 1 && same_cell(rows[i], head) && !collide(g)) return;
    if (i == 1) {
      // Leaving cells 1 to 10 ends the round without going through collide, so neither
      // invincibility nor developer mode prevents it.
      if (head.cell_x <= 0 || head.cell_y <= 0 || head.cell_x >= 11 || head.cell_y >= 11)
        end_round_by_step(g);
      if (g.tail_long >= g.game_clear_tail_long) {
        g.game_over = 1;
        g.game_clear = 1;
      }
    }
  }
}

}  // namespace

// Only the axis of the move is written: right (2) sets offset_x to -32 and leaves offset_y as it
// was.
void set_move_offset(core::Segment& s, double facing) {
  const int d = direction_index(facing);
  if (direction_dx[d] != 0) s.offset_x = -direction_dx[d] * map_tile_size;
  if (direction_dy[d] != 0) s.offset_y = -direction_dy[d] * map_tile_size;
}

void move_one_cell(core::Segment& s, double facing) {
  const int d = direction_index(facing);
  s.cell_x += direction_dx[d];
  s.cell_y += direction_dy[d];
  set_move_offset(s, facing);
}

void reset_snake(core::Controller& g) {
  for (int i = 1; i <= 100; ++i) {
    auto& row = g.character_database[i];
    row = {};
    row.frames_per_cell = game_speed;
    row.step_px = slide_px;
    row.anim_period = 4;
    row.fresh = 1;
  }
  g.character_database[1].skin = g.rng().whole(135);
}

// Row `tail_long` is the head only while the length is 1; the step and the slide take row 1 as the
// head.
void place_head(core::Controller& g) {
  auto& head = g.character_database[static_cast<int>(g.tail_long)];
  head.cell_x = 5;
  head.cell_y = 5;
  head.skin = g.rng().whole(135);
}

void animate_head(core::Controller& g) {
  auto& head = g.character_database[1];
  if (head.anim_period > 0 && core::is_multiple(g.timer, head.anim_period))
    head.anim_frame = head.anim_frame >= 3 ? 0 : head.anim_frame + 1;
}

void step_snake(core::Controller& g) {
  auto& rows = g.character_database;
  replay::take_step_direction(g);
  rows[1].facing = g.master_direction;
  replay::record_step_direction(g);

  for (int h = 1; h <= static_cast<int>(g.hurdle_database.hurdle_num) && h <= 20; ++h) {
    const auto& hurdle = g.hurdle_database.rows[h];
    if (hurdle.cell_x == rows[1].cell_x && hurdle.cell_y == rows[1].cell_y) {
      // The head slid onto it last step; the snake still makes this one move.
      end_round_by_step(g);
      break;
    }
  }
  // The pickup has to come before shift_body: it raises tail_long, and the shift then gives the
  // new last row the cell the old tail is leaving.
  if (g.item_box.cell_x == rows[1].cell_x && g.item_box.cell_y == rows[1].cell_y)
    pick_up_item(g);

  shift_body(g);
  move_one_cell(rows[1], rows[1].facing);
  run_collision_pass(g);
  g.append_log("tail_swap");
}

void slide_snake(core::Controller& g) {
  const double px = g.character_database[1].step_px;
  for (int i = 1; i <= static_cast<int>(g.tail_long); ++i) {
    auto& row = g.character_database[i];
    // The step must divide 32 for an offset to stop at 0: 1 gets there in 32 calls, while 3 would
    // reach 2 and then swing between -1 and 2.
    if (row.offset_x != 0) row.offset_x -= std::copysign(px, row.offset_x);
    if (row.offset_y != 0) row.offset_y -= std::copysign(px, row.offset_y);
  }
}

}  // namespace play
