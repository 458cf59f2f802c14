// skins.cpp -- the 137 snake skins: little snow critters built from a body shape, something on
// top (ears, horns, a sprout...), a pattern, a face and two colours, each skin a different
// combination. A skin is 4 x 4 cells: columns are the squash-and-bob animation, rows the
// direction it faces (down shows the face, left and right the profile, up the back).
#include <array>
#include <cmath>

#include "art.h"
#include "palette.h"
#include "sheet.h"

namespace assetgen {

namespace {

constexpr double pi = 3.14159265358979;

enum Shape { round_body, square_body, egg_body, wide_body, drop_body, ghost_body, shape_count };
enum Top { no_top, cat_ears, bunny_ears, horns, antenna, sprout, spikes, beanie, bow, top_count };
enum Pattern { plain, stripes, spots, belly, two_tone, checks, stars, zigzag, pattern_count };
enum Eyes { dots, shiny, happy, sleepy, cyclops, glasses, eyes_count };

// Body colours. Every critter is a round-ish blob like the berry, so no body is red or any
// colour a red-green colour-blind eye takes for the berry's red (orange, brown, green, teal,
// slate), nor the main colour of any item (gold star, green pine, purple gift, ice crystal).
// Boxy bodies sit closer to the gift's outline, so they also leave out the blues and lilacs
// that such an eye takes for its purple.
const std::array<Rgba, 12> round_bodies = {pal::snow, pal::sky,  pal::sand,  pal::lavender, pal::mint, pal::pink,
                                           pal::blue, pal::frost, pal::lime, pal::cream,    pal::pale, pal::blush};
const std::array<Rgba, 9> boxy_bodies = {pal::snow, pal::sand, pal::mint,  pal::pink, pal::frost,
                                         pal::lime, pal::cream, pal::pale, pal::blush};
// Accents: a pattern may cover half a body, so they keep clear of the berry's reds too.
const std::array<Rgba, 12> accents = {pal::ink,  pal::white, pal::blue, pal::sand,     pal::ice,  pal::gold,
                                      pal::sky,  pal::pink,  pal::mint, pal::lavender, pal::lime, pal::cream};

struct Design {
  Shape shape;
  Top top;
  Pattern pattern;
  Eyes eyes;
  Rgba body, accent;
  bool golden = false;
};

Design design(int skin) {
  Design d;
  d.shape = Shape(skin % shape_count);
  d.top = Top((skin / shape_count) % top_count);
  d.pattern = Pattern((skin * 3 + skin / (int(shape_count) * int(top_count))) % pattern_count);
  d.eyes = Eyes((skin * 5 / 3) % eyes_count);
  const bool boxy = d.shape == square_body || d.shape == wide_body || d.shape == ghost_body;
  d.body = boxy ? boxy_bodies[std::size_t(skin * 7) % boxy_bodies.size()]
                : round_bodies[std::size_t(skin * 7) % round_bodies.size()];
  d.accent = accents[std::size_t(skin * 5 + skin / 18) % accents.size()];
  if (d.accent == d.body) d.accent = pal::ink;
  if (skin == skin_count - 1) {  // the rare one, only ever drawn by the daily lottery
    d = Design{round_body, beanie, stars, shiny, pal::gold, pal::berry, true};
  }
  return d;
}

bool inside_shape(Shape s, double x, double y, double cx, double cy, double rx, double ry) {
  const double dx = (x - cx) / rx, dy = (y - cy) / ry;
  switch (s) {
    case round_body: return dx * dx + dy * dy <= 1;
    case square_body: return std::pow(std::abs(dx), 4) + std::pow(std::abs(dy), 4) <= 1;
    case egg_body: {
      const double k = dy < 0 ? 1.0 + 0.25 * -dy : 1.0;
      return dx * dx * k * k + dy * dy <= 1;
    }
    case wide_body: return dx * dx / 1.15 + dy * dy * 1.25 <= 1 && dy > -0.85;
    case drop_body: {  // an onion: round below, drawn up to a soft point
      const double lift = dy < 0 ? 1.0 - 0.55 * dy * dy * dy * dy : 1.0;
      return dy < 0 ? std::abs(dx) <= std::sqrt(std::max(0.0, 1 - dy * dy)) * lift + 0.12 * (1 + dy) - 0.12 &&
                          dy > -1.15
                    : dx * dx + dy * dy <= 1;
    }
    case ghost_body: {
      if (dy > 0.55) return std::abs(dx) <= 1 && dy < 0.8 + 0.2 * std::cos(dx * pi * 3);
      return dx * dx + (dy < 0 ? dy * dy : 0) <= 1;
    }
    default: return false;
  }
}

void draw_top(Image& img, Top top, double cx, double top_y, double rx, int direction, Rgba body, Rgba accent) {
  const double side = direction == 1 ? -2 : direction == 2 ? 2 : 0;
  switch (top) {
    case cat_ears:
      for (double s : {-1.0, 1.0})
        img.fill_polygon({{cx + s * rx * 0.85 + side, top_y + 5}, {cx + s * rx * 0.7 + side, top_y - 5}, {cx + s * rx * 0.2 + side, top_y + 2}}, body);
      break;
    case bunny_ears:
      for (double s : {-1.0, 1.0}) {
        img.fill_ellipse(cx + s * 4 + side, top_y - 4, 2.6, 6.5, body);
        if (direction != 3) img.fill_ellipse(cx + s * 4 + side, top_y - 4, 1.2, 4.5, pal::pink);
      }
      break;
    case horns:
      for (double s : {-1.0, 1.0})
        img.fill_polygon({{cx + s * 7 + side, top_y + 3}, {cx + s * 10 + side, top_y - 5}, {cx + s * 3.5 + side, top_y + 2}}, pal::cream);
      break;
    case antenna:
      for (double s : {-1.0, 1.0}) {
        img.line(int(cx + s * 3 + side), int(top_y + 2), int(cx + s * 6 + side), int(top_y - 5), pal::ink);
        img.fill_circle(cx + s * 6 + side + 0.5, top_y - 5.5, 2, accent);
      }
      break;
    case sprout:
      img.line(int(cx + side), int(top_y + 2), int(cx + side), int(top_y - 3), pal::teal);
      img.fill_ellipse(cx + side - 3, top_y - 4, 3.2, 1.8, pal::lime);
      img.fill_ellipse(cx + side + 3, top_y - 5, 3.2, 1.8, pal::green);
      break;
    case spikes:
      for (int k = -2; k <= 2; ++k)
        img.fill_polygon({{cx + k * 4 - 2.5 + side, top_y + 4}, {cx + k * 4 + side, top_y - 3 + std::abs(k)}, {cx + k * 4 + 2.5 + side, top_y + 4}}, accent);
      break;
    case beanie:
      img.fill_ellipse(cx + side * 0.5, top_y + 3, rx * 0.8, 4.5, accent);
      img.fill_rect(int(cx - rx * 0.8 + side * 0.5), int(top_y + 4), int(rx * 1.6), 3, pal::snow);
      img.fill_circle(cx + side * 0.5, top_y - 2, 2.6, pal::snow);
      break;
    case bow:
      img.fill_polygon({{cx + 5 + side, top_y + 1}, {cx + 11 + side, top_y - 3}, {cx + 11 + side, top_y + 5}}, accent);
      img.fill_polygon({{cx + 5 + side, top_y + 1}, {cx - 1 + side, top_y - 3}, {cx - 1 + side, top_y + 5}}, accent);
      img.fill_circle(cx + 5 + side, top_y + 1, 1.8, pal::white);
      break;
    default: break;
  }
}

bool pattern_at(Pattern p, int x, int y, double cx, double cy, int direction) {
  switch (p) {
    case stripes: return ((y + 40) / 3) % 2 == 0 && y > cy - 4;
    case spots: {
      const int gx = (x + 40) % 7, gy = (y + 40) % 7;
      return gx >= 2 && gx <= 3 && gy >= 2 && gy <= 3 && ((x + 40) / 7 + (y + 40) / 7) % 2 == 0;
    }
    case belly: {
      if (direction == 3) return false;
      const double bx = cx + (direction == 1 ? -3 : direction == 2 ? 3 : 0);
      const double dx = (x + 0.5 - bx) / 6, dy = (y + 0.5 - cy - 5) / 5;
      return dx * dx + dy * dy <= 1;
    }
    case two_tone: return y > cy + 5;  // below the face
    case checks: return ((x + 40) / 4 + (y + 40) / 4) % 2 == 0;
    case stars: {
      const int gx = (x + 43) % 8, gy = (y + 41) % 8;
      return (gx == 3 && gy >= 2 && gy <= 4) || (gy == 3 && gx >= 2 && gx <= 4);
    }
    case zigzag: {
      const int phase = (x + 40) % 6;
      const int off = phase < 3 ? phase : 6 - phase;
      return y - int(cy) == off + 1 || y - int(cy) == off + 2;
    }
    default: return false;
  }
}

void draw_face(Image& img, Eyes eyes, double cx, double cy, int direction, int frame, Rgba accent) {
  if (direction == 3) return;  // the back: no face
  const double shift = direction == 1 ? -4 : direction == 2 ? 4 : 0;
  const bool profile = direction != 0;
  const int ex[2] = {int(cx + shift - 4.5), int(cx + shift + 3.5)};
  const int ey = int(cy - 1);
  const bool blink = frame == 2;
  for (int e = 0; e < 2; ++e) {
    // In profile the far eye is hidden behind the near one.
    if (profile && ((direction == 1 && e == 1) || (direction == 2 && e == 0))) continue;
    const int x = ex[e];
    if (blink && eyes != glasses && eyes != cyclops) {
      img.fill_rect(x, ey + 1, 2, 1, pal::ink);
      continue;
    }
    switch (eyes) {
      case dots: img.fill_rect(x, ey, 2, 3, pal::ink); break;
      case shiny:
        img.fill_rect(x - 1, ey - 1, 3, 4, pal::ink);
        img.set(x, ey - 1, pal::white);
        break;
      case happy:
        img.set(x - 1, ey + 1, pal::ink);
        img.set(x, ey, pal::ink);
        img.set(x + 1, ey, pal::ink);
        img.set(x + 2, ey + 1, pal::ink);
        break;
      case sleepy:
        img.fill_rect(x - 1, ey + 1, 4, 1, pal::ink);
        img.set(x - 1, ey, pal::ink);
        break;
      case glasses:
        img.ellipse_ring(x + 0.5, ey + 1, 3, 3, 1, pal::ink);
        img.fill_rect(x, ey, 2, 2, pal::ink);
        if (!profile && e == 0) img.fill_rect(x + 3, ey, 3, 1, pal::ink);
        break;
      case cyclops: break;
      default: break;
    }
  }
  if (eyes == cyclops) {
    const int x = int(cx + shift * 1.2);
    img.fill_circle(x, ey + 1, 3.5, pal::white);
    img.ellipse_ring(x, ey + 1, 3.5, 3.5, 1, pal::ink);
    if (!blink) img.fill_rect(x - 1, ey, 2, 2, pal::ink);
    else img.fill_rect(x - 3, ey + 1, 6, 1, pal::ink);
  }
  // Cheeks and mouth.
  if (!profile) {
    img.fill_rect(ex[0] - 2, ey + 4, 2, 1, with_alpha(pal::blush, 200));
    img.fill_rect(ex[1] + 2, ey + 4, 2, 1, with_alpha(pal::blush, 200));
  }
  const int mx = int(cx + shift * 1.3) - 1, my = ey + 5;
  if (frame == 1) {
    img.fill_rect(mx, my, 3, 2, pal::ink);
    img.set(mx + 1, my + 1, accent == pal::ink ? pal::berry : pal::red);
  } else {
    img.set(mx, my, pal::ink);
    img.set(mx + 1, my + 1, pal::ink);
    img.set(mx + 2, my, pal::ink);
  }
}

}  // namespace

Image skin_picture(int skin, int direction, int frame) {
  const Design d = design(skin);
  Image img(cell, cell);
  static const double squash_x[4] = {1.0, 1.06, 1.0, 0.95};
  static const double squash_y[4] = {1.0, 0.92, 1.0, 1.05};
  double rx = 12.2 * squash_x[frame & 3], ry = 11.0 * squash_y[frame & 3];
  if (d.shape == egg_body) rx *= 0.9;
  if (d.shape == wide_body) ry *= 0.95;
  const double cx = 15.5, cy = 29.5 - ry;  // feet stay on the ground while it squashes
  const Rgba shade = mix(d.body, pal::ink, 0.3), light = mix(d.body, pal::white, 0.45);
  Image body(cell, cell);
  draw_top(body, d.top, cx, cy - ry + 1, rx, direction, d.body, d.accent);
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 31; ++x) {
      if (!inside_shape(d.shape, x + 0.5, y + 0.5, cx, cy, rx, ry)) continue;
      Rgba c = pattern_at(d.pattern, x, y, cx, cy, direction) ? d.accent : d.body;
      if (d.pattern == belly && c == d.accent) c = mix(d.body, pal::white, 0.6);
      // Light from the top-left, shade toward the bottom-right.
      const double lx = (x + 0.5 - cx) / rx, ly = (y + 0.5 - cy) / ry;
      if (lx + ly > 1.05) c = mix(c, shade, 0.7);
      else if (lx + ly < -1.0) c = mix(c, light, 0.6);
      body.set(x, y, c);
    }
  if (direction != 3) draw_face(body, d.eyes, cx, cy, direction, frame, d.accent);
  else if (d.pattern == plain) body.fill_circle(cx, cy + 4, 2, light);  // a little tail tuft
  if (d.golden) sparkle(body, 26, 6 + frame, 2, pal::white);
  body.outline(pal::ink, false);
  img.blit(body, 0, 0);
  for (int i = 0; i < cell; ++i) {
    img.set(31, i, clear);
    img.set(i, 31, clear);
  }
  return img;
}

std::vector<Sheet> skin_sheets() {
  std::vector<Image> frames;
  for (int s = 0; s < skin_count; ++s) {
    Image f(4 * cell, 4 * cell);
    for (int dir = 0; dir < 4; ++dir)
      for (int col = 0; col < 4; ++col) f.blit(skin_picture(s, dir, col), col * cell, dir * cell);
    frames.push_back(std::move(f));
  }
  return {make_sheet("skin_sheet", std::move(frames))};
}

}  // namespace assetgen
