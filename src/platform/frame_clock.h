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
//
// On a display that refreshes with the game (60 Hz, or 30 Hz) every shown frame runs the
// same number of game frames, although the time measured between two vsyncs wanders by a
// millisecond or so (the loop wakes late, the browser's callback starts late): an interval
// within `snap` of a whole number of frames counts as exactly that many, and what it was
// longer or shorter stays owed. Only once the game would be a whole frame behind the real
// clock, or half a frame ahead of it (on a 59.94 Hz display once in a thousand vsyncs, on a
// 61 Hz one once in sixty-one), does a vsync run one frame more or one fewer; either lands
// the owed time half a frame or more from the other bound, out of the jitter's reach.
class FrameClock {
 public:
  static constexpr int most_catch_up = 4;
  static constexpr double snap = 0.25;  // of a frame
  // `seconds` have passed since the last call: the number of frames due now.
  int advance(double seconds) {
    const double frames = seconds / frame_seconds;
    owed_ += frames;
    if (owed_ > most_catch_up) {
      owed_ = 0;
      return 1;
    }
    const double whole = std::round(frames);
    int due = 0;
    if (whole >= 1 && std::abs(frames - whole) < snap) {
      const double left = owed_ - whole;  // what the intervals were longer or shorter, summed
      due = static_cast<int>(whole) + (left >= 1) - (left < -0.5);
    } else {
      // Off the display's beat (90, 120, 144 Hz, a wait for the next frame): the whole frames
      // owed, with a hair of slack so that rounding in the sums does not put one off a tick.
      due = std::max(0, static_cast<int>(std::floor(owed_ + 1e-6)));
    }
    owed_ -= due;
    return due;
  }
  double until_next_frame() const { return (1 - owed_) * frame_seconds; }

 private:
  double owed_ = 0;  // game frames not yet run; below 0, run ahead of the real clock
};

}  // namespace platform
