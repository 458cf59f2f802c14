// sdl_gamepad.cpp -- gamepad buttons and sticks to the game's keys and touch.
#include "platform/sdl_gamepad.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace platform {

namespace {

constexpr double stick_dead_zone = 0.2;   // of full tilt: resting sticks drift this much
constexpr double stick_arrow_on = 0.5;    // tilt that holds an arrow down ...
constexpr double stick_arrow_off = 0.35;  // ... and below which it is let go

// SDL reports an axis as -32768 to 32767, so a full tilt left or up divides to just under -1; the
// clamp keeps both ends at exactly one.
double axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
  return std::clamp(SDL_GameControllerGetAxis(pad, a) / 32767.0, -1.0, 1.0);
}

ScriptEvent key(ScriptEvent::Kind kind, int code) {
  ScriptEvent e;
  e.kind = kind;
  e.code = code;
  return e;
}

ScriptEvent touch(ScriptEvent::Kind kind, double x, double y) {
  ScriptEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  return e;
}

// Gives 0 for a button without a key, which take_event then skips. A is left out because it
// touches the screen instead.
int button_key(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return key_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return key_right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return key_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return key_down;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START: return key_back;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return key_slower;  // the replay viewer's speed
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return key_faster;
    default: return 0;
  }
}

}  // namespace

GamepadInput::GamepadInput() { SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); }

GamepadInput::~GamepadInput() {
  // The pads are closed while the subsystem that owns them is still running.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadInput::take_event(const SDL_Event& e, std::vector<ScriptEvent>& out) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // An added event carries a device index, but a removed one carries an instance id, so the
      // map is keyed by the instance id for the later lookup.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_.emplace(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)), pad);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      // With no pad left, nothing else would end a held touch or stick arrow, so both are released
      // here.
      if (pads_.empty()) {
        lift_touch(out);
        stick_arrow(0, out);
        pointer_shown_ = false;
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (const int k = button_key(e.cbutton.button))
        out.push_back(key(down ? ScriptEvent::Kind::key_down : ScriptEvent::Kind::key_up, k));
      // `steering_` is as the last advance_frame set it. While A is held, `touching_` keeps a
      // second pad's A from starting another press.
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A && !steering_) {
        if (down && !touching_) {
          touching_ = true;
          pointer_shown_ = true;
          out.push_back(touch(ScriptEvent::Kind::press, x_, y_));
        } else if (!down) {
          lift_touch(out);
        }
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: return true;  // read each frame in advance_frame
    default: return false;
  }
}

void GamepadInput::advance_frame(bool steering, std::vector<ScriptEvent>& out) {
  steering_ = steering;
  double lx = 0, ly = 0, rx = 0, ry = 0;
  // The tilts of all pads are added up, so a sum can pass 1.
  for (auto& [id, pad] : pads_) {
    lx += axis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    ly += axis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    rx += axis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    ry += axis(pad, SDL_CONTROLLER_AXIS_RIGHTY);
  }
  if (steering) {
    // The left stick's arrow: the axis tilted furthest, held until the tilt falls back.
    lift_touch(out);
    const double tilt = std::max(std::abs(lx), std::abs(ly));
    // Between the two thresholds the current arrow stays, so a stick near one of them doesn't
    // flicker: 0.5 to the right presses right, 0.4 keeps it, 0.3 lets go. An exact diagonal counts
    // as vertical.
    int k = stick_key_;
    if (tilt < stick_arrow_off) {
      k = 0;
    } else if (tilt >= stick_arrow_on) {
      k = std::abs(lx) > std::abs(ly) ? (lx < 0 ? key_left : key_right) : (ly < 0 ? key_up : key_down);
    }
    stick_arrow(k, out);
    pointer_shown_ = false;
    return;
  }
  // Lets go of an arrow still held from a steered round.
  stick_arrow(0, out);
  // Either stick moves the pointer, faster the further it is tilted.
  double dx = 0, dy = 0;
  for (const auto& [sx, sy] : {std::pair{lx, ly}, {rx, ry}}) {
    const double tilt = std::hypot(sx, sy);
    if (tilt <= stick_dead_zone) continue;
    // The tilt beyond the dead zone is rescaled to 0..1 and squared for fine control: 0.6 gives
    // (0.4 / 0.8)² = 0.25, or 1.5 pixels a frame. Capping at 1 holds diagonals and summed pads to
    // full speed.
    const double speed = pointer_speed * std::pow((std::min(tilt, 1.0) - stick_dead_zone) / (1 - stick_dead_zone), 2);
    // Dividing by the tilt leaves only the direction. The two sticks' steps add up.
    dx += sx / tilt * speed;
    dy += sy / tilt * speed;
  }
  if (dx == 0 && dy == 0) return;
  x_ = std::clamp(x_ + dx, 0.0, double(360 - 1));
  y_ = std::clamp(y_ + dy, 0.0, double(640 - 1));
  pointer_shown_ = true;
  out.push_back(touch(ScriptEvent::Kind::move, x_, y_));
}

// Makes `k` the one arrow the stick holds, 0 for none. The old key goes up before the new one goes
// down, and an unchanged key sends nothing, so it can be called every frame.
void GamepadInput::stick_arrow(int k, std::vector<ScriptEvent>& out) {
  if (k == stick_key_) return;
  if (stick_key_) out.push_back(key(ScriptEvent::Kind::key_up, stick_key_));
  if (k) out.push_back(key(ScriptEvent::Kind::key_down, k));
  stick_key_ = k;
}

// Does nothing without a touch, so callers needn't check first.
void GamepadInput::lift_touch(std::vector<ScriptEvent>& out) {
  if (!touching_) return;
  touching_ = false;
  out.push_back(touch(ScriptEvent::Kind::release, x_, y_));
}

}  // namespace platform
