// services_fuzz.cpp -- libFuzzer target: any services.ini is either refused with one line
// that names the file, or gives names and identifiers that are plain text the event log and
// the achievements store can hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "memory_files.h"
#include "platform/plain_text.h"
#include "platform/services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzing::check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto values = platform::parse_services(text, "assets/services.ini");
    for (const auto& [key, value] : values) {
      check(platform::is_plain_text(key) && platform::is_plain_text(value) && value.size() <= 255);
      nlohmann::json{{"id", value}, {"name", key}}.dump();  // throws on text JSON cannot hold
    }
  } catch (const platform::StartupError& e) {
    const std::string message = e.what();
    check(message.find('\n') == std::string::npos && message.find("assets/services.ini") != std::string::npos);
  }
  return 0;
}
