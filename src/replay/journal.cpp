// journal.cpp -- the replay journal: live play records every decision, playback takes it back.
#include "replay/journal.h"

#include <algorithm>

#include "core/controller.h"
#include "core/settings.h"
#include "core/short_text.h"
#include "replay/replay_file.h"

namespace replay {
namespace {

using core::JournalRow;

// An item placed after a theft is recorded only while fewer item rows than this are held.
constexpr double theft_item_limit = 999;

// Both halves of the journal stop while `pause` is not 0: nothing is written here and no cursor
// moves in playback, so a pause leaves no gap between the recorded entries and the ones taken
// back.
bool records(const core::Controller& g) { return g.live_play() && g.pause == 0; }
bool plays_back(const core::Controller& g) { return g.playback() && g.pause == 0; }

// The row a journal writes its next entry into (count + 1), added zero-filled when the
// table does not reach it yet; none once the journal is at the row limit.
JournalRow* next_recorded_row(core::Controller& g, double& count) {
  auto& rows = g.replay_database.rows;
  // The limit is tested before the count rises, so a refused entry changes neither the count nor
  // the table.
  if (count >= static_cast<double>(journal_row_limit)) return nullptr;
  count += 1;
  const auto k = static_cast<std::size_t>(count);
  // Row k needs k + 1 rows, since row 0 is never an entry: a count going from 4 to 5 asks for 6
  // rows. Growing may move the table, so a row pointer from an earlier call must not be kept.
  if (rows.size() <= k) rows.resize(k + 1);
  return &rows[k];
}

// Takes the next entry of a journal: the cursor moves only while it is below its count
// (and inside the table, whatever the counts say).
const JournalRow* take_next(core::Controller& g, double& cursor, double count) {
  // With 10 rows a cursor at 8 may still move to 9, the last row; at 9 it stays there and the
  // caller gets null.
  if (cursor >= count || cursor + 1 >= static_cast<double>(g.replay_database.rows.size())) return nullptr;
  // Moved before the read, so the cursor afterwards names the row just taken; `row_at` relies on
  // this to find the same entry again.
  cursor += 1;
  return &g.replay_database.rows[static_cast<std::size_t>(cursor)];
}

// The row at a cursor; none while the cursor is 0, since row 0 holds the counts (a kind
// read from there would be a cursor's value, not a kind).
const JournalRow* row_at(const core::Controller& g, double cursor) {
  if (cursor < 1 || cursor >= static_cast<double>(g.replay_database.rows.size())) return nullptr;
  return &g.replay_database.rows[static_cast<std::size_t>(cursor)];
}

void clear_first_rows(core::ReplayDatabase& db) {
  db.counts = {};
  // The fill stops at row 999 or at the table's end: with 50 rows `last` is 49. Rows past 999 keep
  // their old contents.
  const auto last = std::min<std::size_t>(999, db.rows.size() - 1);
  std::fill(db.rows.begin() + 1, db.rows.begin() + static_cast<std::ptrdiff_t>(last) + 1, JournalRow{});
}

void load_saved_round(core::Controller& g) {
  g.max_counter = 0;
  const auto text = g.io.files().read(replay_txt);
  if (!text) return;
  const LoadResult loaded = load_journal_text(*text, g.replay_database);
  g.max_counter = loaded.rows_loaded;
}

}  // namespace

// Clearing comes first, because it would otherwise wipe the rows that playback loads or the first
// item that live play enters.
void reset_journal(core::Controller& g) {
  auto& db = g.replay_database;
  clear_first_rows(db);
  if (g.playback()) {
    g.save_replay = 0;
    load_saved_round(g);
    g.set_difficulty = core::settings::read_setting(g, core::settings::Key::difficulty);
    // Taken directly, not through `take_item_cell`, so the first item is set even while `pause` is
    // not 0. The next item taken is then row 2.
    if (const JournalRow* row = take_next(g, db.counts.item_cursor, db.counts.item_count)) {
      g.item_box.cell_x = row->item_x;
      g.item_box.cell_y = row->item_y;
      g.item_box.kind = row->item_kind;
    }
  } else if (g.live_play()) {
    JournalRow& first = db.rows[1];
    // Row 1 is filled by hand with the cell 5, 6, so the next `record_item` writes row 2. Only the
    // kind comes from `item_box`, which must hold it before this call.
    db.counts.item_count = 1;
    first.item_x = 5;
    first.item_y = 6;
    first.item_kind = g.item_box.kind;
  }
}

void take_step_direction(core::Controller& g) {
  if (!plays_back(g)) return;
  auto& c = g.replay_database.counts;
  // When the recorded directions run out, `master_direction` keeps its last value.
  if (const JournalRow* row = take_next(g, c.dir_cursor, c.dir_count)) g.master_direction = row->dir;
}

void record_step_direction(core::Controller& g) {
  auto& c = g.replay_database.counts;
  if (!records(g) || c.dir_count >= direction_limit) return;
  if (JournalRow* row = next_recorded_row(g, c.dir_count)) row->dir = g.master_direction;
}

// False means that no entry was taken and `item_box` is unchanged, so the caller can tell a
// replayed cell from none.
bool take_item_cell(core::Controller& g) {
  if (!plays_back(g)) return false;
  auto& c = g.replay_database.counts;
  const JournalRow* row = take_next(g, c.item_cursor, c.item_count);
  if (!row) return false;
  g.item_box.cell_x = row->item_x;
  g.item_box.cell_y = row->item_y;
  return true;
}

// Reads the row the cursor already stands on without moving it, so it belongs after
// `take_item_cell` and before the next cell is taken.
void take_item_kind(core::Controller& g) {
  if (!plays_back(g)) return;
  if (const JournalRow* row = row_at(g, g.replay_database.counts.item_cursor))
    g.item_box.kind = row->item_kind;
}

void take_item_row(core::Controller& g) {
  // Without the test, a journal that has run out would give the last row's kind again.
  if (take_item_cell(g)) take_item_kind(g);
}

void record_item(core::Controller& g) {
  if (!records(g)) return;
  if (JournalRow* row = next_recorded_row(g, g.replay_database.counts.item_count)) {
    row->item_x = g.item_box.cell_x;
    row->item_y = g.item_box.cell_y;
    row->item_kind = g.item_box.kind;
  }
}

void record_item_after_theft(core::Controller& g) {
  // A count of 998 still lets the item in as row 999; from then on these items are dropped, while
  // a direct `record_item` goes on to the row limit.
  if (g.replay_database.counts.item_count < theft_item_limit) record_item(g);
}

bool take_hurdle_cell(core::Controller& g, core::Hurdle& h) {
  if (!plays_back(g)) return false;
  auto& c = g.replay_database.counts;
  const JournalRow* row = take_next(g, c.hurdle_cursor, c.hurdle_count);
  if (!row) return false;
  h.cell_x = row->hurdle_x;
  h.cell_y = row->hurdle_y;
  return true;
}

// All hurdles share one cursor, so a hurdle's kind has to be taken before the next hurdle's cell.
void take_hurdle_kind(core::Controller& g, core::Hurdle& h) {
  if (!plays_back(g)) return;
  if (const JournalRow* row = row_at(g, g.replay_database.counts.hurdle_cursor)) h.kind = row->hurdle_kind;
}

void record_hurdle(core::Controller& g, const core::Hurdle& h) {
  if (!records(g)) return;
  if (JournalRow* row = next_recorded_row(g, g.replay_database.counts.hurdle_count)) {
    row->hurdle_x = h.cell_x;
    row->hurdle_y = h.cell_y;
    row->hurdle_kind = h.kind;
  }
}

void take_rival_direction(core::Controller& g) {
  if (!plays_back(g)) return;
  auto& c = g.replay_database.counts;
  if (const JournalRow* row = take_next(g, c.rival_cursor, c.rival_count)) g.ai_database.facing = row->rival_dir;
}

void record_rival_direction(core::Controller& g) {
  if (!records(g)) return;
  if (JournalRow* row = next_recorded_row(g, g.replay_database.counts.rival_count))
    row->rival_dir = g.ai_database.facing;
}

double rival_count(const core::Controller& g) { return g.replay_database.counts.rival_count; }

void save_replay_file(core::Controller& g) {
  if (!g.live_play()) return;
  // At the limit the player is told, but the journal is still written below with the directions it
  // holds.
  if (g.replay_database.counts.dir_count >= direction_limit) {
    if (core::in_korean(g)) g.io.dialogs().message("죄송합니다\r\n리플레이 저장공간을 초과하였습니다");
    if (core::in_japanese(g)) g.io.dialogs().message("申し訳ありません\r\nリプレイ保存容量を超えています。");
  }
  // Only an existing file is overwritten; none is created here.
  if (!g.io.files().exists(replay_txt)) return;
  g.io.files().write(replay_txt, journal_text(g.replay_database));
}

void draw_memory_meter(core::Controller& g) {
  if (!core::language_chosen(g)) return;
  auto& d = g.draw();
  const bool korean = core::in_korean(g);
  const double count = g.replay_database.counts.dir_count;
  d.set_text_align(0, 0);
  d.set_colour(platform::white);
  core::ShortText meter;
  meter << (korean ? "메모리 사용량 : " : "メモリ : ") << static_cast<long long>(count) << " / 999";
  d.draw_text(0, 580, meter.view());
  if (count >= 900) {
    d.set_colour(platform::red);
    // The warning shows from 900 up to the limit, and the error from the same count at which
    // `record_step_direction` stops recording.
    if (count < direction_limit) {
      d.draw_text(0, 560, korean ? "경고" : "警告");
    } else {
      d.draw_text(0, 560, korean ? "메모리 오버플로우 에러" : "流量オーバーエラー");
    }
  }
  d.set_colour(platform::white);
}

}  // namespace replay
