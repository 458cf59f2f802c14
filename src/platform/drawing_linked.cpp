// drawing_linked.cpp -- the drawing half linked into the binary (the tests, the benchmarks,
// the browser's build).
#include "platform/drawing.h"

namespace platform {

const Drawing& drawing() { return *snake_drawing_parts(); }

}  // namespace platform
