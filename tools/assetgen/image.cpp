// image.cpp -- the drawing primitives: shapes, blits, scaling and outlines.
#include "image.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Rasterises shapes and copies pictures into a row-major RGBA buffer, deciding for each pixel
// whether it is in or out, with no smoothing of edges. The shapes and blits end in Image::blend,
// which ignores points outside the picture and mixes by alpha, so callers may draw partly or
// wholly off the edge. Whole-picture operations such as fill, outline, scaling and cropping write
// the buffer directly. Call order matters, because each shape paints over what earlier calls left.
// Dice stands apart: its values depend on nothing but the seed and the number of draws already
// made.
Rgba mix(Rgba a, Rgba b, double t) {
  auto m = [t](std::uint8_t x, std::uint8_t y) {
    return std::uint8_t(std::lround(x + (double(y) - double(x)) * t));
  };
  return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba with_alpha(Rgba c, std::uint8_t a) { return Rgba{c.r, c.g, c.b, a}; }

Image::Image(int w, int h, Rgba fill) : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h), fill) {}

void Image::blend(int x, int y, Rgba c) {
  if (!inside(x, y) || c.a == 0) return;
  Rgba& d = px_[idx(x, y)];
  // With nothing underneath, the source replaces the pixel, alpha included, so the hidden colour
  // of a transparent pixel never leaks into the mix.
  if (c.a == 255 || d.a == 0) {
    d = c;
    return;
  }
  // Straight-alpha "over".
  const int sa = c.a, da = d.a * (255 - sa) / 255;
  // oa is at least 1 because sa is, so the division below is defined; adding oa / 2 rounds it.
  // White at alpha 128 over opaque black gives da 127, oa 255 and channels of 128.
  const int oa = sa + da;
  auto ch = [&](int s, int dd) { return std::uint8_t((s * sa + dd * da + oa / 2) / oa); };
  d = Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), std::uint8_t(oa)};
}

void Image::fill(Rgba c) { std::fill(px_.begin(), px_.end(), c); }

// Clipping before the loops keeps a large off-screen rectangle cheap; a width or height of zero or
// less paints nothing.
void Image::fill_rect(int x, int y, int w, int h, Rgba c) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, w_), y1 = std::min(y + h, h_);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) blend(xx, yy, c);
}

void Image::rect(int x, int y, int w, int h, Rgba c) {
  fill_rect(x, y, w, 1, c);
  fill_rect(x, y + h - 1, w, 1, c);
  // The sides skip the top and bottom rows, so a translucent colour is not blended twice at the
  // corners.
  fill_rect(x, y + 1, 1, h - 2, c);
  fill_rect(x + w - 1, y + 1, 1, h - 2, c);
}

void Image::fill_round_rect(int x, int y, int w, int h, int r, Rgba c) {
  r = std::min({r, w / 2, h / 2});
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      // Distance from the nearest corner centre decides the rounded corners.
      const int cx = xx < r ? r : (xx >= w - r ? w - r - 1 : xx);
      const int cy = yy < r ? r : (yy >= h - r ? h - r - 1 : yy);
      const double dx = xx - cx, dy = yy - cy;
      // The bound works out to r * r + 0.0625. Outside the corner squares dx and dy are both 0 and
      // always pass; with r = 4 the offset (4, 0) is painted and (3, 3) is not.
      if (dx * dx + dy * dy <= (r + 0.25) * (r + 0.25) - 0.5 * r) blend(x + xx, y + yy, c);
    }
}

void Image::fill_ellipse(double cx, double cy, double rx, double ry, Rgba c) {
  if (rx <= 0 || ry <= 0) return;
  const int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
  const int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Testing pixel centres keeps whole-number circles symmetric: cx = 2 with rx = 2 covers
      // columns 0 to 3.
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) blend(x, y, c);
    }
}

void Image::ellipse_ring(double cx, double cy, double rx, double ry, double thick, Rgba c) {
  const int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
  const int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
  const double irx = rx - thick, iry = ry - thick;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double dx = (x + 0.5 - cx), dy = (y + 0.5 - cy);
      const bool out = (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0;
      // When the thickness reaches either radius there is no hole, and the ring becomes a filled
      // ellipse.
      const bool in = irx > 0 && iry > 0 && (dx * dx) / (irx * irx) + (dy * dy) / (iry * iry) < 1.0;
      if (out && !in) blend(x, y, c);
    }
}

// Bresenham's line: err tracks the drift from the true line, and both end points are painted. One
// pass may step in x and in y, which gives the diagonal moves.
void Image::line(int x0, int y0, int x1, int y1, Rgba c) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (true) {
    blend(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Image::thick_line(double x0, double y0, double x1, double y1, double r, Rgba c) {
  const int bx0 = int(std::floor(std::min(x0, x1) - r)), bx1 = int(std::ceil(std::max(x0, x1) + r));
  const int by0 = int(std::floor(std::min(y0, y1) - r)), by1 = int(std::ceil(std::max(y0, y1) + r));
  const double vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x) {
      const double px = x + 0.5 - x0, py = y + 0.5 - y0;
      // t is the nearest point along the segment. Clamping it to 0..1 gives round ends, and a
      // zero-length line becomes a disc of radius r.
      double t = len2 > 0 ? (px * vx + py * vy) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double ex = px - t * vx, ey = py - t * vy;
      if (ex * ex + ey * ey <= r * r) blend(x, y, c);
    }
}

// Even-odd scanline fill: each row collects its edge crossings, sorts them and paints between
// pairs. The last point joins the first by itself, and concave outlines work.
void Image::fill_polygon(const std::vector<Point>& pts, Rgba c) {
  if (pts.size() < 3) return;
  double miny = pts[0].y, maxy = pts[0].y;
  for (auto& p : pts) {
    miny = std::min(miny, p.y);
    maxy = std::max(maxy, p.y);
  }
  std::vector<double> xs;
  for (int y = int(std::floor(miny)); y <= int(std::ceil(maxy)); ++y) {
    const double sy = y + 0.5;
    xs.clear();
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Point a = pts[i], b = pts[(i + 1) % pts.size()];
      // Each edge owns its upper end but not its lower one, so a vertex on the scanline is not
      // counted twice and crossings stay even. Horizontal edges never match, which also avoids
      // dividing by zero.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
        xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    // A pixel belongs to the span holding its centre, left end included and right end not, so
    // shapes sharing an edge do not overlap. Crossings at 2.0 and 5.0 paint columns 2, 3 and 4.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5)); x < int(std::ceil(xs[i + 1] - 0.5)); ++x) blend(x, y, c);
  }
}

void Image::vertical_gradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
  // Dividing by h - 1 makes the last row exactly the bottom colour; a single row takes the top
  // one.
  for (int yy = 0; yy < h; ++yy) fill_rect(x, y + yy, w, 1, mix(top, bottom, h > 1 ? double(yy) / (h - 1) : 0));
}

void Image::blit(const Image& src, int dx, int dy) { blit_part(src, 0, 0, src.w_, src.h_, dx, dy); }

void Image::blit_part(const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) blend(dx + x, dy + y, src.get(sx + x, sy + y));
}

void Image::blit_scaled(const Image& src, int dx, int dy, int factor) {
  for (int y = 0; y < src.h_; ++y)
    for (int x = 0; x < src.w_; ++x) {
      const Rgba c = src.px_[src.idx(x, y)];
      if (c.a) fill_rect(dx + x * factor, dy + y * factor, factor, factor, c);
    }
}

Image Image::scaled(int factor) const {
  Image out(w_ * factor, h_ * factor);
  for (int y = 0; y < out.h_; ++y)
    for (int x = 0; x < out.w_; ++x) out.px_[out.idx(x, y)] = px_[idx(x / factor, y / factor)];
  return out;
}

Image Image::scaled_down(int factor) const {
  // Rows and columns beyond a whole multiple are dropped: 10 wide by a factor of 4 gives 2, taken
  // from columns 0 and 4.
  Image out(w_ / factor, h_ / factor);
  for (int y = 0; y < out.h_; ++y)
    for (int x = 0; x < out.w_; ++x) out.px_[out.idx(x, y)] = px_[idx(x * factor, y * factor)];
  return out;
}

Image Image::cropped(int x, int y, int w, int h) const {
  Image out(w, h);
  // Parts of the crop outside the picture come out transparent, so the result is always w by h.
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) out.px_[out.idx(xx, yy)] = get(x + xx, y + yy);
  return out;
}

void Image::outline(Rgba c, bool diagonals) {
  // Solidity is recorded before painting; otherwise new outline pixels would count as solid and
  // the outline would spread.
  std::vector<bool> solid(px_.size());
  for (std::size_t i = 0; i < px_.size(); ++i) solid[i] = px_[i].a > 127;
  auto is = [&](int x, int y) { return inside(x, y) && solid[idx(x, y)]; };
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      // Faint pixels, alpha 1 to 127, neither receive an outline nor cause one.
      if (is(x, y) || px_[idx(x, y)].a > 0) continue;
      bool near = is(x - 1, y) || is(x + 1, y) || is(x, y - 1) || is(x, y + 1);
      if (diagonals) near = near || is(x - 1, y - 1) || is(x + 1, y - 1) || is(x - 1, y + 1) || is(x + 1, y + 1);
      if (near) px_[idx(x, y)] = c;
    }
}

std::uint64_t Dice::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The top 53 bits divided by 2^53 fit a double exactly, so the result stays below 1.
double Dice::unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
// An n of zero or less returns 0 without using up a draw.
int Dice::below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
double Dice::range(double lo, double hi) { return lo + (hi - lo) * unit(); }

}  // namespace assetgen
