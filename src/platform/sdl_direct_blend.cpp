// sdl_direct_blend.cpp -- the sprites' drawings made directly on the software renderer's
// output with SDL's own arithmetic, over the bands' visible runs only: unscaled copies, a
// one-pixel frame stretched (or turned) into a rectangle of one colour, and the general
// drawings SDL takes for copies. Each returns false when the drawing is left to SDL.
#include <algorithm>
#include <cstring>

#include "platform/sdl_renderer.h"
#include "platform/sdl_renderer_pixels.h"
#include "platform/sdl_scaled_blend.h"
#include "platform/vectorised.h"

namespace platform {

namespace {

// A plain copy of a frame whose every pixel is opaque or clear: the opaque ones replace
// what is below, as SDL's blend does, the rest leave it; whole rows at a time.
SNAKE_VECTORISED
void cut_out_rect(const Uint32* __restrict from, int from_pitch, Uint32* __restrict to, int to_pitch, int w,
                  int h) {
  for (int y = 0; y < h; ++y, from += from_pitch, to += to_pitch)
    for (int i = 0; i < w; ++i) to[i] = from[i] >> 24 ? from[i] : to[i];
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

}  // namespace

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

}  // namespace platform
