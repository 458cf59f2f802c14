// sdl_gamepad.h -- gamepads through SDL's game controller layer, plugged in and out while the
// game runs. The d-pad and, in a steered round, the left stick are the arrow keys; B, Back and
// Start are the back key. Outside a steered round the sticks move a pointer drawn over the
// game and A touches the screen where it stands, so every screen can be used from a gamepad.
#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "platform/input_script.h"

namespace platform {

class GamepadInput {
 public:
  GamepadInput();
  ~GamepadInput();
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;

  // Takes a gamepad's event (true) and adds what it means for the game to `out`.
  bool take_event(const SDL_Event& e, std::vector<ScriptEvent>& out);
  // Once per frame: where the sticks lead the pointer, or which arrow the left stick holds.
  // `steering` is true while a round is steered (the left stick is then the arrows).
  void advance_frame(bool steering, std::vector<ScriptEvent>& out);

  // The pointer in screen coordinates, and whether it is to be drawn.
  bool pointer_shown() const { return pointer_shown_; }
  void hide_pointer() { pointer_shown_ = false; }
  double pointer_x() const { return x_; }
  double pointer_y() const { return y_; }

  static constexpr double pointer_speed = 6;  // screen pixels a frame at full tilt

 private:
  void stick_arrow(int key, std::vector<ScriptEvent>& out);
  void lift_touch(std::vector<ScriptEvent>& out);

  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  double x_ = 180, y_ = 320;
  bool pointer_shown_ = false, touching_ = false, steering_ = false;
  int stick_key_ = 0;  // the arrow the left stick holds down, 0 for none
};

}  // namespace platform
