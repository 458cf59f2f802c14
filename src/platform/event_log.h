// event_log.h -- the platform's events (a dialog, a sound, a sign-in, ...) as JSON lines.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/file_io.h"

namespace platform {

// JSON lines, one per platform event, each with the frame it happened in.
class EventLog {
 public:
  // Empty path: events are kept in memory only. False when the file cannot be written.
  bool open(const std::string& path, Writing writing = Writing::whole);
  void add(nlohmann::ordered_json event);
  // False, after a line on stderr, when some of the file could not be written.
  bool close() { return out_.close(); }
  long long frame = 0;
  // Off (the window without --events): events go only to the file, when there is one.
  bool keep_in_memory = true;
  std::vector<nlohmann::ordered_json> events;  // every event so far (tests read these)

 private:
  RunOutput out_;
};

}  // namespace platform
