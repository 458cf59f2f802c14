// platform_bench.cpp -- start-up costs: the assets, the font, and the whole binary from its
// start to the end of its first frame; single drawings on the software renderer; decoding a
// band of the large sheets and a character's portraits first drawn; the limiter on the mixed
// sound.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_platform.h"
#include "platform/runner.h"
#include "platform/services.h"
#include "platform/sheet_pixels.h"
#include "platform/sound_file.h"
#include "platform/sound_limiter.h"
#include "platform/startup.h"

namespace {

std::string scratch(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// Everything a headless run does before its first frame, in process.
void session_start(benchmark::State& state, bool draw) {
  platform::RunOptions o;
  o.data_dir = scratch("snake-bench-session");
  o.assets_dir = SNAKE_ASSETS;
  o.draw = draw;
  for (auto _ : state) {
    platform::HeadlessSession session(o);
    benchmark::DoNotOptimize(&session);
  }
}

void binary_to_first_frame(benchmark::State& state, const std::string& extra) {
  const std::string command = std::string(SNAKE_BINARY) + " --headless --frames 1 --assets " +
                              SNAKE_ASSETS + " --data-dir " + scratch("snake-bench-binary") + " " +
                              extra + " >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("the binary failed");
}

}  // namespace

static void BM_HeadlessSessionStart(benchmark::State& state) { session_start(state, false); }
BENCHMARK(BM_HeadlessSessionStart)->Unit(benchmark::kMillisecond);

static void BM_HeadlessSessionStartDrawing(benchmark::State& state) { session_start(state, true); }
BENCHMARK(BM_HeadlessSessionStartDrawing)->Unit(benchmark::kMillisecond);

static void BM_AssetLoading(benchmark::State& state) {
  for (auto _ : state) platform::check_assets(SNAKE_ASSETS);
}
BENCHMARK(BM_AssetLoading)->Unit(benchmark::kMillisecond);

static void BM_FontLookup(benchmark::State& state) {
  const platform::AssetConfig config(SNAKE_ASSETS);
  for (auto _ : state) benchmark::DoNotOptimize(platform::find_fonts(config, SNAKE_ASSETS));
}
BENCHMARK(BM_FontLookup)->Unit(benchmark::kMillisecond);

static void BM_BinaryToFirstFrame(benchmark::State& state) { binary_to_first_frame(state, "--nodraw"); }
BENCHMARK(BM_BinaryToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_BinaryToFirstFrameDrawn(benchmark::State& state) { binary_to_first_frame(state, ""); }
BENCHMARK(BM_BinaryToFirstFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(20);

namespace {

// One drawing, repeated on the headless software renderer (with SDL's own paths only when
// `shortcuts` is off, to compare).
void single_drawing(benchmark::State& state, const std::function<void(platform::Renderer&)>& draw) {
  platform::RunOptions o;
  o.data_dir = scratch("snake-bench-drawing");
  o.assets_dir = SNAKE_ASSETS;
  o.draw = true;
  platform::HeadlessSession session(o);
  session.set_shortcuts(state.range(0) != 0);
  session.begin_picture();
  auto& r = session.platform().renderer();
  draw(r);  // loads the sheet
  for (auto _ : state) draw(r);
}

}  // namespace

// The replay viewer's panel: a pixel stretched over 340 x 150 at alpha 0.6.
static void BM_RendererStretchedPanel(benchmark::State& state) {
  single_drawing(state, [](platform::Renderer& r) {
    r.stretch_pixel(platform::Sprite::panel_pixel, 0, 10, 440, 340, 150, platform::white, 0.6);
  });
}
BENCHMARK(BM_RendererStretchedPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One layer of the winter theme: the 480 x 640 snow sheet, mostly empty, at alpha 0.5.
static void BM_RendererSnowLayer(benchmark::State& state) {
  single_drawing(state, [](platform::Renderer& r) {
    r.draw_sprite(platform::Sprite::snow, 0, -60.5, 0, 1, 1, 0, platform::white, 0.5);
  });
}
BENCHMARK(BM_RendererSnowLayer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole-screen backdrop, opaque, as every screen starts.
static void BM_RendererOpaqueBackdrop(benchmark::State& state) {
  single_drawing(state, [](platform::Renderer& r) { r.draw_sprite(platform::Sprite::backdrop, 0, 0, 0); });
}
BENCHMARK(BM_RendererOpaqueBackdrop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

namespace {

// One row of frames of a sheet decoded, as the renderer does when a frame of it is first
// drawn: the first and the fifth row of the portraits and of the reveal art (each band
// decodes on its own).
void band_decode(benchmark::State& state, const char* file, int frame_width, int frame_height) {
  const std::string path = std::string(SNAKE_ASSETS) + "/" + file;
  const int row = static_cast<int>(state.range(0)), width = 5 * frame_width;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * frame_height);
  const auto sheet = platform::png_size(path);
  std::string error;
  for (auto _ : state)
    if (!sheet || !platform::decode_sheet_rows(path, *sheet, row * frame_height, frame_height, width,
                                               pixels.data(), width * 4, error))
      state.SkipWithError("the band did not decode");
}

}  // namespace

static void BM_PortraitBandDecode(benchmark::State& state) { band_decode(state, "version.png", 396, 640); }
BENCHMARK(BM_PortraitBandDecode)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

static void BM_RevealArtBandDecode(benchmark::State& state) { band_decode(state, "reveal_art.png", 480, 480); }
BENCHMARK(BM_RevealArtBandDecode)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// Every pose of one character drawn once in a fresh renderer: all its rows of portraits
// decoded, given their textures and surveyed, as when nothing was readied ahead (character 2's
// seven poses span three rows, the last of one frame).
static void BM_CharacterPortraitsFirstDrawn(benchmark::State& state) {
  platform::RunOptions o;
  o.data_dir = scratch("snake-bench-portraits");
  o.assets_dir = SNAKE_ASSETS;
  o.draw = true;
  const int first = 7 * static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<platform::HeadlessSession>(o);
    session->begin_picture();
    auto& r = session->platform().renderer();
    state.ResumeTiming();
    for (int f = first; f < first + 7; ++f) r.draw_sprite(platform::Sprite::version, f, 0, 0);
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CharacterPortraitsFirstDrawn)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The limiter on the mixed output, one device buffer (1024 stereo frames, 23 ms of sound) at
// a time, over a loud mix it has to bring down; its share of the sound's time is its cost.
static void BM_PeakLimiterDeviceBuffer(benchmark::State& state) {
  platform::PeakLimiter limiter(44100, 2);
  std::vector<float> buffer(1024 * 2);
  long long at = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < buffer.size(); i += 2, ++at)
      buffer[i] = buffer[i + 1] = static_cast<float>(1.5 * std::sin(at * 0.0627));
    limiter.process(buffer.data(), buffer.size());
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_PeakLimiterDeviceBuffer)->Unit(benchmark::kMicrosecond);

// The music converted as it plays: one device buffer filled from the file, on the device's
// thread ahead of the effects, so its share of the buffer's 23 ms is what it adds there.
static void BM_StreamedMusicDeviceBuffer(benchmark::State& state) {
  auto music = platform::SoundStream::open(std::string(SNAKE_ASSETS) + "/bgm.wav", 44100, 2);
  if (!music) {
    state.SkipWithError("no bgm.wav");
    return;
  }
  music->restart(true);
  std::vector<float> buffer(1024 * 2);
  for (auto _ : state) {
    music->fill(buffer.data(), buffer.size(), 0.8f);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_StreamedMusicDeviceBuffer)->Unit(benchmark::kMicrosecond);
