// manifest_fuzz.cpp -- libFuzzer target: any manifest.json is either refused with one line
// that names it, or describes every sprite and sound with fields in range and plain file
// names inside the assets folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "memory_files.h"
#include "platform/manifest.h"
#include "platform/plain_text.h"
#include "platform/startup.h"

namespace {

using fuzzing::check;

void check_name(const std::string& file) {
  check(!file.empty() && file.size() <= 255 && file != "." && file != ".." &&
        file.find('/') == std::string::npos && platform::is_plain_text(file));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto m = platform::parse_manifest(text, "assets/manifest.json");
    constexpr int most = 1 << 14;
    for (const auto& s : m.sprites) {
      check_name(s.file);
      for (int v : {s.frame_width, s.frame_height, s.frames, s.columns}) check(v >= 1 && v <= most);
      for (int v : {s.origin_x, s.origin_y}) check(v >= -most && v <= most);
    }
    for (const auto& f : m.sound_files) check_name(f);
  } catch (const platform::StartupError& e) {
    const std::string message = e.what();
    check(message.find('\n') == std::string::npos && message.find("assets/manifest.json") != std::string::npos);
  }
  return 0;
}
