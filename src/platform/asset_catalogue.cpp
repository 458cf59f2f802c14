// asset_catalogue.cpp -- reads manifest.json and checks every sprite sheet and sound file.
#include "platform/asset_catalogue.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services.h"
#include "platform/sound_file.h"
#include "platform/startup.h"

namespace platform {

namespace {

constexpr const char* how_to_fix = "rebuild the game to regenerate the assets";

[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw StartupError("snake: " + what + " " + path + " (" + how_to_fix + ")");
}

// A manifest number that must be a whole number within [low, high].
int whole_field(const nlohmann::json& entry, const char* key, int low, int high,
                const std::string& manifest, const std::string& name) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_number_integer() || *it < low || *it > high)
    fail("bad field \"" + std::string(key) + "\" of sprite " + name + " in", manifest);
  return it->get<int>();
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
  std::ifstream in(manifest);
  if (!in) fail("missing asset file", manifest);
  const auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object() ||
      !j.contains("sounds") || !j["sounds"].is_object())
    fail("corrupt asset file", manifest);

  constexpr int most = 1 << 14;  // no sheet of ours comes near this in any measure
  std::array<std::string, sprite_count> paths;
  for (int i = 0; i < sprite_count; ++i) {
    const std::string name(sprite_name(static_cast<Sprite>(i)));
    const auto it = j["sprites"].find(name);
    if (it == j["sprites"].end() || !it->is_object() || !it->contains("file") ||
        !(*it)["file"].is_string())
      fail("no sprite " + name + " in", manifest);
    auto& s = sprites[i];
    s.file = (*it)["file"].get<std::string>();
    s.frame_width = whole_field(*it, "frame_width", 1, most, manifest, name);
    s.frame_height = whole_field(*it, "frame_height", 1, most, manifest, name);
    s.frames = whole_field(*it, "frames", 1, most, manifest, name);
    s.columns = whole_field(*it, "columns", 1, most, manifest, name);
    s.origin_x = whole_field(*it, "origin_x", -most, most, manifest, name);
    s.origin_y = whole_field(*it, "origin_y", -most, most, manifest, name);
    paths[i] = (fs::path(dir) / s.file).string();
    if (!fs::is_regular_file(paths[i])) fail("missing asset file", paths[i]);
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
    const std::string name(sound_name(static_cast<Sound>(i)));
    const auto it = j["sounds"].find(name);
    if (it == j["sounds"].end() || !it->is_object() || !it->contains("file") ||
        !(*it)["file"].is_string())
      fail("no sound " + name + " in", manifest);
    sound_files[i] = (fs::path(dir) / (*it)["file"].get<std::string>()).string();
    if (!fs::is_regular_file(sound_files[i])) fail("missing asset file", sound_files[i]);
    if (!wav_frames(sound_files[i])) fail("corrupt asset file", sound_files[i]);
  }

  const std::string journal = (fs::path(dir) / "replay.txt").string();
  if (!fs::is_regular_file(journal)) fail("missing asset file", journal);
}

void check_assets(const std::string& assets_dir) { AssetCatalogue check(assets_dir, false); }

}  // namespace platform
