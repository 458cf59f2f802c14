// asset_catalogue.cpp -- reads manifest.json and checks every sprite sheet and sound file.
#include "platform/asset_catalogue.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/manifest.h"
#include "platform/plain_text.h"
#include "platform/services.h"
#include "platform/sound_file.h"
#include "platform/startup.h"

namespace platform {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw StartupError("snake: " + what + " " + shown(path) + " (" + asset_fix + ")");
}

bool is_file(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The manifest's text, refused when it is far larger than any the generator writes.
std::string manifest_text(const std::string& path) {
  constexpr std::size_t largest = std::size_t{1} << 20;
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("missing asset file", path);
  std::string text(largest + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > largest) fail("corrupt asset file", path);
  return text;
}

// The large sheets take most of the start-up to decode, so they are decoded side by side,
// largest first; for drawing each goes straight into the pixel format the renderers draw
// fastest. A sheet that does not decode is left empty.
void decode_sheets(const std::array<std::string, sprite_count>& paths, bool for_drawing,
                   std::array<SurfacePtr, sprite_count>& sheets) {
  IMG_Init(IMG_INIT_PNG);  // once, before the workers use it
  std::array<int, sprite_count> order;
  std::array<std::uintmax_t, sprite_count> bytes;
  for (int i = 0; i < sprite_count; ++i) {
    order[i] = i;
    std::error_code ec;
    bytes[i] = std::filesystem::file_size(paths[i], ec);
  }
  std::sort(order.begin(), order.end(), [&](int a, int b) { return bytes[a] > bytes[b]; });
  std::atomic<int> next{0};
  auto work = [&] {
    for (int k = next++; k < sprite_count; k = next++) {
      const int i = order[k];
      sheets[i].reset(IMG_Load(paths[i].c_str()));
      if (sheets[i] && for_drawing)
        sheets[i].reset(SDL_ConvertSurfaceFormat(sheets[i].get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
  };
  const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<std::thread> pool;
  for (int k = 1; k < workers; ++k) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
}

}  // namespace

AssetCatalogue::AssetCatalogue(const std::string& assets_dir, bool for_drawing) : dir(assets_dir) {
  namespace fs = std::filesystem;
  const std::string manifest = (fs::path(dir) / "manifest.json").string();
  Manifest m = parse_manifest(manifest_text(manifest), manifest);
  sprites = std::move(m.sprites);
  std::array<std::string, sprite_count> paths;
  for (int i = 0; i < sprite_count; ++i) {
    paths[i] = (fs::path(dir) / sprites[i].file).string();
    if (!is_file(paths[i])) fail("missing asset file", paths[i]);
  }

  decode_sheets(paths, for_drawing, sheets);
  for (int i = 0; i < sprite_count; ++i) {
    const auto& s = sprites[i];
    if (!sheets[i]) fail("corrupt asset file", paths[i]);
    const int width = sheets[i]->w, height = sheets[i]->h;
    if (!for_drawing) sheets[i].reset();
    const int rows = (s.frames + s.columns - 1) / s.columns;
    const int columns = std::min(s.frames, s.columns);
    if (width < columns * s.frame_width || height < rows * s.frame_height)
      fail("sprite sheet smaller than its " + std::to_string(s.frames) + " frames of " +
               std::to_string(s.frame_width) + "x" + std::to_string(s.frame_height) + ":",
           paths[i]);
  }

  for (int i = 0; i < sound_count; ++i) {
    sound_files[i] = (fs::path(dir) / m.sound_files[i]).string();
    if (!is_file(sound_files[i])) fail("missing asset file", sound_files[i]);
    if (!wav_frames(sound_files[i])) fail("corrupt asset file", sound_files[i]);
  }

  const std::string journal = (fs::path(dir) / "replay.txt").string();
  if (!is_file(journal)) fail("missing asset file", journal);
}

void check_assets(const std::string& assets_dir) { AssetCatalogue check(assets_dir, false); }

}  // namespace platform
