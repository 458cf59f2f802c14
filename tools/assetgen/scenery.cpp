// scenery.cpp -- what lies under everything: the night backdrop of every screen (a calm
// winter sky with faint stars over snowy hills) and the frosty board panel of the play screen.
#include <cmath>

#include "art.h"
#include "palette.h"
#include "sheet.h"

namespace assetgen {

namespace {

constexpr int screen_w = 360, screen_h = 640;

// Height of a rolling hill line at x: a few slow waves, deterministic.
double hill_top(double x, double base, double amplitude, double phase) {
  return base - amplitude * (0.7 * std::sin(x / 83.0 + phase) + 0.3 * std::sin(x / 37.0 + 2.1 * phase));
}

// One hill layer: a body colour under a moonlit crest, and soft speckles of snow.
void hills(Image& img, double base, double amplitude, double phase, Rgba body, Rgba crest, Dice& dice) {
  for (int x = 0; x < screen_w; ++x) {
    const double top = hill_top(x + 0.5, base, amplitude, phase);
    const int y0 = int(std::ceil(top));
    // The fractional top pixel is blended so the crest line stays soft.
    img.blend(x, y0 - 1, with_alpha(crest, std::uint8_t(std::lround(255 * (y0 - top)))));
    for (int y = y0; y < screen_h; ++y) {
      // Moonlit snow on the crest, easing into the shaded slope below.
      const Rgba lit = mix(crest, body, std::min((y - top) / 14.0, 1.0));
      img.set(x, y, mix(lit, mix(body, pal::ink, 0.35), std::min((y - top) / 90.0, 1.0)));
    }
  }
  for (int i = 0; i < 70; ++i) {
    const int x = dice.below(screen_w);
    const int y = int(hill_top(x + 0.5, base, amplitude, phase)) + 4 + dice.below(int(screen_h - base) + 10);
    img.blend(x, y, with_alpha(pal::pale, std::uint8_t(40 + dice.below(50))));
  }
}

Image backdrop() {
  Image img(screen_w, screen_h);
  // Night sky: deep navy at the top easing to a faint blue glow over the hills.
  const Rgba zenith = mix(pal::ink, pal::navy, 0.35), middle = mix(pal::ink, pal::navy, 0.8);
  const Rgba horizon = mix(pal::navy, pal::blue, 0.3);
  img.vertical_gradient(0, 0, screen_w, 380, zenith, middle);
  img.vertical_gradient(0, 380, screen_w, screen_h - 380, middle, horizon);
  Dice dice(1225);
  // Faint stars, denser and brighter high up; a few with a soft cross.
  for (int i = 0; i < 150; ++i) {
    const int x = dice.below(screen_w), y = int(std::pow(dice.unit(), 1.6) * 540);
    const double fade = 1.0 - y / 600.0;
    const int a = int((35 + dice.below(70)) * fade);
    img.blend(x, y, with_alpha(i % 5 ? pal::white : pal::pale, std::uint8_t(a)));
    if (i % 23 == 0) {
      for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        img.blend(x + dx, y + dy, with_alpha(pal::pale, std::uint8_t(a / 3)));
    }
  }
  // A pale moon haze in the upper right, no disc: calm, and no edge for the menus to fight.
  for (int y = 0; y < 200; ++y)
    for (int x = 200; x < screen_w; ++x) {
      const double dx = (x - 300) / 90.0, dy = (y - 70) / 80.0, r2 = dx * dx + dy * dy;
      if (r2 < 1) img.blend(x, y, with_alpha(pal::sky, std::uint8_t(std::lround(18 * (1 - r2) * (1 - r2)))));
    }
  // Two soft ranges of snowy hills, the far one bluer.
  hills(img, 566, 20, 0.4, mix(pal::navy, pal::slate, 0.45), mix(pal::slate, pal::frost, 0.35), dice);
  hills(img, 606, 14, 2.3, mix(pal::shadow, pal::slate, 0.55), mix(pal::slate, pal::frost, 0.6), dice);
  return img;
}

// The board panel, drawn at (12, 12): an 8-pixel raised rim of snow and ice around the 10 x 10
// cells from 8 to 328. The cells are frosted glass, translucent so that the art revealed behind
// the board during a bonus chance shows through.
constexpr int board_size = 336, rim = 8, cells = 10;

Rgba board_cell_colour(int x, int y) {
  const int cx = (x - rim) / cell, cy = (y - rim) / cell;
  const int lx = (x - rim) % cell, ly = (y - rim) % cell;
  constexpr std::uint8_t glass = 125;
  Rgba c = with_alpha(mix(pal::navy, pal::slate, (cx + cy) % 2 ? 0.45 : 0.2), glass);
  // A faint frost line along each cell's top and left edge, so the grid reads quietly.
  if (lx == 0 || ly == 0) c = mix(c, with_alpha(mix(pal::frost, pal::pale, 0.3), glass), 0.35);
  return c;
}

Image board() {
  Image img(board_size, board_size);
  const int inner = board_size - 2 * rim;
  for (int y = rim; y < rim + inner; ++y)
    for (int x = rim; x < rim + inner; ++x) img.set(x, y, board_cell_colour(x, y));
  // An inner shadow under the rim's top and left edge: the cells sit lower than the rim.
  for (int k = 0; k < 4; ++k) {
    const Rgba s = with_alpha(pal::ink, std::uint8_t(70 - k * 16));
    img.fill_rect(rim, rim + k, inner, 1, s);
    img.fill_rect(rim + k, rim + k + 1, 1, inner - k - 1, s);
  }
  // A little frost in a few cells: tiny sparkles, fixed by the dice.
  Dice dice(3390);
  for (int i = 0; i < 14; ++i) {
    const int cx = dice.below(cells), cy = dice.below(cells);
    const int x = rim + cx * cell + 6 + dice.below(20), y = rim + cy * cell + 6 + dice.below(20);
    img.blend(x, y, with_alpha(pal::pale, 90));
    img.blend(x - 1, y, with_alpha(pal::pale, 40));
    img.blend(x + 1, y, with_alpha(pal::pale, 40));
    img.blend(x, y - 1, with_alpha(pal::pale, 40));
    img.blend(x, y + 1, with_alpha(pal::pale, 40));
  }
  // The rim: an ice frame lit from the top left, its outer and inner edges inked.
  Image frame(board_size, board_size);
  frame.fill_round_rect(0, 0, board_size, board_size, 7, pal::ink);
  frame.fill_round_rect(1, 1, board_size - 2, board_size - 2, 6, pal::frost);
  for (int y = 0; y < board_size; ++y)
    for (int x = 0; x < board_size; ++x) {
      const bool in_cells = x >= rim && y >= rim && x < rim + inner && y < rim + inner;
      if (in_cells) frame.set(x, y, clear);
      else if (frame.get(x, y) == pal::frost) {
        // Light falls from the top left: brighter near the top and left, bluer on the far sides.
        const double t = double(x + y) / (2 * board_size);
        Rgba c = mix(pal::pale, pal::sky, t * 0.9);
        const bool outer_bevel = x <= 2 || y <= 2, far_bevel = x >= board_size - 3 || y >= board_size - 3;
        if (outer_bevel) c = pal::white;
        if (far_bevel) c = mix(pal::slate, pal::blue, 0.3);
        frame.set(x, y, c);
      }
    }
  // The inked edge where the rim meets the cells, with a dark lip inside its bottom and right.
  frame.rect(rim - 1, rim - 1, inner + 2, inner + 2, pal::ink);
  frame.fill_rect(rim - 3, board_size - rim + 1, inner + 5, 1, mix(pal::slate, pal::blue, 0.3));
  frame.fill_rect(board_size - rim + 1, rim - 3, 1, inner + 5, mix(pal::slate, pal::blue, 0.3));
  img.blit(frame, 0, 0);
  // Snow resting along the top rim and drifted into the bottom corners, inked round its edge
  // and kept within the rim so no cell is covered.
  Image snow(board_size, board_size);
  snow.fill_rect(4, 1, board_size - 8, 3, pal::snow);
  for (int i = 0; 8 + i * 13 < board_size - 8; ++i) {
    const double cx = 10 + i * 13 + (i % 3) * 3, r = 4.5 + (i * 5 % 3) * 1.2;
    snow.fill_ellipse(cx, 3.0, r, 2.6 + (i % 2) * 0.8, pal::snow);
  }
  for (int side = 0; side < 2; ++side) {
    const double cx = side ? board_size - 5.5 : 5.5;
    snow.fill_ellipse(cx, board_size - 4.5, 4.5, 3.5, pal::snow);
  }
  for (int y = rim; y < board_size; ++y)  // nothing below the rim's top edge but the corners
    for (int x = rim - 2; x < board_size - rim + 2; ++x)
      if (y < board_size - rim - 1 || (x >= rim + 3 && x < board_size - rim - 3)) snow.set(x, y, clear);
  for (int x = 6; x < board_size - 6; x += 7) snow.set(x, 1 + (x % 3 == 0), pal::white);
  snow.outline(mix(pal::slate, pal::blue, 0.3));
  img.blit(snow, 0, 0);
  return img;
}

}  // namespace

std::vector<Sheet> scenery_sheets() {
  return {make_sheet("backdrop", {backdrop()}), make_sheet("board", {board()})};
}

}  // namespace assetgen
