// manifest.cpp -- reads manifest.json into the sheets' geometry and the sounds' files.
#include "platform/manifest.h"

#include <nlohmann/json.hpp>

#include "platform/plain_text.h"
#include "platform/startup.h"

namespace platform {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw StartupError("snake: " + what + " " + shown(path) + " (" + asset_fix + ")");
}

// A manifest number that must be a whole number within [low, high].
int whole_field(const nlohmann::json& entry, const char* key, int low, int high,
                const std::string& manifest, const std::string& name) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_number_integer() || *it < low || *it > high)
    fail("bad field \"" + std::string(key) + "\" of sprite " + name + " in", manifest);
  return it->get<int>();
}

// The "file" of an entry: a name in the assets folder itself, no path, no longer than a
// file name can be.
std::string file_field(const nlohmann::json& entry, const std::string& what,
                       const std::string& manifest) {
  const auto it = entry.find("file");
  if (it == entry.end() || !it->is_string()) fail("no " + what + " in", manifest);
  const auto& name = it->get_ref<const std::string&>();
  if (name.empty() || name.size() > 255 || name == "." || name == ".." ||
      name.find('/') != std::string::npos || !is_plain_text(name))
    fail("bad file name \"" + shown(name.substr(0, 64)) + (name.size() > 64 ? "..." : "") +
             "\" of " + what + " in",
         manifest);
  return name;
}

}  // namespace

Manifest parse_manifest(std::string_view text, const std::string& path) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object() ||
      !j.contains("sounds") || !j["sounds"].is_object())
    fail("corrupt asset file", path);

  constexpr int most = 1 << 14;  // no sheet of ours comes near this in any measure
  Manifest m;
  for (int i = 0; i < sprite_count; ++i) {
    const std::string name(sprite_name(static_cast<Sprite>(i)));
    const auto it = j["sprites"].find(name);
    if (it == j["sprites"].end() || !it->is_object()) fail("no sprite " + name + " in", path);
    auto& s = m.sprites[i];
    s.file = file_field(*it, "sprite " + name, path);
    s.frame_width = whole_field(*it, "frame_width", 1, most, path, name);
    s.frame_height = whole_field(*it, "frame_height", 1, most, path, name);
    s.frames = whole_field(*it, "frames", 1, most, path, name);
    s.columns = whole_field(*it, "columns", 1, most, path, name);
    s.origin_x = whole_field(*it, "origin_x", -most, most, path, name);
    s.origin_y = whole_field(*it, "origin_y", -most, most, path, name);
  }
  for (int i = 0; i < sound_count; ++i) {
    const std::string name(sound_name(static_cast<Sound>(i)));
    const auto it = j["sounds"].find(name);
    if (it == j["sounds"].end() || !it->is_object()) fail("no sound " + name + " in", path);
    m.sound_files[i] = file_field(*it, "sound " + name, path);
  }
  return m;
}

}  // namespace platform
