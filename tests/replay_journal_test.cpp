// replay_journal_test.cpp -- recording and playing back the four journals, and the journal
// reset of a round in each mode.
#include "replay/journal.h"

#include "game_fixture.h"
#include "replay/replay_file.h"
#include "round/lifecycle.h"

using testing_support::Game;
using testing_support::write_file;

namespace {

void set_mode(core::Controller& g, double background_process, double replay) {
  g.background_process = background_process;
  g.replay = replay;
  g.pause = 0;
}

// 4 steps, 3 item rows, 2 hurdles, 2 rival decisions.
const char* saved_round =
    "4\n4 3 0 0 2 0 0 2\n"
    "2 5 6 1 3 4 1 3\n"
    "3 9 2 4 6 7 0 1\n"
    "1 9 2 0 0 0 0 0\n"
    "0 0 0 0 0 0 0 0\n";

}  // namespace

TEST(ReplayJournal, ALiveResetClearsRowsBelow1000AndRecordsTheFirstItem) {
  Game game;
  game.start();
  auto& g = game.g();
  set_mode(g, 0, 0);
  auto& db = g.replay_database;
  db.counts = {7, 7, 7, 7, 7, 7, 7, 7};
  for (auto& r : db.rows) r = {1, 2, 3, 4, 1, 2, 1, 3};
  g.item_box.kind = 2;
  replay::reset_journal(g);
  EXPECT_EQ(db.counts.item_count, 1);
  EXPECT_EQ(replay::journal_length(db.counts), 1);
  EXPECT_EQ(db.rows[1].item_x, 5);
  EXPECT_EQ(db.rows[1].item_y, 6);
  EXPECT_EQ(db.rows[1].item_kind, 2);
  EXPECT_EQ(db.rows[1].dir, 0);
  EXPECT_EQ(db.rows[999].rival_dir, 0);
  EXPECT_EQ(db.rows[1000].rival_dir, 3);  // rows from 1000 keep their content
  EXPECT_EQ(g.save_replay, 0) << "the live reset leaves saving to the round";
}

TEST(ReplayJournal, APlaybackResetLoadsTheRoundItsLevelAndItsFirstItem) {
  struct Case {
    const char* setting;
    double level, rival_on, hurdle_sets;
  };
  for (const Case& k : {Case{"[game]\ndifficulty = 5\n", 5, 1, 2}, Case{"", 1, 0, 0},
                        Case{"[game]\ndifficulty = 6\n", 6, 0, 0}}) {
    for (double background : {0, 1}) {
      Game game;
      write_file(game.data_dir(), "replay.txt", saved_round);
      write_file(game.data_dir(), "setting.ini", k.setting);
      game.start();
      auto& g = game.g();
      set_mode(g, background, 1);
      g.save_replay = 1;
      g.item_box = {5, 6, 0, 30, 0, 120, 0};
      replay::reset_journal(g);
      EXPECT_EQ(g.save_replay, 0);
      EXPECT_EQ(g.max_counter, 4);
      EXPECT_EQ(g.set_difficulty, k.level);
      EXPECT_EQ(g.replay_database.counts.item_cursor, 1);
      EXPECT_EQ(g.item_box.kind, 1);
      EXPECT_EQ(replay::rival_count(g), 2);
      // The round's reset gives the played-back round the profile of the level it read.
      g.difficulty_database = {1, 1, 1};
      play::reset_round(g);
      EXPECT_EQ(g.set_difficulty, k.level);
      EXPECT_EQ(g.difficulty_database.rival_on, k.rival_on);
      EXPECT_EQ(g.difficulty_database.hurdle_sets, k.hurdle_sets);
    }
  }
}

TEST(ReplayJournal, WithoutAReadableFileThePlaybackRoundHasAnEmptyJournal) {
  for (const char* file : {static_cast<const char*>(nullptr), "garbage\n", "0\n0 0 0 0 0 0 0 0\n"}) {
    Game game;
    if (file) write_file(game.data_dir(), "replay.txt", file);
    game.start();
    auto& g = game.g();
    set_mode(g, 1, 1);
    g.replay_database.counts.dir_count = 12;
    g.item_box = {5, 6, 3, 30, 0, 120, 0};
    replay::reset_journal(g);
    EXPECT_EQ(replay::journal_length(g.replay_database.counts), 0);
    EXPECT_EQ(g.max_counter, 0);
    EXPECT_EQ(g.item_box.cell_x, 5);
    EXPECT_EQ(g.item_box.kind, 3);
    g.master_direction = 2;
    replay::take_step_direction(g);
    EXPECT_EQ(g.master_direction, 2);
  }
}

TEST(ReplayJournal, PlaybackTakesEachJournalInOrderAndStopsAtItsCount) {
  Game game;
  write_file(game.data_dir(), "replay.txt", saved_round);
  game.start();
  auto& g = game.g();
  set_mode(g, 0, 1);
  replay::reset_journal(g);
  const auto& c = g.replay_database.counts;

  // Directions: four taken, then the last one stays.
  std::vector<double> dirs;
  for (int i = 0; i < 6; ++i) {
    replay::take_step_direction(g);
    dirs.push_back(g.master_direction);
  }
  EXPECT_EQ(dirs, (std::vector<double>{2, 3, 1, 0, 0, 0}));
  EXPECT_EQ(c.dir_cursor, 4);

  // Items: row 1 went to the reset; a kind change takes row 2 whole, a placement row 3's
  // cell and then its kind; after that the placement keeps its own cell, and the kind
  // still comes from the row at the cursor.
  g.item_box.kind = 0;
  replay::take_item_row(g);
  EXPECT_EQ((std::array{g.item_box.cell_x, g.item_box.cell_y, g.item_box.kind}), (std::array{9.0, 2.0, 4.0}));
  EXPECT_TRUE(replay::take_item_cell(g));
  g.item_box.kind = 3;
  replay::take_item_kind(g);
  EXPECT_EQ(g.item_box.kind, 0);
  g.item_box.cell_x = 4;
  EXPECT_FALSE(replay::take_item_cell(g));
  EXPECT_EQ(g.item_box.cell_x, 4);
  g.item_box.kind = 2;
  replay::take_item_kind(g);
  EXPECT_EQ(g.item_box.kind, 0);
  g.item_box.kind = 2;
  replay::take_item_row(g);  // used up: the random kind stands
  EXPECT_EQ(g.item_box.kind, 2);
  EXPECT_EQ(c.item_cursor, 3);

  // Hurdles: two cells, then the drawn cell and the last row's kind.
  core::Hurdle h{7, 7, 1};
  replay::take_hurdle_kind(g, h);  // no row taken yet: the drawn kind stands
  EXPECT_EQ(h.kind, 1);
  EXPECT_TRUE(replay::take_hurdle_cell(g, h));
  replay::take_hurdle_kind(g, h);
  EXPECT_EQ((std::array{h.cell_x, h.cell_y, h.kind}), (std::array{3.0, 4.0, 1.0}));
  EXPECT_TRUE(replay::take_hurdle_cell(g, h));
  h = {2, 2, 1};
  EXPECT_FALSE(replay::take_hurdle_cell(g, h));
  replay::take_hurdle_kind(g, h);
  EXPECT_EQ((std::array{h.cell_x, h.cell_y, h.kind}), (std::array{2.0, 2.0, 0.0}));

  // Rival: two directions replace the search's, then the search's own stands.
  std::vector<double> rival;
  for (double searched : {2, 2, 2}) {
    g.ai_database.facing = searched;
    replay::take_rival_direction(g);
    rival.push_back(g.ai_database.facing);
  }
  EXPECT_EQ(rival, (std::vector<double>{3, 1, 2}));
  EXPECT_EQ(replay::journal_length(c), 4) << "cursors never pass their counts";
}

TEST(ReplayJournal, EachSideActsOnlyInItsModeAndNeverWhilePaused) {
  Game game;
  write_file(game.data_dir(), "replay.txt", saved_round);
  game.start();
  auto& g = game.g();
  auto record_everything = [&] {
    replay::record_step_direction(g);
    replay::record_item(g);
    replay::record_item_after_theft(g);
    replay::record_hurdle(g, {3, 3, 0});
    replay::record_rival_direction(g);
  };
  auto take_everything = [&] {
    core::Hurdle h;
    replay::take_step_direction(g);
    replay::take_item_row(g);
    replay::take_item_cell(g);
    replay::take_hurdle_cell(g, h);
    replay::take_rival_direction(g);
  };

  set_mode(g, 0, 1);
  replay::reset_journal(g);
  const core::JournalCounts loaded = g.replay_database.counts;
  record_everything();
  g.pause = 1;
  take_everything();
  EXPECT_EQ(g.replay_database.counts.dir_cursor, loaded.dir_cursor);
  EXPECT_EQ(g.replay_database.counts.item_cursor, loaded.item_cursor);
  EXPECT_EQ(g.replay_database.counts.dir_count, loaded.dir_count);
  EXPECT_EQ(g.replay_database.counts.item_count, loaded.item_count);

  set_mode(g, 0, 0);
  replay::reset_journal(g);
  take_everything();
  g.pause = 1;
  record_everything();
  const auto& c = g.replay_database.counts;
  EXPECT_EQ((std::array{c.dir_count, c.item_count, c.dir_cursor, c.item_cursor, c.hurdle_count,
                        c.hurdle_cursor, c.rival_cursor, c.rival_count}),
            (std::array<double, 8>{0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(ReplayJournal, LiveRecordingKeepsItsLimitsAndGrowsTheTable) {
  Game game;
  game.start();
  auto& g = game.g();
  set_mode(g, 0, 0);
  replay::reset_journal(g);
  const auto& c = g.replay_database.counts;
  for (int i = 0; i < 1005; ++i) {
    g.master_direction = i % 4;
    replay::record_step_direction(g);
  }
  EXPECT_EQ(c.dir_count, 999);
  EXPECT_EQ(g.replay_database.rows[999].dir, 998 % 4);

  // After a theft only below 999 item rows; after eating and kind changes always.
  g.item_box = {2, 3, 4, 30, 0, 120, 0};
  while (c.item_count < 998) replay::record_item(g);
  replay::record_item_after_theft(g);
  EXPECT_EQ(c.item_count, 999);
  replay::record_item_after_theft(g);
  EXPECT_EQ(c.item_count, 999);
  replay::record_item(g);
  EXPECT_EQ(c.item_count, 1000);

  // The rival journal reaches past the table's 2000 rows; new rows come zero-filled.
  for (int i = 0; i < 2500; ++i) {
    g.ai_database.facing = 3;
    replay::record_rival_direction(g);
  }
  EXPECT_EQ(c.rival_count, 2500);
  ASSERT_GE(g.replay_database.rows.size(), 2501u);
  EXPECT_EQ(g.replay_database.rows[2500].rival_dir, 3);
  EXPECT_EQ(g.replay_database.rows[2500].item_x, 0);
}
