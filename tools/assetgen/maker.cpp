// maker.cpp -- the maker's picture: the Snowfield Studio cabin with its snowman artist,
// the studio's name and a hint to tap it, in both languages.
#include "art.h"
#include "palette.h"
#include "sheet.h"
#include "text.h"

namespace assetgen {

// Paints a small scene at half size, doubles it with hard pixel edges, then sets the lettering at
// full size and returns it as a single-frame sheet. The scene is built back to front, from sky and
// ground through cabin and snowman to the snake, so moving a step changes what covers what. Most
// outlines come from drawing a shape in ink and then a slightly smaller one in colour on top.
std::vector<Sheet> maker_sheets() {
  Image lo(134, 152);
  lo.fill_round_rect(0, 0, 134, 152, 8, pal::ink);
  lo.fill_round_rect(1, 1, 132, 150, 7, pal::pale);
  lo.vertical_gradient(3, 3, 128, 110, pal::navy, pal::sky);
  // The fixed seed repeats the same scatter on each run. The flakes land on rows 3 to 72, before
  // the cabin and snowman, which hide those behind them.
  Dice dice(77);
  for (int i = 0; i < 40; ++i) lo.set(3 + dice.below(128), 3 + dice.below(70), pal::white);
  lo.fill_circle(108, 22, 9, pal::cream);
  // Snowy ground.
  lo.fill_ellipse(40, 118, 70, 20, pal::pale);
  lo.fill_ellipse(100, 120, 60, 20, pal::snow);
  // Fills in below the two mounds, whose ellipses curve away again towards the bottom of the card.
  lo.fill_rect(3, 112, 128, 37, pal::snow);
  // The cabin.
  lo.fill_rect(14, 62, 56, 40, pal::ink);
  lo.fill_rect(15, 63, 54, 38, pal::brown);
  for (int y = 66; y < 100; y += 5) lo.fill_rect(15, y, 54, 1, pal::dark_brown);
  lo.fill_polygon({{8, 64}, {42, 38}, {76, 64}}, pal::ink);
  lo.fill_polygon({{11, 62}, {42, 41}, {73, 62}}, pal::berry);
  // One concave outline runs up the outer slope and back along the inner one, leaving a snow strip
  // 7 pixels deep at the ridge with the berry roof showing below it.
  lo.fill_polygon({{9, 64}, {42, 37}, {75, 64}, {70, 64}, {42, 44}, {14, 64}}, pal::snow);
  lo.fill_rect(22, 72, 14, 12, pal::ink);
  lo.fill_rect(23, 73, 12, 10, pal::sand);
  lo.fill_rect(28, 73, 1, 10, pal::ink);
  lo.fill_rect(23, 77, 12, 1, pal::ink);
  lo.fill_rect(46, 78, 14, 24, pal::ink);
  lo.fill_rect(47, 79, 12, 23, pal::dark_brown);
  lo.set(56, 90, pal::gold);
  // Drawn after the roof so that the chimney stands in front of it.
  lo.fill_rect(58, 30, 7, 18, pal::ink);
  lo.fill_rect(59, 31, 5, 17, pal::slate);
  lo.fill_ellipse(63, 24, 4, 3, with_alpha(pal::frost, 180));
  lo.fill_ellipse(68, 18, 5, 3, with_alpha(pal::frost, 140));
  // The snowman artist with its easel.
  lo.fill_circle(96, 100, 11, pal::ink);
  lo.fill_circle(96, 100, 10, pal::white);
  lo.fill_circle(96, 84, 8, pal::ink);
  lo.fill_circle(96, 84, 7, pal::white);
  lo.fill_rect(93, 82, 2, 2, pal::ink);
  lo.fill_rect(99, 82, 2, 2, pal::ink);
  lo.fill_polygon({{96, 86}, {103, 87}, {96, 88}}, pal::orange);
  lo.fill_ellipse(96, 77, 8, 3, pal::ink);
  lo.fill_ellipse(96, 77, 7, 2, pal::blue);
  lo.fill_rect(93, 71, 6, 5, pal::blue);
  lo.fill_rect(88, 91, 16, 3, pal::berry);
  lo.fill_rect(100, 93, 3, 8, pal::berry);
  lo.line(106, 95, 115, 88, pal::dark_brown);
  lo.fill_rect(112, 68, 18, 22, pal::ink);
  lo.fill_rect(113, 69, 16, 20, pal::cream);
  lo.fill_circle(118, 76, 3, pal::berry);
  lo.fill_circle(123, 82, 3, pal::sky);
  lo.line(114, 90, 111, 108, pal::dark_brown);
  lo.line(128, 90, 131, 108, pal::dark_brown);
  // A little snake peeking out of the snow.
  for (int i = 0; i < 4; ++i) lo.fill_circle(22 + i * 7, 124 - (i % 2) * 2, 4, pal::ink);
  // The centres sit at x 22, 29, 36 and 43, with y alternating between 124 and 122 for the
  // wriggle. The last disc is the head, where the eye goes.
  for (int i = 0; i < 4; ++i) lo.fill_circle(22 + i * 7, 124 - (i % 2) * 2, 3, i == 3 ? pal::lime : pal::green);
  lo.set(44, 120, pal::ink);
  // From here coordinates are in the doubled picture, 268 by 304, so 134 is now its centre line
  // rather than the width.
  Image img = lo.scaled(2);
  const Image name = outlined_pixel_text("SNOWFIELD STUDIO", 2, pal::sand, pal::ink);
  img.blit(name, 134 - name.width() / 2, 236);
  // Smooth dark letters on the pale card: at this size one-bit glyphs break up.
  const Image hint = caption_pair("눌러서 방문", "タップして訪問", 13, pal::navy, clear);
  img.blit(hint, 134 - hint.width() / 2, 262);
  const Image url = pixel_text("github.com/snowfield-studio", pal::slate);
  img.blit(url, 134 - url.width() / 2, 284);
  // The sheet's name must be in the PLATFORM_SPRITES list, or paint_all throws.
  return {make_sheet("talvern", {img})};
}

}  // namespace assetgen
