// replay_round_test.cpp -- whole rounds through the journal: a live round saved and played
// back in the viewer follows the same course frame by frame; the attract demo's round; what
// happens once a journal runs out.
#include <chrono>
#include <functional>
#include <map>

#include "core/dump.h"
#include "replay/replay_file.h"
#include "platform/runner.h"
#include "replay/watch.h"
#include "round_greedy.h"

using core::Screen;
using testing_support::screen_flag;

using testing_support::Game;
using testing_support::write_file;

namespace {

const char* empty_journal = "0\n0 0 0 0 0 0 0 0\n";

// What the round shows in one frame: every cell and number a player would see change.
struct Snapshot {
  double head_x, head_y, item_x, item_y, item_kind, rival_x, rival_y, tail_long, n_score;
  std::vector<std::array<double, 3>> hurdles;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshot(const core::Controller& g) {
  Snapshot s{g.character_database[1].cell_x, g.character_database[1].cell_y, g.item_box.cell_x,
             g.item_box.cell_y, g.item_box.kind, g.ai_database.cell_x, g.ai_database.cell_y,
             g.tail_long, g.n_score, {}};
  for (int i = 1; i <= static_cast<int>(g.hurdle_database.hurdle_num); ++i) {
    const auto& h = g.hurdle_database.rows[i];
    s.hurdles.push_back({h.cell_x, h.cell_y, h.kind});
  }
  return s;
}

std::string describe(const Snapshot& s) {
  std::string out = "head " + std::to_string(s.head_x) + "," + std::to_string(s.head_y) + " item " +
                    std::to_string(s.item_x) + "," + std::to_string(s.item_y) + " kind " +
                    std::to_string(s.item_kind) + " rival " + std::to_string(s.rival_x) + "," +
                    std::to_string(s.rival_y) + " length " + std::to_string(s.tail_long) + " score " +
                    std::to_string(s.n_score) + " hurdles " + std::to_string(s.hurdles.size());
  return out;
}

// The simulated frames of a round, by the frame counter's value.
using Trace = std::map<double, Snapshot>;

void note(Trace& t, const core::Controller& g) {
  if (g.game_count_down == 0) t[g.timer] = snapshot(g);
}

bool round_over(const core::Controller& g) {
  const auto& head = g.character_database[1];
  return g.r_flag == 0 && g.game_count_down == 0 && g.game_over == 1 && head.offset_x == 0 &&
         head.offset_y == 0;
}

struct LiveRound {
  Trace trace;
  core::JournalCounts counts;
  std::string saved;
};

// A live round at `level`, steered by `steer` before every frame (the greedy driver when
// empty), saved at its end into `dir`.
LiveRound play_live(const std::string& dir, double level, std::uint64_t seed,
                    const std::function<void(core::Controller&)>& steer = {}) {
  write_file(dir, "replay.txt", empty_journal);
  write_file(dir, "setting.ini", "[game]\n");
  Game game(seed, 1, dir);
  round_greedy::start_live_round(game, level);
  LiveRound live;
  auto& g = game.g();
  for (int n = 0; n < 200000 && !(g.game_over == 1 && g.pause == 1); ++n) {
    if (steer)
      steer(g);
    else
      round_greedy::steer_greedily(g);
    game.frame();
    note(live.trace, g);
  }
  EXPECT_EQ(g.game_over, 1);
  live.counts = g.replay_database.counts;
  live.saved = testing_support::read_file(dir, "replay.txt");
  return live;
}

struct Playback {
  Trace trace;
  std::vector<std::uint64_t> hashes;
  core::JournalCounts counts;
  int frames_after_end = 0;
};

// Opens the viewer as the main menu does and plays the saved round to its end.
std::unique_ptr<Game> open_viewer(const std::string& dir, std::uint64_t seed) {
  auto game = std::make_unique<Game>(seed, 1, dir);
  game->start();
  auto& g = game->g();
  g.menu.fill(0);
  screen_flag(g, Screen::replay_viewer) = 1;
  g.m_flag = 1;
  g.language_tmp = 1;
  g.option_database = {};  // as the live rounds: music, sound and vibration on
  g.option_database.developer = 0;
  g.option_database.umbrel = 0;
  g.option_database.winter = 0;
  return game;
}

Playback play_back(Game& game, int limit = 200000) {
  Playback p;
  auto& g = game.g();
  // The round rests in the frame whose step finds the snake still after the last slide, as
  // the live round paused in it.
  for (int n = 0; n < limit; ++n) {
    const bool at_rest = round_over(g);
    game.frame();
    note(p.trace, g);
    if (n % 256 == 0) p.hashes.push_back(core::state_hash(g));
    if (at_rest) break;
  }
  p.counts = g.replay_database.counts;
  return p;
}

// The first frame counter value at which the two traces differ (or the live one ends).
double first_difference(const Trace& live, const Trace& back) {
  for (const auto& [timer, s] : live) {
    auto it = back.find(timer);
    if (it == back.end() || !(it->second == s)) return timer;
  }
  return -1;
}

}  // namespace

TEST(ReplayRound, APlayedBackRoundFollowsTheLiveRoundFrameByFrame) {
  struct Case {
    double level;
    std::uint64_t seed;
  };
  for (const Case& k : {Case{3, 9}, Case{5, 7}}) {
    SCOPED_TRACE("level " + std::to_string(k.level));
    // A round that fits the direction journal and has hurdles: the first from the case's
    // seed on (the seeds given are such rounds today).
    const std::string dir = testing_support::fresh_dir("replay-round");
    LiveRound live;
    for (std::uint64_t seed = k.seed; seed < k.seed + 20; ++seed) {
      live = play_live(dir, k.level, seed);
      if (live.counts.dir_count < 999 && live.counts.hurdle_count > 0) break;
    }
    ASSERT_LT(live.counts.dir_count, 999) << "the whole round must fit the direction journal";
    ASSERT_GT(live.counts.item_count, 10);
    EXPECT_GT(live.counts.hurdle_count, 0);
    EXPECT_EQ(live.counts.rival_count > 0, k.level == 5);

    // Played back with another seed: nothing of the course comes from the random draws.
    auto viewer = open_viewer(dir, k.seed + 1000);
    const Playback back = play_back(*viewer);
    const double diff = first_difference(live.trace, back.trace);
    EXPECT_EQ(diff, -1) << "live: " << describe(live.trace.at(diff))
                        << "\nback: " << (back.trace.count(diff) ? describe(back.trace.at(diff)) : "none");
    EXPECT_EQ(back.trace.rbegin()->first, live.trace.rbegin()->first) << "both rest in the same frame";
    EXPECT_EQ(back.counts.dir_cursor, live.counts.dir_count);
    EXPECT_EQ(back.counts.hurdle_cursor, live.counts.hurdle_count);
    EXPECT_EQ(back.counts.rival_cursor, live.counts.rival_count);
    EXPECT_EQ(viewer->g().max_counter, replay::journal_length(live.counts));
    EXPECT_EQ(viewer->g().set_difficulty, k.level);

    // The same playback twice is the same to the last bit of the state.
    auto again = open_viewer(dir, k.seed + 1000);
    const Playback twice = play_back(*again);
    EXPECT_EQ(twice.hashes, back.hashes);
    EXPECT_EQ(core::dump_text(again->g()), core::dump_text(viewer->g()));
  }
}

TEST(ReplayRound, AfterItsEndTheViewerHoldsTheSnakeWhileTheItemGoesOnChanging) {
  const std::string dir = testing_support::fresh_dir("replay-hold");
  play_live(dir, 1, 2);
  auto viewer = open_viewer(dir, 5);
  play_back(*viewer);
  auto& g = viewer->g();
  ASSERT_TRUE(round_over(g));
  const Snapshot end = snapshot(g);
  const double timer = g.timer;
  viewer->clear_events();
  for (int i = 0; i < 480; ++i) {
    viewer->frame();
    ASSERT_EQ(g.character_database[1].cell_x, end.head_x);
    ASSERT_EQ(g.character_database[1].cell_y, end.head_y);
    ASSERT_EQ(g.tail_long, end.tail_long);
    ASSERT_EQ(g.n_score, end.n_score);
  }
  EXPECT_EQ(g.timer, timer + 480);
  int change_sounds = 0;
  for (const auto& e : viewer->events("sound"))
    if (e["name"] == "item_change_bgm") ++change_sounds;
  EXPECT_EQ(change_sounds, 4);
  EXPECT_EQ(g.pause, 0);
}

// A round of more than 999 steps: the snake circles the square of columns and rows 3 to 8
// without eating, then leaves for the wall. Only the first 999 steps are kept; played back,
// the snake goes straight on after them and ends elsewhere.
TEST(ReplayRound, AnOverflowingDirectionJournalDepartsAfterStep999) {
  auto circle = [](core::Controller& g) {
    const auto& head = g.character_database[1];
    const double x = head.cell_x, y = head.cell_y;
    if (g.game_count_down != 0) {
      g.master_direction = 3;  // from the start at (5, 5) up to the circle
    } else if (head.offset_x != 0 || head.offset_y != 0) {
      return;
    } else if (g.timer >= 180 + 33 * 1005 && x <= 3) {
      g.master_direction = 1;  // leave the circle for the wall
    } else if (y == 3 && x < 8) {
      g.master_direction = 2;
    } else if (x == 8 && y < 8) {
      g.master_direction = 0;
    } else if (y == 8 && x > 3) {
      g.master_direction = 1;
    } else {
      g.master_direction = 3;
    }
  };
  const std::string dir = testing_support::fresh_dir("replay-overflow");
  const LiveRound live = play_live(dir, 1, 9, circle);
  EXPECT_EQ(live.counts.dir_count, 999);
  EXPECT_EQ(replay::journal_length(live.counts), 999);
  const std::size_t live_steps = (live.trace.rbegin()->first - 180) / 33 + 1;
  ASSERT_GT(live_steps, 1000u);

  auto viewer = open_viewer(dir, 9);
  const Playback back = play_back(*viewer);
  const double step_999 = 180 + 33 * 998;
  const double diff = first_difference(live.trace, back.trace);
  EXPECT_GT(diff, step_999);
  EXPECT_LT(back.trace.rbegin()->first, live.trace.rbegin()->first);
  EXPECT_EQ(back.counts.dir_cursor, 999);
  const auto& at_999 = back.trace.at(step_999);
  const auto& end = back.trace.rbegin()->second;
  EXPECT_TRUE(end.head_x == at_999.head_x || end.head_y == at_999.head_y) << "straight on after step 999";
  EXPECT_TRUE(end.head_x == 0 || end.head_x == 11 || end.head_y == 0 || end.head_y == 11) << "into the wall";
}

TEST(ReplayRound, TheAttractDemoCountsDownOneFrameSilentlyAndStartsAgainAtItsEnd) {
  Game game(4);
  // Three steps right, then straight on into the wall at the sixth step.
  write_file(game.data_dir(), "replay.txt",
             "3\n3 1 0 0 0 0 0 0\n2 5 6 0 0 0 0 0\n2 0 0 0 0 0 0 0\n2 0 0 0 0 0 0 0\n");
  game.start();
  auto& g = game.g();
  g.menu.fill(0);
  screen_flag(g, Screen::play) = 1;
  g.r_flag = 1;
  g.background_process = 1;
  g.replay = 1;
  g.language_tmp = 1;
  g.option_database = {};  // music, sound, vibration on
  g.option_database.developer = 0;

  game.frame();  // the reset, and the countdown's single frame
  EXPECT_EQ(g.game_count_down, 1);
  EXPECT_EQ(g.log[12], "count down");
  game.frame();
  EXPECT_EQ(g.game_count_down, 0);
  EXPECT_EQ(g.timer, 1);
  EXPECT_EQ(g.character_database[1].cell_x, 6) << "the first step is taken in the first frame of play";

  int frames = 2, resets = 0;
  for (; frames < 400 && resets == 0; ++frames) {
    game.frame();
    if (g.timer == 0) ++resets;
  }
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(frames, 2 + 5 * 33 + 32 + 2) << "six steps, the last slide, then a new reset";
  EXPECT_EQ(g.replay_database.counts.dir_cursor, 0);
  EXPECT_TRUE(game.events("sound").empty()) << "the demo is silent";
  EXPECT_EQ(g.shake, 0);
}

TEST(ReplayRound, TheTimedemoPlaysTheSavedRoundToItsEndAndChangesNothing) {
  const std::string dir = testing_support::fresh_dir("replay-timedemo");
  const LiveRound live = play_live(dir, 5, 7);
  const std::string settings_before = testing_support::read_file(dir, "setting.ini");
  platform::RunOptions options;
  options.data_dir = dir;
  options.assets_dir = SNAKE_ASSETS;
  options.seed = 99;
  options.day = 1;
  options.draw = false;
  platform::HeadlessSession session(options);
  const auto watcher = [](platform::Platform& p) { return std::make_unique<replay::Watcher>(p, std::nullopt); };
  const auto before = std::chrono::steady_clock::now();
  const auto r = platform::play_timedemo(session, live.saved, watcher);
  const std::chrono::duration<double> around = std::chrono::steady_clock::now() - before;
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.frames, static_cast<long long>(live.trace.rbegin()->first) + 1) << "from the reset to the rest";
  const auto& last = live.trace.rbegin()->second;
  EXPECT_EQ(r.report, "length=" + std::to_string(int(last.tail_long)) +
                          " score=" + std::to_string(int(last.n_score)) + " cleared=0");
  // Timed over the round's frames alone, so never slower than the whole call.
  EXPECT_GE(r.frames_per_second, r.frames / around.count());
  EXPECT_EQ(testing_support::read_file(dir, "setting.ini"), settings_before);
  EXPECT_EQ(testing_support::read_file(dir, "replay.txt"), live.saved);
}

TEST(ReplayRound, TheViewersButtonStopsTheRoundFromTheNextFrameOn) {
  const std::string dir = testing_support::fresh_dir("replay-pause");
  play_live(dir, 1, 2);
  auto viewer = open_viewer(dir, 5);
  auto& g = viewer->g();
  viewer->frames(600);
  auto press = [](platform::ScriptedInput& in) { in.press(180, 520); };
  auto release = [](platform::ScriptedInput& in) { in.release(180, 520); };
  viewer->clear_events();
  const double timer = g.timer;
  viewer->frame(press);
  EXPECT_EQ(g.timer, timer + 1) << "the frame of the press still runs";
  const double cursor = g.replay_database.counts.dir_cursor;
  viewer->frame(release);
  viewer->frames(100);
  EXPECT_EQ(g.timer, timer + 1);
  EXPECT_EQ(g.replay_database.counts.dir_cursor, cursor);
  int pause_sounds = 0;
  for (const auto& e : viewer->events("sound"))
    if (e["name"] == "pause_bgm") ++pause_sounds;
  EXPECT_EQ(pause_sounds, 1);

  viewer->frame(press);
  viewer->frame(release);
  EXPECT_EQ(g.timer, timer + 2);
  viewer->frames(200);
  EXPECT_GT(g.replay_database.counts.dir_cursor, cursor);
}
