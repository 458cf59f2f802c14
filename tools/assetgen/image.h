// image.h -- an RGBA picture and the drawing primitives every sprite family is painted with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A colour from 0xRRGGBB, opaque unless told.
constexpr Rgba hex(std::uint32_t v, std::uint8_t a = 255) {
  return Rgba{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), a};
}
constexpr Rgba clear{0, 0, 0, 0};

Rgba mix(Rgba a, Rgba b, double t);  // t = 0 gives a, 1 gives b (alpha mixed too)
Rgba with_alpha(Rgba c, std::uint8_t a);

struct Point {
  double x = 0, y = 0;
};

class Image {
 public:
  Image() = default;
  Image(int w, int h, Rgba fill = clear);

  int width() const { return w_; }
  int height() const { return h_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  Rgba get(int x, int y) const { return inside(x, y) ? px_[idx(x, y)] : clear; }
  void set(int x, int y, Rgba c) {
    if (inside(x, y)) px_[idx(x, y)] = c;
  }
  // Paints c over the pixel by its alpha.
  void blend(int x, int y, Rgba c);
  const std::vector<Rgba>& pixels() const { return px_; }

  // Shapes; every one is painted with blend().
  void fill(Rgba c);
  void fill_rect(int x, int y, int w, int h, Rgba c);
  void rect(int x, int y, int w, int h, Rgba c);  // one-pixel outline
  void fill_round_rect(int x, int y, int w, int h, int r, Rgba c);
  void fill_ellipse(double cx, double cy, double rx, double ry, Rgba c);
  void fill_circle(double cx, double cy, double r, Rgba c) { fill_ellipse(cx, cy, r, r, c); }
  void ellipse_ring(double cx, double cy, double rx, double ry, double thick, Rgba c);
  void line(int x0, int y0, int x1, int y1, Rgba c);
  void thick_line(double x0, double y0, double x1, double y1, double r, Rgba c);
  void fill_polygon(const std::vector<Point>& pts, Rgba c);
  void vertical_gradient(int x, int y, int w, int h, Rgba top, Rgba bottom);

  // Copies another picture over this one (alpha over), top-left at (dx, dy).
  void blit(const Image& src, int dx, int dy);
  void blit_part(const Image& src, int sx, int sy, int w, int h, int dx, int dy);
  // Alpha-over copy scaled up by a whole factor, nearest neighbour.
  void blit_scaled(const Image& src, int dx, int dy, int factor);
  Image scaled(int factor) const;
  Image scaled_down(int factor) const;  // keeps one pixel of every factor x factor block
  Image cropped(int x, int y, int w, int h) const;

  // A one-pixel outline of colour c around every opaque pixel (on transparent neighbours).
  void outline(Rgba c, bool diagonals = false);

 private:
  std::size_t idx(int x, int y) const { return std::size_t(y) * std::size_t(w_) + std::size_t(x); }
  int w_ = 0, h_ = 0;
  std::vector<Rgba> px_;
};

// A small deterministic random source (splitmix64), so every run paints the same pixels.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double unit();                      // [0, 1)
  int below(int n);                   // 0 .. n-1
  double range(double lo, double hi); // [lo, hi)

 private:
  std::uint64_t state_;
};

}  // namespace assetgen
