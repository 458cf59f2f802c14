// startup.cpp -- locating the assets, the data directory and the font; the first journal.
#include "platform/startup.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>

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

FontChoice find_font(const Config& config, const std::string& assets_dir) {
  const std::string named = config.setting("font_file", "");
  if (!named.empty()) {
    fs::path file = named;
    if (file.is_relative()) file = fs::path(assets_dir) / file;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
      throw StartupError("snake: missing font file " + file.string() +
                         " (named by font_file in services.ini; fix the setting or install it)");
    return {file.string(), 0};
  }

  FcConfig* fc = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK KR:lang=ko"));
  FcConfigSubstitute(fc, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(fc, pattern, &result);
  FontChoice choice;
  if (match) {
    FcChar8* file = nullptr;
    FcCharSet* chars = nullptr;
    int index = 0;
    // Fontconfig falls back to any font; only one with Hangul, kana and kanji will do.
    const bool cjk = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
                     FcCharSetHasChar(chars, 0xBE4C) && FcCharSetHasChar(chars, 0x30D3) &&
                     FcCharSetHasChar(chars, 0x5B89);
    if (cjk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      choice = {reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(fc);
  if (choice.file.empty())
    throw StartupError(
        "snake: no CJK font found for Korean and Japanese text (install fonts-noto-cjk)");
  return choice;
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
