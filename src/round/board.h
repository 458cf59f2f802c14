// board.h -- the 10 x 10 board, the direction codes and the snake's step and slide.
#pragma once

namespace core {
class Controller;
struct Segment;
}

namespace play {

inline constexpr double map_tile_size = 32;
inline constexpr double board_left = 20;  // pixel position of cell (1, 1)

// Cell change of each direction code: 0 down, 1 left, 2 right, 3 up.
inline constexpr int direction_dx[4] = {0, -1, 1, 0};
inline constexpr int direction_dy[4] = {1, 0, 0, -1};

// Top-left pixel of a cell column or row (1 to 10; 0 and 11 lie in the margin).
inline double cell_px(double cell) { return (cell - 1) * map_tile_size + board_left; }

// The snake table's start values: rows 1 to 100 cleared, then 32, 1, 4 and fresh.
void reset_snake(core::Controller& g);
// Countdown end: the head (row `tail_long`) at (5, 5) with a new skin.
void place_head(core::Controller& g);
// The head's animation frame, every `anim_period` frames of `timer`.
void animate_head(core::Controller& g);
// One step of the whole snake: direction, hurdle and item tests, body shift, head move and
// the collision pass.
void step_snake(core::Controller& g);
// One frame of sliding: every offset one pixel toward 0.
void slide_snake(core::Controller& g);
// Moves a segment (the snake's or the rival's) one cell in direction `facing`: the cell
// changes at once and the offset is set so that it is still drawn where it was.
void move_one_cell(core::Segment& s, double facing);
// Sets only the offset a move in `facing` gives.
void set_move_offset(core::Segment& s, double facing);

}  // namespace play
