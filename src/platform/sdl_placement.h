// sdl_placement.h -- where the screen sits in an SDL window as it is now.
#pragma once

#include <SDL.h>

#include "platform/window_geometry.h"

namespace platform {

// Asked of the window, not the renderer: while the room picture is the render target the
// renderer reports the picture's size.
inline WindowPlacement placement_of(SDL_Window* window) {
  int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window, &points_w, &points_h);
  SDL_GetWindowSizeInPixels(window, &pixels_w, &pixels_h);
  return WindowPlacement::of(points_w, points_h, pixels_w, pixels_h);
}

inline SDL_FRect output_rect(const WindowPlacement& p) {
  return {float(p.box.x), float(p.box.y), float(p.box.width), float(p.box.height)};
}

}  // namespace platform
