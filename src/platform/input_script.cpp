// input_script.cpp -- reads the input script line by line and replays it frame by frame.
#include "platform/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <type_traits>

#include "core/decimal.h"
#include "platform/plain_text.h"
#include "platform/services.h"

namespace platform {

namespace {

// Splits at runs of spaces and tabs. The words are views into `line`, so its text must outlive
// them.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of the line leave i equal to start, and no empty word is added.
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The number the whole word spells, or nothing.
template <class T>
std::optional<T> number(std::string_view word) {
  if constexpr (std::is_floating_point_v<T>) {
    return core::read_decimal(word);
  } else {
    T value{};
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" is caught by `end`; a value
    // too large for T is caught by `ec`.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
  }
}

std::optional<int> key_code(std::string_view name) {
  if (name == "back") return key_back;
  if (name == "left") return key_left;
  if (name == "up") return key_up;
  if (name == "right") return key_right;
  if (name == "down") return key_down;
  const auto code = number<int>(name);
  // Any other name must be a plain key code; -1 and 65536 are both refused.
  if (code && *code >= 0 && *code <= 65535) return code;
  return std::nullopt;
}

ScriptLine bad(std::string why) {
  ScriptLine out;
  out.error = std::move(why);
  return out;
}

}  // namespace

// Gives one of four results: an error, an answer, one or two events, or nothing at all for a line
// that is blank or only a comment. It keeps no state, so the order of frames between lines is left
// to the InputScript constructor.
ScriptLine parse_script_line(std::string_view line) {
  // Without a '#', find returns npos and substr keeps the whole line.
  line = line.substr(0, line.find('#'));
  const auto w = words(line);
  ScriptLine out;
  if (w.empty()) return out;
  if (w[0] == "answer") {
    if (w.size() == 2 && (w[1] == "yes" || w[1] == "no")) {
      out.answer = w[1] == "yes";
      return out;
    }
    return bad("expected \"answer yes\" or \"answer no\"");
  }
  const auto frame = number<long long>(w[0]);
  constexpr long long last_frame = 1LL << 52;  // far beyond any run, and F + 1 stays exact
  // The number is tested first, so it is only dereferenced when there is one.
  if (!frame || *frame < 1 || *frame > last_frame)
    return bad("expected a frame number (1 to " + std::to_string(last_frame) + ") or \"answer\"");
  if (w.size() < 2) return bad("expected an event after the frame number");
  const std::string_view kind = w[1];
  ScriptEvent e;
  e.frame = *frame;
  if (kind == "press" || kind == "move" || kind == "release") {
    if (w.size() != 4) return bad("expected \"" + std::string(kind) + " X Y\"");
    const auto x = number<double>(w[2]), y = number<double>(w[3]);
    // Infinities and NaN are refused too, so a touch position is always finite.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y))
      return bad("X and Y must be numbers");
    e.kind = kind == "press" ? ScriptEvent::Kind::press
             : kind == "move" ? ScriptEvent::Kind::move
                              : ScriptEvent::Kind::release;
    e.x = *x;
    e.y = *y;
    out.events.push_back(e);
    return out;
  }
  if (kind == "key" || kind == "keydown" || kind == "keyup") {
    if (w.size() != 3) return bad("expected \"" + std::string(kind) + " NAME\"");
    const auto code = key_code(w[2]);
    if (!code) return bad("unknown key \"" + std::string(w[2]) +
                          "\" (back, left, up, right, down or a key code 0 to 65535)");
    e.code = *code;
    // Both "key" and "keydown" start with the key going down; only "key" brings its own release.
    e.kind = kind == "keyup" ? ScriptEvent::Kind::key_up : ScriptEvent::Kind::key_down;
    out.events.push_back(e);
    if (kind == "key") {
      // "5 key left" becomes a key down in frame 5 and a key up in frame 6. The vector holds a
      // copy of the first event, so e can be changed for the second.
      e.kind = ScriptEvent::Kind::key_up;
      e.frame = *frame + 1;
      out.events.push_back(e);
    }
    return out;
  }
  return bad("unknown event \"" + std::string(kind) +
             "\" (press, move, release, key, keydown, keyup)");
}

// Reads the whole script before any frame runs and throws ScriptError at the first bad line, with
// its name, number and text. Answers and events go to separate lists, so where an answer stands
// among the events does not matter.
InputScript::InputScript(std::istream& in, const std::string& name) {
  std::string line;
  long long last_frame = 0;
  for (int number = 1; std::getline(in, line); ++number) {
    // getline leaves the carriage return of a CRLF line end, which would otherwise stick to the
    // last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A text editor's copy may open with UTF-8's byte-order mark, as a journal may. A mark
    // anywhere else spoils its line, and cannot be seen in the message: the message says so.
    const std::string_view text = number == 1 ? without_byte_order_mark(line) : line;
    auto parsed = parse_script_line(text);
    if (!parsed.error.empty() &&
        text.substr(0, text.find('#')).find(byte_order_mark) != std::string_view::npos)
      parsed.error = "it holds a byte-order mark (U+FEFF), which only the file's start may hold";
    // Lines may share a frame but not go back. The front event has the frame written on the line;
    // the later release of a "key" line is not counted, so "5 key left" may be followed by another
    // line for frame 5.
    if (parsed.error.empty() && !parsed.events.empty() && parsed.events.front().frame < last_frame)
      parsed.error = "frame " + std::to_string(parsed.events.front().frame) +
                     " comes after frame " + std::to_string(last_frame);
    if (!parsed.error.empty())
      throw ScriptError("snake: " + name + ":" + std::to_string(number) + ": malformed line \"" +
                        line + "\": " + parsed.error);
    if (parsed.answer) answers.push_back(*parsed.answer);
    // Answers and blank lines carry no frame and leave the last one as it was.
    if (!parsed.events.empty()) last_frame = parsed.events.front().frame;
    events_.insert(events_.end(), parsed.events.begin(), parsed.events.end());
  }
  // The release of a `key` line belongs before the lines of the next frame.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
}

// The path doubles as the script's name in the messages; any status but a completed read throws.
InputScript InputScript::from_file(const std::string& path) {
  auto file = read_outside_file(path);
  if (file.status != OutsideFile::Status::read)
    throw ScriptError("snake: " + cannot_read_message("input script", path, file.status));
  std::istringstream in(std::move(file.text));
  return InputScript(in, path);
}

void apply_event(const ScriptEvent& e, ScriptedInput& input) {
  switch (e.kind) {
    case ScriptEvent::Kind::press: input.press(e.x, e.y); break;
    case ScriptEvent::Kind::move: input.move(e.x, e.y); break;
    case ScriptEvent::Kind::release: input.release(e.x, e.y); break;
    case ScriptEvent::Kind::key_down: input.key_down(e.code); break;
    case ScriptEvent::Kind::key_up: input.key_up(e.code); break;
  }
}

// Takes queued events in order until a touch event meets a touch edge already set, so that no
// press or release is hidden by a later one. From press, move, release the first call takes the
// press, the next the move and the release. The caller must clear the edges between calls, or a
// touch event at the front stays queued.
void take_events_of_one_frame(std::vector<ScriptEvent>& queued, ScriptedInput& input) {
  auto e = queued.begin();
  for (; e != queued.end(); ++e) {
    const bool touch = e->kind == ScriptEvent::Kind::press || e->kind == ScriptEvent::Kind::move ||
                       e->kind == ScriptEvent::Kind::release;
    // Key events behind the waiting touch event wait as well, which keeps the queue's order.
    if (touch && (input.touch_pressed() || input.touch_released())) break;
    apply_event(*e, input);
  }
  // Events not taken stay at the front for the next call.
  queued.erase(queued.begin(), e);
}

// Frames must be asked for in rising order: next_ only moves forward, so each event is applied
// once. The <= also applies events of a frame number that was passed over, late instead of never.
void InputScript::apply(long long frame, ScriptedInput& input) {
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_)
    apply_event(events_[next_], input);
}

}  // namespace platform
