// input_script.h -- the headless runner's input script: touch and key events by frame, and
// the answers for question boxes.
#pragma once

#include <deque>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless_platform.h"

namespace platform {

struct ScriptEvent {
  enum class Kind { press, move, release, key_down, key_up };
  long long frame = 0;
  Kind kind = Kind::press;
  double x = 0, y = 0;  // touch events
  int code = 0;         // key events
  friend bool operator==(const ScriptEvent&, const ScriptEvent&) = default;
};

// Gives one event to the input (the window's events take this way too).
void apply_event(const ScriptEvent& e, ScriptedInput& input);

// Gives the input the window's queued events that belong to the coming frame and takes them
// off the queue. The game reads the touch once a frame, so a frame takes at most one of its
// edges (a press or a release) and no touch event after it: a tap or a flick that came and
// went between two frames is pressed where the finger came down in one frame and let go where
// it left in the next, so that every tap is held for a frame (as the finger's is) and a flick
// steers the way it went; a move after a release waits too, so that the release is read where
// it was. An edge the game has not seen yet (a shown frame that ran no game frame) holds the
// touch events back as well. Keys go in their order among them.
void take_events_of_one_frame(std::vector<ScriptEvent>& queued, ScriptedInput& input);

// One line read: a comment or blank line gives neither; `F key NAME` gives two events (down in
// F, up in F + 1); `answer yes|no` gives an answer. `error` says what is wrong with a
// malformed line.
struct ScriptLine {
  std::vector<ScriptEvent> events;
  std::optional<bool> answer;
  std::string error;
};
ScriptLine parse_script_line(std::string_view line);

// A malformed script: the message names the file and the line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InputScript {
 public:
  InputScript() = default;
  // Throws ScriptError for a malformed line or frames out of order.
  InputScript(std::istream& in, const std::string& name);
  static InputScript from_file(const std::string& path);

  // Applies the events of `frame` (called with frames 1, 2, 3, ... in turn).
  void apply(long long frame, ScriptedInput& input);
  std::deque<bool> answers;

 private:
  std::vector<ScriptEvent> events_;  // in frame order
  std::size_t next_ = 0;
};

}  // namespace platform
