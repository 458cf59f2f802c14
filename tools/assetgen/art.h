// art.h -- pictures that several sprite families share: the board's pieces (items, hurdles,
// skins, rivals), drawn once here and reused by the menus, the help and the tutorial pages.
#pragma once

#include <string_view>

#include "image.h"

namespace assetgen {

inline constexpr int cell = 32;  // one board cell; a piece is drawn in its top-left 31 x 31

// Board pieces, each a 32 x 32 picture. Directions: 0 down, 1 left, 2 right, 3 up.
Image item_picture(int kind, int frame);
Image hurdle_picture(int kind);
Image skin_picture(int skin, int direction, int frame);
Image rival_picture(int character, int direction, int frame);
inline constexpr int skin_count = 137;

// Text with a one-pixel dark outline, in the CJK face (any script) or the pixel font.
Image outlined_text(std::string_view utf8, int size, Rgba colour, Rgba edge, bool bold = true);
Image outlined_pixel_text(std::string_view text, int scale, Rgba colour, Rgba edge);
// Outlined text in a space `width` pixels wide: as outlined_text draws it where it fits; where
// it would run past, its letters drawn narrower, at their own height, just enough to fit.
Image fitted_text(std::string_view utf8, int size, Rgba colour, Rgba edge, int width);
// A Korean and a Japanese caption on one line, a dot between, each in its own face (so kanji
// take their Japanese forms), anti-aliased when `smooth`; a clear edge draws no outline.
Image caption_pair(std::string_view korean, std::string_view japanese, int size, Rgba colour, Rgba edge,
                   bool smooth = true);

// A rounded panel with a border and a soft snow cap along its top edge.
void snowy_panel(Image& img, int x, int y, int w, int h, Rgba fill_top, Rgba fill_bottom, Rgba border,
                 bool snow_cap = true);
// A little six-armed snowflake.
void snowflake(Image& img, int cx, int cy, int r, Rgba c);
void sparkle(Image& img, int cx, int cy, int r, Rgba c);

}  // namespace assetgen
