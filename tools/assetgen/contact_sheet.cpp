// contact_sheet.cpp -- one review picture: every sprite with all its frames, labelled.
#include <algorithm>
#include <string>

#include "palette.h"
#include "sheet.h"
#include "text.h"

namespace assetgen {

namespace {

constexpr int page_width = 2400;
constexpr int margin = 12;

// Large frames are shown reduced by a whole factor so each fits a 320-pixel box.
int reduction(const Sheet& s) {
  int f = 1;
  while (std::max(s.frame_width, s.frame_height) / f > 320) ++f;
  return f;
}

void checker(Image& img, int x, int y, int w, int h) {
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      img.set(x + xx, y + yy, ((xx / 8 + yy / 8) & 1) ? hex(0x2b2f45) : hex(0x23263a));
}

// Lays the sheets out (or only measures them when img is null); returns the height used.
int lay_out(const std::vector<Sheet>& sheets, Image* img) {
  int y = margin;
  for (const Sheet& s : sheets) {
    const int f = reduction(s);
    const int w = std::max(1, s.frame_width / f), h = std::max(1, s.frame_height / f);
    // A stretched one-pixel frame is shown as a swatch.
    const int sw = s.frame_width == 1 ? 24 : w, sh = s.frame_height == 1 ? 24 : h;
    const std::string label = s.name + "  " + std::to_string(s.frames.size()) + " x " +
                              std::to_string(s.frame_width) + "x" + std::to_string(s.frame_height) +
                              (f > 1 ? "  (shown 1/" + std::to_string(f) + ")" : "");
    if (img) draw_pixel_text(*img, margin, y, label, pal::sand, 2);
    y += 20;
    int x = margin;
    for (std::size_t i = 0; i < s.frames.size(); ++i) {
      if (x + sw > page_width - margin) {
        x = margin;
        y += sh + 14;
      }
      if (img) {
        checker(*img, x, y, sw, sh);
        if (s.frame_width == 1) {  // framed, so a swatch of the page's own dark still shows
          img->rect(x - 1, y - 1, sw + 2, sh + 2, pal::frost);
          img->fill_rect(x, y, sw, sh, s.frames[i].get(0, 0));
        }
        else
          img->blit(f > 1 ? s.frames[i].scaled_down(f) : s.frames[i], x, y);
        draw_pixel_text(*img, x, y + sh + 3, std::to_string(i), pal::frost);
      }
      x += sw + 6;
    }
    y += sh + 14 + margin;
  }
  return y;
}

}  // namespace

Image contact_sheet(const std::vector<Sheet>& sheets) {
  Image img(page_width, lay_out(sheets, nullptr), pal::ink);
  lay_out(sheets, &img);
  return img;
}

}  // namespace assetgen
