// steering.h -- touches and arrow keys into the steering direction `master_direction`.
#pragma once

namespace core {
class Controller;
}

namespace play {

// Direction code of a joystick angle (degrees, 0 to 360, counter-clockwise from +x).
double joystick_direction(double angle);
// Angle from the joystick centre (180, 480) to a touch, in [0, 360); screen y grows downward.
double joystick_angle(double x, double y);
// Live play, every frame: joystick, gesture press and release, then the arrow keys.
void steer(core::Controller& g);

}  // namespace play
