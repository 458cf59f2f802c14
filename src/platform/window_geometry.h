// window_geometry.h -- the window's arithmetic: the fixed 60-frame clock, where the screen
// sits in the window, and the default window size. Free of SDL.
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

// The 360 x 640 screen, as large as fits, centred in an output of the given size.
struct Letterbox {
  double x = 0, y = 0, width = 360, height = 640;

  static Letterbox fit(int output_width, int output_height) {
    Letterbox l;
    if (output_width <= 0 || output_height <= 0) return l;
    const double scale = std::min(output_width / 360.0, output_height / 640.0);
    l.width = 360 * scale;
    l.height = 640 * scale;
    l.x = std::floor((output_width - l.width) / 2);
    l.y = std::floor((output_height - l.height) / 2);
    return l;
  }
  // Output pixels to logical screen coordinates; the margins map outside 0..360 and 0..640.
  double logical_x(double px) const { return (px - x) * 360 / width; }
  double logical_y(double py) const { return (py - y) * 640 / height; }
};

// The largest whole scale at which a window (with `decorations` pixels of title bar) fits a
// display area, at least 1.
inline int largest_window_scale(int usable_width, int usable_height, int decorations = 40) {
  return std::max(1, std::min(usable_width / 360, (usable_height - decorations) / 640));
}

}  // namespace platform
