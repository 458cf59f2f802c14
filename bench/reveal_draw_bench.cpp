// reveal_draw_bench.cpp -- one frame of the bonus art reveal with all 144 tiles in view,
// drawn by the headless software renderer, next to the bare frame around it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/controller.h"
#include "core/screen_blocks.h"
#include "platform/runner.h"

namespace {

platform::RunOptions drawing_session() {
  platform::RunOptions o;
  o.data_dir = (std::filesystem::temp_directory_path() / "snake-bench-reveal").string();
  o.assets_dir = SNAKE_ASSETS;
  o.seed = 1;
  o.day = 1;
  o.draw = true;
  return o;
}

// The reveal of character `character` once its wave has reached every tile.
void reveal_in_full(core::Controller& g, double character) {
  g.start_up();
  g.menu.fill(0);
  core::open_screen(g, core::Screen::bonus_reveal);
  g.__main_character = character;
  g.option_database.umbrel = 0;
  for (int n = 0; n < 144; ++n) screens::bonus_reveal(g);
}

void reveal_frame(benchmark::State& state, bool with_reveal) {
  platform::HeadlessSession session(drawing_session());
  core::Controller g(session.platform());
  reveal_in_full(g, static_cast<double>(state.range(0)));
  for (auto _ : state) {
    g.a_alpha = 1;  // hold it before the fade
    session.begin_picture();
    if (with_reveal) screens::bonus_reveal(g);
    session.end_picture();
  }
}

}  // namespace

// Arguments: the character (0 and 1 draw 144 tiles, 2 the whole picture once).
static void BM_RevealFrameDrawn(benchmark::State& state) { reveal_frame(state, true); }
BENCHMARK(BM_RevealFrameDrawn)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

static void BM_RevealFrameBareFrame(benchmark::State& state) { reveal_frame(state, false); }
BENCHMARK(BM_RevealFrameBareFrame)->Arg(0)->Unit(benchmark::kMicrosecond);
