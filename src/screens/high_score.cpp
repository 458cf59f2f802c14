// high_score.cpp -- the high score counting up
#include "core/controller.h"
#include "core/screen_blocks.h"

namespace screens {
void high_score(core::Controller&) {}
}  // namespace screens
