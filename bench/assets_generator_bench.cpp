// assets_generator_bench.cpp -- how long the asset generator takes (the build runs it before
// the game links; it should stay under five seconds) and how much it writes (under 40 MB).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void BM_GenerateAllAssets(benchmark::State& state) {
  const fs::path gen = fs::path(SNAKE_BINARY).parent_path() / "assetgen";
  const fs::path dir = fs::temp_directory_path() / "snake-bench-assets";
  const std::string cmd = "\"" + gen.string() + "\" \"" + dir.string() + "\" > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("assetgen failed");
      break;
    }
  }
  std::uintmax_t total = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) total += e.file_size();
  state.counters["total_MB"] = double(total) / (1024.0 * 1024.0);
  fs::remove_all(dir);
}
BENCHMARK(BM_GenerateAllAssets)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
