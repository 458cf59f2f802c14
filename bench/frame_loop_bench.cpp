// frame_loop_bench.cpp -- the empty frame loop: prologue and footer on the headless platform.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/controller.h"
#include "platform/headless_platform.h"

static void BM_EmptyFrameLoop(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "snake-bench-frame";
  platform::HeadlessPlatform p({dir.string(), SNAKE_ASSETS, 1, 1, false, ""});
  core::Controller g(p);
  g.start_up();
  g.menu[0] = 0;  // no screen: the prologue and the footer alone
  for (auto _ : state) g.frame();
}
BENCHMARK(BM_EmptyFrameLoop);
