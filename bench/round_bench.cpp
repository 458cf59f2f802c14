// round_bench.cpp -- the round's costs: a frame whose step eats at length 59 among 17 hurdles,
// drawing the play screen with 59 segments, and a whole greedy round from reset to clear.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "round_greedy.h"
#include "platform/runner.h"
#include "round/play_screen.h"

namespace {

platform::RunOptions options(const char* tag, bool draw) {
  platform::RunOptions o;
  o.data_dir = (std::filesystem::temp_directory_path() / tag).string();
  o.assets_dir = SNAKE_ASSETS;
  o.seed = 1;
  o.day = 1;
  o.draw = draw;
  return o;
}

void run_frame(platform::HeadlessSession& session, core::Controller& g) {
  platform::step(session, g, session.platform().events().frame + 1);
}

// A level-3 round in play with a snake of 59 segments laid in rows 1 to 6 (head last, at
// (2, 6), about to eat the item on its cell) and 17 hurdles in rows 8 to 10.
void lay_out_long_round(platform::HeadlessSession& session, core::Controller& g) {
  g.start_up();
  g.menu.fill(0);
  testing_support::screen_flag(g, core::Screen::play) = 1;
  g.r_flag = 1;
  g.language_tmp = 1;
  g.option_database.developer = 0;
  g.option_database.umbrel = 0;
  g.option_database.winter = 1;
  g.set_difficulty = 3;
  play::set_difficulty_profile(g, 3);
  while (g.r_flag == 1 || g.game_count_down == 1) run_frame(session, g);
  g.tail_long = 59;
  for (int k = 0; k < 59; ++k) {  // k = 0 is the tail at (1, 1); a serpentine to (2, 6)
    const int row = k / 10 + 1, col = row % 2 == 1 ? k % 10 + 1 : 10 - k % 10;
    auto& s = g.character_database[59 - k];
    s = {};
    s.cell_x = col;
    s.cell_y = row;
    s.facing = row % 2 == 1 ? 2 : 1;
    s.anim_period = 4;
    s.skin = k;
  }
  g.hurdle_database.hurdle_num = 17;
  for (int i = 1; i <= 17; ++i)
    g.hurdle_database.rows[i] = {double((i - 1) % 6 + 2), double((i - 1) / 6 + 8), double(i % 2)};
  g.item_box.cell_x = 2;
  g.item_box.cell_y = 6;
  g.master_direction = 0;
  g.save_tail_long = 56;
  g.c_hurdle = 0;
}

// Developer mode keeps the end-of-round block (which the clear at 60 runs) to its sound, so
// the figure is the simulation's and not the files'.
void BM_RoundPickupFrameAtLength59(benchmark::State& state) {
  platform::HeadlessSession session(options("snake-bench-round-pickup", false));
  core::Controller g(session.platform());
  lay_out_long_round(session, g);
  g.option_database.developer = 1;
  const core::State start = g;
  for (auto _ : state) {
    static_cast<core::State&>(g) = start;
    const auto t0 = std::chrono::steady_clock::now();
    run_frame(session, g);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (g.tail_long != 60) state.SkipWithError("the frame did not eat");
  }
}
BENCHMARK(BM_RoundPickupFrameAtLength59)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RoundDrawPlayScreen59Segments(benchmark::State& state) {
  platform::HeadlessSession session(options("snake-bench-round-draw", true));
  core::Controller g(session.platform());
  lay_out_long_round(session, g);
  g.item_box.cell_x = 5;
  g.item_box.cell_y = 7;
  for (int i = 0; i < 3; ++i) run_frame(session, g);
  g.option_database.winter = state.range(0);
  for (auto _ : state) play::draw_play_screen(g);
}
BENCHMARK(BM_RoundDrawPlayScreen59Segments)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// From the reset to the clear at level 3, in developer mode so that the greedy driver always
// clears; the driver's own path searches are included.
void BM_RoundWholeGreedyRound(benchmark::State& state) {
  for (auto _ : state) {
    testing_support::Game game(1);
    round_greedy::start_live_round(game, 3);
    game.g().option_database.developer = 1;
    round_greedy::play_round(game);
    if (game.g().game_clear != 1) state.SkipWithError("the round was not cleared");
  }
}
BENCHMARK(BM_RoundWholeGreedyRound)->Unit(benchmark::kMillisecond);

}  // namespace
