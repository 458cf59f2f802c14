// maker.cpp -- the maker's page
#include "core/controller.h"
#include "core/screen_blocks.h"

namespace screens {
void maker(core::Controller&) {}
}  // namespace screens
