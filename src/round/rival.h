// rival.h -- the rival that races the snake to the item on the hardest level.
#pragma once

namespace core {
class Controller;
}

namespace play {
bool rival_in_round(const core::Controller& g);  // `rival_on` or a recorded rival
void place_rival(core::Controller& g);           // round reset: cell (1, 1) when in the round
void advance_rival(core::Controller& g);         // once per simulated frame, after the bonus
void find_rival_path(core::Controller& g);       // the breadth-first search; sets `facing`
void draw_rival(core::Controller& g);
}  // namespace play
