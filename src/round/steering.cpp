// steering.cpp -- gesture and joystick steering and the arrow keys.
#include "round/steering.h"

#include <cmath>
#include <numbers>

#include "core/controller.h"

namespace play {

namespace direction = core::direction;

namespace {

constexpr double steering_gesture = 1, steering_joystick = 2;
constexpr double joystick_x = core::room_width / 2, joystick_y = core::room_height * 3 / 4;

// The differences are press minus release, so a negative one means right or down. A press at (100,
// 200) released at (160, 220) gives -60 and -20, which steers right. Equal distances count as
// vertical.
void steer_by_swipe(core::Controller& g, double release_x, double release_y) {
  const double dx = g.save_pressed_x - release_x;
  const double dy = g.save_pressed_y - release_y;
  if (std::fabs(dx) > std::fabs(dy)) {
    g.master_direction = dx < 0 ? direction::right : direction::left;
    g.append_log(dx < 0 ? "m_right" : "m_left");
  } else {
    g.master_direction = dy < 0 ? direction::down : direction::up;
    g.append_log(dy < 0 ? "m_down" : "m_up");
  }
}

void steer_by_keys(core::Controller& g) {
  struct Key {
    int code;
    double direction;
    const char* log;
  };
  // Later keys win: up over right over left over down.
  static constexpr Key keys[] = {{platform::key_down, direction::down, "k_down"},
                                 {platform::key_left, direction::left, "k_left"},
                                 {platform::key_right, direction::right, "k_right"},
                                 {platform::key_up, direction::up, "k_up"}};
  for (const Key& k : keys) {
    if (!g.input().key_pressed(k.code)) continue;
    g.master_direction = k.direction;
    g.append_log(k.log);
  }
}

}  // namespace

double joystick_angle(double x, double y) {
  // The y difference is reversed because screen y grows downward. A touch straight above the
  // centre gives 90; one straight below gives -90, which becomes 270.
  double angle = std::atan2(joystick_y - y, x - joystick_x) * 180 / std::numbers::pi;
  if (angle < 0) angle += 360;
  return angle;
}

// Each sector includes its upper bound, so 135 is up and 315 is down. Right is the fallback
// because its sector wraps through 0: up to 45, and above 315.
double joystick_direction(double angle) {
  if (angle > 45 && angle <= 135) return direction::up;
  if (angle > 135 && angle <= 225) return direction::left;
  if (angle > 225 && angle <= 315) return direction::down;
  return direction::right;
}

void steer(core::Controller& g) {
  const auto& in = g.input();
  const double mode = g.option_database.steering;
  if (mode == steering_joystick && in.touch_held()) {
    g.mouse_dir = joystick_angle(in.touch_x(), in.touch_y());
    g.master_direction = joystick_direction(g.mouse_dir);
  }
  // The press point is kept in the controller because the release may come in a later frame, and
  // steer_by_swipe needs both.
  if (mode == steering_gesture && in.touch_pressed()) {
    g.save_pressed_x = in.touch_x();
    g.save_pressed_y = in.touch_y();
  }
  if (mode == steering_gesture && in.touch_released()) steer_by_swipe(g, in.touch_x(), in.touch_y());
  // Runs last and in both modes, so an arrow key pressed in this frame overrides the touch.
  steer_by_keys(g);
}

}  // namespace play
