// replay_loader_fuzz.cpp -- libFuzzer target: any text fed to the replay loader leaves a
// journal whose counts, cursors and rows playback can use safely, and that saves and loads
// back exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "replay/replay_file.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool in(double v, double lo, double hi) { return v >= lo && v <= hi; }

void check_usable(const core::ReplayDatabase& db, double rows_loaded) {
  const auto& c = db.counts;
  check(db.rows.size() <= replay::journal_row_limit + 1);
  check(rows_loaded <= static_cast<double>(db.rows.size()) - 1);
  check(in(c.dir_count, 0, replay::direction_limit) && c.dir_count <= rows_loaded);
  for (double n : {c.item_count, c.hurdle_count, c.rival_count}) check(in(n, 0, rows_loaded));
  check(in(c.dir_cursor, 0, c.dir_count) && in(c.item_cursor, 0, c.item_count));
  check(in(c.hurdle_cursor, 0, c.hurdle_count) && in(c.rival_cursor, 0, c.rival_count));
  for (std::size_t k = 1; k <= static_cast<std::size_t>(replay::journal_length(c)); ++k) {
    const auto& r = db.rows[k];
    if (k <= c.dir_count) check(in(r.dir, 0, 3));
    if (k <= c.item_count) check(in(r.item_x, 1, 10) && in(r.item_y, 1, 10) && in(r.item_kind, 0, 4));
    if (k <= c.hurdle_count)
      check(in(r.hurdle_x, 1, 10) && in(r.hurdle_y, 1, 10) && in(r.hurdle_kind, 0, 1));
    if (k <= c.rival_count) check(in(r.rival_dir, 0, 3));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  core::ReplayDatabase db;
  const auto loaded = replay::load_journal_text(text, db);
  check_usable(db, loaded.rows_loaded);

  // What was kept saves and loads back as it is.
  const std::string saved = replay::journal_text(db);
  core::ReplayDatabase again;
  const auto reloaded = replay::load_journal_text(saved, again);
  check(reloaded.header_read && reloaded.rows_loaded == replay::journal_length(db.counts));
  check(replay::journal_text(again) == saved);
  return 0;
}
