// cjk_text.cpp -- Korean and Japanese text rendered with SDL2_ttf from the Noto Sans CJK faces.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "text.h"

namespace assetgen {

namespace {

struct Face {
  std::string file;
  int index = 0;
};

std::mutex font_mutex;
bool fonts_open = false;
Face faces[2];  // 0 Korean, 1 Japanese
std::map<std::pair<int, int>, TTF_Font*> cache;

Face find_face(const char* family) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  Face face;
  FcChar8* file = nullptr;
  FcChar8* got = nullptr;
  int index = 0;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
      std::string(reinterpret_cast<char*>(got)).find("CJK") != std::string::npos) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    face = Face{reinterpret_cast<char*>(file), index};
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pat);
  if (face.file.empty())
    throw std::runtime_error(std::string("no CJK font found (") + family +
                             "): install the Noto Sans CJK fonts (Debian: fonts-noto-cjk)");
  return face;
}

bool has_hangul(std::string_view s) {
  // Hangul syllables and jamo are U+1100..U+11FF, U+3130..U+318F, U+AC00..U+D7AF.
  for (std::size_t i = 0; i + 2 < s.size(); ++i) {
    const auto c0 = static_cast<unsigned char>(s[i]);
    if ((c0 & 0xF0) != 0xE0) continue;  // every Hangul code point takes three bytes
    const unsigned cp = ((c0 & 0x0F) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
                        (static_cast<unsigned char>(s[i + 2]) & 0x3F);
    if ((cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F))
      return true;
  }
  return false;
}

TTF_Font* font_for(int lang, int size) {
  auto& f = cache[{lang, size}];
  if (!f) {
    f = TTF_OpenFontIndex(faces[lang].file.c_str(), size, faces[lang].index);
    if (!f) throw std::runtime_error("cannot open font " + faces[lang].file + ": " + TTF_GetError());
    TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
  }
  return f;
}

}  // namespace

void open_fonts() {
  std::lock_guard lock(font_mutex);
  if (fonts_open) return;
  if (!FcInit()) throw std::runtime_error("fontconfig could not start");
  faces[0] = find_face("Noto Sans CJK KR");
  faces[1] = find_face("Noto Sans CJK JP");
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL2_ttf could not start: ") + TTF_GetError());
  fonts_open = true;
}

void close_fonts() {
  std::lock_guard lock(font_mutex);
  for (auto& [key, f] : cache) TTF_CloseFont(f);
  cache.clear();
  if (fonts_open) TTF_Quit();
  fonts_open = false;
}

Image cjk_text(std::string_view utf8, int size, Rgba colour, TextStyle style) {
  open_fonts();
  std::lock_guard lock(font_mutex);
  TTF_Font* f = font_for(has_hangul(utf8) ? 0 : 1, size);
  TTF_SetFontStyle(f, style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  const std::string text(utf8);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = style.smooth ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                                : TTF_RenderUTF8_Solid(f, text.c_str(), white);
  if (!s) throw std::runtime_error("cannot render text: " + std::string(TTF_GetError()));
  Image img(s->w, s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      std::uint8_t a;
      if (style.smooth) {
        std::uint32_t p;
        std::memcpy(&p, row + x * 4, 4);
        a = std::uint8_t((p & s->format->Amask) >> s->format->Ashift);
      } else {
        a = row[x] ? 255 : 0;
      }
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
  if (bottom < 0) return Image(std::max(1, img.width()), 1);
  return img.cropped(0, top, img.width(), bottom - top + 1);
}

Image with_outline(const Image& src, Rgba c, int thickness, bool diagonals) {
  Image out(src.width() + 2 * thickness, src.height() + 2 * thickness);
  out.blit(src, thickness, thickness);
  for (int i = 0; i < thickness; ++i) out.outline(c, diagonals);
  return out;
}

void blit_centred(Image& dst, const Image& src, int cx, int cy) {
  dst.blit(src, cx - src.width() / 2, cy - src.height() / 2);
}

}  // namespace assetgen
