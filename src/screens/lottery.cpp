// lottery.cpp -- the daily character lottery
#include "core/controller.h"
#include "core/screen_blocks.h"

namespace screens {
void lottery(core::Controller&) {}
}  // namespace screens
