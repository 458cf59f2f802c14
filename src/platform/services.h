// services.h -- the parts of the platform that need no window: the event log, the data
// directory, seeded random numbers, the local achievements service and the asset settings,
// each in a file of its own, and the file handling they share (file_io.h). Both the SDL
// window and the headless runner are built from these.
#pragma once

#include <string>
#include <string_view>

#include "platform/asset_config.h"
#include "platform/data_directory.h"
#include "platform/event_log.h"
#include "platform/file_io.h"
#include "platform/local_achievements.h"
#include "platform/seeded_random.h"
#include "platform/startup.h"

namespace platform {

// The window opens an address at most once in a while: the game asks for its page at every
// tap (the maker's picture), and a double click would start the browser twice.
class AddressOpenings {
 public:
  static constexpr double quiet_seconds = 2;
  // Whether `address`, asked for at `now` (seconds), is opened: not when it was opened less
  // than `quiet_seconds` before.
  bool opens(std::string_view address, double now) {
    if (address == last_ && now - opened_at_ < quiet_seconds) return false;
    last_ = address;
    opened_at_ = now;
    return true;
  }

 private:
  std::string last_;
  double opened_at_ = 0;
};

}  // namespace platform
