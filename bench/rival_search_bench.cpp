// rival_search_bench.cpp -- one decision of the rival on a crowded board: the walkable map
// and the breadth-first search around a 59-segment snake and 17 hurdles.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/controller.h"
#include "platform/headless_platform.h"
#include "round/rival.h"

namespace {

// Rows 1 to 6 hold the snake (all but (10, 6)), rows 7 and 8 the hurdles with a way through
// at the right; the rival starts at (1, 9) and the item lies at (10, 6), 12 cells away
// along the only open corridor, so the search reaches almost every free cell first.
void crowded_board(core::Controller& g) {
  g.difficulty_database.rival_on = 1;
  play::place_rival(g);
  g.tail_long = 59;
  int i = 0;
  for (int y = 1; y <= 6; ++y) {
    for (int k = 0; k < 10 && i < 59; ++k) {
      const int x = y % 2 == 1 ? 1 + k : 10 - k;  // back and forth, as a snake lies
      if (x == 10 && y == 6) continue;
      auto& s = g.character_database[++i];
      s.cell_x = x;
      s.cell_y = y;
    }
  }
  auto& h = g.hurdle_database;
  for (int x = 2; x <= 9; ++x) h.rows[static_cast<int>(++h.hurdle_num)] = {double(x), 7, 0};
  for (int x = 1; x <= 9; ++x) h.rows[static_cast<int>(++h.hurdle_num)] = {double(x), 8, 0};
  g.item_box.cell_x = 10;
  g.item_box.cell_y = 6;
}

}  // namespace

static void BM_RivalDecisionCrowdedBoard(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "snake-bench-rival";
  platform::HeadlessPlatform p({dir.string(), SNAKE_ASSETS, 1, 1, false, ""});
  core::Controller g(p);
  g.start_up();
  crowded_board(g);
  if (g.hurdle_database.hurdle_num != 17) state.SkipWithError("the board needs 17 hurdles");
  for (auto _ : state) {
    auto& r = g.ai_database;
    r.cell_x = 1;
    r.cell_y = 9;
    r.offset_x = r.offset_y = 0;
    g.replay_database.counts.rival_count = 0;  // the live journal would grow without end
    play::advance_rival(g);
    // Not DoNotOptimize(r.facing): with this library build it garbles a double.
    benchmark::ClobberMemory();
  }
  if (g.ai_database.facing != 2) state.SkipWithError("expected the first move right");
}
BENCHMARK(BM_RivalDecisionCrowdedBoard)->Repetitions(5)->ReportAggregatesOnly(true);

// The search alone, on the walkable map the decision above builds.
static void BM_RivalSearchAlone(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "snake-bench-rival";
  platform::HeadlessPlatform p({dir.string(), SNAKE_ASSETS, 1, 1, false, ""});
  core::Controller g(p);
  g.start_up();
  crowded_board(g);
  play::advance_rival(g);  // builds the walkable map
  g.ai_database.cell_x = 1;
  g.ai_database.cell_y = 9;
  for (auto _ : state) {
    play::find_rival_path(g);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RivalSearchAlone)->Repetitions(5)->ReportAggregatesOnly(true);
