// startup.cpp -- locating the assets, the data directory and the font faces; the first journal.
#include "platform/startup.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "platform/drawing.h"
#include "platform/plain_text.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

bool has_manifest(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "manifest.json", ec);
}

// An absolute path in the variable `name`, else empty: an empty or relative value counts as
// unset, as the desktop's rules for XDG_DATA_HOME say (an empty one would put the saves in
// /snake/, an empty HOME in /.local/share/).
std::string absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : "";
}

// The user's data directory for the game as SDL names it: $XDG_DATA_HOME/snake/, else
// $HOME/.local/share/snake/, each missing folder of it made (readable by the user alone).
// One that cannot be made is still the one: the game then plays without saving and says so
// at its first save, rather than saving where the player would never look for it. Empty
// when neither variable is set.
std::string user_data_dir() {
  std::string dir = absolute_variable("XDG_DATA_HOME");
  if (dir.empty()) {
    const std::string home = absolute_variable("HOME");
    if (home.empty()) return {};
    dir = home + "/.local/share";
  }
  if (dir.back() != '/') dir += '/';
  dir += "snake/";
  for (std::size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
    const std::string folder = dir.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) break;
  }
  return dir;
}

}  // namespace

std::string executable_dir() {
  std::error_code ec;
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  return (ec ? fs::current_path() : exe.parent_path()).string();
}

std::string find_assets_dir(const std::string& option) {
  if (!option.empty()) {
    if (!has_manifest(option))
      throw StartupError("snake: missing asset file " + shown((fs::path(option) / "manifest.json").string()) +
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
  if (std::string dir = user_data_dir(); !dir.empty()) return dir;
  // Without either variable, a folder in the working directory, said once a run so that the
  // player can find the saves again.
  const std::string here = (fs::current_path() / "snake-data").string();
  static bool said = false;
  if (!std::exchange(said, true))
    std::cerr << "snake: neither XDG_DATA_HOME nor HOME is set: the saves go to " << here << "\n";
  return here;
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
      throw StartupError("snake: missing font file " + shown(file.string()) +
                         " (named in services.ini; fix the setting or install it)");
    faces[i] = {file.string(), 0};
    drawing().check_named_face(faces[i], face);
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
