// text_faces.h -- which face of the CJK font draws a text. Many kanji take different forms in
// Korean and in Japanese (雪, 次, 者), so each language's texts have a face of their own. The
// game and the asset generator choose alike; a build that ships its own font files needs one
// file per face.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class TextFace { korean, japanese };
inline constexpr int text_face_count = 2;

// Whether a text holds a Hangul letter or syllable, or a kana.
bool holds_hangul(std::string_view utf8);
bool holds_kana(std::string_view utf8);

// The face a text is drawn in: Korean when it holds Hangul, Japanese otherwise (kana, kanji,
// Latin). Every Korean text of the game holds Hangul; no Japanese one does.
TextFace face_of_text(std::string_view utf8);

struct FontChoice {
  std::string file;
  int index = 0;  // the face inside a font collection
};

// The Noto Sans CJK face for the language, as fontconfig matches it (lang=ko or lang=ja),
// provided it has Hangul, kana and kanji; an empty file when no such font is installed.
FontChoice find_system_face(TextFace face);

}  // namespace platform
