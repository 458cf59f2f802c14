// asset_config.cpp -- services.ini of the assets: the identifiers the services use.
#include "platform/asset_config.h"

#include <filesystem>
#include <fstream>

#include "platform/plain_text.h"
#include "platform/startup.h"

namespace platform {

Settings parse_services(std::string_view text, const std::string& file) {
  constexpr std::size_t longest_value = 255;
  // The carriage return is trimmed too, so files with CRLF line ends give the same values.
  auto trim = [](std::string_view t) {
    const auto b = t.find_first_not_of(" \t\r");
    // A blank text has no first character to keep, and substr would throw if given npos.
    return b == std::string_view::npos ? std::string_view()
                                       : t.substr(b, t.find_last_not_of(" \t\r") - b + 1);
  };
  Settings out;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const auto line = text.substr(0, end);
    // A last line without a newline takes all the remaining text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const auto eq = line.find('=');
    // The marks count only in the first column, before any trimming. Section headings are skipped,
    // so the keys of all sections share one map.
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[' ||
        eq == std::string_view::npos)
      continue;
    // Split at the first equals sign: "a = b = c" gives the key "a" and the value "b = c".
    const auto key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
    if (!is_plain_text(key) || !is_plain_text(value) || value.size() > longest_value)
      throw StartupError("snake: bad value of " + shown(key) + " in " + shown(file) +
                         " (it must be UTF-8 text without control characters, up to " +
                         std::to_string(longest_value) + " bytes; fix it or rebuild the game)");
    // Copied, since the views point into the caller's text; a repeated key keeps its last value.
    out[std::string(key)] = std::string(value);
  }
  return out;
}

AssetConfig::AssetConfig(const std::string& assets_dir) {
  const auto file = (std::filesystem::path(assets_dir) / "services.ini").string();
  std::ifstream in(file, std::ios::binary);
  // Without the file the map stays empty and every setting gives its fallback.
  if (!in) return;
  // Far larger than any list of identifiers; a larger file is not read whole.
  constexpr std::size_t largest = std::size_t{1} << 20;
  std::string text(largest + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > largest)
    throw StartupError("snake: " + shown(file) + " is larger than 1 MiB (fix it or rebuild the game)");
  values_ = parse_services(text, file);
}

std::string AssetConfig::setting(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  // A key with nothing after its equals sign counts as not set.
  return it == values_.end() || it->second.empty() ? std::string(fallback) : it->second;
}

}  // namespace platform
