// system_console.cpp -- the system switches and the data reset
#include "core/controller.h"
#include "core/screen_blocks.h"

namespace screens {
void system_console(core::Controller&) {}
}  // namespace screens
