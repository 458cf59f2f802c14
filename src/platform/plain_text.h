// plain_text.h -- what counts as readable text in the files players can edit, and how an
// odd name is shown in a one-line message.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// Valid UTF-8 (no overlong forms, no surrogates) without control characters but the tab.
inline bool is_plain_text(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
      ++i;
      continue;
    }
    int extra = 0;
    char32_t code = 0, least = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, code = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, code = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, code = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// UTF-8's byte-order mark, which a text editor may put at the start of a file it saves.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// A file's text without the byte-order mark it may open with: the mark is no character.
inline std::string_view without_byte_order_mark(std::string_view text) {
  if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  return text;
}

// `text` as it is when it is plain text, else with every byte outside plain ASCII written
// as \xNN, so that a message that names it stays one line whatever it holds.
inline std::string shown(std::string_view text) {
  if (is_plain_text(text) && text.find('\t') == std::string_view::npos) return std::string(text);
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += ch;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
    }
  }
  return out;
}

}  // namespace platform
