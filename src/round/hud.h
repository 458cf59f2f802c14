// hud.h -- the play screen's own pieces: the board, the direction marker, the segments, the
// score rows, the control hints, the tail-length line, the winter snow and the debug log.
#pragma once

namespace core {
class Controller;
}

namespace play {

// Snow speed, opacity and the four layers' start points (round reset).
void reset_snow(core::Controller& g);
// Every frame of the play screen: each layer drifts 2 px left and 8/3 px down for 240
// frames, then spends one frame back at its start.
void move_snow(core::Controller& g);

// The frosted board panel with its rim, under everything else on the play screen.
void draw_board(core::Controller& g);
void draw_debug_log(core::Controller& g);
void draw_direction_marker(core::Controller& g);
void draw_segments(core::Controller& g);
void draw_score_rows(core::Controller& g);
void draw_control_hints(core::Controller& g);
void draw_tail_length_line(core::Controller& g);
void draw_snow(core::Controller& g);

}  // namespace play
