// screen_blocks.h -- the block of every screen, run by the frame driver when its flag is on.
#pragma once

namespace core {
class Controller;
// Runs the blocks in the fixed order 0, 1, 13, 3, 2, 4, 5, 6, 7, 8, 10, 11, 15.
void run_screen_blocks(Controller& g);
}  // namespace core

namespace screens {
void language_select(core::Controller& g);    // screen 0
void tutorial(core::Controller& g);           // screen 1
void main_menu(core::Controller& g);          // screen 2
void difficulty_select(core::Controller& g);  // screen 4
void maker(core::Controller& g);              // screen 5
void high_score(core::Controller& g);         // screen 6
void options(core::Controller& g);            // screen 7
void control_console(core::Controller& g);    // screen 10
void system_console(core::Controller& g);     // screen 11
void bonus_reveal(core::Controller& g);       // screen 13
// While a round can open the reveal: its art for the character in play may be drawn soon.
void expect_reveal_art(core::Controller& g);
void lottery(core::Controller& g);            // screen 15
}  // namespace screens

namespace play {
void play_screen(core::Controller& g);  // screen 3
}

namespace replay {
void replay_viewer(core::Controller& g);  // screen 8
}
