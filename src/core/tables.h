// tables.h -- the row records of the game's tables, each with its columns listed once.
// The column numbers are fixed: the dump and the replay file store columns in this order.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace core {

// Columns<Row>::width is the number of columns the table has (column 0 included);
// Columns<Row>::each(row, f) calls f(column, field) for every named column.
template <class Row>
struct Columns;

#define CORE_COLUMN(n, name) f(n, r.name);
// clang-format off
#define CORE_COLUMNS(Row, Width, LIST)                 \
  template <>                                          \
  struct Columns<Row> {                                \
    static constexpr int width = Width;                \
    template <class R, class F>                        \
    static void each(R& r, F&& f) { LIST(CORE_COLUMN) } \
  };
// clang-format on

// One snake segment (`character_database` row); the rival record uses the same columns.
struct Segment {
  double cell_x = 0, cell_y = 0, offset_x = 0, offset_y = 0, frames_per_cell = 0, step_px = 0,
         facing = 0, anim_period = 0, anim_frame = 0, skin = 0, next_facing = 0, fresh = 0;
};
// clang-format off
#define SEGMENT_COLUMNS(X)                                                                  \
  X(1, cell_x) X(2, cell_y) X(3, offset_x) X(4, offset_y) X(5, frames_per_cell) X(6, step_px) \
  X(7, facing) X(8, anim_period) X(9, anim_frame) X(10, skin) X(11, next_facing) X(12, fresh)
// clang-format on
CORE_COLUMNS(Segment, 14, SEGMENT_COLUMNS)

struct ItemBox {
  double cell_x = 0, cell_y = 0, kind = 0, anim_period = 0, anim_frame = 0, change_period = 0,
         change_epoch = 0;
};
// clang-format off
#define ITEM_COLUMNS(X) \
  X(1, cell_x) X(2, cell_y) X(3, kind) X(4, anim_period) X(5, anim_frame) X(6, change_period) X(7, change_epoch)
// clang-format on
CORE_COLUMNS(ItemBox, 9, ITEM_COLUMNS)

// The collection of held items: slot 0 the count, 1 to 5 the kinds, 6 + k the tally of kind k.
struct ItemCollection {
  double held_count = 0;
  std::array<double, 6> held_kind{};  // slots 1 to 5
  std::array<double, 5> tally{};      // kinds 0 to 4
};

struct Hurdle {
  double cell_x = 0, cell_y = 0, kind = 0;
};
// clang-format off
#define HURDLE_COLUMNS(X) X(1, cell_x) X(2, cell_y) X(3, kind)
// clang-format on
CORE_COLUMNS(Hurdle, 5, HURDLE_COLUMNS)

// `hurdle_database`: row 0 holds the intervals and the count, rows 1 to 20 the hurdles.
struct HurdleTable {
  double interval_1 = 0, interval_2 = 0, hurdle_num = 0;
  std::array<Hurdle, 22> rows{};  // rows[0] unused: row 0 is the three values above
};

struct DifficultyProfile {
  double rival_on = 0, hurdle_sets = 0, darkness_on = 0;
};

struct Candidate {
  double cell_x = 0, cell_y = 0;
};
// clang-format off
#define CANDIDATE_COLUMNS(X) X(1, cell_x) X(2, cell_y)
// clang-format on
CORE_COLUMNS(Candidate, 4, CANDIDATE_COLUMNS)

struct QueueSlot {
  double cell_x = 0, cell_y = 0, step_dir = 0, parent = 0;
};
// clang-format off
#define QUEUE_COLUMNS(X) X(1, cell_x) X(2, cell_y) X(3, step_dir) X(4, parent)
// clang-format on
CORE_COLUMNS(QueueSlot, 6, QUEUE_COLUMNS)

// The bonus record `bonus`, addressed by slot number.
struct Bonus {
  double shown_y = 0, length_step = 0, frames_left = 0, window_factor = 0, rest_y = 0, active = 0,
         sheet_left = 0, sheet_top = 0, shown_width = 0, shown_height = 0, rest_width = 0,
         rest_height = 0, shown_alpha = 0, rest_alpha = 0;
};
// clang-format off
#define BONUS_COLUMNS(X)                                                                      \
  X(2, shown_y) X(4, length_step) X(5, frames_left) X(6, window_factor) X(8, rest_y)          \
  X(10, active) X(12, sheet_left) X(13, sheet_top) X(14, shown_width) X(15, shown_height)     \
  X(16, rest_width) X(17, rest_height) X(18, shown_alpha) X(19, rest_alpha)
// clang-format on
CORE_COLUMNS(Bonus, 21, BONUS_COLUMNS)

// Row 0 of the replay journal: the count and the cursor of each of its four journals.
struct JournalCounts {
  double dir_count = 0, item_count = 0, dir_cursor = 0, item_cursor = 0, hurdle_count = 0,
         hurdle_cursor = 0, rival_cursor = 0, rival_count = 0;
};
// clang-format off
#define JOURNAL_COUNT_COLUMNS(X)                                                         \
  X(1, dir_count) X(2, item_count) X(3, dir_cursor) X(4, item_cursor) X(5, hurdle_count) \
  X(6, hurdle_cursor) X(7, rival_cursor) X(8, rival_count)
// clang-format on
CORE_COLUMNS(JournalCounts, 10, JOURNAL_COUNT_COLUMNS)

// Rows 1 on of the replay journal: four journals side by side.
struct JournalRow {
  double dir = 0, item_x = 0, item_y = 0, item_kind = 0, hurdle_x = 0, hurdle_y = 0,
         hurdle_kind = 0, rival_dir = 0;
};
// clang-format off
#define JOURNAL_ROW_COLUMNS(X)                                                            \
  X(1, dir) X(2, item_x) X(3, item_y) X(4, item_kind) X(5, hurdle_x) X(6, hurdle_y) \
  X(7, hurdle_kind) X(8, rival_dir)
// clang-format on
CORE_COLUMNS(JournalRow, 10, JOURNAL_ROW_COLUMNS)

// `replay_database`: row 0 is `counts`; rows[k] for k >= 1 are the journal rows (rows[0] unused).
struct ReplayDatabase {
  JournalCounts counts;
  std::vector<JournalRow> rows = std::vector<JournalRow>(2001);
};

// An eased box (fields 1 to 5 current, 6 to 10 targets, 11 and 12 the label cell).
// Row 0 of a box table keeps a table-wide value in field 1 (`x`).
struct EasedBox {
  double x = 0, y = 0, width = 0, height = 0, alpha = 0, target_x = 0, target_y = 0,
         target_width = 0, target_height = 0, target_alpha = 0, label_column = 0, label_row = 0;
};
// clang-format off
#define EASED_BOX_COLUMNS(X)                                                                    \
  X(1, x) X(2, y) X(3, width) X(4, height) X(5, alpha) X(6, target_x) X(7, target_y)           \
  X(8, target_width) X(9, target_height) X(10, target_alpha) X(11, label_column) X(12, label_row)
// clang-format on

// A console row: a row panel and its button, each with position, size and opacity.
struct ConsoleRow {
  double panel_x = 0, panel_y = 0, panel_width = 0, panel_height = 0, panel_alpha = 0,
         button_x = 0, button_y = 0, button_width = 0, button_height = 0, button_alpha = 0,
         target_panel_x = 0, target_panel_y = 0, target_panel_width = 0, target_panel_height = 0,
         target_panel_alpha = 0, target_button_x = 0, target_button_y = 0,
         target_button_width = 0, target_button_height = 0, target_button_alpha = 0;
};
// clang-format off
#define CONSOLE_ROW_COLUMNS(X)                                                                  \
  X(1, panel_x) X(2, panel_y) X(3, panel_width) X(4, panel_height) X(5, panel_alpha)           \
  X(6, button_x) X(7, button_y) X(8, button_width) X(9, button_height) X(10, button_alpha)     \
  X(11, target_panel_x) X(12, target_panel_y) X(13, target_panel_width)                        \
  X(14, target_panel_height) X(15, target_panel_alpha) X(16, target_button_x)                  \
  X(17, target_button_y) X(18, target_button_width) X(19, target_button_height)                \
  X(20, target_button_alpha)
// clang-format on

// Box tables differ only in their width; a distinct row type per width keeps the dump exact.
template <int Width>
struct BoxRow : EasedBox {};
template <int Width>
struct Columns<BoxRow<Width>> {
  static constexpr int width = Width;
  template <class R, class F>
  static void each(R& r, F&& f) { EASED_BOX_COLUMNS(CORE_COLUMN) }
};
template <int Width>
struct ConsoleBoxRow : ConsoleRow {};
template <int Width>
struct Columns<ConsoleBoxRow<Width>> {
  static constexpr int width = Width;
  template <class R, class F>
  static void each(R& r, F&& f) { CONSOLE_ROW_COLUMNS(CORE_COLUMN) }
};

// The replay viewer's button: x, y, width, height, alpha and its state (1 playing).
struct ReplayButton {
  double x = 0, y = 0, width = 0, height = 0, alpha = 0, state = 0;
};
// clang-format off
#define REPLAY_BUTTON_COLUMNS(X) X(1, x) X(2, y) X(3, width) X(4, height) X(5, alpha) X(6, state)
// clang-format on
CORE_COLUMNS(ReplayButton, 8, REPLAY_BUTTON_COLUMNS)

struct SnowLayer {
  double x = 0, y = 0;
};
// clang-format off
#define SNOW_COLUMNS(X) X(1, x) X(2, y)
// clang-format on
CORE_COLUMNS(SnowLayer, 6, SNOW_COLUMNS)

// One entry of the reveal's tile queue.
struct TileEntry {
  double column = 0, row = 0, distance = 0;
};
// clang-format off
#define TILE_COLUMNS(X) X(1, column) X(2, row) X(3, distance)
// clang-format on
CORE_COLUMNS(TileEntry, 5, TILE_COLUMNS)

// The option flags `option_database`; entries without a meaning stay at their start value 1.
struct Options {
  double music = 1, sound = 1, vibration = 1, steering = 1, umbrel = 1, developer = 1,
         winter = 1, auto_save = 1, reset_pending = 1;
};
// clang-format off
#define OPTION_COLUMNS(X) \
  X(1, music) X(2, sound) X(3, vibration) X(4, steering) X(5, umbrel) X(6, developer) X(10, winter) X(11, auto_save) X(12, reset_pending)
// clang-format on

}  // namespace core
