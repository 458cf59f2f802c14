// replay_file.cpp -- writes the journal as text and reads it back, keeping only the valid part.
#include "replay/replay_file.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/decimal.h"
#include "core/screen_switch.h"
#include "platform/plain_text.h"

namespace replay {
namespace {

using core::JournalCounts;
using core::JournalRow;
using core::ReplayDatabase;

// Splits the text into lines (LF, with an optional CR before it) without copying.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}
  std::optional<std::string_view> next() {
    if (done_) return std::nullopt;
    const auto end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    if (end == std::string_view::npos) {
      done_ = true;
    } else {
      rest_.remove_prefix(end + 1);
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

 private:
  std::string_view rest_;
  bool done_ = false;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Reads the first `n` numbers of a line, each a finite whole number; false when the line
// holds fewer, or a token that is not such a number. Later tokens are skipped.
bool read_whole_numbers(std::string_view line, double* values, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    std::size_t end = pos;
    while (end < line.size() && !is_blank(line[end])) ++end;
    if (end == pos) return false;
    const auto v = core::read_decimal(line.substr(pos, end - pos));
    if (!v || !std::isfinite(*v) || *v != std::floor(*v)) return false;
    values[i] = *v + 0.0;  // -0 reads as 0
    pos = end;
  }
  return true;
}

bool in_range(double v, double lo, double hi) { return v >= lo && v <= hi; }
bool is_cell(double x, double y) { return in_range(x, 1, 10) && in_range(y, 1, 10); }

// The four journals' own validity tests, for a row within that journal's count.
bool valid_dir(const JournalRow& r) { return core::is_direction(r.dir); }
bool valid_item(const JournalRow& r) { return is_cell(r.item_x, r.item_y) && in_range(r.item_kind, 0, 4); }
bool valid_hurdle(const JournalRow& r) {
  return is_cell(r.hurdle_x, r.hurdle_y) && in_range(r.hurdle_kind, 0, 1);
}
bool valid_rival(const JournalRow& r) { return core::is_direction(r.rival_dir); }

// A count is clipped to 0 .. `limit` and then to the first row its journal finds invalid.
template <class Valid>
double clip_count(double count, double limit, const ReplayDatabase& db, Valid valid) {
  const double wanted = std::clamp(count, 0.0, limit);
  double k = 0;
  while (k < wanted && valid(db.rows[static_cast<std::size_t>(k) + 1])) k += 1;
  return k;
}

}  // namespace

double journal_length(const JournalCounts& counts) {
  double largest = 0;
  core::Columns<JournalCounts>::each(counts, [&](int, double v) { largest = std::max(largest, v); });
  return largest;
}

std::string journal_text(const ReplayDatabase& db) {
  const double last_row = static_cast<double>(db.rows.size()) - 1;
  const double length = std::min(journal_length(db.counts), last_row);
  const auto rows = static_cast<std::size_t>(length);
  std::string out;
  out.reserve((rows + 2) * 24);
  core::append_decimal(out, length);
  out += '\n';
  auto write_row = [&](const auto& row) {
    bool first = true;
    core::Columns<std::decay_t<decltype(row)>>::each(row, [&](int, double v) {
      if (!first) out += ' ';
      first = false;
      core::append_decimal(out, v);
    });
    out += '\n';
  };
  write_row(db.counts);
  for (std::size_t r = 1; r <= rows; ++r) write_row(db.rows[r]);
  return out;
}

LoadResult load_journal_text(std::string_view text, ReplayDatabase& db) {
  LoadResult result;
  // A text editor's copy may also open with UTF-8's byte-order mark.
  text = platform::without_byte_order_mark(text);
  LineReader lines(text);

  double length = 0;
  auto first = lines.next();
  // A copy saved by a text editor may open with blank lines, which say nothing.
  while (first && std::all_of(first->begin(), first->end(), is_blank)) first = lines.next();
  if (!first || !read_whole_numbers(*first, &length, 1) || length < 0) return result;
  result.header_read = true;
  length = std::min(length, static_cast<double>(journal_row_limit));

  double counts[8];
  const auto row0 = lines.next();
  if (!row0 || !read_whole_numbers(*row0, counts, 8)) return result;

  std::size_t loaded = 0;
  while (static_cast<double>(loaded) < length) {
    const auto line = lines.next();
    double v[8];
    if (!line || !read_whole_numbers(*line, v, 8)) break;
    ++loaded;
    if (db.rows.size() <= loaded) db.rows.resize(loaded + 1);
    db.rows[loaded] = JournalRow{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
  }
  result.rows_loaded = static_cast<double>(loaded);

  const double rows = result.rows_loaded;
  JournalCounts& c = db.counts;
  c.dir_count = clip_count(counts[0], std::min(rows, direction_limit), db, valid_dir);
  c.item_count = clip_count(counts[1], rows, db, valid_item);
  c.hurdle_count = clip_count(counts[4], rows, db, valid_hurdle);
  c.rival_count = clip_count(counts[7], rows, db, valid_rival);
  c.dir_cursor = std::clamp(counts[2], 0.0, c.dir_count);
  c.item_cursor = std::clamp(counts[3], 0.0, c.item_count);
  c.hurdle_cursor = std::clamp(counts[5], 0.0, c.hurdle_count);
  c.rival_cursor = std::clamp(counts[6], 0.0, c.rival_count);
  return result;
}

}  // namespace replay
