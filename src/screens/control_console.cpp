// control_console.cpp -- the steering console
#include "core/controller.h"
#include "core/screen_blocks.h"

namespace screens {
void control_console(core::Controller&) {}
}  // namespace screens
