// board.cpp -- the pieces on the board: the five items (told apart by shape as well as colour:
// berry, snowflake, star, pine tree, gift box), the two hurdles and the falling-snow tile.
#include <cmath>
#include <functional>

#include "art.h"
#include "palette.h"
#include "sheet.h"

namespace assetgen {

namespace {

constexpr double pi = 3.14159265358979;

std::vector<Point> star_points(double cx, double cy, double outer, double inner, int arms, double turn) {
  std::vector<Point> pts;
  for (int i = 0; i < arms * 2; ++i) {
    const double a = -pi / 2 + turn + i * pi / arms, r = i % 2 ? inner : outer;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

void berry(Image& img, int bob, int frame) {
  const double cy = 17 + bob;
  img.fill_circle(15.5, cy, 10, pal::ink);
  img.fill_circle(15.5, cy, 9, pal::berry);
  img.fill_circle(14, cy + 1.5, 7, pal::red);
  img.fill_ellipse(11.5, cy - 3, 2.5, 2, pal::blush);
  img.fill_rect(10, cy - 5, 2, 2, pal::white);
  img.thick_line(15.5, cy - 9, 17, cy - 13, 1, pal::dark_brown);
  img.fill_ellipse(20, cy - 11, 4.5, 2.2, pal::ink);
  img.fill_ellipse(20, cy - 11, 3.5, 1.3, pal::green);
  if (frame == 1) sparkle(img, 24, int(cy) - 4, 2, pal::white);
}

void crystal(Image& img, int bob, int frame) {
  const double cx = 15.5, cy = 15.5 + bob, turn = frame * pi / 12;
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 0; k < 6; ++k) {
      const double a = turn + k * pi / 3;
      const double ex = cx + 11 * std::cos(a), ey = cy + 11 * std::sin(a);
      const Rgba c = pass ? pal::ice : pal::ink;
      const double w = pass ? 1.3 : 2.4;
      img.thick_line(cx, cy, ex, ey, w, c);
      for (double side : {-1.0, 1.0}) {
        const double mx = cx + 6.5 * std::cos(a), my = cy + 6.5 * std::sin(a), b = a + side * 0.9;
        img.thick_line(mx, my, mx + 3.6 * std::cos(b), my + 3.6 * std::sin(b), pass ? 0.8 : 1.8, c);
      }
    }
  img.fill_polygon(star_points(cx, cy, 5, 3, 6, turn + pi / 6), pal::white);
  img.fill_circle(cx, cy, 1.5, pal::sky);
}

void star(Image& img, int bob, int frame) {
  const double cx = 15.5, cy = 16.5 + bob;
  img.fill_polygon(star_points(cx, cy, 14.5, 6.5, 5, 0), pal::ink);
  img.fill_polygon(star_points(cx, cy, 12.5, 5.2, 5, 0), pal::gold);
  img.fill_polygon(star_points(cx - 1, cy - 1, 8.5, 3.5, 5, 0), pal::sand);
  // A friendly face: the star is the hero's power.
  img.fill_rect(int(cx) - 3, int(cy) - 1, 1, 3, pal::ink);
  img.fill_rect(int(cx) + 2, int(cy) - 1, 1, 3, pal::ink);
  if (frame == 2) {
    img.fill_rect(int(cx) - 3, int(cy), 1, 1, pal::gold);
    img.fill_rect(int(cx) + 2, int(cy), 1, 1, pal::gold);
  }
  img.fill_rect(int(cx) - 1, int(cy) + 3, 2, 1, pal::berry);
  if (frame % 2 == 0) sparkle(img, 27, 5, 2, pal::white);
}

void pine(Image& img, int bob, int frame) {
  const double top = 3 + bob;
  img.fill_rect(13, int(top) + 22, 5, 5, pal::ink);
  img.fill_rect(14, int(top) + 22, 3, 4, pal::brown);
  for (int tier = 0; tier < 3; ++tier) {
    const double y0 = top + tier * 6, half = 6 + tier * 2.5;
    std::vector<Point> t{{15.5, y0 - 1.2}, {15.5 + half + 1.5, y0 + 9.5}, {15.5 - half - 1.5, y0 + 9.5}};
    img.fill_polygon(t, pal::ink);
  }
  for (int tier = 0; tier < 3; ++tier) {
    const double y0 = top + tier * 6, half = 6 + tier * 2.5;
    img.fill_polygon({{15.5, y0}, {15.5 + half, y0 + 8.5}, {15.5 - half, y0 + 8.5}}, pal::green);
    img.fill_polygon({{15.5, y0}, {15.5 - half, y0 + 8.5}, {15.5 - half * 0.3, y0 + 8.5}}, pal::teal);
    img.fill_rect(int(15.5 - half + 1), int(y0 + 7.5), int(half * 2 - 1), 1, pal::snow);
  }
  // Lights that blink in turn.
  const Rgba lights[3] = {pal::sand, pal::red, pal::ice};
  img.fill_rect(11, int(top) + 12, 2, 2, lights[frame % 3]);
  img.fill_rect(19, int(top) + 17, 2, 2, lights[(frame + 1) % 3]);
  img.fill_rect(14, int(top) + 20, 2, 2, lights[(frame + 2) % 3]);
  img.fill_polygon(star_points(15.5, top + 0.5, 3.5, 1.5, 5, 0), pal::gold);
}

void gift(Image& img, int bob, int frame) {
  const int y = 9 + bob;
  img.fill_rect(4, y, 24, 20, pal::ink);
  img.fill_rect(5, y + 1, 22, 18, pal::purple);
  img.fill_rect(5, y + 1, 22, 5, pal::lavender);
  img.fill_rect(5, y + 6, 22, 1, pal::ink);
  img.fill_rect(14, y + 1, 4, 18, pal::gold);
  img.fill_rect(5, y + 11, 22, 3, pal::gold);
  img.fill_rect(15, y + 1, 1, 18, pal::sand);
  // The bow on top.
  img.fill_ellipse(11.5, y - 2, 4.5, 3, pal::ink);
  img.fill_ellipse(20.5, y - 2, 4.5, 3, pal::ink);
  img.fill_ellipse(11.5, y - 2, 3.2, 1.8, pal::gold);
  img.fill_ellipse(20.5, y - 2, 3.2, 1.8, pal::gold);
  img.fill_rect(14, y - 3, 4, 3, pal::sand);
  if (frame == 3) sparkle(img, 26, y - 4, 2, pal::white);
}

}  // namespace

Image item_picture(int kind, int frame) {
  Image img(cell, cell);
  static const int bobs[4] = {0, -1, 0, 1};
  const int bob = bobs[frame & 3];
  switch (kind) {
    case 0: berry(img, bob, frame); break;
    case 1: crystal(img, bob, frame); break;
    case 2: star(img, bob, frame); break;
    case 3: pine(img, bob, frame); break;
    default: gift(img, bob, frame); break;
  }
  // Keep the last row and column clear: a piece is drawn as its top-left 31 x 31.
  for (int i = 0; i < cell; ++i) {
    img.set(31, i, clear);
    img.set(i, 31, clear);
  }
  return img;
}

Image hurdle_picture(int kind) {
  Image img(cell, cell);
  if (kind == 0) {  // a boulder under a snow cap
    const std::vector<Point> rock{{3, 28}, {2, 19}, {6, 11}, {13, 6}, {21, 7}, {28, 13}, {30, 22}, {29, 29}};
    img.fill_polygon(rock, pal::ink);
    std::vector<Point> inner;
    for (auto p : rock) inner.push_back({16 + (p.x - 16) * 0.88, 18 + (p.y - 18) * 0.88});
    img.fill_polygon(inner, pal::slate);
    img.fill_polygon({{6, 26}, {5, 19}, {9, 14}, {12, 20}, {10, 27}}, pal::shadow);
    img.fill_polygon({{20, 14}, {26, 17}, {27, 25}, {22, 22}}, pal::frost);
    img.line(14, 16, 17, 24, pal::shadow);
    img.line(17, 24, 22, 26, pal::shadow);
    img.fill_ellipse(16, 9, 9.5, 4.5, pal::ink);
    img.fill_ellipse(16, 8.5, 8.5, 3.5, pal::snow);
    img.fill_ellipse(9, 12, 3, 2, pal::snow);
    img.fill_ellipse(24, 12, 3.5, 2, pal::snow);
    img.fill_rect(12, 6, 5, 1, pal::white);
    img.fill_rect(2, 29, 28, 2, with_alpha(pal::ink, 120));
  } else {  // a cluster of ice spikes
    const struct {
      double x, h, w;
      Rgba c;
    } spikes[] = {{8, 17, 5, pal::sky}, {23, 19, 5, pal::sky}, {15.5, 26, 7, pal::ice}, {11, 12, 4, pal::pale}, {20, 13, 4, pal::pale}};
    for (const auto& s : spikes)
      img.fill_polygon({{s.x, 29.5 - s.h - 1.5}, {s.x + s.w + 1.5, 30}, {s.x - s.w - 1.5, 30}}, pal::ink);
    for (const auto& s : spikes) {
      img.fill_polygon({{s.x, 29.5 - s.h}, {s.x + s.w, 29.5}, {s.x - s.w, 29.5}}, s.c);
      img.fill_polygon({{s.x, 29.5 - s.h}, {s.x + s.w, 29.5}, {s.x + 0.5, 29.5}}, pal::blue);
      img.line(int(s.x) - 1, int(29.5 - s.h * 0.6), int(s.x) - 1, int(29.5 - s.h * 0.3), pal::white);
    }
    img.fill_rect(3, 29, 26, 2, pal::snow);
    img.fill_rect(1, 30, 30, 1, pal::ink);
  }
  return img;
}

namespace {

Sheet item_sheet() {
  std::vector<Image> frames;
  for (int kind = 0; kind < 5; ++kind) {
    Image row(4 * cell, cell);
    for (int f = 0; f < 4; ++f) row.blit(item_picture(kind, f), f * cell, 0);
    frames.push_back(row);
  }
  return make_sheet("item_sheet", std::move(frames));
}

Sheet hurdle_sheet() { return make_sheet("hurdle_sheet", {hurdle_picture(0), hurdle_picture(1)}); }

// A 480 x 640 tile of falling snow, drawn at half alpha over everything else. Flakes come in
// three depths: many faint far dots, soft mid flakes and a few big near ones with a faint
// dark rim, so they read over the dark sky, over the darkness pulse and over the pale hills
// and the board's ice rim alike. Each flake near an edge is also drawn across it so that
// copies side by side meet without a seam.
Sheet snow_tile() {
  constexpr int w = 480, h = 640;
  Image img(w, h);
  Dice dice(2026);
  const auto everywhere = [&](int x, int y, const std::function<void(int, int)>& paint) {
    for (int ox : {-w, 0, w})
      for (int oy : {-h, 0, h})
        if (x + ox > -10 && y + oy > -10 && x + ox < w + 10 && y + oy < h + 10) paint(x + ox, y + oy);
  };
  for (int i = 0; i < 600; ++i) {  // far: single dots, bluish
    const int x = dice.below(w), y = dice.below(h);
    const Rgba c = with_alpha(dice.below(2) ? pal::pale : pal::white, std::uint8_t(150 + dice.below(80)));
    everywhere(x, y, [&](int px, int py) { img.blend(px, py, c); });
  }
  for (int i = 0; i < 320; ++i) {  // mid: a 2 x 2 core with a soft edge
    const int x = dice.below(w), y = dice.below(h);
    everywhere(x, y, [&](int px, int py) {
      for (auto [dx, dy] : {std::pair{0, -1}, {1, -1}, {-1, 0}, {2, 0}, {-1, 1}, {2, 1}, {0, 2}, {1, 2}})
        img.blend(px + dx, py + dy, with_alpha(pal::pale, 90));
      img.fill_rect(px, py, 2, 2, pal::white);
    });
  }
  for (int i = 0; i < 110; ++i) {  // near: round flakes with a dark rim
    const int x = dice.below(w), y = dice.below(h);
    const double r = 1.6 + dice.unit() * 1.2;
    everywhere(x, y, [&](int px, int py) {
      img.fill_circle(px + 0.5, py + 0.5, r + 0.8, with_alpha(pal::ink, 70));
      img.fill_circle(px + 0.5, py + 0.5, r, pal::snow);
      img.fill_rect(px, py, 1, 1, pal::white);
    });
  }
  for (int i = 0; i < 24; ++i) {  // and a few glinting ones
    const int x = dice.below(w), y = dice.below(h);
    everywhere(x, y, [&](int px, int py) {
      img.fill_rect(px - 1, py - 1, 3, 3, pal::white);
      for (auto [dx, dy] : {std::pair{0, -2}, {0, 2}, {-2, 0}, {2, 0}}) img.set(px + dx, py + dy, pal::white);
      for (auto [dx, dy] : {std::pair{0, -3}, {0, 3}, {-3, 0}, {3, 0}}) img.blend(px + dx, py + dy, with_alpha(pal::pale, 120));
    });
  }
  return make_sheet("snow", {img});
}

}  // namespace

std::vector<Sheet> board_sheets() { return {snow_tile(), item_sheet(), hurdle_sheet()}; }

}  // namespace assetgen
