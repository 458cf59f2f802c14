// characters.h -- the three characters' rig: one painter that draws Vessa, Lumo or Kettrin in
// any of their seven poses at any size, used by the portraits and the reveal art.
#pragma once

#include "image.h"

namespace assetgen {

inline constexpr int character_count = 3;
inline constexpr int pose_count = 7;

// Paints character c in pose p with its head centred at (hx, hy) and a head radius of r
// pixels; the body reaches down past the picture's bottom edge.
void paint_character(Image& img, int c, int pose, double hx, double hy, double r);

}  // namespace assetgen
