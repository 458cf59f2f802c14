// replay_viewer.cpp -- the replay viewer screen
#include "core/controller.h"
#include "core/screen_blocks.h"

namespace replay {
void replay_viewer(core::Controller&) {}
}  // namespace replay
