// text.h -- words inside pictures: the built-in pixel font and Korean/Japanese text from the
// system's Noto Sans CJK font (found through fontconfig).
#pragma once

#include <string_view>

#include "image.h"

namespace assetgen {

// The 5 x 7 pixel font (printable ASCII), scaled by a whole factor.
int pixel_text_width(std::string_view text, int scale = 1);
void draw_pixel_text(Image& img, int x, int y, std::string_view text, Rgba colour, int scale = 1);
Image pixel_text(std::string_view text, Rgba colour, int scale = 1);

struct TextStyle {
  bool bold = false;
  bool smooth = false;  // anti-aliased; otherwise crisp one-bit pixels
  // Below 72, the letters drawn narrower at their own height (at 72 points an inch across
  // to 72 up and down a letter is as wide as the font makes it); 0 leaves them as they are.
  int across_dpi = 0;
};

// UTF-8 text of `size` pixels in the face the game would draw it in (Korean when it holds
// Hangul, Japanese otherwise).
// Throws std::runtime_error when no CJK font is installed.
Image cjk_text(std::string_view utf8, int size, Rgba colour, TextStyle style = {});
// Fails early, with the message the build shows, when the font is missing.
void open_fonts();
void close_fonts();

// The picture padded by `thickness` with an outline of colour c around its opaque pixels.
Image with_outline(const Image& src, Rgba c, int thickness = 1, bool diagonals = true);
// Draws a text picture centred on (cx, cy).
void blit_centred(Image& dst, const Image& src, int cx, int cy);

}  // namespace assetgen
