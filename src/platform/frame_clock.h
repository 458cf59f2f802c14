// frame_clock.h -- the window's and the page's fixed clock of 60 game frames a second, fed
// with the real time between two passes of their loops. Free of SDL, like window_geometry.h.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

inline constexpr double frame_seconds = 1.0 / 60;

// Turns real time into game frames: exactly 60 a second whatever the display's rate. After
// a stall (a slow frame, a dialog, a dragged window) at most `most_catch_up` frames are run
// at once; the rest of the lost time is dropped, so the game never runs in slow motion or
// in a long burst.
class FrameClock {
 public:
  static constexpr int most_catch_up = 4;
  // `seconds` have passed since the last call: the number of frames due now.
  int advance(double seconds) {
    // On a 60 Hz display the measured time between vsyncs jitters around one frame; taken
    // as exactly one frame it cannot make a frame run twice or not at all.
    if (std::abs(seconds - frame_seconds) < 0.0002) seconds = frame_seconds;
    owed_ += seconds;
    if (owed_ > most_catch_up * frame_seconds) owed_ = frame_seconds;
    // A hair of slack, so that rounding in the sums does not put a frame off by one tick.
    const int due = static_cast<int>(owed_ / frame_seconds + 1e-6);
    owed_ = std::max(0.0, owed_ - due * frame_seconds);
    return due;
  }
  double until_next_frame() const { return frame_seconds - owed_; }

 private:
  double owed_ = 0;  // game time not yet run
};

}  // namespace platform
