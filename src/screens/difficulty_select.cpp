// difficulty_select.cpp -- the level choice that starts a round
#include "core/controller.h"
#include "core/screen_blocks.h"

namespace screens {
void difficulty_select(core::Controller&) {}
}  // namespace screens
