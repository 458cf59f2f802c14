// difficulty.h -- the five level profiles.
#pragma once

namespace core {
class Controller;
}

namespace play {
// Clears the profile and sets the switches of `level` (1 to 5); any other level leaves all 0.
void set_difficulty_profile(core::Controller& g, double level);
}  // namespace play
