// hurdles.h -- the hurdle table, hurdle creation as the snake grows, and the darkness pulse.
#pragma once

namespace core {
class Controller;
}

namespace play {

inline constexpr int hurdle_rows = 20;

// Row 0 back to the intervals 5 and 8 and a count of 0; rows 1 to 20 cleared.
void reset_hurdles(core::Controller& g);
// A hurdle in the first simulated frame in which the length is a multiple of an active
// interval and differs from the length of the round's last creation.
void create_hurdles(core::Controller& g);
// The most recently created hurdle is gone (the count never goes below 0).
void remove_newest_hurdle(core::Controller& g);
// The darkness opacity rises and falls by 0.01 a frame between 0 and 0.7.
void advance_darkness(core::Controller& g);

void draw_hurdles(core::Controller& g);
void draw_darkness(core::Controller& g);

}  // namespace play
