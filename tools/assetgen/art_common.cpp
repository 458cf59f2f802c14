// art_common.cpp -- shared painting helpers: outlined text, snowy panels, flakes and sparkles.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "art.h"
#include "palette.h"
#include "text.h"

namespace assetgen {

Image outlined_text(std::string_view utf8, int size, Rgba colour, Rgba edge, bool bold) {
  return with_outline(cjk_text(utf8, size, colour, TextStyle{bold, false}), edge, 1, true);
}

// Draws the text at full width first, then again from scratch at each dpi from 71 down to 36, and
// returns the first that fits. Width is measured after outlining, so the edge counts towards the
// limit; a text still too wide at 36 throws.
Image fitted_text(std::string_view utf8, int size, Rgba colour, Rgba edge, int width) {
  Image t = outlined_text(utf8, size, colour, edge);
  // No narrower than half the font's width: past that a line wants fewer words instead.
  for (int across_dpi = 71; t.width() > width && across_dpi >= 36; --across_dpi)
    t = with_outline(cjk_text(utf8, size, colour, TextStyle{true, false, across_dpi}), edge, 1, true);
  if (t.width() > width)
    throw std::runtime_error("\"" + std::string(utf8) + "\" does not fit in " + std::to_string(width) + " pixels");
  return t;
}

Image caption_pair(std::string_view korean, std::string_view japanese, int size, Rgba colour, Rgba edge,
                   bool smooth) {
  const TextStyle style{true, smooth};
  const auto edged = [&](const Image& t) { return edge.a ? with_outline(t, edge, 1, true) : t; };
  const Image a = edged(cjk_text(std::string(korean) + " ·", size, colour, style));
  const Image b = edged(cjk_text(japanese, size, colour, style));
  const int gap = 1, h = std::max(a.height(), b.height());
  Image out(a.width() + gap + b.width(), h);
  // The shorter picture is centred on the taller: heights 14 and 11 put the second at row (14 -
  // 11) / 2 = 1.
  out.blit(a, 0, (h - a.height()) / 2);
  out.blit(b, a.width() + gap, (h - b.height()) / 2);
  return out;
}

Image outlined_pixel_text(std::string_view text, int scale, Rgba colour, Rgba edge) {
  Image t = pixel_text(text, colour, scale);
  Image out(t.width() + 2 * scale, t.height() + 2 * scale);
  // A drop shadow one unit down and right, then a thin outline, keeps the chunky look.
  Image shade = pixel_text(text, edge, scale);
  // At scale 2 the shadow starts at 2 + 1 + 1 = 4 and the text at 2. The picture is 4 pixels wider
  // than the text, so the shadow ends exactly at its edge; a larger offset needs a larger margin.
  out.blit(shade, scale + scale / 2 + 1, scale + scale / 2 + 1);
  out.blit(t, scale, scale);
  out.outline(edge, true);
  return out;
}

void snowy_panel(Image& img, int x, int y, int w, int h, Rgba fill_top, Rgba fill_bottom, Rgba border,
                 bool snow_cap) {
  img.fill_round_rect(x, y, w, h, 6, pal::ink);
  img.fill_round_rect(x + 1, y + 1, w - 2, h - 2, 5, border);
  Image inner(w - 4, h - 4);
  inner.vertical_gradient(0, 0, w - 4, h - 4, fill_top, fill_bottom);
  // Round the inner corners by clearing against a mask.
  Image mask(w - 4, h - 4);
  mask.fill_round_rect(0, 0, w - 4, h - 4, 4, pal::white);
  // The gradient is a plain rectangle; where the mask is clear, the border colour already painted
  // stays and forms the rounded corner.
  for (int yy = 0; yy < h - 4; ++yy)
    for (int xx = 0; xx < w - 4; ++xx)
      if (mask.get(xx, yy).a) img.set(x + 2 + xx, y + 2 + yy, inner.get(xx, yy));
  // A highlight line under the top border.
  img.fill_rect(x + 5, y + 3, w - 10, 1, with_alpha(pal::white, 70));
  if (snow_cap) {
    // Lumps of snow resting on the top edge.
    for (int i = 0; x + 4 + i * 9 < x + w - 6; ++i) {
      // Odd lumps shift 2 pixels, so centres fall at x + 7, 18, 25, 36 with gaps of 11 and 7,
      // while the radius cycles through 2.5, 3.3 and 4.1. The largest rim rises almost two pixels
      // above y.
      const int cx = x + 7 + i * 9 + (i % 2) * 2;
      const double r = 2.5 + (i * 7 % 3) * 0.8;
      img.fill_ellipse(cx, y + 2, r + 1.2, r * 0.7 + 1, pal::ink);
    }
    // A second pass with the same centres and radii: neighbouring lumps can overlap, and rims
    // drawn in one pass would cut across the snow beside them. Change both loops together.
    for (int i = 0; x + 4 + i * 9 < x + w - 6; ++i) {
      const int cx = x + 7 + i * 9 + (i % 2) * 2;
      const double r = 2.5 + (i * 7 % 3) * 0.8;
      img.fill_ellipse(cx, y + 2, r, r * 0.7, pal::snow);
      img.fill_rect(cx - 1, y + 1, 2, 1, pal::white);
    }
  }
}

void snowflake(Image& img, int cx, int cy, int r, Rgba c) {
  for (int k = 0; k < 6; ++k) {
    const double a = k * 3.14159265 / 3;
    const int ex = cx + int(std::lround(std::cos(a) * r)), ey = cy + int(std::lround(std::sin(a) * r));
    img.line(cx, cy, ex, ey, c);
    // Smaller flakes stay plain stars. At r = 5 the barbs of the first arm leave it 3 pixels out
    // and end one pixel further, one above and one below.
    if (r >= 4) {
      const int mx = cx + int(std::lround(std::cos(a) * r * 0.6)), my = cy + int(std::lround(std::sin(a) * r * 0.6));
      for (double side : {-1.0, 1.0}) {
        const double b = a + side * 0.8;
        img.line(mx, my, mx + int(std::lround(std::cos(b) * r * 0.35)), my + int(std::lround(std::sin(b) * r * 0.35)), c);
      }
    }
  }
}

void sparkle(Image& img, int cx, int cy, int r, Rgba c) {
  img.line(cx - r, cy, cx + r, cy, c);
  img.line(cx, cy - r, cx, cy + r, c);
  if (r >= 3) {
    img.set(cx - 1, cy - 1, c);
    img.set(cx + 1, cy - 1, c);
    img.set(cx - 1, cy + 1, c);
    img.set(cx + 1, cy + 1, c);
  }
  img.set(cx, cy, pal::white);
}

}  // namespace assetgen
