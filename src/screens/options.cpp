// options.cpp -- the options menu
#include "core/controller.h"
#include "core/screen_blocks.h"

namespace screens {
void options(core::Controller&) {}
}  // namespace screens
