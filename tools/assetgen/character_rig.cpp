// character_rig.cpp -- Vessa (red fur-trimmed hood, long brown hair), Lumo (small and round in
// a puffy blue parka) and Kettrin (tall, cat-eared knit hat, round glasses, purple coat),
// painted from ellipses and strokes with a thick dark outline.
#include <cmath>

#include "characters.h"
#include "palette.h"

namespace assetgen {

namespace {

// One character's colours. The rows of looks fill the fields by position, so a new field belongs
// after eye or every row shifts; skin_shade has a default because no row gives it.
struct Look {
  Rgba skin, hair, hair_shade, coat, coat_shade, trim, mitten, eye;
  Rgba skin_shade = pal::skin_shade;
};

// The row number is the character number that the painting functions branch on: 0 Vessa, 1 Lumo, 2
// Kettrin. Reordering rows would put one character's colours on another's clothes.
const Look looks[character_count] = {
    {pal::skin, pal::brown, pal::dark_brown, pal::berry, pal::plum, pal::snow, pal::sand, pal::green},
    {pal::skin, pal::ice, pal::sky, pal::sky, pal::blue, pal::snow, pal::berry, pal::blue},
    {pal::skin, pal::sand, pal::gold, pal::purple, pal::navy, pal::teal, pal::orange, pal::plum},
};

// Drawing in head units: (0, 0) is the head's centre, 1 is the head's radius.
struct Pen {
  // Held by reference, so the picture must outlive the pen, and the const methods still paint on
  // it.
  Image& img;
  // Head centre and radius in pixels. With x = 100 and r = 20, an offset of 0.5 lands at 110. The
  // radius must be above zero, since the rims divide by it.
  double x, y, r;
  void ell(double dx, double dy, double rx, double ry, Rgba c) const {
    img.fill_ellipse(x + dx * r, y + dy * r, rx * r, ry * r, c);
  }
  // The same shapes with a one-pixel dark rim drawn first.
  void oell(double dx, double dy, double rx, double ry, Rgba c) const {
    // One pixel expressed in head units: at r = 20 this is 0.05, which ell multiplies back to 1.
    const double o = 1.0 / r;
    ell(dx, dy, rx + o, ry + o, pal::ink);
    ell(dx, dy, rx, ry, c);
  }
  void ostroke(double x0, double y0, double x1, double y1, double w, Rgba c) const {
    stroke(x0, y0, x1, y1, w + 1.0 / r, pal::ink);
    stroke(x0, y0, x1, y1, w, c);
  }
  void ring(double dx, double dy, double rx, double ry, double t, Rgba c) const {
    img.ellipse_ring(x + dx * r, y + dy * r, rx * r, ry * r, t * r, c);
  }
  void poly(std::initializer_list<Point> pts, Rgba c) const {
    std::vector<Point> p;
    for (auto q : pts) p.push_back({x + q.x * r, y + q.y * r});
    img.fill_polygon(p, c);
  }
  void stroke(double x0, double y0, double x1, double y1, double w, Rgba c) const {
    img.thick_line(x + x0 * r, y + y0 * r, x + x1 * r, y + y1 * r, w * r, c);
  }
  // Unlike ell, the position is the top-left corner, not the centre. Sizes are rounded but kept at
  // one pixel or more, so a 0.04 detail at r = 8, which rounds to 0, still shows.
  void box(double dx, double dy, double w, double h, Rgba c) const {
    img.fill_rect(int(std::lround(x + dx * r)), int(std::lround(y + dy * r)), std::max(1, int(std::lround(w * r))),
                  std::max(1, int(std::lround(h * r))), c);
  }
};

struct Arm {
  double hx, hy;  // hand, in head units
  // Extra marks on the mitten: a line across it, a thumb, or two raised fingers. With none set the
  // hand is a plain mitten.
  bool fist = false, open = false, vee = false;
};

struct PoseDef {
  Arm left, right;
  // Brings both arms in front of the face and paints the mug over the hands.
  bool mug = false;
};

// Indexed by pose number, and face picks eyes and mouth by the same numbers, so a row cannot move
// alone. Left means the picture's left, negative x; y grows downwards, so a hand at 3.3 hangs low
// and one at -1.1 is raised above the head's centre.
const PoseDef poses[pose_count] = {
    {{-1.35, 3.3}, {1.95, -0.5, false, true}},          // 0 waving
    {{-2.05, -1.1, false, true}, {2.05, -1.1, false, true}},  // 1 cheering
    {{-1.35, 3.3}, {1.25, 0.45, false, false, true}},   // 2 peace sign
    {{-0.98, 0.62}, {0.98, 0.62}},                      // 3 surprised, hands on cheeks
    {{0.1, 2.5}, {0.3, 1.08, true}},                    // 4 thinking
    {{-1.35, 3.3}, {1.55, -0.25, true}},                // 5 fist pump
    {{-0.52, 2.12}, {0.52, 2.12}, true},                // 6 warm cocoa
};

void body(const Pen& p, int c, const Look& k) {
  if (c == 1) {  // Lumo: a round puffy parka
    // Coat, shade, then a smaller coat ellipse shifted up and left: what remains of the shade is a
    // crescent at the lower right.
    p.ell(0, 2.55, 1.7, 1.75, k.coat);
    p.ell(0.5, 2.9, 1.2, 1.4, k.coat_shade);
    p.ell(-0.15, 2.5, 1.45, 1.55, k.coat);
    // Quilted puffs across the parka.
    for (int i = 0; i < 4; ++i) {
      // Half the parka's width at this height, from the ellipse equation, so each seam ends inside
      // the curve. At y = 1.55 it is 1.55 * sqrt(1 - 0.327), about 1.27. The max keeps the root
      // from going negative if a row is moved off the ellipse.
      const double y = 1.55 + i * 0.6, half = 1.55 * std::sqrt(std::max(0.0, 1 - std::pow((y - 2.55) / 1.75, 2)));
      p.stroke(-half + 0.15, y, half - 0.15, y + 0.05, 0.035, k.coat_shade);
      p.stroke(-half + 0.3, y - 0.1, -0.3, y - 0.12, 0.03, mix(k.coat, pal::white, 0.35));
    }
    p.stroke(0, 1.2, 0, 4.1, 0.05, k.coat_shade);
    p.ell(0, 3.3, 1.8, 0.25, k.trim);
    for (int i = 0; i < 3; ++i) p.ell(0.22, 1.75 + i * 0.55, 0.09, 0.09, pal::sand);
    return;
  }
  // Half the shoulder width; the coat flares to 1.5 times this at y = 8.
  const double s = c == 2 ? 1.25 : 1.35;
  p.poly({{-s, 1.3}, {s, 1.3}, {s * 1.5, 8}, {-s * 1.5, 8}}, k.coat);
  p.ell(-s + 0.2, 1.55, 0.55, 0.45, k.coat);
  p.ell(s - 0.2, 1.55, 0.55, 0.45, k.coat);
  p.poly({{s * 0.55, 1.3}, {s, 1.3}, {s * 1.5, 8}, {s * 0.8, 8}}, k.coat_shade);
  // Toggles or buttons down the front.
  for (int i = 0; i < 4; ++i) p.ell(0.12, 2.0 + i * 0.7, 0.11, 0.11, c == 0 ? pal::snow : pal::sand);
  p.stroke(0.02, 1.4, 0.02, 8, 0.03, k.coat_shade);
  // Pockets with a stitched flap, and a light edge down the lit side.
  for (int side = -1; side <= 1; side += 2) {
    // Because box takes a left edge, the mirrored pocket starts at -1.15: the right one spans 0.45
    // to 1.15, the left one -1.15 to -0.45.
    p.box(side > 0 ? 0.45 : -1.15, 3.65, 0.7, 0.08, k.coat_shade);
    p.box(side > 0 ? 0.47 : -1.13, 3.73, 0.66, 0.5, mix(k.coat, k.coat_shade, 0.4));
  }
  p.stroke(-s + 0.12, 1.6, -s * 1.45 + 0.12, 7.5, 0.04, mix(k.coat, pal::white, 0.25));
  if (c == 2) p.box(-s * 1.1, 3.3, s * 2.2, 0.22, k.coat_shade);  // Kettrin's belt
  if (c == 0) {  // fur hem at the cuffs and a gold scarf
    p.ell(0, 1.18, 0.95, 0.33, pal::gold);
    p.poly({{0.35, 1.2}, {0.75, 1.25}, {0.7, 2.45}, {0.35, 2.4}}, pal::gold);
    p.poly({{0.35, 2.2}, {0.7, 2.25}, {0.7, 2.45}, {0.35, 2.4}}, pal::sand);
    p.ell(0, 1.05, 0.8, 0.12, pal::sand);
  } else {  // Kettrin: a long teal scarf
    p.ell(0, 1.15, 0.95, 0.32, k.trim);
    p.poly({{-0.55, 1.2}, {-0.15, 1.25}, {-0.25, 3.2}, {-0.65, 3.1}}, k.trim);
    for (int i = 0; i < 3; ++i) p.box(-0.62, 1.7 + i * 0.5, 0.42, 0.12, pal::mint);
    p.poly({{-0.7, 3.1}, {-0.2, 3.2}, {-0.25, 3.4}, {-0.72, 3.32}}, pal::mint);
  }
}

// Painted first of all, so hood, body and face cover the parts that should be hidden. Lumo has no
// hair behind the head.
void hair_back(const Pen& p, int c, const Look& k) {
  if (c == 0) {
    p.ell(0, 0.7, 1.25, 1.35, k.hair_shade);
    p.poly({{-1.2, 0.4}, {1.2, 0.4}, {1.25, 2.6}, {0.7, 2.3}, {0, 2.6}, {-0.7, 2.3}, {-1.25, 2.6}}, k.hair);
  } else if (c == 2) {
    p.ell(0, 0.25, 1.22, 1.2, k.hair_shade);
    p.poly({{-1.18, 0.2}, {1.18, 0.2}, {1.12, 1.15}, {-1.12, 1.15}}, k.hair);
  }
}

void hood_back(const Pen& p, int c, const Look& k) {
  if (c == 0) {
    p.ell(0, -0.05, 1.62, 1.58, k.coat);
    p.ell(0.45, 0.1, 1.15, 1.35, k.coat_shade);
    p.ell(-0.1, -0.12, 1.45, 1.45, k.coat);
  }
  if (c == 1) {
    p.ell(0, 0.0, 1.55, 1.45, k.coat);
    p.ell(0, -1.45, 0.38, 0.36, k.trim);  // pom-pom
  }
}

// Painted after the face so that fur or hat overlaps its edge. Kettrin has no part in hood_back;
// the whole hat is here.
void hood_front(const Pen& p, int c, const Look& k) {
  if (c == 0) {
    p.ring(0, -0.12, 1.36, 1.34, 0.3, k.trim);
    for (int i = 0; i < 14; ++i) {  // fluffy edge
      const double a = i * 6.2832 / 14;
      p.ell(1.33 * std::cos(a), -0.12 + 1.31 * std::sin(a), 0.15, 0.15, k.trim);
    }
    p.ring(0, -0.12, 1.2, 1.18, 0.06, pal::frost);
  } else if (c == 1) {
    for (int i = 0; i < 18; ++i) {
      const double a = i * 6.2832 / 18;
      p.ell(1.25 * std::cos(a), 0.05 + 1.15 * std::sin(a), 0.3, 0.3, k.trim);
    }
    // Every second puff gets a pale dot, shifted slightly right and down to shade the fur.
    for (int i = 0; i < 18; i += 2) {
      const double a = i * 6.2832 / 18;
      p.ell(1.33 * std::cos(a) + 0.06, 0.1 + 1.22 * std::sin(a), 0.1, 0.1, pal::pale);
    }
  } else {  // Kettrin: the cat-eared knit hat
    p.poly({{-1.05, -0.75}, {-0.85, -1.85}, {-0.35, -1.15}}, pal::orange);
    p.poly({{1.05, -0.75}, {0.85, -1.85}, {0.35, -1.15}}, pal::orange);
    p.poly({{-0.9, -0.95}, {-0.82, -1.55}, {-0.52, -1.15}}, pal::pink);
    p.poly({{0.9, -0.95}, {0.82, -1.55}, {0.52, -1.15}}, pal::pink);
    p.ell(0, -0.7, 1.18, 0.78, pal::orange);
    // The ribs fan out a little towards the brim, and the outer ones start lower to follow the
    // crown: -1.35 in the middle, -1.19 at either end.
    for (int i = -4; i <= 4; ++i) p.stroke(i * 0.24, -1.35 + std::abs(i) * 0.04, i * 0.26, -0.55, 0.035, pal::berry);
    p.box(-1.2, -0.65, 2.4, 0.34, pal::sand);
    for (int i = -5; i <= 4; ++i) p.box(i * 0.23 + 0.05, -0.65, 0.07, 0.34, pal::gold);
  }
}

void face(const Pen& p, int c, int pose, const Look& k) {
  const double ry = c == 1 ? 0.93 : 1.05, rx = c == 2 ? 0.95 : 1.0;
  p.oell(0, 0, rx, ry, k.skin_shade);
  // Smaller than the shaded ellipse and shifted up and left, which leaves a darker rim at the
  // lower right.
  p.ell(-0.06, -0.03, rx * 0.94, ry * 0.96, k.skin);
  // Bangs.
  if (c == 0) {
    p.ell(0, -0.62, 1.02, 0.5, k.hair);
    p.poly({{-0.95, -0.55}, {-0.55, -0.45}, {-0.8, 0.25}}, k.hair);
    p.poly({{0.95, -0.55}, {0.55, -0.45}, {0.8, 0.25}}, k.hair);
    p.poly({{-0.5, -0.6}, {-0.05, -0.55}, {-0.3, -0.15}}, k.hair);
    p.poly({{0.05, -0.6}, {0.55, -0.6}, {0.35, -0.2}}, k.hair);
    p.stroke(-0.55, -0.85, -0.1, -0.9, 0.05, mix(k.hair, pal::white, 0.35));
  } else if (c == 1) {
    p.poly({{-0.45, -0.85}, {0.1, -0.95}, {-0.1, -0.45}}, k.hair);
    p.poly({{0.0, -0.92}, {0.55, -0.8}, {0.3, -0.5}}, k.hair);
    p.ell(-0.05, -0.82, 0.5, 0.16, k.hair);
  } else {
    p.ell(0, -0.42, 0.98, 0.32, k.hair);
    p.poly({{-0.95, -0.35}, {0.95, -0.35}, {0.92, -0.05}, {0.5, -0.12}, {0.2, -0.02}, {-0.2, -0.12}, {-0.6, -0.04}, {-0.93, -0.15}}, k.hair);
    p.poly({{-0.98, -0.2}, {-0.7, -0.1}, {-0.85, 0.75}, {-1.02, 0.6}}, k.hair);
    p.poly({{0.98, -0.2}, {0.7, -0.1}, {0.85, 0.75}, {1.02, 0.6}}, k.hair);
  }
  // Eyes, brows, cheeks, glasses, nose and mouth are all placed from ey, so Kettrin's larger value
  // lowers them together.
  const double ey = c == 2 ? 0.28 : 0.18, ex = 0.42;
  const bool happy = pose == 1, wink = pose == 2, wide = pose == 3, up = pose == 4, sleepy = pose == 6;
  for (int side = -1; side <= 1; side += 2) {
    const double x = side * ex;
    if (happy || (wink && side < 0)) {  // closed, smiling eyes
      p.stroke(x - 0.14, ey + 0.05, x, ey - 0.08, 0.055, pal::ink);
      p.stroke(x, ey - 0.08, x + 0.14, ey + 0.05, 0.055, pal::ink);
    } else if (sleepy) {
      // The skin ellipse hides the top of the dark one, leaving a sliver under the lid line.
      p.ell(x, ey + 0.08, 0.14, 0.09, pal::ink);
      p.ell(x, ey + 0.04, 0.14, 0.06, k.skin);
      p.stroke(x - 0.16, ey + 0.05, x + 0.16, ey + 0.05, 0.045, pal::ink);
    } else {
      const double h = wide ? 0.24 : 0.2, w = wide ? 0.14 : 0.12;
      p.ell(x, ey, w + 0.035, h + 0.035, pal::ink);
      p.ell(x, ey + 0.02, w, h, wide ? pal::white : k.eye);
      if (!wide) p.ell(x, ey + 0.1, w * 0.8, h * 0.45, mix(k.eye, pal::white, 0.35));
      // The pupil sits 0.08 below the eye's centre, or 0.04 above it when thinking, which makes
      // the character look up.
      p.ell(x, ey + (up ? -0.06 : 0.06) + 0.02, w * 0.6, h * 0.55, pal::ink);
      p.ell(x - 0.04, ey - 0.07, w * 0.38, h * 0.3, pal::white);
      p.box(x + 0.03, ey + 0.1, 0.04, 0.04, pal::white);
    }
    // Brows: angled when determined.
    const double by = ey - 0.34 - (wide ? 0.06 : 0);
    if (pose == 5) p.stroke(x - side * 0.14, by - 0.04, x + side * 0.12, by + 0.06, 0.04, k.hair_shade);
    else p.stroke(x - 0.12, by + 0.02, x + 0.12, by - 0.01 * side, 0.035, k.hair_shade);
    // Cheeks.
    p.ell(side * 0.62, ey + 0.3, 0.15, 0.08, with_alpha(pal::blush, sleepy || pose == 1 ? 230 : 170));
  }
  if (c == 2) {  // round glasses
    for (int side = -1; side <= 1; side += 2) p.ring(side * ex, ey + 0.02, 0.27, 0.27, 0.05, pal::teal);
    // The bridge ends at 0.15 on each side, where the lenses' inner edges lie: 0.42 - 0.27.
    p.stroke(-0.15, ey, 0.15, ey, 0.04, pal::teal);
    for (int side = -1; side <= 1; side += 2) p.stroke(side * ex - 0.15, ey - 0.12, side * ex - 0.08, ey - 0.19, 0.03, pal::white);
  }
  p.box(0.05, ey + 0.27, 0.06, 0.04, k.skin_shade);  // nose
  const double my = ey + 0.52;
  // Cheering and the fist pump share the open laugh; waving and cocoa fall to the default smile.
  switch (pose) {
    case 1:
    case 5:
      p.ell(0, my + 0.02, 0.2, 0.13, pal::ink);
      p.ell(0, my + 0.0, 0.16, 0.08, pal::white);
      p.ell(0, my + 0.08, 0.12, 0.05, pal::red);
      break;
    case 2:
      p.stroke(-0.14, my - 0.02, 0, my + 0.06, 0.04, pal::ink);
      p.stroke(0, my + 0.06, 0.14, my - 0.02, 0.04, pal::ink);
      p.ell(0.05, my + 0.1, 0.06, 0.05, pal::red);
      break;
    case 3: p.ring(0, my + 0.02, 0.08, 0.1, 0.04, pal::ink); break;
    case 4: p.stroke(-0.08, my, 0.1, my - 0.02, 0.035, pal::ink); break;
    default:
      p.stroke(-0.13, my - 0.03, 0, my + 0.05, 0.04, pal::ink);
      p.stroke(0, my + 0.05, 0.13, my - 0.03, 0.04, pal::ink);
      break;
  }
  if (pose == 4) p.ell(0.95, -0.55, 0.08, 0.12, pal::ice);  // a thinking sweat drop
}

// Draws a two-part arm from the shoulder to the hand; side is -1 or 1 and mirrors it. The hand
// must not lie exactly on the shoulder, as the direction is divided by the distance between them.
void arm(const Pen& p, int c, const Look& k, double side, const Arm& a) {
  const double sx = side * (c == 1 ? 1.2 : 1.05), sy = c == 1 ? 1.75 : 1.55;
  // The elbow bends outward from the straight line.
  const double mx = (sx + a.hx) / 2, my = (sy + a.hy) / 2;
  const double vx = a.hx - sx, vy = a.hy - sy, len = std::sqrt(vx * vx + vy * vy);
  double nx = -vy / len, ny = vx / len;
  // Of the two perpendiculars, take the one pointing away from the body. For Vessa's waving pose
  // the left shoulder (-1.05, 1.55) and hand (-1.35, 3.3) give an elbow near (-1.50, 2.37).
  if (nx * side < 0) {
    nx = -nx;
    ny = -ny;
  }
  const double ex = mx + nx * 0.3, ey = my + ny * 0.3;
  const double w = c == 1 ? 0.33 : 0.27;
  p.ostroke(sx, sy, ex, ey, w, k.coat);
  p.ostroke(ex, ey, a.hx, a.hy, w, k.coat);
  // The forearm's dark rim crosses the upper arm at the elbow; painting the upper arm again
  // without a rim closes the joint.
  p.stroke(sx, sy, ex, ey, w, k.coat);
  p.stroke(ex, ey, a.hx, a.hy, w * 0.45, k.coat_shade);
  // A cuff and a mitten.
  const double cx = a.hx - vx / len * 0.05, cy = a.hy - vy / len * 0.05;
  // The cuff sits about a third of the way back along the forearm, and the mitten painted next
  // overlaps it.
  p.oell(cx - (a.hx - ex) * 0.3, cy - (a.hy - ey) * 0.3, w * 1.05, w * 1.05, c == 0 ? pal::snow : k.coat_shade);
  p.oell(a.hx, a.hy, 0.27, 0.25, k.mitten);
  if (a.open) p.ell(a.hx + side * 0.2, a.hy - 0.18, 0.09, 0.14, k.mitten);  // the thumb
  if (a.vee) {
    p.stroke(a.hx - 0.05, a.hy - 0.1, a.hx - 0.18, a.hy - 0.55, 0.07, k.skin);
    p.stroke(a.hx + 0.05, a.hy - 0.1, a.hx + 0.12, a.hy - 0.56, 0.07, k.skin);
  }
  if (a.fist) p.stroke(a.hx - 0.15, a.hy - 0.05, a.hx + 0.15, a.hy - 0.05, 0.03, mix(k.mitten, pal::ink, 0.4));
  p.ell(a.hx - 0.08, a.hy - 0.08, 0.08, 0.06, mix(k.mitten, pal::white, 0.5));
}

// Uses the body's pen, as the arms do, so it stays between the hands when the head leans.
void mug(const Pen& p) {
  p.box(-0.32, 1.75, 0.64, 0.62, pal::snow);
  p.ring(0.38, 2.05, 0.16, 0.18, 0.06, pal::snow);
  p.box(-0.32, 1.92, 0.64, 0.1, pal::berry);
  p.ell(0, 1.75, 0.32, 0.07, pal::brown);
  for (int i = -1; i <= 1; i += 2) p.stroke(i * 0.12, 1.55, i * 0.15 + 0.05, 1.2, 0.03, with_alpha(pal::white, 160));
}

}  // namespace

// Paints back to front on a layer of its own, so the outlines follow this character and not what
// img already holds. Character and pose numbers wrap round, negative ones too: with three
// characters, -1 becomes 2.
void paint_character(Image& img, int c, int pose, double hx, double hy, double r) {
  c = ((c % character_count) + character_count) % character_count;
  pose = ((pose % pose_count) + pose_count) % pose_count;
  const Look& k = looks[c];
  const PoseDef& d = poses[pose];
  Image layer(img.width(), img.height());
  const Pen p{layer, hx, hy, r};
  // Each pose leans and lifts the head a little, so the poses read differently at a glance.
  static const double lean[pose_count] = {0.05, 0, 0.07, 0, -0.09, 0.05, -0.05};
  // Negative values raise the head: at r = 20 the cheering pose lifts it 1.4 pixels.
  static const double lift[pose_count] = {0, -0.07, 0, 0.03, 0.02, -0.02, 0.05};
  // Hair, hood and face use this shifted pen; body, arms and mug keep p, so the head moves against
  // a still body.
  const Pen h{layer, hx + lean[pose] * r, hy + lift[pose] * r, r};
  hair_back(h, c, k);
  hood_back(h, c, k);
  body(p, c, k);
  // Arms held low go behind the head; raised ones and hands near the face go in front.
  const bool left_front = d.left.hy < 1.6 || d.mug, right_front = d.right.hy < 1.6 || d.mug;
  // When thinking, the left hand at 2.5 is painted here and the right one at 1.08 after the face.
  // The cocoa hands at 2.12 would count as low, so the mug flag holds them back.
  if (!left_front) arm(p, c, k, -1, d.left);
  if (!right_front) arm(p, c, k, 1, d.right);
  // Edges the hair, hood and body before the face goes on top; the second outline takes in what is
  // added after this.
  layer.outline(pal::ink);
  face(h, c, pose, k);
  hood_front(h, c, k);
  // Vessa's front locks come after the hood so that they fall over its fur trim.
  if (c == 0) {
    for (int side = -1; side <= 1; side += 2) {
      h.poly({{side * 0.78, 0.2}, {side * 1.02, 0.3}, {side * 1.12, 1.9}, {side * 0.95, 2.35}, {side * 0.72, 1.7}}, k.hair);
      h.stroke(side * 0.9, 0.6, side * 0.95, 1.8, 0.04, k.hair_shade);
    }
  }
  if (left_front) arm(p, c, k, -1, d.left);
  if (right_front) arm(p, c, k, 1, d.right);
  if (d.mug) mug(p);
  layer.outline(pal::ink);
  img.blit(layer, 0, 0);
}

}  // namespace assetgen
