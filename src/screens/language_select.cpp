// language_select.cpp -- the first-start language choice
#include "core/controller.h"
#include "core/screen_blocks.h"

namespace screens {
void language_select(core::Controller&) {}
}  // namespace screens
