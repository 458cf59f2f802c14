// replay_file.h -- the text form of the replay journal: writing it and reading it back.
// The file comes from outside, so reading keeps only what is whole, in range and complete.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/tables.h"

namespace replay {

inline constexpr const char* replay_txt = "replay.txt";

// The direction journal holds at most this many steps.
inline constexpr double direction_limit = 999;
// The highest journal row any journal may fill, in live play or from a file. A round would
// need hours of play to come near it; it keeps a file or a long round from growing the
// table without bound.
inline constexpr std::size_t journal_row_limit = 100000;

// The largest of the eight numbers of row 0: the file's first line and its last row.
double journal_length(const core::JournalCounts& counts);

// L, then rows 0 to L, eight numbers a line.
std::string journal_text(const core::ReplayDatabase& db);

struct LoadResult {
  bool header_read = false;  // the first line held a usable length
  double rows_loaded = 0;    // rows 1 to rows_loaded were read whole and in order
};

// Reads `text` into `db`: rows 0 to the last row read whole are overwritten, rows after it
// keep what they held. The counts are clipped to the rows whose values are valid for their
// journal and the cursors to the counts. `db.rows` grows as far as rows are actually read.
LoadResult load_journal_text(std::string_view text, core::ReplayDatabase& db);

}  // namespace replay
