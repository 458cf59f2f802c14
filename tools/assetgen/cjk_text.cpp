// cjk_text.cpp -- Korean and Japanese text rendered with SDL2_ttf from the Noto Sans CJK faces.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>

#include "platform/text_faces.h"
#include "text.h"

namespace assetgen {

namespace {

using platform::TextFace;

// Guards the three variables below. It is not recursive, so a function that holds it must not call
// open_fonts or close_fonts.
std::mutex font_mutex;
bool fonts_open = false;
platform::FontChoice faces[platform::text_face_count];
std::map<std::tuple<TextFace, int, int>, TTF_Font*> cache;

// The caller must hold font_mutex. A failed open leaves a null entry in the cache, so the next
// request for the same key tries again.
TTF_Font* font_for(TextFace face, int size, int across_dpi) {
  auto& f = cache[{face, size, across_dpi}];
  if (!f) {
    const platform::FontChoice& file = faces[static_cast<int>(face)];
    // At 72 dpi a point is one pixel, so the height stays at size while across_dpi alone stretches
    // or narrows the glyphs: 36 gives half width. Zero means no stretching.
    f = across_dpi ? TTF_OpenFontIndexDPI(file.file.c_str(), size, file.index, across_dpi, 72)
                   : TTF_OpenFontIndex(file.file.c_str(), size, file.index);
    if (!f) throw std::runtime_error("cannot open font " + file.file + ": " + TTF_GetError());
    TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
  }
  return f;
}

}  // namespace

void open_fonts() {
  std::lock_guard lock(font_mutex);
  if (fonts_open) return;
  for (int i = 0; i < platform::text_face_count; ++i) {
    faces[i] = platform::find_system_face(static_cast<TextFace>(i));
    if (faces[i].file.empty())
      throw std::runtime_error("no CJK font found: install the Noto Sans CJK fonts (Debian: fonts-noto-cjk)");
  }
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL2_ttf could not start: ") + TTF_GetError());
  // Set last, so that a call that threw earlier is retried in full by the next one.
  fonts_open = true;
}

void close_fonts() {
  std::lock_guard lock(font_mutex);
  // Fonts have to be closed while SDL2_ttf is still running, hence before TTF_Quit.
  for (auto& [key, f] : cache) TTF_CloseFont(f);
  cache.clear();
  if (fonts_open) TTF_Quit();
  fonts_open = false;
}

Image cjk_text(std::string_view utf8, int size, Rgba colour, TextStyle style) {
  // Called before the lock is taken, because it locks the same mutex itself.
  open_fonts();
  std::lock_guard lock(font_mutex);
  TTF_Font* f = font_for(platform::face_of_text(utf8), size, style.across_dpi);
  // Bold is not part of the cache key, so the style is set on every call; otherwise a font would
  // keep the last caller's.
  TTF_SetFontStyle(f, style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  const std::string text(utf8);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = style.smooth ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                                : TTF_RenderUTF8_Solid(f, text.c_str(), white);
  if (!s) throw std::runtime_error("cannot render text: " + std::string(TTF_GetError()));
  Image img(s->w, s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // Rows are pitch bytes apart, which can be more than the visible width.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      std::uint8_t a;
      if (style.smooth) {
        std::uint32_t p;
        std::memcpy(&p, row + x * 4, 4);
        a = std::uint8_t((p & s->format->Amask) >> s->format->Ashift);
      } else {
        // Solid rendering gives one palette index per pixel, with 0 as the background.
        a = row[x] ? 255 : 0;
      }
      // Coverage scales the colour's own alpha: 128 with coverage 128 gives 64.
      if (a) img.set(x, y, with_alpha(colour, std::uint8_t(colour.a * a / 255)));
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  // Trim the empty rows above and below the glyphs, keeping the picture tight.
  int top = img.height(), bottom = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.get(x, y).a) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // Text with no visible pixels, such as a space, keeps its width but becomes one row high.
  if (bottom < 0) return Image(std::max(1, img.width()), 1);
  return img.cropped(0, top, img.width(), bottom - top + 1);
}

Image with_outline(const Image& src, Rgba c, int thickness, bool diagonals) {
  Image out(src.width() + 2 * thickness, src.height() + 2 * thickness);
  out.blit(src, thickness, thickness);
  // Each pass outlines the result of the one before, using up the margin added above.
  for (int i = 0; i < thickness; ++i) out.outline(c, diagonals);
  return out;
}

void blit_centred(Image& dst, const Image& src, int cx, int cy) {
  // Halves round down: a source 5 wide at cx 10 covers columns 8 to 12, one 4 wide covers 8 to 11.
  dst.blit(src, cx - src.width() / 2, cy - src.height() / 2);
}

}  // namespace assetgen
