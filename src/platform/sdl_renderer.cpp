// sdl_renderer.cpp -- sprite frames, text and the camera view over an SDL renderer.
#include "platform/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <numbers>

#include "platform/pixel_blend.h"
#include "platform/sdl_scaled_blend.h"
#include "platform/turned_view.h"
#include "platform/vectorised.h"

namespace platform {

namespace {

constexpr std::size_t most_cached_texts = 512;
constexpr int smallest_text = 4, largest_text = 96;

Uint8 alpha_byte(double alpha) {
  return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
}

SDL_Color vertex_colour(Colour c, Uint8 a) { return {c.r, c.g, c.b, a}; }

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

bool is_white(Colour c) { return c == white; }

// Rectangles of w x h pixels (a run is one row), pitches in pixels, vectorised where the
// processor can; one call for a whole part keeps the many small tiles of a picture cheap.
void fade_rect(const Uint32* from, int from_pitch, Uint32* to, int to_pitch, int w, int h, unsigned ma) {
  for (int y = 0; y < h; ++y, from += from_pitch, to += to_pitch) blend_row(from, to, to, w, 255, 255, 255, ma);
}

void blend_rect(const Uint32* from, int from_pitch, Uint32* to, int to_pitch, int w, int h, unsigned mr,
                unsigned mg, unsigned mb, unsigned ma) {
  for (int y = 0; y < h; ++y, from += from_pitch, to += to_pitch) blend_row(from, to, to, w, mr, mg, mb, ma);
}

// A plain copy of a frame whose every pixel is opaque or clear: the opaque ones replace
// what is below, as SDL's blend does, the rest leave it; whole rows at a time.
SNAKE_VECTORISED
void cut_out_rect(const Uint32* __restrict from, int from_pitch, Uint32* __restrict to, int to_pitch, int w,
                  int h) {
  for (int y = 0; y < h; ++y, from += from_pitch, to += to_pitch)
    for (int i = 0; i < w; ++i) to[i] = from[i] >> 24 ? from[i] : to[i];
}

void plain_blend_rect(const Uint32* from, int from_pitch, Uint32* to, int to_pitch, int w, int h) {
  for (int y = 0; y < h; ++y, from += from_pitch, to += to_pitch) plain_blend_row(from, to, to, w);
}

enum class Mix { plain, fade, tint };

// A part of a band (`rows` rows from `from`, columns [lo, hi)) drawn onto `to`, which takes
// the band's column 0 at its own column 0, along the rows' visible runs (row y's from
// first_run[y * first_run_pitch], the first to reach column lo, to row_end[y]): the solid runs
// of a plain copy copied, every other visible pixel blended. One call for a whole part keeps
// the many small sprites and the sparse snow cheap.
SNAKE_VECTORISED
void blend_runs(const Uint32* __restrict from, int from_pitch, Uint32* __restrict to, int to_pitch,
                int rows, const std::uint32_t* first_run, int first_run_pitch,
                const std::uint32_t* row_end, const VisibleRun* runs, int lo, int hi, Mix mix,
                unsigned mr, unsigned mg, unsigned mb, unsigned ma) {
  for (int y = 0; y < rows; ++y, from += from_pitch, to += to_pitch) {
    const std::uint32_t last = row_end[y];
    for (std::uint32_t k = first_run[static_cast<std::ptrdiff_t>(y) * first_run_pitch]; k < last; ++k) {
      int first = runs[k].first, end = runs[k].end;
      if (first >= hi) break;
      const bool solid = runs[k].solid;
      // Blended alike, the solid and the translucent runs that touch are one.
      if (mix != Mix::plain)
        while (k + 1 < last && runs[k + 1].first == end) end = runs[++k].end;
      first = std::max(first, lo);
      end = std::min(end, hi);
      if (first >= end) continue;
      if (mix == Mix::plain && solid) {
        std::copy(from + first, from + end, to + first);
      } else if (mix == Mix::plain) {
        for (int i = first; i < end; ++i) to[i] = plain_blend_pixel(from[i], to[i]);
      } else if (mix == Mix::fade && end - first < 8) {
        for (int i = first; i < end; ++i) to[i] = fade_pixel_in_lanes(from[i], to[i], ma);
      } else if (mix == Mix::fade) {
        for (int i = first; i < end; ++i) to[i] = fade_pixel(from[i], to[i], ma);
      } else {
        for (int i = first; i < end; ++i) to[i] = blend_pixel(from[i], to[i], mr, mg, mb, ma);
      }
    }
  }
}

// The packed pixels' `over` for this colour and alpha, unless it is made for them already.
void blend_over_black(PackedPixels& p, Colour blend, Uint8 alpha) {
  const std::array<unsigned, 4> mod{blend.r, blend.g, blend.b, alpha};
  if (!p.over.empty() && p.over_mod == mod) return;
  p.over.resize(p.pixels.size());
  for (std::size_t i = 0; i < p.pixels.size(); ++i)
    p.over[i] = blend_pixel(p.pixels[i], 0, blend.r, blend.g, blend.b, alpha);
  p.over_mod = mod;
}

// blend_runs for a band whose visible pixels are packed, pixel after pixel: those of row y in
// columns [lo, hi) (from run first_run[y * first_run_pitch] on), each onto the column of `to`
// it names, with `blend`.
template <class Blend>
void blend_packed(const Uint32* __restrict pixels, const std::uint16_t* __restrict column,
                  const std::uint32_t* __restrict row_start, const std::uint32_t* __restrict run_start,
                  Uint32* __restrict to, int to_pitch, int rows, const std::uint32_t* __restrict first_run,
                  int first_run_pitch, const std::uint32_t* __restrict row_end,
                  const VisibleRun* __restrict runs, int lo, int hi, Blend blend) {
  for (int y = 0; y < rows; ++y, to += to_pitch) {
    // The first run that reaches column lo, and its first pixel there.
    std::uint32_t k = first_run[static_cast<std::ptrdiff_t>(y) * first_run_pitch];
    const std::uint32_t last = row_end[y];
    while (k < last && runs[k].end <= lo) ++k;
    if (k >= last) continue;
    const std::uint32_t end = row_start[y + 1];
    for (std::uint32_t j = run_start[k] + std::max(0, lo - runs[k].first); j < end; ++j) {
      const int x = column[j];
      if (x >= hi) break;
      to[x] = blend(pixels[j], to[x]);
    }
  }
}

// blend_pixel of one colour over a row: the colour's share is the same for every pixel, and
// what is kept of each channel is keep * d / 255 with keep * d + 1 <= 65026, so the row is
// blended as bytes in 16-bit arithmetic, eight pixels at a time, the division by 255 made a
// multiplication: (x + 1) * 257 / 65536 is div255(x) for every x up to 255 * 255.
SNAKE_VECTORISED
void blend_fill(Uint32 colour, Uint32* __restrict to, int n, unsigned mr, unsigned mg, unsigned mb,
                unsigned ma) {
  const Uint32 over = blend_pixel(colour, 0, mr, mg, mb, ma);
  const auto keep = static_cast<std::uint16_t>(255 - (over >> 24));
  constexpr int chunk = 32;  // bytes
  std::uint8_t share[chunk];
  for (int j = 0; j < chunk; j += 4) std::memcpy(share + j, &over, 4);
  auto* bytes = reinterpret_cast<std::uint8_t*>(to);
  const int whole = n * 4 / chunk * chunk;
  for (int k = 0; k < whole; k += chunk)
    for (int j = 0; j < chunk; ++j) {
      const auto kept = static_cast<std::uint16_t>(keep * bytes[k + j] + 1);
      bytes[k + j] = static_cast<std::uint8_t>(share[j] + ((std::uint32_t{kept} * 257) >> 16));
    }
  for (int i = whole / 4; i < n; ++i) to[i] = blend_pixel(colour, to[i], mr, mg, mb, ma);
}

Uint32* pixel_row(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

// Where SDL's software renderer puts a rectangle given in floats: each value cut towards 0.
SDL_Rect cut(const SDL_FRect& r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* sdl, AssetCatalogue& assets, const FontFaces& fonts,
                         SDL_Surface* direct)
    : sdl_(sdl), direct_(direct), own_pixels_(direct ? direct->pixels : nullptr), font_faces_(fonts) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  for (int i = 0; i < sprite_count; ++i) {
    sheets_[i] = assets.sprites[i];
    files_[i] = assets.sheet_files[i];
    sizes_[i] = assets.sheet_sizes[i];
    const auto& sh = sheets_[i];
    bands_[i].resize((sh.frames + sh.columns - 1) / sh.columns);
  }
  room_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, screen_width,
                            screen_height);
  if (!room_) throw StartupError(std::string("snake: cannot draw off-screen (") + SDL_GetError() + ")");
  SDL_SetTextureScaleMode(room_, SDL_ScaleModeNearest);
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  for (int i = 0; i < text_face_count; ++i)
    if (!font(static_cast<TextFace>(i), default_text_size))
      throw StartupError("snake: cannot open the font " + fonts[i].file + " (" + TTF_GetError() +
                         "; install fonts-noto-cjk)");
  continue_frame();
}

SdlRenderer::~SdlRenderer() {
  if (direct_ && direct_->pixels != own_pixels_) {
    // The output's own pixels go back to it, with the last picture.
    std::copy_n(static_cast<const Uint32*>(direct_->pixels), std::size_t(direct_->pitch / 4) * direct_->h,
                static_cast<Uint32*>(own_pixels_));
    spare_pixels_ = static_cast<Uint32*>(direct_->pixels);
    direct_->pixels = own_pixels_;
  }
  SDL_SIMDFree(spare_pixels_);
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  for (OpenFace& f : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  for (auto& sheet_bands : bands_)
    for (Band& b : sheet_bands)
      if (b.texture) SDL_DestroyTexture(b.texture);
  if (room_) SDL_DestroyTexture(room_);
  if (turned_room_) SDL_DestroyTexture(turned_room_);
}

void SdlRenderer::begin_frame() {
  continue_frame();
  fresh_ = true;
  release_idle_bands();
  decode_expected_bands();
  this_frame_.clear();
  like_last_ = true;
  holding_ = keeps_openings() && !opening_.drawings.empty();
  laid_opening_ = opaque_since_opening_ = false;
  last_candidate_ = std::move(candidate_);
  candidate_.reset();
}

bool SdlRenderer::held(Drawing d) {
  if (!keeps_openings()) return false;
  const std::size_t n = this_frame_.size();
  // A frame that draws without end (a benchmark's) keeps no more than its start.
  constexpr std::size_t most_drawings_kept = 4096;
  if (n >= most_drawings_kept) {
    leave_opening();
    return false;
  }
  if (like_last_ && (n >= last_frame_.size() || !(last_frame_[n] == d))) parted_from_last(n);
  const bool in_opening = holding_ && n < opening_.drawings.size() && opening_.drawings[n] == d;
  if (!in_opening && under_kept_layer(d, n)) {
    this_frame_.push_back(std::move(d));
    return true;
  }
  if (!in_opening) draw_held(n);
  // A held sheet counts as drawn, so that its band is not let go under the opening.
  if (in_opening && d.kind != Drawing::Kind::fill && d.kind != Drawing::Kind::text)
    band(static_cast<Sprite>(d.sprite), d.frame);
  this_frame_.push_back(std::move(d));
  return in_opening;
}

void SdlRenderer::parted_from_last(std::size_t n) {
  like_last_ = false;
  alike_now_ = n;
  // Three frames in a row have opened with the same n drawings: those are kept, unless they
  // are the opening already.
  if (n == 0 || n != last_alike_ || (holding_ && n == opening_.drawings.size())) return;
  draw_held(n);
  SDL_RenderFlush(sdl_);
  opening_.drawings.assign(this_frame_.begin(), this_frame_.begin() + static_cast<std::ptrdiff_t>(n));
  ++openings_kept_;
  const Uint32* pixels = static_cast<const Uint32*>(direct_->pixels);
  opening_.picture.assign(pixels, pixels + static_cast<std::size_t>(direct_->pitch / 4) * direct_->h);
}

void SdlRenderer::leave_opening() {
  if (!keeps_openings()) return;
  if (like_last_) {
    like_last_ = false;
    alike_now_ = this_frame_.size();
  }
  draw_held(this_frame_.size());
}

void SdlRenderer::draw_held(std::size_t n) {
  if (!holding_) return;
  holding_ = false;
  // Past the opening, the drawings that waited beneath the kept layer follow it.
  const std::size_t opening = opening_.drawings.size(), first = n >= opening ? opening : 0;
  if (n >= opening) {
    std::copy(opening_.picture.begin(), opening_.picture.end(), static_cast<Uint32*>(direct_->pixels));
    fresh_ = false;
    laid_opening_ = opaque_since_opening_ = true;
  }
  redrawing_ = true;
  for (std::size_t i = first; i < n; ++i) redraw(this_frame_[i]);
  redrawing_ = false;
}

void SdlRenderer::redraw(const Drawing& d) {
  const auto s = static_cast<Sprite>(d.sprite);
  const auto& v = d.numbers;
  const auto& c = d.colours;
  switch (d.kind) {
    case Drawing::Kind::sprite:
      draw_sprite(s, d.frame, v[0], v[1], v[2], v[3], v[4], c[0], v[5]);
      break;
    case Drawing::Kind::part:
      draw_sprite_part(s, d.frame, v[0], v[1], v[2], v[3], v[4], v[5], c[0], v[6]);
      break;
    case Drawing::Kind::general:
      draw_sprite_general(s, d.frame, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], c[0],
                          c[1], c[2], c[3], v[9]);
      break;
    case Drawing::Kind::fill:
      fill_rect(v[0], v[1], v[2], v[3], c[0]);
      break;
    case Drawing::Kind::text:
      start_drawing();
      put_text(v[0], v[1], d.text, c[0], alpha_byte(v[2]), d.size, d.halign, d.valign, 0);
      break;
  }
}

// The room is cleared at the frame's first drawing, so that a message box shown before it
// (the idle message) still stands over the last frame.
void SdlRenderer::start_drawing() {
  if (!fresh_) return;
  fresh_ = false;
  if (list_) list_->clear();
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
}

void SdlRenderer::end_frame(const SDL_FRect& out) {
  if (keeps_openings()) {
    if (like_last_) parted_from_last(this_frame_.size());
    draw_held(this_frame_.size());
    last_alike_ = alike_now_;
    std::swap(last_frame_, this_frame_);
    this_frame_.clear();
  }
  start_drawing();  // a frame that drew nothing shows black
  if (direct_) {
    // Drawn in place: the room only goes through the camera view when the view moves.
    const bool whole_room = view_x_ == 0 && view_y_ == 0 && view_w_ == screen_width &&
                            view_h_ == screen_height && view_angle_ == 0;
    if (whole_room && out.x == 0 && out.y == 0 && out.w == direct_->w && out.h == direct_->h) return;
    if (list_) list_->view(view_x_, view_y_, view_w_, view_h_, view_angle_, out);
    SDL_RenderFlush(sdl_);
    if (turned_view_here(out)) return;
    SDL_UpdateTexture(room_, nullptr, direct_->pixels, direct_->pitch);
  }
  show_frame(out);
}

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

int SdlRenderer::frame_index(Sprite s, int frame) const {
  const int n = sheet(s).frames;
  if (frame >= 0 && frame < n) return frame;  // as most are: no division, called for every drawing
  return ((frame % n) + n) % n;
}

SDL_Rect SdlRenderer::frame_rect(Sprite s, int frame) const {
  const auto& sh = sheet(s);
  const int f = frame_index(s, frame);
  return {(f % sh.columns) * sh.frame_width, 0, sh.frame_width, sh.frame_height};
}

SDL_Rect SdlRenderer::in_sheet(Sprite s, int frame, SDL_Rect r) const {
  r.y += frame_index(s, frame) / sheet(s).columns * sheet(s).frame_height;
  return r;
}

SdlRenderer::Band* SdlRenderer::band(Sprite s, int frame) {
  const int row = frame_index(s, frame) / sheet(s).columns;
  Band& b = bands_[static_cast<int>(s)][row];
  if (!b.ready() && !b.broken) decode_band(s, row, b, sheet(s).frame_height);
  b.last_drawn = frames_begun_;
  return b.ready() ? &b : nullptr;
}

SDL_Texture* SdlRenderer::texture(Sprite s, int frame) {
  Band* b = band(s, frame);
  return b ? b->texture : nullptr;
}

void SdlRenderer::expect_sprite(Sprite s, int frame) {
  // A screen expects a few frames; the list is bounded all the same.
  constexpr std::size_t most = 64;
  const int row = frame_index(s, frame) / sheet(s).columns;
  Band& b = bands_[static_cast<int>(s)][row];
  b.last_drawn = frames_begun_;
  if (b.ready() || b.broken || expected_.size() >= most) return;
  if (std::find(expected_.begin(), expected_.end(), std::pair{s, row}) == expected_.end())
    expected_.push_back({s, row});
}

// One band a frame: its start (the picture's memory, which SDL clears: two milliseconds
// for a portrait's row of frames here), or about a megabyte of its pixels (half a
// millisecond). A portrait's row of frames is ready six frames after it is first expected.
void SdlRenderer::decode_expected_bands() {
  constexpr long long allowance = 1 << 20;
  for (const auto& [s, row] : expected_) {
    Band& b = bands_[static_cast<int>(s)][row];
    if (b.ready() || b.broken) continue;
    const int rows = static_cast<int>(std::clamp<long long>(allowance / (4LL * sheet(s).columns * sheet(s).frame_width), 1,
                                                            sheet(s).frame_height));
    decode_band(s, row, b, b.pending ? rows : 0);
    break;
  }
  expected_.clear();
}

void SdlRenderer::decode_band(Sprite s, int row, Band& b, int rows) {
  if (!b.pending && !start_band(s, row, b)) return;
  const int first = b.pending->done();
  bool read = false;
  if (direct_) {
    // The software renderer keeps a streaming texture's pixels where locking shows them: the
    // band is decoded straight into them, and SDL and our own blends both draw from there.
    void* pixels = nullptr;
    int pitch = 0;
    read = SDL_LockTexture(b.texture, nullptr, &pixels, &pitch) == 0 && b.pending->read(rows, pixels, pitch);
    SDL_UnlockTexture(b.texture);
  } else {
    read = b.pending->read(rows, b.picture->pixels, b.picture->pitch);
  }
  if (!read) return give_up_band(s, b, b.pending->error());
  for (int y = first; y < b.pending->done(); ++y) survey_row(s, row, b.coverage, b.picture.get(), y);
  if (!b.pending->finished()) return;
  if (!direct_) b.texture = SDL_CreateTextureFromSurface(sdl_, b.picture.get());
  if (!b.texture) return give_up_band(s, b, "");
  finish_band(b);
}

bool SdlRenderer::start_band(Sprite s, int row, Band& b) {
  const int i = static_cast<int>(s);
  const auto& sh = sheet(s);
  // As wide as the frames in this row: the last row may hold fewer.
  const int w = std::min(sh.columns, sh.frames - row * sh.columns) * sh.frame_width, h = sh.frame_height;
  if (direct_) {
    b.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (b.texture && SDL_LockTexture(b.texture, nullptr, &pixels, &pitch) == 0) {
      SDL_UnlockTexture(b.texture);
      b.picture.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888));
    }
  } else {
    b.picture.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  }
  if (!b.picture) {
    give_up_band(s, b, "");
    return false;
  }
  b.pending = std::make_unique<SheetRows>(files_[i], sizes_[i], row * h, h, w);
  Coverage& c = b.coverage;
  c.opaque_frames.assign(sh.frames, 0);
  c.hard_frames.assign(sh.frames, 0);
  for (int f = row * sh.columns; f < std::min(sh.frames, (row + 1) * sh.columns); ++f)
    c.opaque_frames[f] = c.hard_frames[f] = 1;
  if (direct_ && w <= 0xFFFF) c.row_first.assign(1, 0);
  return true;
}

void SdlRenderer::finish_band(Band& b) {
  b.pending.reset();
  SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(b.texture, SDL_ScaleModeNearest);
  if (direct_) {
    b.coverage.pixels = std::move(b.picture);
    pack_sparse(b.coverage);
  }
  b.picture.reset();
}

// A band with at most one pixel in 16 visible keeps those apart as well: the snow's 480 x 640
// sheet holds some 7,700 pixels of flakes in 4,800 runs of one to a few pixels, each a cache
// line of its own in the picture and more work to start and end than to blend.
void SdlRenderer::pack_sparse(Coverage& c) {
  constexpr std::size_t sparse = 16;
  if (c.row_first.size() < 2 || !c.pixels) return;
  std::size_t visible = 0;
  for (const VisibleRun& r : c.runs) visible += r.end - r.first;
  if (visible == 0 || visible * sparse > static_cast<std::size_t>(c.pixels->w) * c.pixels->h) return;
  PackedPixels& p = c.packed;
  p.pixels.reserve(visible);
  p.column.reserve(visible);
  p.run_start.reserve(c.runs.size());
  for (std::size_t y = 0; y + 1 < c.row_first.size(); ++y) {
    const Uint32* line = pixel_row(c.pixels.get(), static_cast<int>(y));
    p.row_start.push_back(static_cast<std::uint32_t>(p.pixels.size()));
    for (std::uint32_t k = c.row_first[y]; k < c.row_first[y + 1]; ++k) {
      p.run_start.push_back(static_cast<std::uint32_t>(p.pixels.size()));
      for (int x = c.runs[k].first; x < c.runs[k].end; ++x) {
        p.pixels.push_back(line[x]);
        p.column.push_back(static_cast<std::uint16_t>(x));
      }
    }
  }
  p.row_start.push_back(static_cast<std::uint32_t>(p.pixels.size()));
}

// A damaged sheet, or no texture memory: drawn as nothing rather than ending the game.
void SdlRenderer::give_up_band(Sprite s, Band& b, const std::string& error) {
  std::cerr << "snake: cannot load the sprite sheet " << sheet(s).file << " ("
            << (error.empty() ? SDL_GetError() : error.c_str()) << ")\n";
  if (b.texture) SDL_DestroyTexture(b.texture);
  b = Band{};
  b.broken = true;
}

// Bands of a megabyte or more that no frame has drawn or expected for two seconds (the
// portraits and the reveal art of screens left behind: the screens that show them expect
// them every frame) go; they are decoded again when next needed.
void SdlRenderer::release_idle_bands() {
  constexpr long long idle_frames = 120, check_every = 60;
  constexpr int large = 1 << 20;
  if (++frames_begun_ % check_every != 0) return;
  for (int i = 0; i < sprite_count; ++i) {
    const auto& sh = sheets_[i];
    if (std::min(sh.frames, sh.columns) * sh.frame_width * sh.frame_height * 4 < large) continue;
    for (Band& b : bands_[i])
      if ((b.texture || b.pending) && b.last_drawn + idle_frames < frames_begun_) {
        SDL_RenderFlush(sdl_);
        if (b.texture) SDL_DestroyTexture(b.texture);
        b = Band{};
      }
  }
}

// A row of a band, as it is decoded: whether each frame stays opaque, and the row's visible
// runs, each all opaque or all translucent.
void SdlRenderer::survey_row(Sprite s, int row, Coverage& c, SDL_Surface* picture, int y) {
  const auto& sh = sheet(s);
  const Uint32* line = pixel_row(picture, y);
  const auto alpha_at = [&](int x) { return line[x] >> 24; };
  for (int f = row * sh.columns; f < std::min(sh.frames, (row + 1) * sh.columns); ++f) {
    const int x0 = (f % sh.columns) * sh.frame_width;
    if (c.opaque_frames[f] && !std::all_of(line + x0, line + x0 + sh.frame_width, [](Uint32 p) { return p >> 24 == 255; }))
      c.opaque_frames[f] = 0;
    if (c.hard_frames[f] && !std::all_of(line + x0, line + x0 + sh.frame_width, [](Uint32 p) { return p >> 24 == 255 || p >> 24 == 0; }))
      c.hard_frames[f] = 0;
  }
  if (c.row_first.empty()) return;
  for (int x = 0; x < picture->w;) {
    if (alpha_at(x) == 0) {
      ++x;
      continue;
    }
    const int first = x;
    const bool solid = alpha_at(x) == 255;
    while (x < picture->w && alpha_at(x) != 0 && (alpha_at(x) == 255) == solid) ++x;
    c.runs.push_back({static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(x), solid});
  }
  // The first run of the row reaching into each frame's columns.
  std::uint32_t k = c.row_first.back();
  for (int x0 = 0; x0 < picture->w; x0 += sh.frame_width) {
    while (k < c.runs.size() && c.runs[k].end <= x0) ++k;
    c.frame_first.push_back(k);
  }
  c.row_first.push_back(static_cast<std::uint32_t>(c.runs.size()));
}

void SdlRenderer::list_copy(Sprite s, int frame, const SDL_Rect& src, const SDL_FRect& dst,
                            Colour blend, Uint8 alpha) {
  const bool opaque = is_white(blend) && alpha == 255 &&
                      coverage(s, frame).opaque_frames[frame_index(s, frame)];
  list_->copy(sprite_name(s), in_sheet(s, frame, src), dst, blend, alpha, !opaque);
}

void SdlRenderer::copy(Sprite s, int frame, const SDL_Rect& src, const SDL_FRect& dst,
                       Colour blend, Uint8 alpha) {
  SDL_Texture* t = texture(s, frame);
  if (!t) return;
  const bool opaque = is_white(blend) && alpha == 255 && shortcuts_ &&
                      coverage(s, frame).opaque_frames[frame_index(s, frame)];
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, blend.r, blend.g, blend.b);
  SDL_SetTextureAlphaMod(t, alpha);
  SDL_RenderCopyF(sdl_, t, &src, &dst);
}

// An unscaled copy at whole pixels (x, y), clipped to the output as SDL clips it, blending
// only the visible runs. SDL's own copy is left the case it does fast (neither a colour nor
// an alpha to apply).
bool SdlRenderer::blend_here(Sprite s, int frame, const SDL_Rect& src, int x, int y,
                             Colour blend, Uint8 alpha) {
  auto& c = coverage(s, frame);
  if (!direct_ || !shortcuts_ || !c.pixels || c.row_first.empty()) return false;
  const bool plain = is_white(blend) && alpha == 255;
  const bool opaque = c.opaque_frames[frame_index(s, frame)];
  int sx = src.x, sy = src.y, w = src.w, h = src.h;
  if (x < 0) {
    w += x;
    sx -= x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    sy -= y;
    y = 0;
  }
  w = std::min(w, direct_->w - x);
  h = std::min(h, direct_->h - y);
  if (w <= 0 || h <= 0) return true;
  if (blended_) blended_->push_back({{x, y, w, h}, {sx, sy}});
  SDL_RenderFlush(sdl_);
  // Blends a part of row `row` from column `first` of the sheet (an opaque frame: all rows).
  const auto blend_part = [&](int row, int first, int n, int rows) {
    const Uint32* from = pixel_row(c.pixels.get(), sy + row) + first;
    Uint32* to = pixel_row(direct_, y + row) + x - sx + first;
    const int from_pitch = c.pixels->pitch / 4, to_pitch = direct_->pitch / 4;
    if (is_white(blend)) {
      fade_rect(from, from_pitch, to, to_pitch, n, rows, alpha);
    } else {
      blend_rect(from, from_pitch, to, to_pitch, n, rows, blend.r, blend.g, blend.b, alpha);
    }
  };
  if (opaque && !plain) {
    blend_part(0, sx, w, h);
    return true;
  }
  if (opaque) {  // a plain copy
    for (int row = 0; row < h; ++row) {
      const Uint32* from = pixel_row(c.pixels.get(), sy + row) + sx;
      if (beneath_layer_) copy_beneath_layer(from, x, y + row, w);
      else std::copy_n(from, w, pixel_row(direct_, y + row) + x);
    }
    return true;
  }
  if (plain && c.hard_frames[frame_index(s, frame)]) {
    cut_out_rect(pixel_row(c.pixels.get(), sy) + sx, c.pixels->pitch / 4, pixel_row(direct_, y) + x,
                 direct_->pitch / 4, w, h);
    return true;
  }
  const Mix mix = plain ? Mix::plain : is_white(blend) ? Mix::fade : Mix::tint;
  const int fw = sheet(s).frame_width, stripes = (c.pixels->w + fw - 1) / fw;
  if (PackedPixels& p = c.packed; !p.pixels.empty()) {
    const auto packed = [&](const Uint32* pixels, auto mix) {
      blend_packed(pixels, p.column.data(), p.row_start.data() + sy, p.run_start.data(),
                   pixel_row(direct_, y) + x - sx, direct_->pitch / 4, h,
                   c.frame_first.data() + static_cast<std::size_t>(sy) * stripes + sx / fw, stripes,
                   c.row_first.data() + sy + 1, c.runs.data(), sx, sx + w, mix);
    };
    if (plain) {
      packed(p.pixels.data(), [](Uint32 s, Uint32 d) { return plain_blend_pixel(s, d); });
    } else {
      blend_over_black(p, blend, alpha);
      packed(p.over.data(), [](Uint32 over, Uint32 d) { return over_pixel(over, d); });
    }
    return true;
  }
  blend_runs(pixel_row(c.pixels.get(), sy), c.pixels->pitch / 4, pixel_row(direct_, y) + x - sx,
             direct_->pitch / 4, h, c.frame_first.data() + static_cast<std::size_t>(sy) * stripes + sx / fw,
             stripes, c.row_first.data() + sy + 1, c.runs.data(), sx, sx + w, mix, blend.r, blend.g,
             blend.b, alpha);
  return true;
}

// A one-pixel frame stretched over `dst` (inside the output) is a rectangle of one colour.
bool SdlRenderer::fill_here(Sprite s, int frame, const SDL_Rect& src, const SDL_Rect& dst,
                            Colour blend, Uint8 alpha) {
  const auto& c = coverage(s, frame);
  if (!direct_ || !shortcuts_ || !c.pixels || dst.w <= 0 || dst.h <= 0 || dst.x < 0 || dst.y < 0 ||
      dst.x + dst.w > direct_->w || dst.y + dst.h > direct_->h)
    return false;
  const bool opaque = c.opaque_frames[frame_index(s, frame)];
  if (is_white(blend) && alpha == 255 && !opaque) return false;
  SDL_RenderFlush(sdl_);
  const Uint32 colour = pixel_row(c.pixels.get(), src.y)[src.x];
  for (int row = dst.y; row < dst.y + dst.h; ++row) {
    Uint32* to = pixel_row(direct_, row);
    if (is_white(blend) && alpha == 255) {
      std::fill(to + dst.x, to + dst.x + dst.w, colour);
      continue;
    }
    blend_fill(colour, to + dst.x, dst.w, blend.r, blend.g, blend.b, alpha);
  }
  return true;
}

const SdlRenderer::TurnedRect& SdlRenderer::turned_rect(const SDL_FRect& dst, double angle,
                                                       SDL_FPoint centre, int flip) {
  for (const TurnedRect& t : turned_)
    if (t.dst.x == dst.x && t.dst.y == dst.y && t.dst.w == dst.w && t.dst.h == dst.h &&
        t.angle == angle && t.centre.x == centre.x && t.centre.y == centre.y && t.flip == flip)
      return t;
  constexpr std::size_t most_turned_rects = 16;  // screens turn only a few; any more start over
  if (turned_.size() >= most_turned_rects) turned_.clear();
  TurnedRect& t = turned_.emplace_back(TurnedRect{dst, angle, centre, flip, {}});
  // An opaque white pixel drawn by SDL the same way on a clear picture of the output's size
  // marks exactly the pixels it covers.
  SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormat(0, direct_->w, direct_->h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = scratch ? SDL_CreateSoftwareRenderer(scratch) : nullptr;
  SDL_Texture* white_pixel = nullptr;
  if (sdl && pixel) {
    *static_cast<Uint32*>(pixel->pixels) = 0xFFFFFFFF;
    white_pixel = SDL_CreateTextureFromSurface(sdl, pixel);
  }
  if (white_pixel) {
    SDL_SetTextureBlendMode(white_pixel, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(white_pixel, SDL_ScaleModeNearest);
    SDL_RenderCopyExF(sdl, white_pixel, nullptr, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip));
    SDL_RenderFlush(sdl);
    for (int y = 0; y < scratch->h; ++y) {
      const Uint32* row = pixel_row(scratch, y);
      for (int x = 0; x < scratch->w;) {
        if (row[x] == 0) {
          ++x;
          continue;
        }
        const int first = x;
        while (x < scratch->w && row[x] != 0) ++x;
        t.runs.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(first),
                          static_cast<std::int16_t>(x)});
      }
    }
    SDL_DestroyTexture(white_pixel);
  }
  if (sdl) SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(pixel);
  SDL_FreeSurface(scratch);
  return t;
}

bool SdlRenderer::turned_fill_here(Sprite s, int frame, const SDL_Rect& src, const SDL_FRect& dst,
                                   double sdl_angle, SDL_FPoint centre, int flip, Colour blend,
                                   Uint8 alpha) {
  const auto& c = coverage(s, frame);
  if (!direct_ || !shortcuts_ || !c.pixels || direct_->w > 0x7FFF || direct_->h > 0x7FFF) return false;
  // SDL blends an unmodulated copy with the arithmetic of its plain blitter, which differs
  // from the modulated one only for a translucent pixel; that case stays with SDL.
  if (is_white(blend) && alpha == 255 && !c.opaque_frames[frame_index(s, frame)]) return false;
  const TurnedRect& t = turned_rect(dst, sdl_angle, centre, flip);
  SDL_RenderFlush(sdl_);
  const Uint32 colour = pixel_row(c.pixels.get(), src.y)[src.x];
  for (const auto& [row, first, end] : t.runs)
    blend_fill(colour, pixel_row(direct_, row) + first, end - first, blend.r, blend.g, blend.b, alpha);
  return true;
}

void SdlRenderer::draw_sprite(Sprite s, int frame, double x, double y, double xscale,
                              double yscale, double angle, Colour blend, double alpha) {
  if (held({.kind = Drawing::Kind::sprite, .sprite = static_cast<int>(s), .frame = frame,
            .numbers = {x, y, xscale, yscale, angle, alpha}, .colours = {blend}, .text = {}}))
    return;
  const Uint8 a = alpha_byte(alpha);
  SDL_Texture* t = xscale == 0 || yscale == 0 || a == 0 ? nullptr : texture(s, frame);
  if (!t) {
    start_drawing();
    return;
  }
  const auto& sh = sheet(s);
  const SDL_Rect src = frame_rect(s, frame);
  const double ax = std::abs(xscale), ay = std::abs(yscale);
  // A negative scale mirrors the frame about its origin.
  const double ox = xscale < 0 ? sh.frame_width - sh.origin_x : sh.origin_x;
  const double oy = yscale < 0 ? sh.frame_height - sh.origin_y : sh.origin_y;
  const SDL_FRect dst{static_cast<float>(x - ox * ax), static_cast<float>(y - oy * ay),
                      static_cast<float>(sh.frame_width * ax), static_cast<float>(sh.frame_height * ay)};
  const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  if (angle == 0 && flip == 0) {
    const SDL_Rect at = cut(dst);
    // An opaque frame over the whole output replaces every pixel: the clear can go.
    if (direct_ && shortcuts_ && is_white(blend) && a == 255 && xscale == 1 && yscale == 1 &&
        coverage(s, frame).opaque_frames[frame_index(s, frame)] && at.x <= 0 &&
        at.y <= 0 && at.x + at.w >= direct_->w && at.y + at.h >= direct_->h) {
      if (fresh_ && list_) list_->clear();
      fresh_ = false;
    }
    start_drawing();
    if (list_) list_copy(s, frame, src, dst, blend, a);
    if (xscale == 1 && yscale == 1 && blend_here(s, frame, src, at.x, at.y, blend, a)) return;
    if (src.w == 1 && src.h == 1 && fill_here(s, frame, src, at, blend, a)) return;
    copy(s, frame, src, dst, blend, a);
    return;
  }
  start_drawing();
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, blend.r, blend.g, blend.b);
  SDL_SetTextureAlphaMod(t, a);
  const SDL_FPoint centre{static_cast<float>(ox * ax), static_cast<float>(oy * ay)};
  if (list_) list_->copy_turned(sprite_name(s), in_sheet(s, frame, src), dst, blend, a, -angle, centre, flip);
  if (src.w == 1 && src.h == 1 && turned_fill_here(s, frame, src, dst, -angle, centre, flip, blend, a))
    return;
  SDL_RenderCopyExF(sdl_, t, &src, &dst, -angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::draw_sprite_part(Sprite s, int frame, double left, double top, double width,
                                   double height, double x, double y, Colour blend, double alpha) {
  if (held({.kind = Drawing::Kind::part, .sprite = static_cast<int>(s), .frame = frame,
            .numbers = {left, top, width, height, x, y, alpha}, .colours = {blend}, .text = {}}))
    return;
  start_drawing();
  const auto& sh = sheet(s);
  // Only the part inside the frame is drawn, where it would have been.
  const int l = static_cast<int>(std::max(std::floor(left), 0.0));
  const int t = static_cast<int>(std::max(std::floor(top), 0.0));
  const int r = static_cast<int>(std::min(std::floor(left + width), double(sh.frame_width)));
  const int b = static_cast<int>(std::min(std::floor(top + height), double(sh.frame_height)));
  const Uint8 a = alpha_byte(alpha);
  if (r <= l || b <= t || a == 0 || !texture(s, frame)) return;
  const SDL_Rect f = frame_rect(s, frame);
  const SDL_Rect src{f.x + l, f.y + t, r - l, b - t};
  const SDL_FRect dst{static_cast<float>(x + l - left), static_cast<float>(y + t - top),
                      static_cast<float>(r - l), static_cast<float>(b - t)};
  const SDL_Rect at = cut(dst);
  if (list_) list_copy(s, frame, src, dst, blend, a);
  if (!blend_here(s, frame, src, at.x, at.y, blend, a)) copy(s, frame, src, dst, blend, a);
}

// The part's top-left corner sits at (x, y); it is scaled and turned about that corner.
// Corner colours run clockwise from the top-left.
void SdlRenderer::draw_sprite_general(Sprite s, int frame, double left, double top, double width,
                                      double height, double x, double y, double xscale,
                                      double yscale, double angle, Colour c1, Colour c2,
                                      Colour c3, Colour c4, double alpha) {
  if (held({.kind = Drawing::Kind::general, .sprite = static_cast<int>(s), .frame = frame,
            .numbers = {left, top, width, height, x, y, xscale, yscale, angle, alpha},
            .colours = {c1, c2, c3, c4}, .text = {}}))
    return;
  start_drawing();
  const auto& sh = sheet(s);
  const double l = std::max(left, 0.0), t = std::max(top, 0.0);
  const double r = std::min(left + width, double(sh.frame_width));
  const double b = std::min(top + height, double(sh.frame_height));
  const Uint8 a = alpha_byte(alpha);
  if (r <= l || b <= t || a == 0 || xscale == 0 || yscale == 0) return;
  SDL_Texture* tex = texture(s, frame);
  if (!tex) return;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const SDL_Rect f = frame_rect(s, frame);
  const double c = std::cos(radians(angle)), sn = std::sin(radians(angle));
  const double local[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
  const Colour colours[4] = {c1, c2, c3, c4};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const double px = (local[i][0] - left) * xscale, py = (local[i][1] - top) * yscale;
    // Counter-clockwise on screen, where y points down.
    v[i].position = {static_cast<float>(x + px * c + py * sn), static_cast<float>(y - px * sn + py * c)};
    v[i].color = vertex_colour(colours[i], a);
    v[i].tex_coord = {static_cast<float>((f.x + local[i][0]) / tw),
                      static_cast<float>((f.y + local[i][1]) / th)};
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  if (list_) {
    // A bare program draws from the whole sheet.
    SDL_Vertex whole[4];
    const SDL_Rect in = in_sheet(s, frame, f);
    for (int i = 0; i < 4; ++i) {
      whole[i] = v[i];
      whole[i].tex_coord = {static_cast<float>((in.x + local[i][0]) / sizes_[static_cast<int>(s)].width),
                            static_cast<float>((in.y + local[i][1]) / sizes_[static_cast<int>(s)].height)};
    }
    list_->geometry(sprite_name(s), whole);
  }
  if (general_here(s, frame, v, tw, th)) return;
  SDL_RenderGeometry(sdl_, tex, v, 4, indices, 6);
}

// An upright part drawn in one colour, which SDL takes for a copy: blended here with its
// arithmetic, scaled or not.
bool SdlRenderer::general_here(Sprite s, int frame, const SDL_Vertex (&v)[4], int texture_w, int texture_h) {
  const auto& c = coverage(s, frame);
  if (!direct_ || !shortcuts_ || !c.pixels) return false;
  const auto q = quad_as_copy(v, texture_w, texture_h);
  const SDL_Rect f = frame_rect(s, frame);
  // The frame's own texels only, so that what is known of the frame holds for them.
  if (!q || q->src.x < f.x || q->src.y < f.y || q->src.x + q->src.w > f.x + f.w || q->src.y + q->src.h > f.y + f.h)
    return false;
  const int i = frame_index(s, frame);
  const Texels texels = c.opaque_frames[i] ? Texels::opaque : c.hard_frames[i] ? Texels::hard : Texels::any;
  SDL_RenderFlush(sdl_);
  if (blend_scaled_copy(*c.pixels, texels, q->src, q->dst, q->colour, *direct_)) return true;
  const SDL_Rect at = cut(q->dst);
  return blend_here(s, frame, q->src, at.x, at.y, {q->colour.r, q->colour.g, q->colour.b}, q->colour.a);
}

void SdlRenderer::fill_rect(double x1, double y1, double x2, double y2, Colour c) {
  if (held({.kind = Drawing::Kind::fill, .numbers = {x1, y1, x2, y2}, .colours = {c}, .text = {}})) return;
  start_drawing();
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, 255);
  const SDL_FRect r{static_cast<float>(std::min(x1, x2)), static_cast<float>(std::min(y1, y2)),
                    static_cast<float>(std::abs(x2 - x1)), static_cast<float>(std::abs(y2 - y1))};
  if (list_) list_->fill(r, c);
  SDL_RenderFillRectF(sdl_, &r);
}

// The face at `size` pixels. Each face is opened once and set to the size a text asks for:
// a face of the CJK font opened again for each size held its tables again, some 4 MB a size.
// A size that cannot be set draws at the default size.
TTF_Font* SdlRenderer::font(TextFace face, int size) {
  size = std::clamp(size, smallest_text, largest_text);
  OpenFace& open = fonts_[static_cast<int>(face)];
  if (!open.font) {
    const FontChoice& file = font_faces_[static_cast<int>(face)];
    open.font = TTF_OpenFontIndex(file.file.c_str(), default_text_size, file.index);
    open.size = default_text_size;
    if (!open.font) return nullptr;
  }
  if (open.size == size) return open.font;
  if (TTF_SetFontSize(open.font, size) == 0) {
    open.size = size;
  } else {
    if (open.refused.insert(size).second)
      std::cerr << "snake: cannot set the font to " << size << " pixels (" << TTF_GetError() << ")\n";
    if (open.size != default_text_size && TTF_SetFontSize(open.font, default_text_size) == 0)
      open.size = default_text_size;
  }
  return open.font;
}

const SdlRenderer::Text& SdlRenderer::text(std::string_view utf8, int size, int halign,
                                           int wrap_width) {
  std::string key = std::to_string(size) + ',' + std::to_string(wrap_width) +
                    static_cast<char>('0' + halign) + '|';
  key += utf8;
  if (auto it = texts_.find(key); it != texts_.end()) return it->second;
  if (texts_.size() >= most_cached_texts) {
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
  }
  // Rendered white once and tinted when drawn; lines of a multi-line text share the alignment.
  TTF_Font* f = font(face_of_text(utf8), size);
  TTF_SetFontWrappedAlign(f, halign == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                 : halign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_LEFT);
  Text out;
  const std::string line(utf8);
  if (SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, line.c_str(), {255, 255, 255, 255},
                                                             static_cast<Uint32>(wrap_width))) {
    out.texture = SDL_CreateTextureFromSurface(sdl_, surface);
    out.width = surface->w;
    out.height = surface->h;
    // Drawn directly, the text is blended from its own pixels as SDL blends its texture.
    if (direct_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888) out.pixels.reset(surface);
    else SDL_FreeSurface(surface);
    if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  }
  return texts_.emplace(std::move(key), std::move(out)).first->second;
}

void SdlRenderer::put_text(double x, double y, std::string_view utf8, Colour c, Uint8 alpha,
                           int size, int halign, int valign, int wrap_width) {
  if (utf8.empty() || alpha == 0) return;
  const Text& t = text(utf8, size, halign, wrap_width);
  if (!t.texture) return;
  SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t.texture, alpha);
  // Whole pixels keep the glyphs sharp.
  const SDL_FRect dst{static_cast<float>(std::round(x - t.width * halign / 2.0)),
                      static_cast<float>(std::round(y - t.height * valign / 2.0)),
                      static_cast<float>(t.width), static_cast<float>(t.height)};
  if (list_) list_->text(utf8, size, wrap_width, halign, dst, c, alpha);
  if (text_here(t, cut(dst), c, alpha)) return;
  SDL_RenderCopyF(sdl_, t.texture, nullptr, &dst);
}

// A text at whole pixels, clipped to the output, blended with the arithmetic SDL's copy of
// its texture uses for this colour and alpha.
bool SdlRenderer::text_here(const Text& t, const SDL_Rect& at, Colour c, Uint8 alpha) {
  if (!direct_ || !shortcuts_ || !t.pixels) return false;
  const int left = std::max(0, -at.x), top = std::max(0, -at.y);
  const int right = std::min(t.width, direct_->w - at.x), bottom = std::min(t.height, direct_->h - at.y);
  if (right <= left || bottom <= top) return true;
  SDL_RenderFlush(sdl_);
  const Uint32* from = pixel_row(t.pixels.get(), top) + left;
  Uint32* to = pixel_row(direct_, at.y + top) + at.x + left;
  const int from_pitch = t.pixels->pitch / 4, to_pitch = direct_->pitch / 4, w = right - left, h = bottom - top;
  if (is_white(c) && alpha == 255) plain_blend_rect(from, from_pitch, to, to_pitch, w, h);
  else if (is_white(c)) fade_rect(from, from_pitch, to, to_pitch, w, h, alpha);
  else blend_rect(from, from_pitch, to, to_pitch, w, h, c.r, c.g, c.b, alpha);
  return true;
}

void SdlRenderer::draw_text(double x, double y, std::string_view utf8) {
  if (held({.kind = Drawing::Kind::text, .size = text_size_, .halign = halign_, .valign = valign_,
            .numbers = {x, y, text_alpha_}, .colours = {colour_}, .text = std::string(utf8)}))
    return;
  start_drawing();
  put_text(x, y, utf8, colour_, alpha_byte(text_alpha_), text_size_, halign_, valign_, 0);
}

void SdlRenderer::draw_box_text(double x, double y, std::string_view utf8, Colour c, int halign,
                                int valign, int wrap_width, int size) {
  leave_opening();
  put_text(x, y, utf8, c, 255, size, halign, valign, wrap_width);
}

int SdlRenderer::box_text_height(std::string_view utf8, int wrap_width, int size) {
  return utf8.empty() ? 0 : text(utf8, size, 1, wrap_width).height;
}

}  // namespace platform
