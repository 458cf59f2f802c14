// input_script_fuzz.cpp -- libFuzzer target: any input script is either refused with a
// message naming the script, or plays into the input frame by frame without fault.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "memory_files.h"
#include "platform/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzing::check;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    platform::InputScript script(in, "input.txt");
    platform::ScriptedInput input;
    for (long long frame : {1LL, 2LL, 3LL, 60LL, 1000LL, 1LL << 40, (1LL << 52) + 1}) {
      input.begin_frame();
      script.apply(frame, input);
    }
  } catch (const platform::ScriptError& e) {
    check(std::string(e.what()).starts_with("snake: input.txt:"));
  }
  return 0;
}
