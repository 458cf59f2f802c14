// placement.h -- free cells for the item and the hurdles: the marks of `root`, the neighbour
// filter into `root2` and the candidate list, and the paired random draw.
// Both grids are indexed [cell_x][cell_y] over 0 to 11: the board and an outer ring.
#pragma once

namespace core {
class Controller;
struct Hurdle;
}

namespace play {

// Clears the marks of the 100 board cells (the outer ring keeps its marks).
void clear_board_marks(core::Controller& g);
// Lists the unmarked cells with at most `neighbour_limit` marked neighbours, seen as the
// scan leaves them: a visited cell's mark is cleared at once, so only right and lower
// neighbours (and the outer ring) count. Leaves every board mark at 0.
void filter_candidates(core::Controller& g, int neighbour_limit);
// Draws (x, y) from two independent list entries until the pair is a candidate, at most
// `draw_limit` times; the cell goes to `new_hurdle`, or to the item when it is null. On
// acceptance playback takes the journal's cell. Returns whether a pair was accepted; an
// empty list draws nothing and leaves the cell as it was.
bool draw_candidate_pair(core::Controller& g, core::Hurdle* new_hurdle, int draw_limit);

// The new item after the snake ate: not on the rival, the snake or a hurdle.
void place_item_after_pickup(core::Controller& g);
// The new item after the rival took it: not on the rival's cell, the snake or a hurdle.
void place_item_after_theft(core::Controller& g);
// A new hurdle row (the count grows by one) away from the border, the snake, the head's
// neighbours, the item, the rival and the other hurdles. `interval` is the interval served.
// Returns false, with the count as it was, when the filter found no cell.
bool place_hurdle(core::Controller& g, int interval);

}  // namespace play
