// window_geometry.h -- the window's arithmetic: where the screen sits in the window (for the
// picture and the pointer alike), and the default window size.
// Free of SDL, so that every way of showing the game can share it.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

// An area at most this many pixels short of a whole scale of the screen still takes that
// scale, and loses those pixels at the screen's edges (a pixel or two of the backdrop): a
// page's canvas is measured in whole CSS pixels, so on a phone 1080 pixels wide it can come
// to 1077-1079, and one window pixel should not cost a third of the picture.
inline constexpr int whole_scale_slack = 3;

// The largest whole scale of the 360 x 640 screen that an area of this size shows, slack
// included; 0 when the area is smaller than the screen itself.
inline int whole_scale_within(int width, int height) {
  return std::min((width + whole_scale_slack) / 360, (height + whole_scale_slack) / 640);
}

// A whole scale is taken while it is at least this share of the largest scale that fits:
// 2 on a 2560 x 1440 display (2.25 fits), 3 on a 3840 x 2160 one (3.375). Below it black
// bars would take too much of the output (a 1920 x 1080 display fits 1.6875, whose whole
// scale 1 fills 59 % of its height), and the window fills the fit at that scale, drawn sharp.
inline constexpr double whole_scale_share = 0.85;

// How the screen may be scaled: only by whole scales (the page, whose tests and touch
// mapping count on them), or also between two whole scales where that fills far more.
enum class Scaling { whole, sharp_between };

// The 360 x 640 screen in an output of the given size: at the largest whole scale that fits
// (within the slack, the few pixels over cut off evenly at the edges), so that every pixel
// stays a crisp square, or shrunk to fit when the output is smaller than the screen;
// centred, with black bars around it. With Scaling::sharp_between, an output whose whole
// scale falls short of the share fills the fit instead: the screen is drawn at the whole
// scale above (`drawn_at`) and that picture filtered down, so each pixel stays as sharp as
// at a whole scale, its edges blended over a pixel of the output, and all are alike in size;
// an output smaller than the screen is filtered down from the screen's own size.
struct Letterbox {
  double x = 0, y = 0, width = 360, height = 640;
  int drawn_at = 0;  // the whole scale the screen is drawn at before it is filtered down; 0: straight

  static Letterbox fit(int output_width, int output_height, Scaling scaling = Scaling::whole) {
    Letterbox l;
    if (output_width <= 0 || output_height <= 0) return l;
    const int whole = whole_scale_within(output_width, output_height);
    const double fits = std::min(output_width / 360.0, output_height / 640.0);
    const double scale = whole >= 1 ? whole : fits;
    if (scaling == Scaling::sharp_between && fits > 1 && whole < whole_scale_share * fits) {
      l.drawn_at = static_cast<int>(std::ceil(fits));
      // Whole output pixels, the side that fits filled exactly (360 * (504 / 360.0) comes to a
      // hair under 504, which would leave a black column down a window of the screen's shape).
      l.width = std::min<double>(output_width, std::floor(360 * fits + 1e-9));
      l.height = std::min<double>(output_height, std::floor(640 * fits + 1e-9));
    } else {
      l.width = 360 * scale;
      l.height = 640 * scale;
      // Shrunk pixel by pixel, whole rows and columns of the screen would drop out, and
      // strokes of its text with them: the window filters it down from its own size.
      if (scaling == Scaling::sharp_between && whole < 1) l.drawn_at = 1;
    }
    l.x = std::floor((output_width - l.width) / 2);
    l.y = std::floor((output_height - l.height) / 2);
    return l;
  }
  // Output pixels to logical screen coordinates; the bars map outside 0..360 and 0..640.
  double logical_x(double px) const { return (px - x) * 360 / width; }
  double logical_y(double py) const { return (py - y) * 640 / height; }
  // Logical screen coordinates to output pixels.
  double output_x(double lx) const { return x + lx * width / 360; }
  double output_y(double ly) const { return y + ly * height / 640; }
};

// The screen in a window whose size is `points` for the pointer and `pixels` for drawing (on
// a high-density display a point is several pixels). The one mapping both the picture and
// the pointer go through.
struct WindowPlacement {
  Letterbox box;
  double pixels_per_point_x = 1, pixels_per_point_y = 1;

  static WindowPlacement of(int points_width, int points_height, int pixels_width,
                            int pixels_height, Scaling scaling = Scaling::whole) {
    WindowPlacement p;
    p.box = Letterbox::fit(pixels_width, pixels_height, scaling);
    if (points_width > 0 && points_height > 0 && pixels_width > 0 && pixels_height > 0) {
      p.pixels_per_point_x = double(pixels_width) / points_width;
      p.pixels_per_point_y = double(pixels_height) / points_height;
    }
    return p;
  }
  // A pointer position in window points to logical screen coordinates.
  double screen_x(double point_x) const { return box.logical_x(point_x * pixels_per_point_x); }
  double screen_y(double point_y) const { return box.logical_y(point_y * pixels_per_point_y); }
  // Logical screen coordinates to window points (where a pointer must go to touch there).
  double point_x(double screen_x) const { return box.output_x(screen_x) / pixels_per_point_x; }
  double point_y(double screen_y) const { return box.output_y(screen_y) / pixels_per_point_y; }
};

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

// What a window's title bar and frame are allowed to take of a display's height.
inline constexpr int window_decorations = 40;

// Whether a window of this size fits a display area with its title bar and frame.
inline bool window_fits(int width, int height, int usable_width, int usable_height,
                        int decorations = window_decorations) {
  return width <= usable_width && height <= usable_height - decorations;
}

// The first window in a display area (with `decorations` pixels of title bar and frame): the
// largest that fits, by the rule a maximised window keeps. At a whole scale where that is at
// least the share of the fit (2 on a 2560 x 1440 display), else the fit itself in the screen's
// own shape, in steps of 9 x 16 pixels so that the picture fills it to the pixel (585 x 1040 on
// a 1920 x 1080 one), and on a display smaller than the screen shrunk to fit it (no smaller than
// half size, the window's least). Without the letterbox's slack: a window a pixel larger than
// the area runs off the screen, its title bar out of reach.
inline WindowSize first_window_size(int usable_width, int usable_height,
                                    int decorations = window_decorations) {
  const double fits = std::min(usable_width / 360.0, (usable_height - decorations) / 640.0);
  const int whole = static_cast<int>(fits);
  if (whole >= 1 && whole >= whole_scale_share * fits) return {360 * whole, 640 * whole};
  const int steps = std::max(20, static_cast<int>(40 * fits + 1e-9));
  return {9 * steps, 16 * steps};
}

// The first window at --scale `scale` in a display area: that, where it fits with its title
// bar (a window taller than the area has its title bar pushed above the screen, out of
// reach), else the largest first window that does fit.
inline WindowSize scaled_window_size(int scale, int usable_width, int usable_height,
                                     int decorations = window_decorations) {
  if (window_fits(360 * scale, 640 * scale, usable_width, usable_height, decorations))
    return {360 * scale, 640 * scale};
  return first_window_size(usable_width, usable_height, decorations);
}

}  // namespace platform
