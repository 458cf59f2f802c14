// drawing_parts.cpp -- the drawing half's table, and the start-up checks that need SDL.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cctype>
#include <string>

#include "platform/drawing.h"
#include "platform/plain_text.h"

namespace platform {

namespace {

// Opens a font file named in services.ini as the renderer will and asks it for the letters
// of its language, so that a file that cannot draw the game's texts stops every run, drawing
// or not.
void check_named_face(const FontChoice& font, TextFace face) {
  const bool started = TTF_WasInit() == 0;
  if (started && TTF_Init() != 0)
    throw StartupError(std::string("snake: cannot start the font renderer (") + TTF_GetError() +
                       ")");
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
  const bool letters = face == TextFace::korean ? TTF_GlyphIsProvided32(f, 0xBE4C) != 0
                                                : TTF_GlyphIsProvided32(f, 0x30D3) != 0 &&
                                                      TTF_GlyphIsProvided32(f, 0x5B89) != 0;
  TTF_CloseFont(f);
  if (!letters)
    throw StartupError("snake: the font file " + shown(font.file) + " has no " +
                       (face == TextFace::korean ? "Korean" : "Japanese") + " letters (" +
                       how_to_fix + ")");
}

// Started from the desktop's menu, the game has no terminal to say why it does not start (a
// game already open on the same saves, a missing font): the line goes into a box as well,
// SDL's own, as there is no window to draw the game's card in. The start fails all the same.
int run_window_saying_why_not(const RunOptions& options, const AppFactory& make_app) {
  try {
    return run_window(options, make_app);
  } catch (const StartupError& e) {
#ifndef __EMSCRIPTEN__
    std::string why = e.what();
    if (why.starts_with("snake: ")) why.erase(0, 7);
    if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Snowfield Snake", why.c_str(), nullptr);
#endif
    throw;
  }
}

}  // namespace

void settle_processor_features() { SDL_HasSSE2(); }

}  // namespace platform

const platform::Drawing* snake_drawing_parts() {
  static const platform::Drawing parts{platform::open_software_canvas,
                                       platform::run_window_saying_why_not, platform::run_export,
                                       platform::clip_kind, platform::check_named_face};
  return &parts;
}
