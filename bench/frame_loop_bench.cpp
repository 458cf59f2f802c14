// frame_loop_bench.cpp -- the empty frame loop (prologue and footer) as the headless runner
// drives it: scripted input, the frame, the sound clock; without and with drawing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/controller.h"
#include "platform/runner.h"

namespace {

void empty_frame_loop(benchmark::State& state, bool draw) {
  const auto dir = std::filesystem::temp_directory_path() / "snake-bench-frame";
  platform::RunOptions o;
  o.data_dir = dir.string();
  o.assets_dir = SNAKE_ASSETS;
  o.seed = 1;
  o.day = 1;
  o.draw = draw;
  platform::HeadlessSession session(o);
  auto& p = session.platform();
  core::Controller g(p);
  g.start_up();
  core::close_screen(g, core::Screen::language_select);  // the prologue and the footer alone
  g.language_tmp = core::language::korean;               // so that the footer has its text
  long long frame = 0;
  for (auto _ : state) platform::step(session, g, ++frame);
  state.SetItemsProcessed(state.iterations());  // items = frames
}

}  // namespace

static void BM_EmptyFrameLoop(benchmark::State& state) { empty_frame_loop(state, false); }
BENCHMARK(BM_EmptyFrameLoop);

static void BM_EmptyFrameLoopDrawn(benchmark::State& state) { empty_frame_loop(state, true); }
BENCHMARK(BM_EmptyFrameLoopDrawn)->Unit(benchmark::kMicrosecond);

// A drawn frame with thirty lines of text, a third of them changing every frame (scores).
static void BM_DrawnFrameWithThirtyTexts(benchmark::State& state) {
  platform::RunOptions o;
  o.data_dir = (std::filesystem::temp_directory_path() / "snake-bench-text").string();
  o.assets_dir = SNAKE_ASSETS;
  platform::HeadlessSession session(o);
  auto& r = session.platform().renderer();
  long long frame = 0;
  for (auto _ : state) {
    ++frame;
    session.begin_picture();
    r.set_view(0, 0, 360, 640, 0);
    for (int i = 0; i < 30; ++i) {
      r.set_text_align(i % 2, 0);
      const std::string text = i % 3 ? "빌드 1077 버전.안정적 " + std::to_string(i)
                                     : "점수 " + std::to_string(frame * 30 + i);
      r.draw_text(10, 20 * i, text);
    }
    session.end_picture();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawnFrameWithThirtyTexts)->Unit(benchmark::kMicrosecond);
