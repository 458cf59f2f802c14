// play_screen.h -- the play screen's drawing, layer by layer from the board to the memory
// meter (the block itself is play::play_screen in core/screen_blocks.h).
#pragma once

namespace core {
class Controller;
}

namespace play {
// Draws the round as the frame's logic left it; changes nothing but colour and alignment.
void draw_play_screen(core::Controller& g);
}  // namespace play
