// play_screen.cpp -- the play screen's block: one round
#include "core/controller.h"
#include "core/screen_blocks.h"

namespace play {
void play_screen(core::Controller&) {}
}  // namespace play
