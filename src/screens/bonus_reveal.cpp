// bonus_reveal.cpp -- the character art revealed behind the board
#include "core/controller.h"
#include "core/screen_blocks.h"

namespace screens {
void bonus_reveal(core::Controller&) {}
}  // namespace screens
