// replay_bench.cpp -- a recorded full round played back through the viewer's path (with and
// without drawing), the viewer's seek back from its end, and saving and loading a full journal.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "round_greedy.h"
#include "platform/frame_loop.h"
#include "platform/runner.h"
#include "replay/journal.h"
#include "replay/watch.h"

namespace {

namespace fs = std::filesystem;

// A live level-3 round played to its end by the greedy driver (886 steps, 12 hurdles),
// saved once into its own data directory.
const std::string& recorded_round_dir() {
  static const std::string dir = [] {
    const std::string d = (fs::temp_directory_path() / "snake-bench-replay-round").string();
    fs::remove_all(d);
    fs::create_directories(d);
    testing_support::write_file(d, "replay.txt", "0\n0 0 0 0 0 0 0 0\n");
    // Without the winter theme: its four screen-sized snow layers would dominate the drawing.
    testing_support::write_file(d, "setting.ini", "[game]\nsnow = 0\n");
    testing_support::Game game(1, 1, d);
    round_greedy::start_live_round(game, 3);
    round_greedy::play_round(game);
    return d;
  }();
  return dir;
}

void report(benchmark::State& state, long long frames) {
  state.counters["frames"] = static_cast<double>(frames);
  // Frames per second of run time over the 60 the round takes per second of play.
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(frames) / 60, benchmark::Counter::kIsRate);
}

// The timedemo of the recorded round, again and again on one session.
void replay_playback(benchmark::State& state, bool draw) {
  platform::RunOptions options;
  options.data_dir = recorded_round_dir();
  options.assets_dir = SNAKE_ASSETS;
  options.seed = 1;
  options.draw = draw;
  platform::HeadlessSession session(options);
  const std::string journal = testing_support::read_file(options.data_dir, "replay.txt");
  const auto watcher = [](platform::Platform& p) { return std::make_unique<replay::Watcher>(p, std::nullopt); };
  long long frames = 0;
  for (auto _ : state) {
    const auto r = platform::play_timedemo(session, journal, watcher);
    frames += r.frames;
    session.platform().events().events.clear();
  }
  report(state, frames);
}

void BM_ReplayPlaybackSimulation(benchmark::State& state) { replay_playback(state, false); }
BENCHMARK(BM_ReplayPlaybackSimulation)->Unit(benchmark::kMillisecond);

void BM_ReplayPlaybackDrawn(benchmark::State& state) { replay_playback(state, true); }
BENCHMARK(BM_ReplayPlaybackDrawn)->Unit(benchmark::kMillisecond);

// The viewer's seek: 5 seconds back from the end of the recorded round, which plays the
// round again from its reset, unseen and unheard, to 300 frames before where it stood.
void BM_ViewerSeekBackFromTheEnd(benchmark::State& state) {
  platform::RunOptions options;
  options.data_dir = recorded_round_dir();
  options.assets_dir = SNAKE_ASSETS;
  options.seed = 1;
  options.draw = false;
  options.watched_replay = testing_support::read_file(options.data_dir, "replay.txt");
  platform::HeadlessSession session(options);
  replay::Watcher viewer(session.platform(), std::nullopt);
  viewer.start_up();
  long long frame = 0;
  while (!viewer.round_over()) platform::step(session, viewer, ++frame);
  const long long end = viewer.played();
  int key = 0;
  session.platform().input_feed = [&](long long, platform::ScriptedInput& in) {
    if (key != 0) in.key_down(key);
  };
  for (auto _ : state) {
    // Page Down back to the end (stopping where the round comes to rest), then Page Up.
    for (int k : {platform::key_page_down, platform::key_page_up}) {
      key = k;
      platform::step(session, viewer, ++frame);
      key = 0;
      session.platform().scripted_input().key_up(k);
    }
    if (viewer.played() + 300 < end - 1) state.SkipWithError("the seek landed elsewhere");
  }
  state.counters["frames_run_again"] = static_cast<double>(end);
}
BENCHMARK(BM_ViewerSeekBackFromTheEnd)->Unit(benchmark::kMillisecond);

// A live journal of 999 directions and 1000 item rows, as the end of a long round holds it.
void fill_full_journal(core::Controller& g) {
  g.background_process = 0;
  g.replay = 0;
  g.pause = 0;
  replay::reset_journal(g);
  for (int i = 0; i < 999; ++i) {
    g.master_direction = i % 4;
    replay::record_step_direction(g);
  }
  while (g.replay_database.counts.item_count < 1000) {
    g.item_box.cell_x = 1 + static_cast<int>(g.replay_database.counts.item_count) % 10;
    g.item_box.cell_y = 1 + static_cast<int>(g.replay_database.counts.item_count) % 7;
    g.item_box.kind = static_cast<int>(g.replay_database.counts.item_count) % 5;
    replay::record_item(g);
  }
}

// The end of a live round: the text and its safe write (temporary file, flush, rename).
void BM_ReplayFileSave(benchmark::State& state) {
  const std::string dir = testing_support::fresh_dir("bench-save");
  testing_support::write_file(dir, "replay.txt", "0\n0 0 0 0 0 0 0 0\n");
  platform::HeadlessPlatform p({dir, SNAKE_ASSETS, 1, 1, false, ""});
  auto g = std::make_unique<core::Controller>(p);
  g->start_up();
  g->language_tmp = 0;  // the overflow message is a dialog of its own, not the save
  fill_full_journal(*g);
  for (auto _ : state) replay::save_replay_file(*g);
  p.events().events.clear();
}
BENCHMARK(BM_ReplayFileSave)->Unit(benchmark::kMicrosecond);

// A playback round's journal reset: the file read and checked, the level read, the profile set.
void BM_ReplayFileLoad(benchmark::State& state) {
  const std::string dir = testing_support::fresh_dir("bench-load");
  testing_support::write_file(dir, "replay.txt", "0\n0 0 0 0 0 0 0 0\n");
  testing_support::write_file(dir, "setting.ini", "[game]\ndifficulty = 3\n");
  platform::HeadlessPlatform p({dir, SNAKE_ASSETS, 1, 1, false, ""});
  auto g = std::make_unique<core::Controller>(p);
  g->start_up();
  g->language_tmp = 0;
  fill_full_journal(*g);
  replay::save_replay_file(*g);
  g->replay = 1;
  for (auto _ : state) {
    replay::reset_journal(*g);
    benchmark::DoNotOptimize(g->replay_database.counts.item_cursor);
  }
  if (g->max_counter != 1000) state.SkipWithError("the journal did not load whole");
}
BENCHMARK(BM_ReplayFileLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
