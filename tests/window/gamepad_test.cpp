// gamepad_test.cpp -- a virtual gamepad plugged in, moved and pressed under SDL's dummy video
// driver, as the window turns it into the game's keys and touch.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl_gamepad.h"

using platform::GamepadInput;
using platform::ScriptEvent;
using Kind = ScriptEvent::Kind;

namespace {

// Tests set the state of a virtual device with button and tilt, then call pump, which runs one
// frame and returns the game's events. SDL is started and shut down for each test, so no held
// button or pointer position carries over.
class VirtualGamepad : public testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Created after SDL_Init and before the gamepad is attached, so that it gets the event that
    // announces the device.
    input_ = std::make_unique<GamepadInput>();
    plug_in();
  }
  void TearDown() override {
    // Goes first, while SDL is still running, since it holds the opened gamepad.
    input_.reset();
    // The index is -1 after unplug, which keeps a device from being detached twice.
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    SDL_Quit();
  }
  void plug_in() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index_, 0) << SDL_GetError();
    // Attaching only queues the announcement. This pump hands it to GamepadInput, which opens the
    // device.
    pump();
    // SDL finds a joystick by its instance id only while it is open, so a null here means that
    // GamepadInput did not open it.
    joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index_));
    ASSERT_NE(joystick_, nullptr) << "the gamepad was not opened when plugged in";
  }
  // joystick_ still points to the old device afterwards. Call plug_in before using button or tilt
  // again.
  void unplug() {
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
  // The game's events from the SDL events so far and one frame.
  std::vector<ScriptEvent> pump(bool steering = false) {
    // Changes to the virtual buttons and axes become SDL events when the joysticks are updated, so
    // this comes before the queue is emptied.
    SDL_JoystickUpdate();
    std::vector<ScriptEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_->take_event(e, out);
    // Follows the events, so the frame works with the newest stick position, and what it adds
    // stands behind them in the list.
    input_->advance_frame(steering, out);
    return out;
  }
  void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down); }
  // share runs from -1 to 1, with negative meaning left or up. -0.9 becomes -29490, since the cast
  // drops the fraction.
  void tilt(SDL_GameControllerAxis a, double share) {
    SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(share * 32767));
  }

  std::unique_ptr<GamepadInput> input_;
  int index_ = -1;
  // Borrowed from SDL: GamepadInput opened it, and the tests do not close it.
  SDL_Joystick* joystick_ = nullptr;
};

// Looks for one key event anywhere in the list and passes over others; tests that allow no extra
// events compare whole lists instead.
bool has_key(const std::vector<ScriptEvent>& events, Kind kind, int code) {
  for (const auto& e : events)
    if (e.kind == kind && e.code == code) return true;
  return false;
}

}  // namespace

TEST_F(VirtualGamepad, ButtonsAreTheArrowAndBackKeys) {
  struct Case {
    SDL_GameControllerButton button;
    int key;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, platform::key_left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, platform::key_right},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, platform::key_up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, platform::key_down},
      {SDL_CONTROLLER_BUTTON_B, platform::key_back},          {SDL_CONTROLLER_BUTTON_BACK, platform::key_back},
      {SDL_CONTROLLER_BUTTON_START, platform::key_back},
  };
  // The buttons must give the same keys in a round and outside it; steering changes only what the
  // sticks do.
  for (const bool steering : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(SDL_GameControllerGetStringForButton(c.button)) + (steering ? " in a round" : ""));
      button(c.button, true);
      EXPECT_TRUE(has_key(pump(steering), Kind::key_down, c.key));
      // Press and release are pumped separately. Both before one update would leave the button as
      // it was, with no change to report.
      button(c.button, false);
      EXPECT_TRUE(has_key(pump(steering), Kind::key_up, c.key));
    }
}

TEST_F(VirtualGamepad, InARoundTheLeftStickHoldsOneArrowUntilItFallsBack) {
  struct Step {
    double x, y;
    std::vector<ScriptEvent> expect;
  };
  auto down = [](int k) { return ScriptEvent{0, Kind::key_down, 0, 0, k}; };
  auto up = [](int k) { return ScriptEvent{0, Kind::key_up, 0, 0, k}; };
  // The steps build on each other, each starting with the arrow the one before left held. -0.4
  // keeps left held while 0.2 lets down go, so a held arrow survives some easing off. At (-0.3,
  // -0.6) the larger tilt decides, and the old arrow is released before the new one goes down, so
  // two are not held at once.
  const Step steps[] = {
      {0.1, 0.1, {}},                                             // resting drift
      {-0.9, 0.2, {down(platform::key_left)}},                    // pushed left
      {-0.4, 0.1, {}},                                            // easing off, still left
      {-0.3, -0.6, {up(platform::key_left), down(platform::key_up)}},  // up wins
      {0, 0.9, {up(platform::key_up), down(platform::key_down)}},
      {0.0, 0.2, {up(platform::key_down)}},                       // let go
      {0.7, 0.0, {down(platform::key_right)}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
    tilt(SDL_CONTROLLER_AXIS_LEFTX, s.x);
    tilt(SDL_CONTROLLER_AXIS_LEFTY, s.y);
    // Compares the whole list in order, so a repeated key_down for an arrow already held would
    // fail.
    EXPECT_EQ(pump(true), s.expect);
    EXPECT_FALSE(input_->pointer_shown());
  }
  // Leaving the round lets the held arrow go; the stick then moves the pointer.
  const auto out = pump(false);
  // The stick still stands at 0.7 from the last step, yet the arrow is released: the end of the
  // round does it, not the stick.
  EXPECT_TRUE(has_key(out, Kind::key_up, platform::key_right));
  EXPECT_TRUE(input_->pointer_shown());
}

TEST_F(VirtualGamepad, OutsideARoundTheSticksMoveAPointerAndATouchesThere) {
  const double x0 = input_->pointer_x(), y0 = input_->pointer_y();
  tilt(SDL_CONTROLLER_AXIS_RIGHTX, 1.0);
  for (int i = 0; i < 10; ++i) pump();
  // At full tilt the pointer moves by pointer_speed in each frame, which makes ten steps here.
  EXPECT_NEAR(input_->pointer_x(), x0 + 10 * GamepadInput::pointer_speed, 0.01);
  EXPECT_NEAR(input_->pointer_y(), y0, 0.01);
  // The right stick goes back to the middle, so that only the left one moves the pointer from here
  // on.
  tilt(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  tilt(SDL_CONTROLLER_AXIS_LEFTY, -1.0);  // the left stick too
  for (int i = 0; i < 1000; ++i) pump();
  EXPECT_EQ(input_->pointer_y(), 0);  // held at the screen's edge
  tilt(SDL_CONTROLLER_AXIS_LEFTY, 0.1);  // inside the dead zone: stays
  EXPECT_TRUE(pump().empty());

  button(SDL_CONTROLLER_BUTTON_A, true);
  auto out = pump();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, Kind::press);
  // The touch lies where the pointer is: x from the ten steps to the right, y at the top edge.
  EXPECT_DOUBLE_EQ(out[0].x, x0 + 10 * GamepadInput::pointer_speed);
  EXPECT_DOUBLE_EQ(out[0].y, 0);
  tilt(SDL_CONTROLLER_AXIS_LEFTY, 1.0);  // a drag
  out = pump();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, Kind::move);
  button(SDL_CONTROLLER_BUTTON_A, false);
  out = pump();
  // The stick is still tilted, so a further event may follow, but the release has to come first.
  ASSERT_GE(out.size(), 1u);
  EXPECT_EQ(out[0].kind, Kind::release);
}

TEST_F(VirtualGamepad, UnpluggedMidTouchTheTouchIsLiftedAndThePointerHidden) {
  tilt(SDL_CONTROLLER_AXIS_RIGHTY, 1.0);
  // The tilt brings up the pointer, which must be shown before its hiding can be tested.
  pump();
  button(SDL_CONTROLLER_BUTTON_A, true);
  pump();
  ASSERT_TRUE(input_->pointer_shown());
  unplug();
  const auto out = pump();
  ASSERT_FALSE(out.empty());
  // The release must be the last event, so that no movement follows once the touch has ended.
  EXPECT_EQ(out.back().kind, Kind::release);
  EXPECT_FALSE(input_->pointer_shown());
  plug_in();  // and plugged in again, it works at once
  button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(has_key(pump(), Kind::key_down, platform::key_back));
}
