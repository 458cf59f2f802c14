// timedemo.h -- plays a saved round in the viewer's mode as fast as possible and reports.
#pragma once

#include <optional>
#include <string>

namespace platform {
class HeadlessPlatform;
}

namespace replay {

struct TimedemoResult {
  long long frames = 0;
  double final_length = 0;
  double score = 0;
  bool cleared = false;
  double frames_per_second = 0;
  bool loaded = false;  // false: the file could not be read at all
  std::string error;
};

// Runs the round of `replay_file` (a path) from its reset to its end on `p`; `level`, when
// given, replaces the difficulty of the data directory's settings.
TimedemoResult run_timedemo(platform::HeadlessPlatform& p, const std::string& replay_file, bool draw,
                            std::optional<int> level = {});

}  // namespace replay
