// sdl_renderer_pixels.h -- the small conversions and pixel loops the renderer's files share:
// the output's rows, SDL's cut of a float rectangle, and the rectangles blended with SDL's
// arithmetic that both the sprites' and the texts' direct drawing use.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/pixel_blend.h"
#include "platform/platform.h"

namespace platform {

inline Uint8 alpha_byte(double alpha) {
  return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
}

inline double radians(double degrees) { return degrees * std::numbers::pi / 180; }

inline bool is_white(Colour c) { return c == white; }

inline Uint32* pixel_row(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

// Where SDL's software renderer puts a rectangle given in floats: each value cut towards 0.
inline SDL_Rect cut(const SDL_FRect& r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

// Rectangles of w x h pixels (a run is one row), pitches in pixels, vectorised where the
// processor can; one call for a whole part keeps the many small tiles of a picture cheap.
inline void fade_rect(const Uint32* from, int from_pitch, Uint32* to, int to_pitch, int w, int h,
                      unsigned ma) {
  for (int y = 0; y < h; ++y, from += from_pitch, to += to_pitch) blend_row(from, to, to, w, 255, 255, 255, ma);
}

inline void blend_rect(const Uint32* from, int from_pitch, Uint32* to, int to_pitch, int w, int h,
                       unsigned mr, unsigned mg, unsigned mb, unsigned ma) {
  for (int y = 0; y < h; ++y, from += from_pitch, to += to_pitch) blend_row(from, to, to, w, mr, mg, mb, ma);
}

}  // namespace platform
