// text_faces.cpp -- the face a text takes and where fontconfig finds each face.
#include "platform/text_faces.h"

#ifndef SNAKE_KOREAN_FACE
#include <fontconfig/fontconfig.h>
#endif

namespace platform {

namespace {

bool is_hangul(char32_t c) {
  return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

bool is_kana(char32_t c) { return c >= 0x3040 && c <= 0x30FF; }

// Whether a character of the three-byte range of UTF-8 (where Hangul and kana lie) is one
// `wanted`; characters of other lengths are stepped over whole.
bool holds(std::string_view utf8, bool (*wanted)(char32_t)) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (length == 3 && i + 2 < utf8.size()) {
      const char32_t c = (char32_t(lead & 0x0F) << 12) |
                         (char32_t(static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                         char32_t(static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
      if (wanted(c)) return true;
    }
    i += length;
  }
  return false;
}

}  // namespace

bool holds_hangul(std::string_view utf8) { return holds(utf8, is_hangul); }
bool holds_kana(std::string_view utf8) { return holds(utf8, is_kana); }

TextFace face_of_text(std::string_view utf8) {
  return holds_hangul(utf8) ? TextFace::korean : TextFace::japanese;
}

#ifdef SNAKE_KOREAN_FACE
// A build without fontconfig (the browser's) knows the faces from the build.
FontChoice find_system_face(TextFace face) {
  return face == TextFace::korean ? FontChoice{SNAKE_KOREAN_FACE, SNAKE_KOREAN_INDEX}
                                  : FontChoice{SNAKE_JAPANESE_FACE, SNAKE_JAPANESE_INDEX};
}
#else
// Loading fontconfig's configuration and font caches is most of a lookup's time, so it is
// loaded once for every face the process looks up.
static FcConfig* font_config() {
  static FcConfig* const config = FcInitLoadConfigAndFonts();
  return config;
}

FontChoice find_system_face(TextFace face) {
  const char* pattern_text =
      face == TextFace::korean ? "Noto Sans CJK KR:lang=ko" : "Noto Sans CJK JP:lang=ja";
  FcConfig* fc = font_config();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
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
  return choice;
}
#endif

}  // namespace platform
