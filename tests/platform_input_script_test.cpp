// platform_input_script_test.cpp -- reading the headless runner's input script.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/input_script.h"

using platform::InputScript;
using platform::ScriptError;
using platform::ScriptEvent;
using Kind = platform::ScriptEvent::Kind;

TEST(PlatformInputScript, ReadsEveryKindOfGoodLine) {
  struct Case {
    const char* line;
    std::vector<ScriptEvent> events;
    std::optional<bool> answer;
  };
  const Case cases[] = {
      {"12 press 10.5 -3", {{12, Kind::press, 10.5, -3, 0}}, {}},
      {"  7\tmove 400 700  ", {{7, Kind::move, 400, 700, 0}}, {}},
      {"9 release 0 1e2 # lifted", {{9, Kind::release, 0, 100, 0}}, {}},
      {"5 key back", {{5, Kind::key_down, 0, 0, 8}, {6, Kind::key_up, 0, 0, 8}}, {}},
      {"5 keydown left", {{5, Kind::key_down, 0, 0, 37}}, {}},
      {"5 keydown up", {{5, Kind::key_down, 0, 0, 38}}, {}},
      {"5 keyup right", {{5, Kind::key_up, 0, 0, 39}}, {}},
      {"5 keydown down", {{5, Kind::key_down, 0, 0, 40}}, {}},
      {"1 keydown 65", {{1, Kind::key_down, 0, 0, 65}}, {}},
      {"answer yes", {}, true},
      {"answer no # the second box", {}, false},
      {"# only a comment", {}, {}},
      {"", {}, {}},
      {"   ", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto parsed = platform::parse_script_line(c.line);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.events, c.events);
    EXPECT_EQ(parsed.answer, c.answer);
  }
}

TEST(PlatformInputScript, RejectsMalformedLines) {
  const char* bad[] = {
      "press 10 20",         // no frame
      "0 press 10 20",       // frames count from 1
      "-4 press 10 20",
      "1.5 press 10 20",
      "9223372036854775807 key back",  // its release would lie beyond the last frame
      "99999999999999999999 press 1 2",
      "12",                  // no event
      "12 tap 10 20",        // unknown event
      "12 press 10",         // missing Y
      "12 press 10 20 30",   // extra word
      "12 press ten 20",
      "12 move 10 nan",
      "12 release inf 0",
      "12 key",              // no key name
      "12 key escape",       // unknown key name
      "12 key -1",
      "12 keydown 70000",
      "12 keyup back back",
      "answer",
      "answer maybe",
      "answer yes please",
      "3 answer yes",
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    EXPECT_NE(platform::parse_script_line(line).error, "");
  }
}

TEST(PlatformInputScript, NamesTheLineOfAnError) {
  std::istringstream in("1 press 1 2\n# fine\n\n3 jump 4 5\n");
  try {
    InputScript script(in, "moves.txt");
    FAIL() << "a malformed line was accepted";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("moves.txt:4"), std::string::npos) << e.what();
  }
}

TEST(PlatformInputScript, RejectsFramesGoingBackwards) {
  std::istringstream in("5 press 1 2\n5 move 3 4\n4 release 3 4\n");
  EXPECT_THROW(InputScript(in, "s"), ScriptError);
}

// A `key` line releases in the next frame, before that frame's own lines.
TEST(PlatformInputScript, PlaysEventsInTheirFrames) {
  std::istringstream in(
      "answer yes\n2 press 10 20\n2 key back\n3 keydown back\n4 move 30 40\n5 release 50 60\n"
      "answer no\n");
  InputScript script(in, "s");
  EXPECT_EQ(script.answers, (std::deque<bool>{true, false}));
  platform::ScriptedInput input;
  auto run = [&](long long frame) {
    input.begin_frame();
    script.apply(frame, input);
  };
  run(1);
  EXPECT_FALSE(input.touch_held());
  EXPECT_FALSE(input.any_key_pressed());
  run(2);
  EXPECT_TRUE(input.touch_pressed());
  EXPECT_TRUE(input.touch_held());
  EXPECT_TRUE(input.key_pressed(8));
  EXPECT_EQ(input.touch_x(), 10);
  run(3);
  EXPECT_FALSE(input.touch_pressed());
  EXPECT_TRUE(input.touch_held());
  EXPECT_TRUE(input.key_released(8));
  EXPECT_TRUE(input.key_pressed(8));
  run(4);
  EXPECT_TRUE(input.touch_held());
  EXPECT_FALSE(input.key_pressed(8));
  EXPECT_EQ(input.touch_x(), 30);
  EXPECT_EQ(input.touch_y(), 40);
  run(5);
  EXPECT_TRUE(input.touch_released());
  EXPECT_FALSE(input.touch_held());
  EXPECT_EQ(input.touch_y(), 60);
  run(6);
  EXPECT_FALSE(input.touch_released());
}

// The window's queue: a tap pressed and let go between two frames is held for one frame.
TEST(PlatformInputScript, WindowTapIsHeldForAFrameBeforeItsRelease) {
  using K = platform::ScriptEvent::Kind;
  auto batch = [](std::initializer_list<K> kinds) {
    std::vector<platform::ScriptEvent> events;
    for (K k : kinds) events.push_back({0, k, 5, 6, 0});
    return events;
  };
  const struct {
    const char* name;
    std::vector<platform::ScriptEvent> queued;
    std::size_t now;
  } cases[] = {
      {"nothing", batch({}), 0},
      {"press alone", batch({K::press, K::move}), 2},
      {"release of an earlier press", batch({K::move, K::release}), 2},
      {"tap", batch({K::press, K::release}), 1},
      {"tap with keys", batch({K::key_down, K::press, K::move, K::release, K::key_up}), 3},
      {"release then a new press", batch({K::release, K::press, K::release}), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::events_of_one_frame(c.queued), c.now);
  }
}
