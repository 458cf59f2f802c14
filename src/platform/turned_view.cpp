// turned_view.cpp -- the screen shake's turned view: SDL's software triangle copy (no blend,
// no colour) with its own integer arithmetic, but every quotient carried along from row to row
// and column to column instead of divided out, and the room copied in long straight runs.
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

int edge(GridPoint a, GridPoint b, int cx, int cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

bool top_left(GridPoint a, GridPoint b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// -1 for true, 0 for false: a mask that picks a value without a branch to guess.
[[gnu::always_inline]] inline std::int64_t mask(bool b) { return -static_cast<std::int64_t>(b); }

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
  std::int64_t divisor() const { return d_; }

 private:
  std::int64_t d_;
  double inverse_;
};

// A numerator that moves on by the same step, over and over, divided by one divisor: its
// quotient (rounded down) and remainder carried along, without a division per step.
class Quotient {
 public:
  Quotient() = default;
  Quotient(std::int64_t n, std::int64_t step, const Divisor& by) : d_(by.divisor()) {
    q_ = by.floor(n, r_);
    step_q_ = by.floor(step, step_r_);
  }
  // Without a branch: the carries come as they come.
  [[gnu::always_inline]] void next() {
    r_ += step_r_;
    const std::int64_t carry = mask(r_ >= d_);
    q_ += step_q_ - carry;
    r_ -= carry & d_;
  }
  std::int64_t whole() const { return q_; }
  std::int64_t rest() const { return r_; }

 private:
  std::int64_t d_ = 1, q_ = 0, r_ = 0, step_q_ = 0, step_r_ = 0;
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

// k * step / area for every column k: the quotient by the reciprocal, put right by the
// remainder (wrong by one at most, for these numbers), a column at a time without a branch.
SNAKE_VECTORISED
void fill_column_steps(std::int32_t* __restrict whole, std::int32_t* __restrict rest, int columns,
                       std::int64_t step, std::int64_t area) {
  const double inverse = 1.0 / static_cast<double>(area);
  for (int k = 0; k < columns; ++k) {
    const std::int64_t n = k * step;
    std::int64_t q = static_cast<std::int64_t>(static_cast<double>(n) * inverse), r = n - q * area;
    const std::int64_t under = mask(r < 0), over = mask(r >= area);
    q += under - over;
    r += (under & area) - (over & area);
    whole[k] = static_cast<std::int32_t>(q);
    rest[k] = static_cast<std::int32_t>(r);
  }
}

// A texture coordinate's numerator along a row, column * step, each column's share kept as its
// whole part of the area and the rest, so that a row's coordinates need no division:
// whole(column) + row's whole + 1 where the two rests reach the area.
struct ColumnSteps {
  std::int32_t *whole, *rest;  // `columns` numbers each, in `space`
  ColumnSteps(int columns, std::int64_t step, const Divisor& by_area, std::int32_t* space)
      : whole(space), rest(space + columns) {
    fill_column_steps(whole, rest, columns, step, by_area.divisor());
  }
  // The whole part of row's numerator + column * step, and its remainder in `r`.
  std::int64_t at(const Quotient& row, std::int64_t column, std::int64_t area,
                  std::int64_t& r) const {
    r = row.rest() + rest[column];
    const std::int64_t carry = mask(r >= area);
    r -= carry & area;
    return row.whole() + whole[column] - carry;
  }
};

// The runs of one coordinate along a row: the pixels for which its whole part keeps moving
// by its usual advance (1 across the room, 0 down it), then one pixel where it moves by one
// more or one less. Its distance to that pixel falls by `d` a pixel and rises by the area
// there, so each run after the first is the area's share of d or one pixel longer, as the
// remainder goes: no division per run.
class Runs {
 public:
  // For a numerator of remainder r (0 <= r < area) growing by `usual * area + e` a pixel,
  // |e| < area.
  Runs(std::int64_t e, std::int64_t area)
      : area_(area), d_(std::abs(e)), up_(e > 0), by_(std::max<std::int64_t>(d_, 1)) {
    if (d_ > 0) every_ = by_.floor(area, extra_);
  }
  // The length of the run starting at remainder r, and in `left` what next() needs.
  std::int64_t first(std::int64_t r, std::int64_t& left) const {
    if (d_ == 0) return endless;
    return by_.floor(up_ ? area_ - 1 - r : r, left) + 1;
  }
  // The length of the run after the last one.
  [[gnu::always_inline]] std::int64_t next(std::int64_t& left) const {
    left += extra_;
    const std::int64_t longer = mask(left >= d_);
    left -= longer & d_;
    return every_ - longer;
  }
  // The longest run (but the first, which may be as long).
  std::int64_t longest() const { return d_ == 0 ? endless : every_ + 1; }
  // The coordinate's change at the end of a run, beyond its usual advance.
  int turn() const { return up_ ? 1 : -1; }
  static constexpr std::int64_t endless = std::numeric_limits<std::int32_t>::max();

 private:
  std::int64_t area_, d_;
  bool up_;
  Divisor by_;
  std::int64_t every_ = 0, extra_ = 0;
};

// A row's copy along its runs, from the first.
struct RunCopy {
  const Uint32* from;
  Uint32* to;
  Uint32* end;
  std::int64_t left_x, left_y;  // the runs' lengths to go
  std::int64_t rest_x, rest_y;  // and what Runs::next needs
  std::int64_t alike;           // every run is copied as this many pixels, or 0
  std::int64_t turn_x, turn_y;  // the step in the room at the end of a run
};

// Eight pixels copied as one: through a vector, so that the compiler moves them in one load
// and one store where it can (a plain copy of 32 bytes it makes of two halves).
using Group = Uint32 __attribute__((vector_size(32)));
[[gnu::always_inline]] inline void copy_group(Uint32* to, const Uint32* from) {
  Group g;
  std::memcpy(&g, from, sizeof g);
  std::memcpy(to, &g, sizeof g);
}

[[gnu::always_inline]] inline void follow_runs(RunCopy c, const Runs& along, const Runs& down) {
  constexpr std::int64_t group = 8;
  const auto copy_run = [&](std::int64_t n) {
    if (c.alike == 0) {
      std::memcpy(c.to, c.from, static_cast<std::size_t>(n) * 4);
      return;
    }
    // The last group only for the runs that reach into it: the shorter are many.
    for (std::int64_t i = 0; i < c.alike - group; i += group) copy_group(c.to + i, c.from + i);
    if (n > c.alike - group) copy_group(c.to + c.alike - group, c.from + c.alike - group);
  };
  for (;;) {
    // Along one row of the room up to its next step to another.
    std::int64_t stretch = c.end - c.to;
    stretch = c.left_y < stretch ? c.left_y : stretch;
    c.left_y -= stretch;
    while (c.left_x < stretch) {
      copy_run(c.left_x);
      c.to += c.left_x;
      c.from += c.left_x + c.turn_x;
      stretch -= c.left_x;
      c.left_x = along.next(c.rest_x);
    }
    copy_run(stretch);
    c.to += stretch;
    c.from += stretch;
    c.left_x -= stretch;
    if (c.to == c.end) return;
    c.from += c.turn_y;
    c.left_y = down.next(c.rest_y);
    if (c.left_x == 0) {
      c.from += c.turn_x;
      c.left_x = along.next(c.rest_x);
    }
  }
}

// One triangle of the view, as SDL_SW_BlitTriangle copies it: the triangle d0 d1 d2 (output
// pixels times two) textured from s0 s1 s2 (pixels of the room), its rows read in order
// through a cursor.
class Triangle {
 public:
  // Where a row of the output stands in the triangle.
  struct Cursor {
    int y = 0;                        // the output row
    int w_row[3]{};                   // the edge functions at the box's column 0
    std::array<Quotient, 3> edge_at;  // (edge function + bias) / |its step across|
    Quotient row_x, row_y;            // the texture numerators at the box's column 0, by the area
  };

  // `tables` has room for 4 * w numbers.
  Triangle(const Uint32* src, std::int64_t src_size, int pitch, GridPoint s0, GridPoint s1,
           GridPoint s2, int w, int h, GridPoint d0, GridPoint d1, GridPoint d2,
           std::int32_t* tables);
  // False when SDL's own arithmetic would overflow: the view is left to SDL.
  bool fits() const { return fits_; }
  // At the output's first row.
  Cursor top() const;
  // The columns [first, end) of the cursor's row that the triangle covers.
  std::array<int, 2> span(const Cursor& c) const;
  // The cursor on to the next row.
  void next(Cursor& c) const;
  // Copies the columns [first, end) of the cursor's row (a part of what the triangle covers)
  // onto `row` (the output's row), which may be written on up to `limit`: what lies after
  // the columns is written again later. False when a pixel would be read from outside the
  // room.
  bool copy(const Cursor& c, int first, int end, Uint32* row, const Uint32* limit) const;

 private:
  bool copy_in_runs(const Cursor& c, std::int64_t lo, std::int64_t hi, Uint32* row,
                    const Uint32* limit) const;
  bool copy_by_table(const Cursor& c, std::int64_t lo, std::int64_t hi, Uint32* row) const;
  bool copy_by_division(const Cursor& c, std::int64_t lo, std::int64_t hi, Uint32* row) const;

  const Uint32* src_;
  std::int64_t size_;
  int pitch_;
  bool fits_ = true, empty_ = false;
  SDL_Rect box_{};
  std::int64_t area_ = 1, ax_ = 0, bx_ = 0, ay_ = 0, by_ = 0, cx_ = 0, cy_ = 0, step_x_ = 0,
               step_y_ = 0;
  int w_dx_[3]{}, w_dy_[3]{}, bias_[3]{}, w_row_[3]{};
  std::optional<Divisor> by_area_, by_x_, by_y_;
  std::array<std::optional<Divisor>, 3> by_edge_;
  std::optional<ColumnSteps> table_x_, table_y_;
  bool by_table_ = false, in_runs_ = false;
  std::optional<Runs> runs_x_, runs_y_;
};

Triangle::Triangle(const Uint32* src, std::int64_t src_size, int pitch, GridPoint s0, GridPoint s1,
                   GridPoint s2, int w, int h, GridPoint d0, GridPoint d1, GridPoint d2,
                   std::int32_t* tables)
    : src_(src), size_(src_size), pitch_(pitch) {
  int area = edge(d0, d1, d2.x, d2.y);
  // The bounding box, cut to whole pixels and to the output.
  const int min_x = std::min({d0.x, d1.x, d2.x}), max_x = std::max({d0.x, d1.x, d2.x});
  const int min_y = std::min({d0.y, d1.y, d2.y}), max_y = std::max({d0.y, d1.y, d2.y});
  box_ = {min_x >> 1, min_y >> 1, (max_x - min_x) >> 1, (max_y - min_y) >> 1};
  const SDL_Rect whole{0, 0, w, h};
  if (area == 0 || !SDL_IntersectRect(&box_, &whole, &box_)) {
    empty_ = true;
    return;
  }
  // Texture coordinates reach their largest value included, so that one is brought in by 1.
  const int src_max_x = std::max({s0.x, s1.x, s2.x}), src_min_x = std::min({s0.x, s1.x, s2.x});
  const int src_max_y = std::max({s0.y, s1.y, s2.y}), src_min_y = std::min({s0.y, s1.y, s2.y});
  for (GridPoint* sp : {&s0, &s1, &s2}) {
    if (src_max_x > src_min_x && sp->x == src_max_x) --sp->x;
    if (src_max_y > src_min_y && sp->y == src_max_y) --sp->y;
  }
  const bool clockwise = area > 0;
  area = std::abs(area);
  area_ = area;
  const int sign = clockwise ? 1 : -1;
  const GridPoint from[3] = {d1, d2, d0}, to[3] = {d2, d0, d1};
  const int px = (box_.x << 1) + 1, py = (box_.y << 1) + 1;
  for (int k = 0; k < 3; ++k) {
    w_dx_[k] = sign * ((from[k].y - to[k].y) << 1);
    w_dy_[k] = sign * ((to[k].x - from[k].x) << 1);
    w_row_[k] = sign * edge(from[k], to[k], px, py);
    bias_[k] = top_left(from[k], to[k], clockwise) ? 0 : -1;
  }
  ax_ = s0.x - s2.x, bx_ = s1.x - s2.x, ay_ = s0.y - s2.y, by_ = s1.y - s2.y;
  cx_ = std::int64_t{s2.x} * area, cy_ = std::int64_t{s2.y} * area;
  // SDL holds s2 * area, and in some versions the whole numerator, in an int: a view zoomed
  // far in overflows it, and is left to SDL. The numerators are linear over the box, so its
  // corners bound them.
  const auto fits = [](std::int64_t n) {
    return n >= std::numeric_limits<std::int32_t>::min() &&
           n <= std::numeric_limits<std::int32_t>::max();
  };
  fits_ = fits(cx_) && fits(cy_);
  for (const int cy : {0, box_.h - 1})
    for (const int cx : {0, box_.w - 1}) {
      const std::int64_t w0 = w_row_[0] + std::int64_t{cy} * w_dy_[0] + std::int64_t{cx} * w_dx_[0];
      const std::int64_t w1 = w_row_[1] + std::int64_t{cy} * w_dy_[1] + std::int64_t{cx} * w_dx_[1];
      fits_ = fits_ && fits(w0 * ax_ + w1 * bx_ + cx_) && fits(w0 * ay_ + w1 * by_ + cy_);
    }
  if (!fits_) return;
  for (int k = 0; k < 3; ++k) by_edge_[k].emplace(std::max(std::abs(w_dx_[k]), 1));
  step_x_ = w_dx_[0] * ax_ + w_dx_[1] * bx_, step_y_ = w_dx_[0] * ay_ + w_dx_[1] * by_;
  by_area_.emplace(area);
  by_x_.emplace(std::max<std::int64_t>(std::abs(step_x_ - area), 1));
  by_y_.emplace(std::max<std::int64_t>(std::abs(step_y_), 1));
  // Near upright, a row reads the room along one of its rows, moving on a column a pixel,
  // with a column repeated (or skipped) and a step to the next row every so often: those
  // runs are copied whole. Shaken hard, the runs are short (a column repeats or a row moves
  // on every few pixels) and the rows are copied by the tables instead.
  constexpr std::int64_t short_run = 8;
  const bool near_upright = step_x_ > 0 && step_x_ < 2 * area_ && std::abs(step_y_) < area_;
  in_runs_ = near_upright && std::abs(step_x_ - area_) * short_run <= area_ &&
             std::abs(step_y_) * short_run <= area_;
  by_table_ = !in_runs_ && area < (1 << 29);
  if (in_runs_) {
    runs_x_.emplace(step_x_ - area_, area_);
    runs_y_.emplace(step_y_, area_);
  }
  if (in_runs_ || by_table_) {
    table_x_.emplace(box_.w, step_x_, *by_area_, tables);
    table_y_.emplace(box_.w, step_y_, *by_area_, tables + 2 * box_.w);
  }
}

Triangle::Cursor Triangle::top() const {
  Cursor c;
  if (empty_ || !fits_) return c;
  for (int k = 0; k < 3; ++k) {
    c.w_row[k] = w_row_[k];
    c.edge_at[k] = Quotient(std::int64_t{w_row_[k]} + bias_[k], w_dy_[k], *by_edge_[k]);
  }
  const std::int64_t w0 = w_row_[0], w1 = w_row_[1];
  c.row_x = Quotient(w0 * ax_ + w1 * bx_ + cx_, w_dy_[0] * ax_ + w_dy_[1] * bx_, *by_area_);
  c.row_y = Quotient(w0 * ay_ + w1 * by_ + cy_, w_dy_[0] * ay_ + w_dy_[1] * by_, *by_area_);
  return c;
}

std::array<int, 2> Triangle::span(const Cursor& c) const {
  if (empty_ || c.y < box_.y || c.y >= box_.y + box_.h) return {0, 0};
  // The pixels of the row inside all three edges.
  std::int64_t lo = 0, hi = box_.w - 1;
  for (int k = 0; k < 3; ++k) {
    if (w_dx_[k] > 0)
      lo = std::max(lo, -c.edge_at[k].whole());
    else if (w_dx_[k] < 0)
      hi = std::min(hi, c.edge_at[k].whole());
    else if (c.w_row[k] + bias_[k] < 0)
      hi = -1;
  }
  return lo > hi
             ? std::array<int, 2>{0, 0}
             : std::array<int, 2>{box_.x + static_cast<int>(lo), box_.x + static_cast<int>(hi) + 1};
}

void Triangle::next(Cursor& c) const {
  // Above the box the cursor waits at its first row.
  if (c.y++ < box_.y || empty_) return;
  for (int k = 0; k < 3; ++k) {
    c.w_row[k] += w_dy_[k];
    c.edge_at[k].next();
  }
  c.row_x.next();
  c.row_y.next();
}

bool Triangle::copy(const Cursor& c, int first, int end, Uint32* row, const Uint32* limit) const {
  if (first >= end) return true;
  row += box_.x;
  const std::int64_t lo = first - box_.x, hi = end - 1 - box_.x;
  if (in_runs_) return copy_in_runs(c, lo, hi, row, limit);
  if (by_table_ && copy_by_table(c, lo, hi, row)) return true;
  return copy_by_division(c, lo, hi, row);
}

// Columns [lo, hi] of the row along its runs: the first of each coordinate found from its
// remainder, the rest carried along. Between two steps to another row of the room, the row
// is copied in runs along one row of it. Where no run is longer than 128 pixels, each is
// copied as as many groups of 8 pixels as the longest takes, so that the copies go alike and
// their ends need no guessing (the pixels copied past a run's end are written again after
// it); longer runs are few enough to be copied one by one.
SNAKE_VECTORISED
bool Triangle::copy_in_runs(const Cursor& c, std::int64_t lo, std::int64_t hi, Uint32* row,
                            const Uint32* limit) const {
  std::int64_t rx, ry, rest;
  const std::int64_t u = table_x_->at(c.row_x, lo, area_, rx),
                     v = table_y_->at(c.row_y, lo, area_, ry);
  const std::int64_t u_end = table_x_->at(c.row_x, hi, area_, rest),
                     v_end = table_y_->at(c.row_y, hi, area_, rest);
  const Runs &along = *runs_x_, &down = *runs_y_;
  constexpr std::int64_t group = 8, most_alike = 128;
  const std::int64_t longest = along.longest();
  const std::int64_t alike = longest <= most_alike ? (longest + group - 1) / group * group : 0;
  const std::int64_t spill = std::max(alike, group);
  // SDL cuts negative coordinates towards 0, which breaks the runs; a row that reads near
  // the room's edges, or writes near the end of what it may, is divided out with every read
  // checked.
  if (u < 0 || v < 0 || u_end < 0 || v_end < 0 ||
      std::min(v, v_end) * pitch_ + std::min(u, u_end) < 0 ||
      std::max(v, v_end) * pitch_ + std::max(u, u_end) + spill > size_ ||
      limit - (row + hi + 1) < spill)
    return copy_by_division(c, lo, hi, row);
  std::int64_t rest_x = 0, rest_y = 0;
  std::int64_t left_x = along.first(rx, rest_x), left_y = down.first(ry, rest_y);
  const std::int64_t turn_x = along.turn(), turn_y = down.turn() * std::int64_t{pitch_};
  const Uint32* from = src_ + v * pitch_ + u;
  Uint32* to = row + lo;
  Uint32* end = row + hi + 1;
  follow_runs(RunCopy{from, to, end, left_x, left_y, rest_x, rest_y, alike, turn_x, turn_y}, along,
              down);
  return true;
}

// Columns [lo, hi] of a row copied by the tables, eight at a time: where the eight take one
// row of the room and at most eight columns of it, they are one load and one shuffle. False,
// with nothing written, when a coordinate of the row is negative (SDL cuts those towards 0)
// or reaches outside the room.
SNAKE_VECTORISED
bool Triangle::copy_by_table(const Cursor& c, std::int64_t lo, std::int64_t hi,
                             Uint32* __restrict row) const {
  const Uint32* __restrict src = src_;
  const std::int64_t nx0 = c.row_x.whole() * area_ + c.row_x.rest(),
                     ny0 = c.row_y.whole() * area_ + c.row_y.rest();
  if (nx0 + lo * step_x_ < 0 || nx0 + hi * step_x_ < 0 || ny0 + lo * step_y_ < 0 ||
      ny0 + hi * step_y_ < 0)
    return false;
  const auto qn = static_cast<std::int32_t>(c.row_x.whole()),
             qm = static_cast<std::int32_t>(c.row_y.whole());
  const auto rest_x = static_cast<std::int32_t>(c.row_x.rest()),
             rest_y = static_cast<std::int32_t>(c.row_y.rest());
  const auto area = static_cast<std::int32_t>(area_);
  const int pitch = pitch_;
  const std::int32_t* __restrict whole_x = table_x_->whole, * __restrict rests_x = table_x_->rest;
  const std::int32_t* __restrict whole_y = table_y_->whole, * __restrict rests_y = table_y_->rest;
  const auto u_at = [&](std::int64_t k) { return qn + whole_x[k] + (rest_x + rests_x[k] >= area); };
  const auto v_at = [&](std::int64_t k) { return qm + whole_y[k] + (rest_y + rests_y[k] >= area); };
  const std::int64_t u_lo = std::min(u_at(lo), u_at(hi)), u_hi = std::max(u_at(lo), u_at(hi));
  const std::int64_t v_lo = std::min(v_at(lo), v_at(hi)), v_hi = std::max(v_at(lo), v_at(hi));
  constexpr int group = 8;
  if (v_lo * pitch + u_lo < 0 || v_hi * pitch + u_hi + group > size_) return false;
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
      for (int i = 0; i < group; ++i)
        row[k + i] = src[static_cast<std::int64_t>(vs[i]) * pitch + u[i]];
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

// Columns [lo, hi] of a row with each run's coordinates divided out, negative ones cut
// towards 0 as SDL cuts them.
bool Triangle::copy_by_division(const Cursor& c, std::int64_t lo, std::int64_t hi,
                                Uint32* row) const {
  const std::int64_t nx0 = c.row_x.whole() * area_ + c.row_x.rest(),
                     ny0 = c.row_y.whole() * area_ + c.row_y.rest();
  for (std::int64_t x = lo; x <= hi;) {
    const std::int64_t nx = nx0 + x * step_x_, ny = ny0 + x * step_y_;
    std::int64_t rx, ry;
    const std::int64_t qx = by_area_->floor(nx, rx), qy = by_area_->floor(ny, ry);
    std::int64_t run = 1;
    if (qx >= 0 && qy >= 0)
      run = std::min({hi - x + 1, steady_for(rx, step_x_, 1, area_, *by_x_),
                      steady_for(ry, step_y_, 0, area_, *by_y_)});
    const std::int64_t u = qx + (qx < 0 && nx != qx * area_), v = qy + (qy < 0 && ny != qy * area_);
    const std::int64_t from = v * pitch_ + u;
    if (from < 0 || from + run > size_) return false;
    std::copy_n(src_ + from, run, row + x);
    x += run;
  }
  return true;
}

constexpr Uint32 opaque_black = 0xFF000000u;

// SDL clears the output black and copies the first triangle, then the second over it; here
// each pixel is written once, the second triangle's where the two meet, black where neither
// reaches, row by row from left to right, so that a copy may run on past its end into what
// is written after it, up to the output's end.
bool copy_rows(const Triangle& a, const Triangle& b, Uint32* out, int w, int h, int pitch) {
  Triangle::Cursor at_a = a.top(), at_b = b.top();
  const Uint32* const limit = out + static_cast<std::ptrdiff_t>(h) * pitch;
  for (int y = 0; y < h; ++y) {
    Uint32* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
    const auto sa = a.span(at_a), sb = b.span(at_b);
    const bool has_b = sb[0] < sb[1];
    const int a_left_end = has_b ? std::min(sa[1], sb[0]) : sa[1];
    const int a_right = has_b ? std::max(sa[0], sb[1]) : sa[1];
    int x = 0;
    const auto part = [&](const Triangle& t, const Triangle::Cursor& c, int start, int stop) {
      if (start >= stop) return true;
      std::fill(row + x, row + start, opaque_black);
      x = stop;
      return t.copy(c, start, stop, row, limit);
    };
    if (!part(a, at_a, sa[0], a_left_end) || !part(b, at_b, sb[0], sb[1]) ||
        !part(a, at_a, a_right, sa[1]))
      return false;
    std::fill(row + x, row + w, opaque_black);
    a.next(at_a);
    b.next(at_b);
  }
  return true;
}

}  // namespace

bool copy_turned_view(const Uint32* room, Uint32* out, int w, int h, int pitch,
                      const SDL_Vertex (&corners)[4]) {
  const std::int64_t size = std::int64_t{pitch} * h;
  // As SDL takes the corners: cut to whole pixels (kept doubled), texture corners in pixels.
  GridPoint at[4], from[4];
  for (int i = 0; i < 4; ++i) {
    at[i] = {static_cast<int>(corners[i].position.x) << 1, static_cast<int>(corners[i].position.y)
                                                               << 1};
    from[i] = {static_cast<int>(corners[i].tex_coord.x * w),
               static_cast<int>(corners[i].tex_coord.y * h)};
  }
  // The triangles' column tables, kept from one view to the next.
  thread_local std::vector<std::int32_t> tables;
  tables.resize(static_cast<std::size_t>(8) * w);
  const Triangle first(room, size, pitch, from[0], from[1], from[2], w, h, at[0], at[1], at[2],
                       tables.data());
  const Triangle second(room, size, pitch, from[0], from[2], from[3], w, h, at[0], at[2], at[3],
                        tables.data() + static_cast<std::ptrdiff_t>(4) * w);
  if (!first.fits() || !second.fits()) return false;
  return copy_rows(first, second, out, w, h, pitch);
}

}  // namespace platform
