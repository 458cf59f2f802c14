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

// Reads `text` into `db`. Lines end in LF or CR LF; numbers are separated by blanks or tabs;
// a number is a finite whole number in decimal (or exponent) form; what a line holds after
// the numbers it is read for is skipped, and so are lines after the last row.
// - The first line must start with a number L >= 0, else nothing is loaded. An L above
//   `journal_row_limit` counts as that limit.
// - Row 0 must hold eight numbers, else nothing is loaded.
// - Rows 1 to L are read in order; the first missing row, or the first with fewer than eight
//   numbers or with a token that is no whole number, ends the reading. Rows read replace
//   the table's rows; later rows keep what they held. `db.rows` grows only by rows read.
// - Each count is clipped to 0 .. the rows read (the directions also to 999), then to the
//   rows before the first one whose entry is out of range for that journal (a direction or
//   rival direction outside 0-3, a cell outside 1-10, an item kind outside 0-4, a hurdle
//   kind outside 0-1). Each cursor is clipped to 0 .. its count.
LoadResult load_journal_text(std::string_view text, core::ReplayDatabase& db);

}  // namespace replay
