// replay_file_test.cpp -- the replay file: its lines, saving at the end of a live round, and
// what the loader keeps of damaged files.
#include "replay/replay_file.h"

#include <sstream>

#include "game_fixture.h"
#include "replay/journal.h"

using testing_support::Game;
using testing_support::read_file;
using testing_support::write_file;

namespace {

// getline drops each '\n' and a final one adds no empty entry, so "a\nb\n" gives two lines. The
// line counts checked below rest on this.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A started game in live play with the journal reset as a round would reset it.
void start_live(Game& game, double first_kind) {
  game.start();
  auto& g = game.g();
  g.background_process = 0;
  g.replay = 0;
  g.pause = 0;
  g.language_tmp = 1;
  // Set before the reset, because a live reset records the current item as item row 1. Every test
  // that calls start_live therefore begins with one item row and no steps.
  g.item_box = {5, 6, first_kind, 30, 0, 120, 0};
  replay::reset_journal(g);
}

}  // namespace

// The longest journal sets the number of rows: 5 steps against 2 items gives 5. With the length
// line and row 0, which holds the counts, that makes 7 lines.
TEST(ReplayFile, FiveStepsAndTwoItemRowsSaveAsSevenLines) {
  Game game;
  // Saving only overwrites a file that is already there, so an empty journal is put in place
  // first.
  write_file(game.data_dir(), "replay.txt", "0\n0 0 0 0 0 0 0 0\n");
  start_live(game, 3);
  auto& g = game.g();
  for (double d : {0, 0, 2, 2, 3}) {
    g.master_direction = d;
    replay::record_step_direction(g);
    // The second item comes after the second step but lands in row 2 because it is the second
    // item: each journal fills its own columns by its own count, whatever the step.
    if (g.replay_database.counts.dir_count == 2) {
      g.item_box.cell_x = 8;
      g.item_box.cell_y = 1;
      g.item_box.kind = 4;
      replay::record_item(g);
    }
  }
  replay::save_replay_file(g);
  EXPECT_EQ(lines_of(read_file(game.data_dir(), "replay.txt")),
            (std::vector<std::string>{"5", "5 2 0 0 0 0 0 0", "0 5 6 3 0 0 0 0", "0 8 1 4 0 0 0 0",
                                      "2 0 0 0 0 0 0 0", "2 0 0 0 0 0 0 0", "3 0 0 0 0 0 0 0"}));
  EXPECT_TRUE(game.events("message").empty());
}

TEST(ReplayFile, IsWrittenOnlyWhereItExistsAndAFullJournalFirstApologises) {
  for (double language : {1, 2}) {
    Game game;
    start_live(game, 0);
    auto& g = game.g();
    g.language_tmp = language;
    // Recording stops at 999 steps, so the last 201 of these calls leave the count alone.
    for (int i = 0; i < 1200; ++i) replay::record_step_direction(g);
    EXPECT_EQ(g.replay_database.counts.dir_count, 999);
    replay::save_replay_file(g);
    EXPECT_FALSE(game.platform().files().exists("replay.txt"));  // never created here
    // The message depends on the full journal and not on the file: it is sent although nothing was
    // written.
    const auto messages = game.events("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["text"], language == 1 ? "죄송합니다\r\n리플레이 저장공간을 초과하였습니다"
                                                 : "申し訳ありません\r\nリプレイ保存容量を超えています。");
    // The same journal is saved again, now with a file to overwrite. The 1001 lines are the
    // length, row 0 and 999 step rows.
    write_file(game.data_dir(), "replay.txt", "0\n0 0 0 0 0 0 0 0\n");
    replay::save_replay_file(g);
    const auto lines = lines_of(read_file(game.data_dir(), "replay.txt"));
    EXPECT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines[0], "999");
  }
}

TEST(ReplayFile, PlaybackNeverSaves) {
  Game game;
  write_file(game.data_dir(), "replay.txt", "0\n0 0 0 0 0 0 0 0\n");
  start_live(game, 0);
  auto& g = game.g();
  // Recorded while still live, so the journal has a step that a save would write. Switching to
  // playback afterwards must keep the file as it was.
  replay::record_step_direction(g);
  g.replay = 1;
  replay::save_replay_file(g);
  EXPECT_EQ(read_file(game.data_dir(), "replay.txt"), "0\n0 0 0 0 0 0 0 0\n");
}

// A full journal (999 steps, 1000 item rows, hurdles, rival decisions past row 2000) comes
// back exactly, rows beyond the table's start size included.
TEST(ReplayFile, ASavedJournalLoadsBackExactly) {
  core::ReplayDatabase db;
  auto& c = db.counts;
  c.dir_count = 999;
  c.item_count = 1000;
  c.hurdle_count = 17;
  c.rival_count = 2500;
  // Rows are used from index 1, so 2500 rival decisions need 2501 entries.
  db.rows.resize(2501);
  for (int k = 1; k <= 2500; ++k) {
    auto& r = db.rows[k];
    if (k <= 999) r.dir = k % 4;
    // This assigns the whole row, so it carries dir over and must stand before the hurdle and
    // rival fields are set, or it would zero them. The remainders keep values in the ranges the
    // loader accepts: k = 10 gives cell x 1, and kinds run from 0 to 4.
    if (k <= 1000) r = {r.dir, double(k % 10 + 1), double(k % 7 + 1), double(k % 5), 0, 0, 0, 0};
    if (k <= 17) {
      r.hurdle_x = k % 7 + 2;
      r.hurdle_y = k % 5 + 2;
      r.hurdle_kind = k % 2;
    }
    r.rival_dir = (k * 7) % 4;
  }
  // The rival journal is the longest, so the text has 2500 rows plus the length line and row 0.
  // Comparing texts at the end covers every column of these rows at once.
  const std::string text = replay::journal_text(db);
  EXPECT_EQ(lines_of(text).size(), 2502u);

  core::ReplayDatabase back;
  const auto result = replay::load_journal_text(text, back);
  EXPECT_TRUE(result.header_read);
  EXPECT_EQ(result.rows_loaded, 2500);
  EXPECT_EQ(replay::journal_text(back), text);
}

namespace {

// Three journal rows: 3 steps, 2 item rows, 1 hurdle, 2 rival decisions.
const std::string good_rows =
    "1 5 6 2 4 4 1 0\n"
    "2 7 8 4 0 0 0 3\n"
    "0 0 0 0 0 0 0 0\n";
// Row 0 reads 3 steps, 2 items, step and item cursors 0, 1 hurdle, hurdle and rival cursors 0, and
// 2 rival decisions.
const std::string good = "3\n3 2 0 0 1 0 0 2\n" + good_rows;

// rows_loaded counts the rows that could be read, while counts shows how much of each journal is
// usable; the two can differ, as with "direction 4".
struct Damaged {
  const char* what;
  std::string text;
  bool header_read;
  double rows_loaded;
  std::array<double, 8> counts;  // row 0 as loaded, in column order
};

}  // namespace

// Two kinds of damage end differently. A row that is short or holds something other than whole
// numbers stops the loading, and all counts are cut to the rows before it: "a word in row 2"
// leaves 1 row and counts of at most 1. A readable row with a value out of range stays loaded and
// ends only its own journal: "direction 4" in row 2 keeps 3 rows and 2 items but just 1 step.
// Negative counts become 0, and cursors are held between 0 and their counts.
TEST(ReplayFile, ADamagedFileLoadsOnlyItsValidPart) {
  // Each row is valid here, so all 1500 load; only the step count is cut, to the 999 that
  // recording allows.
  const std::string many = [] {
    std::string t = "1500\n1500 0 0 0 0 0 0 0\n";
    for (int k = 0; k < 1500; ++k) t += "1 0 0 0 0 0 0 0\n";
    return t;
  }();
  // good.substr(2) drops the "3\n" length line so that another can take its place, and
  // good_rows.substr(16) drops the first journal row, which is 15 characters and a newline.
  // Editing those strings means adjusting both offsets.
  const std::vector<Damaged> cases = {
      {"intact", good, true, 3, {3, 2, 0, 0, 1, 0, 0, 2}},
      {"CR LF line ends", "3\r\n3 2 0 0 1 0 0 2\r\n1 5 6 2 4 4 1 0\r\n2 7 8 4 0 0 0 3\r\n0 0 0 0 0 0 0 0\r\n",
       true, 3, {3, 2, 0, 0, 1, 0, 0, 2}},
      {"extra numbers and lines are skipped", "3 9 9\n3 2 0 0 1 0 0 2 7\n" + good_rows + "5 5 5\n", true, 3,
       {3, 2, 0, 0, 1, 0, 0, 2}},
      // A text editor's copy: a UTF-8 byte-order mark, blank lines before the length.
      {"byte-order mark", "\xEF\xBB\xBF" + good, true, 3, {3, 2, 0, 0, 1, 0, 0, 2}},
      {"blank lines first", "\n \t\r\n" + good, true, 3, {3, 2, 0, 0, 1, 0, 0, 2}},
      {"a mark, then blank lines", "\xEF\xBB\xBF\r\n\n  \n" + good, true, 3, {3, 2, 0, 0, 1, 0, 0, 2}},
      {"blank lines only", "\n\n \n", false, 0, {}},
      {"empty file", "", false, 0, {}},
      {"first number not a number", "abc\n" + good.substr(2), false, 0, {}},
      {"first number negative", "-3\n" + good.substr(2), false, 0, {}},
      {"first number fractional", "2.5\n" + good.substr(2), false, 0, {}},
      {"first number infinite", "inf\n" + good.substr(2), false, 0, {}},
      {"first number huge, rows end the file", "1e300\n" + good.substr(2), true, 3, {3, 2, 0, 0, 1, 0, 0, 2}},
      {"first number smaller than the counts", "2\n" + good.substr(2), true, 2, {2, 2, 0, 0, 1, 0, 0, 2}},
      {"row 0 missing", "3\n", true, 0, {}},
      {"row 0 short", "3\n3 2 0\n" + good_rows, true, 0, {}},
      {"truncated after row 2", "3\n3 2 0 0 1 0 0 2\n1 5 6 2 4 4 1 0\n2 7 8 4 0 0 0 3\n", true, 2,
       {2, 2, 0, 0, 1, 0, 0, 2}},
      {"truncated inside row 2", "3\n3 2 0 0 1 0 0 2\n1 5 6 2 4 4 1 0\n2 7 8", true, 1, {1, 1, 0, 0, 1, 0, 0, 1}},
      {"a word in row 2", "3\n3 2 0 0 1 0 0 2\n1 5 6 2 4 4 1 0\n2 7 x 4 0 0 0 3\n0 0 0 0 0 0 0 0\n", true, 1,
       {1, 1, 0, 0, 1, 0, 0, 1}},
      {"a fraction in row 2", "3\n3 2 0 0 1 0 0 2\n1 5 6 2 4 4 1 0\n2 7 8 4 0 0 0 2.5\n0 0 0 0 0 0 0 0\n", true,
       1, {1, 1, 0, 0, 1, 0, 0, 1}},
      {"nan in row 3", "3\n3 2 0 0 1 0 0 2\n1 5 6 2 4 4 1 0\n2 7 8 4 0 0 0 3\nnan 0 0 0 0 0 0 0\n", true, 2,
       {2, 2, 0, 0, 1, 0, 0, 2}},
      {"a fraction in row 0", "3\n3 2 0 0 1.5 0 0 2\n" + good_rows, true, 0, {}},
      {"direction 4", "3\n3 2 0 0 1 0 0 2\n1 5 6 2 4 4 1 0\n4 7 8 4 0 0 0 3\n0 0 0 0 0 0 0 0\n", true, 3,
       {1, 2, 0, 0, 1, 0, 0, 2}},
      {"item cell 11", "3\n3 2 0 0 1 0 0 2\n1 5 6 2 4 4 1 0\n2 11 8 4 0 0 0 3\n0 0 0 0 0 0 0 0\n", true, 3,
       {3, 1, 0, 0, 1, 0, 0, 2}},
      {"item cell 0", "3\n3 2 0 0 1 0 0 2\n1 0 6 2 4 4 1 0\n2 7 8 4 0 0 0 3\n0 0 0 0 0 0 0 0\n", true, 3,
       {3, 0, 0, 0, 1, 0, 0, 2}},
      {"item kind 5", "3\n3 2 0 0 1 0 0 2\n1 5 6 2 4 4 1 0\n2 7 8 5 0 0 0 3\n0 0 0 0 0 0 0 0\n", true, 3,
       {3, 1, 0, 0, 1, 0, 0, 2}},
      {"hurdle kind 2", "3\n3 2 0 0 1 0 0 2\n1 5 6 2 4 4 2 0\n" + good_rows.substr(16), true, 3,
       {3, 2, 0, 0, 0, 0, 0, 2}},
      {"hurdle cell -1", "3\n3 2 0 0 1 0 0 2\n1 5 6 2 -1 4 1 0\n" + good_rows.substr(16), true, 3,
       {3, 2, 0, 0, 0, 0, 0, 2}},
      {"rival direction -1", "3\n3 2 0 0 1 0 0 2\n1 5 6 2 4 4 1 0\n2 7 8 4 0 0 0 -1\n0 0 0 0 0 0 0 0\n", true, 3,
       {3, 2, 0, 0, 1, 0, 0, 1}},
      {"counts beyond the rows", "3\n50 40 0 0 30 0 0 20\n" + good_rows, true, 3, {3, 2, 0, 0, 1, 0, 0, 3}},
      {"negative counts", "3\n-3 2 0 0 -1 0 0 2\n" + good_rows, true, 3, {0, 2, 0, 0, 0, 0, 0, 2}},
      {"cursors beyond their counts", "3\n3 2 7 1 1 5 -2 2\n" + good_rows, true, 3, {3, 2, 3, 1, 1, 1, 0, 2}},
      {"more than 999 directions", many, true, 1500, {999, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    core::ReplayDatabase db;
    const auto result = replay::load_journal_text(k.text, db);
    EXPECT_EQ(result.header_read, k.header_read);
    EXPECT_EQ(result.rows_loaded, k.rows_loaded);
    const auto& c = db.counts;
    // Same order as the columns of row 0. The rival cursor comes before the rival count, the
    // reverse of the hurdle pair.
    EXPECT_EQ((std::array<double, 8>{c.dir_count, c.item_count, c.dir_cursor, c.item_cursor, c.hurdle_count,
                                     c.hurdle_cursor, c.rival_cursor, c.rival_count}),
              k.counts);
  }
}

// The declared length must not drive the allocation. One row follows row 0, so the table keeps its
// starting 2001 entries and the 5 declared steps shrink to 1.
TEST(ReplayFile, AHugeLengthAllocatesOnlyForTheRowsPresent) {
  core::ReplayDatabase db;
  replay::load_journal_text("99999999999\n5 0 0 0 0 0 0 0\n1 0 0 0 0 0 0 0\n", db);
  EXPECT_EQ(db.rows.size(), 2001u);
  EXPECT_EQ(db.counts.dir_count, 1);

  // Past the row limit nothing more is read, however long the file.
  std::string t = "200000\n0 0 0 0 0 0 0 200000\n";
  // 50 rows more than the limit are supplied, so it is the limit that ends the reading and not the
  // end of the text. The table then has one entry more than the limit, for index 0, and the
  // declared 200000 decisions are cut to the rows read.
  for (std::size_t k = 0; k < replay::journal_row_limit + 50; ++k) t += "0 0 0 0 0 0 0 1\n";
  replay::load_journal_text(t, db);
  EXPECT_EQ(db.rows.size(), replay::journal_row_limit + 1);
  EXPECT_EQ(db.counts.rival_count, static_cast<double>(replay::journal_row_limit));
}
