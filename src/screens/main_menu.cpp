// main_menu.cpp -- the hub screen
#include "core/controller.h"
#include "core/screen_blocks.h"

namespace screens {
void main_menu(core::Controller&) {}
}  // namespace screens
