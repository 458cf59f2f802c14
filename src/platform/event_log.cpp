// event_log.cpp -- the platform's events as JSON lines, each with its frame.
#include "platform/event_log.h"

#include <utility>

namespace platform {

bool EventLog::open(const std::string& path, Writing writing) {
  if (path.empty()) return true;
  return out_.open(path, writing);
}

void EventLog::add(nlohmann::ordered_json event) {
  if (!out_.is_open() && !keep_in_memory) return;
  nlohmann::ordered_json line = {{"frame", frame}};
  for (auto& [k, v] : event.items()) line[k] = v;
  // A text may carry bytes from outside that are no UTF-8 (a folder's name from an old
  // system): they are written replaced, and the run goes on.
  if (out_.is_open())
    out_.write(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n', true);
  if (keep_in_memory) events.push_back(std::move(line));
}

}  // namespace platform
