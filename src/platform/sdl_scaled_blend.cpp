// sdl_scaled_blend.cpp -- SDL's software renderer's scaled, blended copy, done here with its
// own arithmetic: how it takes an upright quad for a copy (SDL_render.c), where it puts the
// copy (cut to whole pixels, through a picture of its own past the output's edges), which
// texels its nearest sampling picks (16.16 fixed point from the middle of the first pixel)
// and how it blends them (its generic per-pixel blitters).
#include "platform/sdl_scaled_blend.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/pixel_blend.h"
#include "platform/vectorised.h"

namespace platform {

namespace {

std::uint32_t colour_bits(SDL_Color c) {
  return std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16 | std::uint32_t{c.a} << 24;
}

enum class Mix { copy, cut_out, plain, modulated };

// One row of sampled texels blended onto the output's row.
SNAKE_VECTORISED
void mix_row(const Uint32* __restrict from, Uint32* __restrict to, int n, Mix mix, SDL_Color m) {
  switch (mix) {
    case Mix::copy:
      std::copy_n(from, n, to);
      return;
    case Mix::cut_out:
      for (int i = 0; i < n; ++i) to[i] = from[i] >> 24 ? from[i] : to[i];
      return;
    case Mix::plain:
      plain_blend_row(from, to, to, n);
      return;
    case Mix::modulated:
      blend_row(from, to, to, n, m.r, m.g, m.b, m.a);
      return;
  }
}

// The texel column (or row) SDL's nearest sampling takes for each of `out` pixels from `in`
// texels: 16.16 fixed point, starting half a step in.
std::vector<int> nearest_texels(int in, int out, int first, int end) {
  const std::uint32_t step = static_cast<std::uint32_t>((in << 16) / out);
  std::vector<int> at(static_cast<std::size_t>(end - first));
  for (int k = first; k < end; ++k)
    at[static_cast<std::size_t>(k - first)] = static_cast<int>((step / 2 + static_cast<std::uint32_t>(k) * step) >> 16);
  return at;
}

}  // namespace

std::optional<QuadCopy> quad_as_copy(const SDL_Vertex (&v)[4], int texture_w, int texture_h) {
  // SDL_SW_RenderGeometryRaw's test of a triangle {k0, k1, k2} after {0, 1, 2}: the two share
  // two corners, and both are halves of one upright rectangle from the top-left corner A to
  // the bottom-right B, of one colour.
  const int k[3] = {0, 2, 3}, prev[3] = {0, 1, 2};
  const auto x = [&](int i) { return v[i].position.x; };
  const auto y = [&](int i) { return v[i].position.y; };
  const int a = x(k[0]) <= x(k[1]) && y(k[0]) <= y(k[1])
                    ? (x(k[0]) <= x(k[2]) && y(k[0]) <= y(k[2]) ? k[0] : k[2])
                    : (x(k[1]) <= x(k[2]) && y(k[1]) <= y(k[2]) ? k[1] : k[2]);
  const int b = x(k[0]) >= x(k[1]) && y(k[0]) >= y(k[1])
                    ? (x(k[0]) >= x(k[2]) && y(k[0]) >= y(k[2]) ? k[0] : k[2])
                    : (x(k[1]) >= x(k[2]) && y(k[1]) >= y(k[2]) ? k[1] : k[2]);
  const auto third = [&](const int (&t)[3]) { return t[0] != a && t[0] != b ? t[0] : t[1] != a && t[1] != b ? t[1] : t[2]; };
  const auto right_angled = [&](int c) {
    return (x(a) == x(c) && y(b) == y(c)) || (y(a) == y(c) && x(b) == x(c));
  };
  const int c = third(k), c2 = third(prev);
  if (!right_angled(c) || !right_angled(c2)) return std::nullopt;
  const std::uint32_t colour = colour_bits(v[a].color);
  if (colour_bits(v[b].color) != colour || colour_bits(v[c].color) != colour || colour_bits(v[c2].color) != colour)
    return std::nullopt;
  QuadCopy q;
  const float tw = static_cast<float>(texture_w), th = static_cast<float>(texture_h);
  q.src.x = static_cast<int>(v[a].tex_coord.x * tw);
  q.src.y = static_cast<int>(v[a].tex_coord.y * th);
  q.src.w = static_cast<int>(v[b].tex_coord.x * tw - static_cast<float>(q.src.x));
  q.src.h = static_cast<int>(v[b].tex_coord.y * th - static_cast<float>(q.src.y));
  if (q.src.w <= 0 || q.src.h <= 0) return std::nullopt;
  q.dst = {x(a), y(a), x(b) - x(a), y(b) - y(a)};
  q.colour = v[k[0]].color;
  return q;
}

bool blend_scaled_copy(const SDL_Surface& sheet, Texels texels, SDL_Rect src, const SDL_FRect& dst,
                       SDL_Color mod, SDL_Surface& out) {
  // SDL_RenderCopyF: the texels inside the texture, a place that meets the output.
  const SDL_Rect whole{0, 0, sheet.w, sheet.h};
  const SDL_FRect shown{0, 0, static_cast<float>(out.w), static_cast<float>(out.h)};
  if (!SDL_IntersectRect(&src, &whole, &src) || !SDL_HasIntersectionF(&dst, &shown)) return true;
  // The software renderer cuts the place to whole pixels; one of the texels' size is no scale.
  const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                    static_cast<int>(dst.h)};
  if (at.w == src.w && at.h == src.h) return false;
  constexpr int largest = 0x7FFF;  // the 16.16 steps stay in range
  if (src.w > largest || src.h > largest || at.w > largest || at.h > largest) return false;
  if (at.w <= 0 || at.h <= 0) return true;
  const bool inside = at.x >= 0 && at.y >= 0 && at.x + at.w <= out.w && at.y + at.h <= out.h;
  // Inside the output, the texture's pixels are blended as they are sampled, by its blitter
  // for scaled copies; past the edges, the copy is scaled onto a picture of its own, and that
  // picture blended by the unscaled blitters, whose plain blend has arithmetic of its own.
  const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
  Mix mix = Mix::modulated;
  if (plain) mix = texels == Texels::opaque ? Mix::copy : texels == Texels::hard ? Mix::cut_out : inside ? Mix::modulated : Mix::plain;
  const int x0 = std::max(0, -at.x), x1 = std::min(at.w, out.w - at.x);
  const int y0 = std::max(0, -at.y), y1 = std::min(at.h, out.h - at.y);
  if (x0 >= x1 || y0 >= y1) return true;
  const std::vector<int> columns = nearest_texels(src.w, at.w, x0, x1), rows = nearest_texels(src.h, at.h, y0, y1);
  std::vector<Uint32> samples(columns.size());
  const auto* texels_at = static_cast<const Uint8*>(sheet.pixels);
  auto* out_at = static_cast<Uint8*>(out.pixels);
  int sampled = -1;
  for (int r = y0; r < y1; ++r) {
    const int row = rows[static_cast<std::size_t>(r - y0)];
    if (row != sampled) {
      const auto* line = reinterpret_cast<const Uint32*>(texels_at + static_cast<std::ptrdiff_t>(src.y + row) * sheet.pitch) + src.x;
      for (std::size_t i = 0; i < columns.size(); ++i) samples[i] = line[columns[i]];
      sampled = row;
    }
    auto* to = reinterpret_cast<Uint32*>(out_at + static_cast<std::ptrdiff_t>(at.y + r) * out.pitch) + at.x + x0;
    mix_row(samples.data(), to, x1 - x0, mix, mod);
  }
  return true;
}

}  // namespace platform
