// asset_catalogue.cpp -- reads manifest.json and checks every sprite sheet and sound file.
#include "platform/asset_catalogue.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/services.h"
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

}  // namespace

AssetCatalogue::AssetCatalogue(const std::string& assets_dir) : dir(assets_dir) {
  namespace fs = std::filesystem;
  const std::string manifest = (fs::path(dir) / "manifest.json").string();
  std::ifstream in(manifest);
  if (!in) fail("missing asset file", manifest);
  const auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object() ||
      !j.contains("sounds") || !j["sounds"].is_object())
    fail("corrupt asset file", manifest);

  constexpr int most = 1 << 14;  // no sheet of ours comes near this in any measure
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

    const std::string path = (fs::path(dir) / s.file).string();
    if (!fs::is_regular_file(path)) fail("missing asset file", path);
    sheets[i].reset(IMG_Load(path.c_str()));
    if (!sheets[i]) fail("corrupt asset file", path);
    const int rows = (s.frames + s.columns - 1) / s.columns;
    const int columns = std::min(s.frames, s.columns);
    if (sheets[i]->w < columns * s.frame_width || sheets[i]->h < rows * s.frame_height)
      fail("sprite sheet smaller than its " + std::to_string(s.frames) + " frames of " +
               std::to_string(s.frame_width) + "x" + std::to_string(s.frame_height) + ":",
           path);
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

void check_assets(const std::string& assets_dir) { AssetCatalogue check(assets_dir); }

}  // namespace platform
