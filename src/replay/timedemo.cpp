// timedemo.cpp -- the timedemo (to be filled in).
#include "replay/timedemo.h"

#include "platform/headless_platform.h"

namespace replay {
TimedemoResult run_timedemo(platform::HeadlessPlatform&, const std::string&, bool) { return {}; }
}  // namespace replay
