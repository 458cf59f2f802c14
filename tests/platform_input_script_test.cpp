// platform_input_script_test.cpp -- reading the headless runner's input script.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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

// A script saved by a text editor: the byte-order mark it opens with is passed over, as a
// journal's is; a mark anywhere else spoils its line, and the message says so.
TEST(PlatformInputScript, PassesOverAByteOrderMarkAtItsStartOnly) {
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::string text;
    int bad_line;  // 0: the script reads
  } cases[] = {
      {"a mark at the start", mark + "10 press 20 120\r\n11 release 20 120\r\n", 0},
      {"a mark alone on the first line", mark + "\n10 press 20 120\n", 0},
      {"a mark in a comment", "# " + mark + "\n10 press 20 120 # " + mark + "\n", 0},
      {"two marks", mark + mark + "10 press 20 120\n", 1},
      {"a mark on a later line", "10 press 20 120\n" + mark + "11 release 20 120\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.text);
    try {
      InputScript script(in, "s");
      EXPECT_EQ(c.bad_line, 0) << "the script was read";
      platform::ScriptedInput input;
      script.apply(10, input);
      EXPECT_TRUE(input.touch_pressed());
      EXPECT_EQ(input.touch_y(), 120);
    } catch (const ScriptError& e) {
      EXPECT_NE(c.bad_line, 0) << e.what();
      const std::string said = e.what();
      EXPECT_NE(said.find("s:" + std::to_string(c.bad_line) + ":"), std::string::npos) << said;
      EXPECT_NE(said.find("byte-order mark"), std::string::npos) << said;
    }
  }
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

namespace {

// What the game reads of the touch in a frame: its edges and where it is, and whether a key
// went down.
std::string touch_seen(const platform::ScriptedInput& in) {
  std::string seen;
  if (in.touch_pressed()) seen += "press ";
  if (in.touch_released()) seen += "release ";
  if (seen.empty() && in.touch_held()) seen = "held ";
  if (!seen.empty())
    seen += std::to_string(int(in.touch_x())) + "," + std::to_string(int(in.touch_y()));
  if (in.any_key_pressed()) seen += " key";
  return seen;
}

}  // namespace

// The window's queue, frame by frame: whatever came between two frames, the game sees a press
// where the finger came down and, in a later frame, the release where it left.
TEST(PlatformInputScript, WindowShowsEachFrameOneEdgeOfTheTouchWhereItHappened) {
  auto press = [](double x, double y) { return ScriptEvent{0, Kind::press, x, y, 0}; };
  auto move = [](double x, double y) { return ScriptEvent{0, Kind::move, x, y, 0}; };
  auto release = [](double x, double y) { return ScriptEvent{0, Kind::release, x, y, 0}; };
  const ScriptEvent back{0, Kind::key_down, 0, 0, 8};
  const struct {
    const char* name;
    std::vector<std::vector<ScriptEvent>> batches;  // the events come before frames 1, 2, ...
    std::vector<std::string> seen;                  // in frames 1, 2, ...
  } cases[] = {
      {"a flick inside one frame",
       {{press(100, 400), move(130, 400), move(160, 402), release(160, 402)}},
       {"press 100,400", "release 160,402", ""}},
      {"a tap inside one frame", {{press(5, 6), release(5, 6)}}, {"press 5,6", "release 5,6", ""}},
      {"two taps inside one frame",
       {{press(5, 6), release(5, 6), press(50, 60), release(50, 60)}},
       {"press 5,6", "release 5,6", "press 50,60", "release 50,60", ""}},
      {"a release and the next tap inside one frame",
       {{press(1, 1)}, {release(2, 2), press(3, 3), release(3, 3)}},
       {"press 1,1", "release 2,2", "press 3,3", "release 3,3", ""}},
      {"a slow swipe",
       {{press(100, 400)}, {move(130, 400)}, {move(160, 400), move(170, 400)}, {release(170, 400)}},
       {"press 100,400", "held 130,400", "held 170,400", "release 170,400", ""}},
      {"the mouse moved on after its release",
       {{press(10, 10)}, {release(20, 20), move(90, 90)}},
       {"press 10,10", "release 20,20", ""}},
      {"a key with a tap",
       {{back, press(5, 6), release(5, 6)}},
       {"press 5,6 key", "release 5,6", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScriptedInput input;
    std::vector<ScriptEvent> queued;
    for (std::size_t frame = 0; frame < c.seen.size(); ++frame) {
      if (frame < c.batches.size())
        queued.insert(queued.end(), c.batches[frame].begin(), c.batches[frame].end());
      input.begin_frame();
      platform::take_events_of_one_frame(queued, input);
      EXPECT_EQ(touch_seen(input), c.seen[frame]) << "frame " << frame + 1;
    }
    EXPECT_TRUE(queued.empty());
  }
}

// A shown frame that ran no game frame (the viewer at a quarter of its speed) keeps its edges
// for the next game frame: the release waits behind the press the game has not seen.
TEST(PlatformInputScript, WindowHoldsTheTouchBackBehindAnEdgeNotYetSeen) {
  platform::ScriptedInput input;
  std::vector<ScriptEvent> queued{{0, Kind::press, 5, 6, 0}};
  platform::take_events_of_one_frame(queued, input);
  queued.push_back({0, Kind::release, 7, 8, 0});
  platform::take_events_of_one_frame(queued, input);  // no game frame ran: the edges stay
  EXPECT_EQ(touch_seen(input), "press 5,6");
  input.begin_frame();
  platform::take_events_of_one_frame(queued, input);
  EXPECT_EQ(touch_seen(input), "release 7,8");
}
