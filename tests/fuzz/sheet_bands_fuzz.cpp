// sheet_bands_fuzz.cpp -- libFuzzer target: any file in a sprite sheet's place is either
// refused at start-up or decodes band by band, each band to its pixels or to one line saying
// what is damaged, never reading or writing outside what it holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "memory_files.h"
#include "platform/png_header.h"
#include "platform/sheet_pixels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/snake-sheet-fuzz-" + std::to_string(::getpid()) + ".png";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  fuzzing::check(f != nullptr);
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  const auto sheet = platform::png_size(path);
  if (!sheet) return 0;
  fuzzing::check(sheet->width > 0 && sheet->height > 0);
  // Only sheets a fuzzed file can fill with its few bytes: libpng reads the others through.
  constexpr long most_pixels = 1 << 20;
  const int rows = sheet->band_rows > 0 ? sheet->band_rows : sheet->height;
  if (static_cast<long>(sheet->width) * rows > most_pixels || sheet->band_chunks.size() > 64) return 0;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(sheet->width) * rows);
  for (long first = 0; first < sheet->height; first += rows) {
    const int count = static_cast<int>(std::min<long>(rows, sheet->height - first));
    std::string error;
    const bool decoded = platform::decode_sheet_rows(path, *sheet, static_cast<int>(first), count, sheet->width,
                                                     pixels.data(), sheet->width * 4, error);
    fuzzing::check(decoded == error.empty() && error.find('\n') == std::string::npos);
  }
  return 0;
}
