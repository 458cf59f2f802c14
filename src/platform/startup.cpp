// startup.cpp -- locating the assets, the data directory and the font faces; the first journal.
#include "platform/startup.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/plain_text.h"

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

// Opens a font file named in services.ini as the renderer will and asks it for the letters
// of its language, so that a file that cannot draw the game's texts stops every run, drawing
// or not.
void check_named_face(const FontChoice& font, TextFace face) {
  const bool started = TTF_WasInit() == 0;
  if (started && TTF_Init() != 0)
    throw StartupError(std::string("snake: cannot start the font renderer (") + TTF_GetError() + ")");
  struct Quit {
    bool quit;
    ~Quit() {
      if (quit) TTF_Quit();
    }
  } quit{started};
  const std::string how_to_fix = "named in services.ini; fix the setting or install it";
  TTF_Font* f = TTF_OpenFontIndex(font.file.c_str(), default_text_size, font.index);
  if (!f)
    throw StartupError("snake: cannot open the font file " + shown(font.file) + " (" +
                       shown(TTF_GetError()) + "; " + how_to_fix + ")");
  // A Hangul syllable for the Korean face, a kana and a kanji for the Japanese one.
  const bool letters = face == TextFace::korean
                           ? TTF_GlyphIsProvided32(f, 0xBE4C) != 0
                           : TTF_GlyphIsProvided32(f, 0x30D3) != 0 && TTF_GlyphIsProvided32(f, 0x5B89) != 0;
  TTF_CloseFont(f);
  if (!letters)
    throw StartupError("snake: the font file " + shown(font.file) + " has no " +
                       (face == TextFace::korean ? "Korean" : "Japanese") + " letters (" +
                       how_to_fix + ")");
}

}  // namespace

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
      throw StartupError("snake: missing font file " + shown(file.string()) +
                         " (named in services.ini; fix the setting or install it)");
    faces[i] = {file.string(), 0};
    check_named_face(faces[i], face);
  }
  return faces;
}

void settle_processor_features() { SDL_HasSSE2(); }

void install_replay_file(Files& files, const std::string& assets_dir) {
  if (files.exists("replay.txt")) return;
  std::ifstream in(fs::path(assets_dir) / "replay.txt", std::ios::binary);
  if (!in) return;  // the catalogue has already insisted on it where assets are checked
  std::ostringstream text;
  text << in.rdbuf();
  files.write("replay.txt", text.str());
}

}  // namespace platform
