// lifecycle.h -- a round from its reset to its end: the countdown, the pause with its dimming
// and menu, the back key and the end-of-round block.
#pragma once

namespace core {
class Controller;
}

namespace play {

// Every round value to its start, in the fixed order (journal, snake and rival last).
void reset_round(core::Controller& g);
// 180 frames of 3, 2, 1 (one frame in the attract demo); at its end the head is placed.
void advance_countdown(core::Controller& g);
// Live play, once per round, in the frame the round ended: achievements, the end sound,
// the replay file and the round-end settings.
void run_end_of_round_block(core::Controller& g);
// Every frame: the dimming and the pause rows follow `pause`; the demo restarts instead.
void handle_pause(core::Controller& g);
// Live play: a press on the main-menu, resume or restart row while paused.
void run_pause_menu(core::Controller& g);
// Live play: one back-key press toggles the pause once.
void handle_back_key(core::Controller& g);

void draw_countdown(core::Controller& g);
void draw_pause_layers(core::Controller& g);

}  // namespace play
