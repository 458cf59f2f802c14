// sdl_camera_view.cpp -- the room shown through the camera view (the screen shake's turned
// and moved view) onto the output: one plain copy for a view of whole pixels, the turned view
// copied by turned_view.cpp on the software renderer, SDL's triangles otherwise.
#include <cmath>

#include "platform/sdl_renderer.h"
#include "platform/sdl_renderer_pixels.h"
#include "platform/turned_view.h"

namespace platform {

void SdlRenderer::view_corners(const SDL_FRect& out, SDL_Vertex (&v)[4]) const {
  const double cx = view_x_ + view_w_ / 2, cy = view_y_ + view_h_ / 2;
  const double sx = out.w / view_w_, sy = out.h / view_h_;
  const double c = std::cos(radians(view_angle_)), s = std::sin(radians(view_angle_));
  const double corners[4][2] = {{0, 0}, {screen_width, 0}, {screen_width, screen_height}, {0, screen_height}};
  for (int i = 0; i < 4; ++i) {
    const double dx = corners[i][0] - cx, dy = corners[i][1] - cy;
    v[i].position = {static_cast<float>(out.x + out.w / 2 + (dx * c - dy * s) * sx),
                     static_cast<float>(out.y + out.h / 2 + (dx * s + dy * c) * sy)};
    v[i].color = {255, 255, 255, 255};
    v[i].tex_coord = {static_cast<float>(corners[i][0] / screen_width),
                      static_cast<float>(corners[i][1] / screen_height)};
  }
}

// A turned view over the whole output (the screen shake) as SDL's software renderer draws
// it: the output cleared black, then the room copied through the view's two triangles with
// SDL's own integer arithmetic (corners cut to whole pixels, edge functions at pixel centres
// with its top-left rule, texture coordinates divided out), but each row's coordinates are
// stepped along instead of divided per pixel, and runs of them copied whole. SDL copies an
// axis-aligned rectangle another way; that case, and any outside the output, stay with SDL.
bool SdlRenderer::turned_view_here(const SDL_FRect& out) {
  if (!shortcuts_ || view_angle_ == 0 || view_w_ <= 0 || view_h_ <= 0 || out.x != 0 || out.y != 0 ||
      out.w != direct_->w || out.h != direct_->h || direct_->pitch != direct_->w * 4)
    return false;  // the room's texture is laid out as the output, without padding
  SDL_Vertex v[4];
  view_corners(out, v);
  const bool upright = (v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x) ||
                       (v[0].position.x == v[1].position.x && v[1].position.y == v[2].position.y);
  if (upright) return false;
  const int w = direct_->w, h = direct_->h, pitch = direct_->pitch / 4;
  // The view is copied onto a second picture, which the output then shows, and the room's
  // own pixels wait to be the next frame's second picture: no copy of the room first.
  if (!spare_pixels_) spare_pixels_ = static_cast<Uint32*>(SDL_SIMDAlloc(std::size_t(pitch) * h * 4));
  if (!spare_pixels_) return false;
  Uint32* pixels = spare_pixels_;
  if (!copy_turned_view(static_cast<const Uint32*>(direct_->pixels), pixels, w, h, pitch, v))
    return false;  // the room is as it was, for SDL
  spare_pixels_ = static_cast<Uint32*>(direct_->pixels);
  direct_->pixels = pixels;
  return true;
}

// The view is a rectangle of the room turned counter-clockwise about its centre by its
// angle; the output shows the view upright, so the room appears turned the other way.
void SdlRenderer::show_frame(const SDL_FRect& out) {
  leave_opening();
  SDL_SetRenderTarget(sdl_, output_);
  // An unturned view covers its rectangle; only margins and turned corners need the black.
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(sdl_, &out_w, &out_h);
  if (view_angle_ != 0 || out.x > 0 || out.y > 0 || out.w < out_w || out.h < out_h) {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
  }
  const SDL_Rect clip{static_cast<int>(std::lround(out.x)), static_cast<int>(std::lround(out.y)),
                      static_cast<int>(std::lround(out.w)), static_cast<int>(std::lround(out.h))};
  SDL_RenderSetClipRect(sdl_, &clip);
  SDL_SetTextureBlendMode(room_, SDL_BLENDMODE_NONE);
  // A view of whole pixels inside the room is one plain copy; any other view is drawn by
  // mapping the room's corners onto the output.
  const bool whole_pixels = view_x_ == std::floor(view_x_) && view_y_ == std::floor(view_y_) &&
                            view_w_ == std::floor(view_w_) && view_h_ == std::floor(view_h_);
  const bool inside = view_x_ >= 0 && view_y_ >= 0 && view_x_ + view_w_ <= screen_width &&
                      view_y_ + view_h_ <= screen_height;
  if (view_angle_ == 0 && whole_pixels && inside) {
    const SDL_Rect src{static_cast<int>(view_x_), static_cast<int>(view_y_),
                       static_cast<int>(view_w_), static_cast<int>(view_h_)};
    SDL_RenderCopyF(sdl_, room_, &src, &out);
  } else if (view_w_ > 0 && view_h_ > 0 && !direct_ && software_ &&
             (out.w > screen_width || out.h > screen_height)) {
    show_view_at_room_size(out);
  } else if (view_w_ > 0 && view_h_ > 0) {
    SDL_Vertex v[4];
    view_corners(out, v);
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, room_, v, 4, indices, 6);
  }
  SDL_RenderSetClipRect(sdl_, nullptr);
}

// SDL's software renderer reads outside the room when it draws the view's triangles larger
// than the room (SDL 2.26: noise, or a crash): in a window larger than the room the view is
// drawn at the room's size, then copied up whole.
void SdlRenderer::show_view_at_room_size(const SDL_FRect& out) {
  if (!turned_room_) {
    turned_room_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     screen_width, screen_height);
    if (!turned_room_) return;
    SDL_SetTextureScaleMode(turned_room_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(turned_room_, SDL_BLENDMODE_NONE);
  }
  SDL_Vertex v[4];
  view_corners({0, 0, float(screen_width), float(screen_height)}, v);
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetRenderTarget(sdl_, turned_room_);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  SDL_RenderGeometry(sdl_, room_, v, 4, indices, 6);
  SDL_SetRenderTarget(sdl_, output_);
  SDL_RenderCopyF(sdl_, turned_room_, nullptr, &out);
}

void SdlRenderer::set_view(double x, double y, double width, double height, double angle) {
  view_x_ = x;
  view_y_ = y;
  view_w_ = width;
  view_h_ = height;
  view_angle_ = angle;
}

}  // namespace platform
