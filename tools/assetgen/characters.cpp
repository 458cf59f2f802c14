// characters.cpp -- the characters' sheets: 21 portraits (`version`), 21 reveal pictures
// (`reveal_art`) and the three rivals. Portraits and reveal art are painted at a quarter of
// the screen's resolution and scaled up four times, nearest neighbour, for crisp pixels.
#include <cmath>

#include "art.h"
#include "characters.h"
#include "palette.h"
#include "sheet.h"

namespace assetgen {

namespace {

constexpr int px = 4;  // screen pixels per painted pixel

// Where each character's picture is anchored on the 360 x 640 screen; its art ends at the
// screen's bottom-right corner.
struct Anchor {
  int x, y;
};
constexpr Anchor anchors[character_count] = {{13, 161}, {0, 0}, {-36, 61}};

// Head centre and radius on the quarter-size screen.
struct Stance {
  double hx, hy, r;
};
constexpr Stance portrait_stance[character_count] = {{57, 84, 16.5}, {54, 64, 17.5}, {60, 60, 16.5}};

void snow_mound(Image& lo, double cx, double y, double rx) {
  lo.fill_ellipse(cx, y, rx + 1, 7, pal::ink);
  lo.fill_ellipse(cx, y, rx, 6, pal::snow);
  lo.fill_ellipse(cx + rx * 0.3, y + 1.5, rx * 0.6, 3.5, pal::pale);
}

Image portrait(int c, int pose) {
  Image lo(90, 160);
  const Stance s = portrait_stance[c];
  if (c == 1) {
    // Lumo is small enough to be seen whole: boots on a mound of snow.
    snow_mound(lo, s.hx + 2, 154, 30);
    for (int side = -1; side <= 1; side += 2) {
      lo.fill_ellipse(s.hx + side * 0.62 * s.r, s.hy + 4.45 * s.r, 0.5 * s.r + 1, 0.32 * s.r + 1, pal::ink);
      lo.fill_ellipse(s.hx + side * 0.62 * s.r, s.hy + 4.45 * s.r, 0.5 * s.r, 0.32 * s.r, pal::dark_brown);
      lo.fill_rect(int(s.hx + side * 0.62 * s.r - 0.35 * s.r), int(s.hy + 4.25 * s.r), int(0.7 * s.r), 2, pal::snow);
    }
  }
  paint_character(lo, c, pose, s.hx, s.hy, s.r);
  if (c == 1) snow_mound(lo, s.hx - 14, 157, 10);
  Image frame(396, 640);
  frame.blit_scaled(lo, -anchors[c].x, -anchors[c].y, px);
  return frame;
}

// The scene behind each character's reveal: dusk hills for Vessa, an aurora for Lumo and a
// moonlit town for Kettrin.
void backdrop(Image& lo, int c, int pose) {
  const int w = lo.width(), h = lo.height();
  Dice dice(40 + c * 7 + pose);
  if (c == 0) {
    lo.vertical_gradient(0, 0, w, h, pal::plum, pal::orange);
    lo.fill_circle(88, 34, 12, pal::sand);
    for (int i = 0; i < 7; ++i) {
      const double x = i * 19 + 4, top = 62 + (i % 3) * 6;
      lo.fill_polygon({{x, top}, {x + 9, top + 26}, {x - 9, top + 26}}, pal::teal);
      lo.fill_polygon({{x, top}, {x + 4, top + 8}, {x - 4, top + 8}}, pal::snow);
    }
    lo.fill_ellipse(30, 118, 70, 30, pal::pale);
    lo.fill_ellipse(100, 122, 60, 28, pal::snow);
  } else if (c == 1) {
    lo.vertical_gradient(0, 0, w, h, pal::ink, pal::navy);
    for (int band = 0; band < 3; ++band)
      for (int x = 0; x < w; ++x) {
        const double y = 30 + band * 9 + 8 * std::sin(x * 0.07 + band * 1.7 + pose);
        lo.fill_rect(x, int(y), 1, 7 - band, with_alpha(band == 1 ? pal::mint : pal::green, 140));
        lo.fill_rect(x, int(y) + 7 - band, 1, 3, with_alpha(pal::teal, 110));
      }
    for (int i = 0; i < 60; ++i) lo.set(dice.below(w), dice.below(70), dice.below(4) ? pal::pale : pal::sand);
    lo.fill_ellipse(60, 126, 90, 34, pal::pale);
  } else {
    lo.vertical_gradient(0, 0, w, h, pal::navy, pal::purple);
    lo.fill_circle(28, 26, 15, pal::cream);
    lo.fill_circle(24, 22, 3, pal::sand);
    lo.fill_circle(33, 30, 2, pal::sand);
    for (int i = 0; i < 6; ++i) {  // roofs with lit windows
      const int x = i * 22 - 4, top = 76 + (i % 2) * 8;
      lo.fill_rect(x, top + 8, 18, 50, pal::shadow);
      lo.fill_polygon({{double(x - 3), double(top + 9)}, {double(x + 9), double(top)}, {double(x + 21), double(top + 9)}}, pal::snow);
      lo.fill_rect(x + 6, top + 16, 5, 5, pal::sand);
    }
    for (int i = 0; i < 40; ++i) lo.set(dice.below(w), dice.below(60), pal::pale);
  }
}

Image reveal(int c, int pose) {
  Image lo(120, 120);
  backdrop(lo, c, pose);
  paint_character(lo, c, pose, 50, 54, 20);
  Dice dice(900 + c * 10 + pose);
  for (int i = 0; i < 45; ++i) {
    const int x = dice.below(120), y = dice.below(120);
    lo.set(x, y, pal::white);
    if (i % 5 == 0) {
      lo.set(x + 1, y, pal::white);
      lo.set(x, y + 1, pal::white);
      lo.set(x + 1, y + 1, pal::white);
    }
  }
  // A frame of frost round the edge.
  lo.rect(0, 0, 120, 120, pal::ink);
  lo.rect(1, 1, 118, 118, pal::pale);
  return lo.scaled(px);
}

Sheet version() {
  std::vector<Image> frames;
  for (int c = 0; c < character_count; ++c)
    for (int p = 0; p < pose_count; ++p) frames.push_back(portrait(c, p));
  return make_sheet("version", std::move(frames));
}

Sheet reveal_art() {
  std::vector<Image> frames;
  for (int c = 0; c < character_count; ++c)
    for (int p = 0; p < pose_count; ++p) frames.push_back(reveal(c, p));
  return make_sheet("reveal_art", std::move(frames));
}

// ---- the rivals: each character in miniature, walking

struct Mini {
  Rgba hood, hood_shade, trim, hair, coat, coat_shade;
};
constexpr Mini minis[character_count] = {
    {pal::berry, pal::plum, pal::snow, pal::brown, pal::berry, pal::plum},
    {pal::sky, pal::blue, pal::snow, pal::ice, pal::sky, pal::blue},
    {pal::orange, pal::berry, pal::sand, pal::sand, pal::purple, pal::navy},
};

}  // namespace

Image rival_picture(int c, int direction, int frame) {
  const Mini& m = minis[((c % 3) + 3) % 3];
  Image img(cell, cell);
  static const int bob[4] = {0, -1, 0, -1};
  static const int step[4] = {0, 1, 0, -1};
  const int b = bob[frame & 3], st = step[frame & 3];
  const double hx = 15.5, hy = 11.5 + b;
  const int side = direction == 1 ? -1 : direction == 2 ? 1 : 0;
  // Feet, stepping in turn.
  if (direction == 0 || direction == 3) {
    img.fill_rect(10, 26 + std::max(0, st), 5, 3, pal::dark_brown);
    img.fill_rect(17, 26 + std::max(0, -st), 5, 3, pal::dark_brown);
  } else {
    img.fill_rect(12 + st * 2, 27, 6, 2, pal::dark_brown);
    img.fill_rect(13 - st * 2, 26, 6, 2, pal::brown);
  }
  // Body.
  img.fill_round_rect(9, 18 + b, 14, 10, 4, m.coat);
  img.fill_rect(17, 19 + b, 5, 8, m.coat_shade);
  if (c % 3 == 2 && direction != 3) img.fill_rect(10, 18 + b, 12, 2, pal::teal);  // Kettrin's scarf
  if (c % 3 == 0 && direction != 3) img.fill_rect(11, 18 + b, 10, 2, pal::gold);  // Vessa's scarf
  // Arms swing opposite to the feet.
  img.fill_rect(7, 20 + b - st, 3, 5, m.coat_shade);
  img.fill_rect(22, 20 + b + st, 3, 5, m.coat_shade);
  // Head with hood or hat.
  if (c % 3 == 2) {
    img.fill_circle(hx, hy + 1, 8, m.hair);
    img.fill_polygon({{hx - 8, hy - 3}, {hx - 7, hy - 11}, {hx - 2, hy - 6}}, m.hood);
    img.fill_polygon({{hx + 8, hy - 3}, {hx + 7, hy - 11}, {hx + 2, hy - 6}}, m.hood);
    img.fill_ellipse(hx, hy - 3, 8.5, 5, m.hood);
    img.fill_rect(int(hx - 8), int(hy - 1), 17, 2, m.trim);
  } else {
    img.fill_circle(hx, hy, c % 3 == 1 ? 10 : 9, m.hood);
    // From behind only the hood shows; from the front and the sides its fur frames the face.
    if (direction == 3) img.fill_ellipse(hx + 2, hy + 2, 5, 6, m.hood_shade);
    else img.ellipse_ring(hx + side * 2, hy + 0.5, c % 3 == 1 ? 8.5 : 7.5, 8, 2, m.trim);
    if (c % 3 == 1) img.fill_circle(hx, hy - 10, 2.2, m.trim);
  }
  if (direction != 3) {
    const double fx = hx + side * 2.5;
    img.fill_ellipse(fx, hy + 1.5, 6, 5.5, pal::skin);
    if (c % 3 == 0) img.fill_ellipse(fx, hy - 2.5, 5.5, 2, m.hair);
    if (c % 3 == 1) img.fill_rect(int(fx) - 2, int(hy) - 4, 4, 2, m.hair);
    const int ey = int(hy + 1);
    for (int e = -1; e <= 1; e += 2) {
      if (side != 0 && e != side) continue;
      const int ex = int(fx + e * 2.6 + (side != 0 ? 0 : 0)) - (e < 0 ? 1 : 0);
      img.fill_rect(ex, ey, 2, 3, pal::ink);
      img.set(ex, ey, pal::white);
      if (c % 3 == 2) img.ellipse_ring(ex + 1, ey + 1.5, 2.5, 2.5, 0.9, pal::teal);
    }
    img.fill_rect(int(fx) - 5 + (side > 0 ? 2 : 0), ey + 3, 2, 1, pal::blush);
    if (side <= 0) img.fill_rect(int(fx) + 3 - (side < 0 ? 2 : 0), ey + 3, 2, 1, pal::blush);
    img.set(int(fx) + side, ey + 4, pal::berry);
  }
  Image out(cell, cell);
  img.outline(pal::ink);
  out.blit(img, 0, 0);
  for (int i = 0; i < cell; ++i) {
    out.set(31, i, clear);
    out.set(i, 31, clear);
  }
  return out;
}

std::vector<Sheet> character_sheets() {
  std::vector<Image> rivals;
  for (int c = 0; c < character_count; ++c) {
    Image f(4 * cell, 4 * cell);
    for (int dir = 0; dir < 4; ++dir)
      for (int col = 0; col < 4; ++col) f.blit(rival_picture(c, dir, col), col * cell, dir * cell);
    rivals.push_back(f);
  }
  return {version(), reveal_art(), make_sheet("rival_sheet", std::move(rivals))};
}

}  // namespace assetgen
