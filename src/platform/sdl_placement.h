// sdl_placement.h -- where the screen sits in an SDL window as it is now, and the room shown
// there.
#pragma once

#include <SDL.h>

#include "platform/sdl_renderer.h"
#include "platform/window_geometry.h"

namespace platform {

// The window fills a display between two whole scales, drawn sharp; the page keeps whole
// scales, which its touch mapping and its tests count on.
#ifdef __EMSCRIPTEN__
inline constexpr Scaling window_scaling = Scaling::whole;
#else
inline constexpr Scaling window_scaling = Scaling::sharp_between;
#endif

// Asked of the window, not the renderer: while the room picture is the render target the
// renderer reports the picture's size.
inline WindowPlacement placement_of(SDL_Window* window) {
  int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window, &points_w, &points_h);
  SDL_GetWindowSizeInPixels(window, &pixels_w, &pixels_h);
  return WindowPlacement::of(points_w, points_h, pixels_w, pixels_h, window_scaling);
}

inline SDL_FRect output_rect(const WindowPlacement& p) {
  return {float(p.box.x), float(p.box.y), float(p.box.width), float(p.box.height)};
}

// The room shown in the window where its placement puts it: straight at a whole scale;
// between two whole scales first at the one above, each of its pixels a square, on a
// picture of that size, which is then filtered down onto the window.
class RoomOnWindow {
 public:
  RoomOnWindow() = default;
  ~RoomOnWindow() {
    if (step_) SDL_DestroyTexture(step_);
  }
  RoomOnWindow(const RoomOnWindow&) = delete;
  RoomOnWindow& operator=(const RoomOnWindow&) = delete;

  // The frame's end: the room, once the renderer has finished it, onto the window.
  void end_frame(SdlRenderer& r, const WindowPlacement& p) { show(r, p, true); }
  // The room as it stands, beneath the platform's own boxes.
  void show_frame(SdlRenderer& r, const WindowPlacement& p) { show(r, p, false); }

 private:
  void show(SdlRenderer& r, const WindowPlacement& p, bool frame_ends) {
    SDL_Texture* step = p.box.drawn_at > 0 ? step_picture(r.sdl(), p.box.drawn_at) : nullptr;
    if (!step) {  // a whole scale, or no picture to spare: straight onto the window
      frame_ends ? r.end_frame(output_rect(p)) : r.show_frame(output_rect(p));
      return;
    }
    const SDL_FRect whole{0, 0, float(step_w_), float(step_h_)};
    r.show_on(step);
    frame_ends ? r.end_frame(whole) : r.show_frame(whole);
    r.show_on(nullptr);
    SDL_Renderer* sdl = r.sdl();
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    const SDL_FRect out = output_rect(p);
    SDL_RenderCopyF(sdl, step, nullptr, &out);
  }
  // The picture of the screen at whole scale `scale`, filtered when it is scaled.
  SDL_Texture* step_picture(SDL_Renderer* sdl, int scale) {
    const int w = 360 * scale, h = 640 * scale;
    if (step_ && (step_w_ != w || step_h_ != h)) {
      SDL_DestroyTexture(step_);
      step_ = nullptr;
    }
    if (!step_) {
      step_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      if (!step_) return nullptr;
      SDL_SetTextureScaleMode(step_, SDL_ScaleModeLinear);
      step_w_ = w;
      step_h_ = h;
    }
    return step_;
  }

  SDL_Texture* step_ = nullptr;
  int step_w_ = 0, step_h_ = 0;
};

}  // namespace platform
