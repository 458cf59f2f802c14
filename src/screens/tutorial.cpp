// tutorial.cpp -- the three tutorial pages
#include "core/controller.h"
#include "core/screen_blocks.h"

namespace screens {
void tutorial(core::Controller&) {}
}  // namespace screens
