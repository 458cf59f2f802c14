// ini_file.cpp -- the line filter in front of SimpleIni, and the file over the platform's
// data directory.
#include "core/ini_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

// SimpleIni's template bodies are compiled in here, without a character converter: the files
// are read as bytes, and a converter library (ICU) would only cost every run its loading.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "platform/plain_text.h"
#include "platform/platform.h"

namespace core::settings {

namespace {

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 after its byte-order mark, as UTF-8. A lone surrogate or an odd last byte becomes
// a byte that is never valid UTF-8, so that its line reads as damaged.
std::string utf16_to_utf8(std::string_view body, bool little_endian) {
  constexpr char invalid = '\xFF';
  std::string out;
  out.reserve(body.size());
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(body[i]), b = static_cast<unsigned char>(body[i + 1]);
    return little_endian ? (b << 8 | a) : (a << 8 | b);
  };
  std::size_t i = 0;
  for (; i + 1 < body.size(); i += 2) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < body.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      out += invalid;
    } else {
      append_utf8(out, u);
    }
  }
  if (i < body.size()) out += invalid;
  return out;
}

std::string_view trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The line as SimpleIni reads it back exactly, or nothing when it cannot be read.
std::optional<std::string> readable_form(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // A byte-order mark inside the file would read as the start of the file once saved.
  if (!platform::is_plain_text(line) ||
      line.find(platform::byte_order_mark) != std::string_view::npos)
    return std::nullopt;
  const auto t = trimmed(line);
  if (t.empty()) return std::string();
  if (t[0] == ';' || t[0] == '#') return std::string(t);
  if (t[0] == '[') {
    const auto close = t.find(']');
    if (close == std::string_view::npos || close + 1 != t.size()) return std::nullopt;
    return "[" + std::string(trimmed(t.substr(1, close - 1))) + "]";
  }
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const auto key = trimmed(t.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return std::string(key) + " = " + std::string(trimmed(t.substr(eq + 1)));
}

// A damaged line still opens its section when the rest of it is a section header, so that
// the keys below it are not read into the section before it.
std::optional<std::string> section_of_damaged(std::string_view line) {
  std::string kept;
  for (const char c : line)
    if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) kept += c;
  auto form = readable_form(kept);
  if (form && form->starts_with("[")) return form;
  return std::nullopt;
}

}  // namespace

IniText readable_ini_text(std::string_view raw) {
  std::string decoded;
  if (raw.starts_with("\xFF\xFE") || raw.starts_with("\xFE\xFF")) {
    decoded = utf16_to_utf8(raw.substr(2), raw[0] == '\xFF');
    raw = decoded;
  } else {
    raw = platform::without_byte_order_mark(raw);
  }
  IniText out;
  out.text.reserve(raw.size());
  while (!raw.empty()) {
    const auto end = raw.find('\n');
    const auto line = raw.substr(0, end);
    raw.remove_prefix(end == std::string_view::npos ? raw.size() : end + 1);
    auto form = readable_form(line);
    if (!form) {
      ++out.damaged_lines;
      form = section_of_damaged(line);
    }
    if (form) {
      out.text += *form;
      out.text += '\n';
    }
  }
  return out;
}

struct IniFile::Impl {
  Impl(platform::Files& f, std::string n) : files(f), name(std::move(n)) {}
  platform::Files& files;
  std::string name;
  bool existed = false;
  CSimpleIniA ini{false, false, false};
};

IniFile::IniFile(platform::Files& files, std::string name)
    : impl_(std::make_unique<Impl>(files, std::move(name))) {
  if (auto raw = files.read(impl_->name)) {
    impl_->existed = true;
    const IniText readable = readable_ini_text(*raw);
    if (readable.damaged_lines > 0) files.report_damage(impl_->name);
    impl_->ini.LoadData(readable.text.data(), readable.text.size());
  }
}

IniFile::~IniFile() = default;

bool IniFile::existed() const { return impl_->existed; }

double IniFile::read(std::string_view section, std::string_view key, double fallback) const {
  const char* text =
      impl_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text, &end);
  while (end != text && (*end == ' ' || *end == '\t' || *end == '"')) ++end;
  if (end == text || errno == ERANGE || !std::isfinite(v) || *end != '\0') {
    // What the key held is kept aside before a save can write its default over it.
    impl_->files.report_damage(impl_->name);
    return fallback;
  }
  return v;
}

void IniFile::write(std::string_view section, std::string_view key, double value) {
  std::string text;
  if (value == std::floor(value) && std::fabs(value) < 9.0e15) {
    text = std::to_string(static_cast<long long>(value));
  } else {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    text = buf;
  }
  impl_->ini.SetValue(std::string(section).c_str(), std::string(key).c_str(), text.c_str());
}

bool IniFile::save() {
  std::string out;
  if (impl_->ini.Save(out) < 0) return false;
  return impl_->files.write(impl_->name, out);
}

}  // namespace core::settings
