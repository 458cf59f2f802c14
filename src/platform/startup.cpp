// startup.cpp -- locating the assets, the data directory and the font faces; the first journal.
#include "platform/startup.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace fs = std::filesystem;

namespace {

bool has_manifest(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "manifest.json", ec);
}

fs::path executable_dir() {
  std::error_code ec;
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path();
  char* base = SDL_GetBasePath();
  fs::path dir = base ? fs::path(base) : fs::current_path();
  SDL_free(base);
  return dir;
}

}  // namespace

std::string find_assets_dir(const std::string& option) {
  if (!option.empty()) {
    if (!has_manifest(option))
      throw StartupError("snake: missing asset file " + (fs::path(option) / "manifest.json").string() +
                         " (--assets must name a directory of generated assets; rebuild the game to "
                         "regenerate them)");
    return option;
  }
  const fs::path exe = executable_dir();
  for (const fs::path& dir : {exe / "assets", exe.parent_path() / "share" / "snake" / "assets"})
    if (has_manifest(dir)) return dir.string();
  throw StartupError("snake: missing asset file " + (exe / "assets" / "manifest.json").string() +
                     " (rebuild the game to regenerate the assets, or give --assets DIR)");
}

std::string find_data_dir(const std::string& option) {
  if (!option.empty()) return option;
  char* pref = SDL_GetPrefPath("", "snake");
  if (!pref) return (fs::current_path() / "snake-data").string();
  std::string dir = pref;
  SDL_free(pref);
  return dir;
}

FontFaces find_fonts(const Config& config, const std::string& assets_dir) {
  FontFaces faces;
  for (int i = 0; i < text_face_count; ++i) {
    const auto face = static_cast<TextFace>(i);
    std::string named = config.setting(face == TextFace::korean ? "font_file_ko" : "font_file_ja", "");
    if (named.empty()) named = config.setting("font_file", "");
    if (named.empty()) {
      faces[i] = find_system_face(face);
      if (faces[i].file.empty())
        throw StartupError(
            "snake: no CJK font found for Korean and Japanese text (install fonts-noto-cjk)");
      continue;
    }
    fs::path file = named;
    if (file.is_relative()) file = fs::path(assets_dir) / file;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
      throw StartupError("snake: missing font file " + file.string() +
                         " (named in services.ini; fix the setting or install it)");
    faces[i] = {file.string(), 0};
  }
  return faces;
}

void install_replay_file(Files& files, const std::string& assets_dir) {
  if (files.exists("replay.txt")) return;
  std::ifstream in(fs::path(assets_dir) / "replay.txt", std::ios::binary);
  if (!in) return;  // the catalogue has already insisted on it where assets are checked
  std::ostringstream text;
  text << in.rdbuf();
  files.write("replay.txt", text.str());
}

}  // namespace platform
