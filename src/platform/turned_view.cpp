// turned_view.cpp -- the screen shake's turned view: SDL's software triangle copy (no blend,
// no colour) with its own integer arithmetic, each row's coordinates stepped along instead of
// divided per pixel.
#include "platform/turned_view.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "platform/vectorised.h"

namespace platform {

namespace {

struct GridPoint {
  int x, y;
};

int edge(GridPoint a, GridPoint b, int cx, int cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

bool top_left(GridPoint a, GridPoint b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Division by one divisor over and over, as a multiplication by its reciprocal put right by
// the remainder: the exact quotient, rounded down, without a division per pixel run.
class Divisor {
 public:
  explicit Divisor(std::int64_t d) : d_(d), inverse_(1.0 / static_cast<double>(d)) {}
  std::int64_t floor(std::int64_t n, std::int64_t& rest) const {
    std::int64_t q = static_cast<std::int64_t>(static_cast<double>(n) * inverse_);
    rest = n - q * d_;
    while (rest < 0) --q, rest += d_;
    while (rest >= d_) ++q, rest -= d_;
    return q;
  }
  std::int64_t floor(std::int64_t n) const {
    std::int64_t rest;
    return floor(n, rest);
  }

 private:
  std::int64_t d_;
  double inverse_;
};

// How many pixels from here keep a coordinate's whole part moving by exactly `advance` per
// pixel, for a numerator with remainder `r` (0 <= r < area) growing by `step`; `by` divides
// by |step - advance * area|.
std::int64_t steady_for(std::int64_t r, std::int64_t step, std::int64_t advance, std::int64_t area,
                        const Divisor& by) {
  const std::int64_t e = step - advance * area;
  if (e > 0) return by.floor(area - 1 - r) + 1;
  if (e < 0) return by.floor(r) + 1;
  return std::numeric_limits<std::int64_t>::max();
}

// The triangle d0 d1 d2 (output pixels times two) textured from s0 s1 s2 (pixels of `src`),
// copied onto `dst` as SDL_SW_BlitTriangle copies it. False when a pixel would be read from
// outside `src`; what was written before then is left for the caller to undo.
// `covered` gets the columns [first, end) it wrote in each row of the output.
// A turned view's texture coordinate along a triangle's rows: numerator = row's + column *
// step, each column's share of the step kept as its whole part of the area and the rest, so
// that a row's coordinates need no division: whole(column) + row's whole + 1 where the two
// rests reach the area.
struct ColumnSteps {
  std::vector<std::int32_t> whole, rest;
  ColumnSteps(int columns, std::int64_t step, const Divisor& by_area) : whole(columns), rest(columns) {
    for (int k = 0; k < columns; ++k) {
      std::int64_t r;
      whole[k] = static_cast<std::int32_t>(by_area.floor(k * step, r));
      rest[k] = static_cast<std::int32_t>(r);
    }
  }
};

// Columns [lo, hi] of a row of a triangle copied by the tables, eight at a time: where the
// eight take one row of the room and at most eight columns of it, they are one load and one
// shuffle. False, with nothing written, when a coordinate of the row is negative (SDL cuts
// those towards 0) or reaches outside the room.
SNAKE_VECTORISED
bool copy_row_by_table(const Uint32* __restrict src, std::int64_t size, int pitch, Uint32* __restrict row,
                       std::int64_t lo, std::int64_t hi, std::int64_t nx0, std::int64_t ny0, std::int64_t step_x,
                       std::int64_t step_y, std::int32_t area, const Divisor& by_area, const ColumnSteps& cx,
                       const ColumnSteps& cy) {
  if (nx0 + lo * step_x < 0 || nx0 + hi * step_x < 0 || ny0 + lo * step_y < 0 || ny0 + hi * step_y < 0) return false;
  std::int64_t rn, rm;
  const auto qn = static_cast<std::int32_t>(by_area.floor(nx0, rn)), qm = static_cast<std::int32_t>(by_area.floor(ny0, rm));
  const auto rest_x = static_cast<std::int32_t>(rn), rest_y = static_cast<std::int32_t>(rm);
  const std::int32_t *__restrict whole_x = cx.whole.data(), *__restrict rests_x = cx.rest.data();
  const std::int32_t *__restrict whole_y = cy.whole.data(), *__restrict rests_y = cy.rest.data();
  const auto u_at = [&](std::int64_t k) { return qn + whole_x[k] + (rest_x + rests_x[k] >= area); };
  const auto v_at = [&](std::int64_t k) { return qm + whole_y[k] + (rest_y + rests_y[k] >= area); };
  const std::int64_t u_lo = std::min(u_at(lo), u_at(hi)), u_hi = std::max(u_at(lo), u_at(hi));
  const std::int64_t v_lo = std::min(v_at(lo), v_at(hi)), v_hi = std::max(v_at(lo), v_at(hi));
  constexpr int group = 8;
  if (v_lo * pitch + u_lo < 0 || v_hi * pitch + u_hi + group > size) return false;
  std::int64_t k = lo;
#if defined(__GNUC__) && !defined(__clang__)
  using Lanes = std::int32_t __attribute__((vector_size(group * 4)));
  using Pixels = Uint32 __attribute__((vector_size(group * 4)));
  for (; k + group - 1 <= hi; k += group) {
    Lanes whole, rest, whole_v, rest_v;
    std::memcpy(&whole, whole_x + k, sizeof whole);
    std::memcpy(&rest, rests_x + k, sizeof rest);
    std::memcpy(&whole_v, whole_y + k, sizeof whole_v);
    std::memcpy(&rest_v, rests_y + k, sizeof rest_v);
    const Lanes u = qn + whole - (rest + rest_x >= area);  // a true comparison is -1
    const Lanes vs = qm + whole_v - (rest_v + rest_y >= area);
    const std::int32_t v = vs[0];
    if (v != vs[group - 1] || u[group - 1] < u[0] || u[group - 1] - u[0] >= group) {
      for (int i = 0; i < group; ++i) row[k + i] = src[static_cast<std::int64_t>(vs[i]) * pitch + u[i]];
      continue;
    }
    Pixels near;
    std::memcpy(&near, src + static_cast<std::int64_t>(v) * pitch + u[0], sizeof near);
    const Pixels shown = __builtin_shuffle(near, reinterpret_cast<Pixels>(u - u[0]));
    std::memcpy(row + k, &shown, sizeof shown);
  }
#endif
  for (; k <= hi; ++k) row[k] = src[static_cast<std::int64_t>(v_at(k)) * pitch + u_at(k)];
  return true;
}

bool copy_triangle(const Uint32* src, std::int64_t src_size, int src_pitch, GridPoint s0, GridPoint s1, GridPoint s2,
                   Uint32* dst, int dst_w, int dst_h, int dst_pitch, GridPoint d0, GridPoint d1, GridPoint d2,
                   std::vector<std::array<int, 2>>& covered) {
  int area = edge(d0, d1, d2.x, d2.y);
  if (area == 0) return true;
  // The bounding box, cut to whole pixels and to the output.
  const int min_x = std::min({d0.x, d1.x, d2.x}), max_x = std::max({d0.x, d1.x, d2.x});
  const int min_y = std::min({d0.y, d1.y, d2.y}), max_y = std::max({d0.y, d1.y, d2.y});
  SDL_Rect box{min_x >> 1, min_y >> 1, (max_x - min_x) >> 1, (max_y - min_y) >> 1};
  const SDL_Rect whole{0, 0, dst_w, dst_h};
  if (!SDL_IntersectRect(&box, &whole, &box)) return true;
  // Texture coordinates reach their largest value included, so that one is brought in by 1.
  const int src_max_x = std::max({s0.x, s1.x, s2.x}), src_min_x = std::min({s0.x, s1.x, s2.x});
  const int src_max_y = std::max({s0.y, s1.y, s2.y}), src_min_y = std::min({s0.y, s1.y, s2.y});
  for (GridPoint* sp : {&s0, &s1, &s2}) {
    if (src_max_x > src_min_x && sp->x == src_max_x) --sp->x;
    if (src_max_y > src_min_y && sp->y == src_max_y) --sp->y;
  }
  const bool clockwise = area > 0;
  area = std::abs(area);
  const int sign = clockwise ? 1 : -1;
  const int w0_dx = sign * ((d1.y - d2.y) << 1), w1_dx = sign * ((d2.y - d0.y) << 1),
            w2_dx = sign * ((d0.y - d1.y) << 1);
  const int w0_dy = sign * ((d2.x - d1.x) << 1), w1_dy = sign * ((d0.x - d2.x) << 1),
            w2_dy = sign * ((d1.x - d0.x) << 1);
  const int px = (box.x << 1) + 1, py = (box.y << 1) + 1;
  int w0_row = sign * edge(d1, d2, px, py), w1_row = sign * edge(d2, d0, px, py),
      w2_row = sign * edge(d0, d1, px, py);
  const int bias0 = top_left(d1, d2, clockwise) ? 0 : -1, bias1 = top_left(d2, d0, clockwise) ? 0 : -1,
            bias2 = top_left(d0, d1, clockwise) ? 0 : -1;
  const std::int64_t ax = s0.x - s2.x, bx = s1.x - s2.x, ay = s0.y - s2.y, by = s1.y - s2.y;
  const std::int64_t cx = std::int64_t{s2.x} * area, cy = std::int64_t{s2.y} * area;
  // SDL holds s2 * area, and in some versions the whole numerator, in an int: a view zoomed
  // far in overflows it, and is left to SDL. The numerators are linear over the box, so its
  // corners bound them.
  const auto fits = [](std::int64_t n) { return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max(); };
  if (!fits(cx) || !fits(cy)) return false;
  for (const int cy_ : {0, box.h - 1})
    for (const int cx_ : {0, box.w - 1}) {
      const std::int64_t w0 = w0_row + std::int64_t{cy_} * w0_dy + std::int64_t{cx_} * w0_dx;
      const std::int64_t w1 = w1_row + std::int64_t{cy_} * w1_dy + std::int64_t{cx_} * w1_dx;
      if (!fits(w0 * ax + w1 * bx + cx) || !fits(w0 * ay + w1 * by + cy)) return false;
    }
  const std::int64_t size = src_size;
  const int w_dx[3] = {w0_dx, w1_dx, w2_dx}, bias[3] = {bias0, bias1, bias2};
  const std::int64_t step_x = w0_dx * ax + w1_dx * bx, step_y = w0_dx * ay + w1_dx * by;
  const Divisor by_edge[3] = {Divisor(std::max(std::abs(w0_dx), 1)), Divisor(std::max(std::abs(w1_dx), 1)),
                              Divisor(std::max(std::abs(w2_dx), 1))};
  const Divisor by_area(area), by_x(std::max<std::int64_t>(std::abs(step_x - area), 1)),
      by_y(std::max<std::int64_t>(std::abs(step_y), 1));
  // Shaken hard, the view is zoomed and turned so that a run along a row is short (its
  // column repeats or its row moves on every few pixels): the rows are copied by the tables.
  constexpr std::int64_t short_run = 32;
  const bool by_table = area < (1 << 29) && (std::abs(step_x - area) * short_run > area || std::abs(step_y) * short_run > area);
  std::optional<ColumnSteps> table_x, table_y;
  if (by_table) {
    table_x.emplace(box.w, step_x, by_area);
    table_y.emplace(box.w, step_y, by_area);
  }
  for (int y = 0; y < box.h; ++y, w0_row += w0_dy, w1_row += w1_dy, w2_row += w2_dy) {
    // The pixels of the row inside all three edges, solved from the edge functions.
    const int w_row[3] = {w0_row, w1_row, w2_row};
    std::int64_t lo = 0, hi = box.w - 1;
    for (int k = 0; k < 3; ++k) {
      const std::int64_t at0 = std::int64_t{w_row[k]} + bias[k], d = w_dx[k];
      if (d > 0) lo = std::max(lo, -by_edge[k].floor(at0));
      else if (d < 0) hi = std::min(hi, by_edge[k].floor(at0));
      else if (at0 < 0) hi = -1;
    }
    Uint32* row = dst + static_cast<std::ptrdiff_t>(box.y + y) * dst_pitch + box.x;
    if (lo <= hi) covered[box.y + y] = {box.x + static_cast<int>(lo), box.x + static_cast<int>(hi) + 1};
    // Texture coordinates: numerator / area, cut towards 0; along the row, runs whose row
    // stays and whose column moves on by one are copied whole.
    const std::int64_t nx0 = w0_row * ax + w1_row * bx + cx, ny0 = w0_row * ay + w1_row * by + cy;
    if (by_table && lo <= hi &&
        copy_row_by_table(src, size, src_pitch, row, lo, hi, nx0, ny0, step_x, step_y, area, by_area, *table_x, *table_y))
      continue;
    for (std::int64_t x = lo; x <= hi;) {
      const std::int64_t nx = nx0 + x * step_x, ny = ny0 + x * step_y;
      std::int64_t rx, ry;
      const std::int64_t qx = by_area.floor(nx, rx), qy = by_area.floor(ny, ry);
      std::int64_t run = 1;
      if (qx >= 0 && qy >= 0) {
        run = std::min({hi - x + 1, steady_for(rx, step_x, 1, area, by_x),
                        steady_for(ry, step_y, 0, area, by_y)});
      }
      const std::int64_t u = qx + (qx < 0 && nx != qx * area), v = qy + (qy < 0 && ny != qy * area);
      const std::int64_t from = v * src_pitch + u;
      if (from < 0 || from + run > size) return false;
      std::copy_n(src + from, run, row + x);
      x += run;
    }
  }
  return true;
}


}  // namespace

bool copy_turned_view(const Uint32* room, Uint32* out, int w, int h, int pitch, const SDL_Vertex (&corners)[4]) {
  const std::int64_t size = std::int64_t{pitch} * h;
  // As SDL takes the corners: cut to whole pixels (kept doubled), texture corners in pixels.
  GridPoint at[4], from[4];
  for (int i = 0; i < 4; ++i) {
    at[i] = {static_cast<int>(corners[i].position.x) << 1, static_cast<int>(corners[i].position.y) << 1};
    from[i] = {static_cast<int>(corners[i].tex_coord.x * w), static_cast<int>(corners[i].tex_coord.y * h)};
  }
  // SDL clears the output black first; here only what neither triangle covers is cleared.
  std::vector<std::array<int, 2>> first(h, {0, 0}), second(h, {0, 0});
  const bool copied =
      copy_triangle(room, size, pitch, from[0], from[1], from[2], out, w, h, pitch, at[0], at[1], at[2], first) &&
      copy_triangle(room, size, pitch, from[0], from[2], from[3], out, w, h, pitch, at[0], at[2], at[3], second);
  if (!copied) return false;
  constexpr Uint32 opaque_black = 0xFF000000u;
  for (int y = 0; y < h; ++y) {
    auto a = first[y], b = second[y];
    if (a[0] == a[1]) a = {b[0], b[0]};
    if (b[0] == b[1]) b = {a[1], a[1]};
    if (b[0] < a[0]) std::swap(a, b);
    Uint32* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
    std::fill(row, row + a[0], opaque_black);
    std::fill(row + std::max(a[1], 0), row + std::max(b[0], a[1]), opaque_black);
    std::fill(row + std::max(b[1], a[1]), row + w, opaque_black);
  }
  return true;
}

}  // namespace platform
