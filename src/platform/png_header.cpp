// png_header.cpp -- a PNG's size from its IHDR chunk, its chunk headers walked to IEND, and
// the band table of the sheets the generator writes.
#include "platform/png_header.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Whether the chunks after the signature follow one another to an IEND, each with a sane
// type and wholly inside the file, so that a cut or damaged sheet is refused at start-up
// without decoding it. Reads only the 8-byte length and type of each chunk, and the band
// table; notes where each IDAT chunk starts.
bool chunks_reach_end(std::FILE* file, PictureSize& sheet, long& bands) {
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file);
  long at = 8;  // past the signature
  long pictures = 0;  // IDAT chunks so far
  while (at + 12 <= size) {
    unsigned char head[8];
    if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(head, 1, sizeof head, file) != sizeof head)
      return false;
    const std::uint32_t length = big_endian(head);
    const bool named = std::all_of(head + 4, head + 8, [](unsigned char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    if (!named || length > 0x7FFFFFFF || length > static_cast<std::uint64_t>(size - at - 12)) return false;
    if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
    if (std::memcmp(head + 4, "IDAT", 4) == 0) {
      ++pictures;
      // No more offsets kept than the table promises bands: the file cannot make us hold more.
      if (bands > 0 && pictures > bands) return false;
      if (bands > 0) sheet.band_chunks.push_back(at);
    }
    if (std::memcmp(head + 4, "baND", 4) == 0) {
      // The table comes before the pictures, once, and counts the bands the height makes.
      unsigned char table[8];
      if (length != sizeof table || bands != 0 || pictures != 0 ||
          std::fread(table, 1, sizeof table, file) != sizeof table)
        return false;
      const std::uint32_t rows = big_endian(table), count = big_endian(table + 4);
      if (rows == 0 || rows > 0x7FFFFFFF || count != (std::uint64_t(sheet.height) + rows - 1) / rows)
        return false;
      sheet.band_rows = static_cast<int>(rows);
      bands = static_cast<long>(count);
    }
    at += 12 + static_cast<long>(length);
  }
  return false;
}

}  // namespace

std::optional<PictureSize> png_size(const std::string& path) {
  static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::unique_ptr<std::FILE, FileCloser> file{std::fopen(path.c_str(), "rb")};
  if (!file) return std::nullopt;
  // Only chunk headers are read, a few bytes each: a buffer would be refilled at every seek.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  unsigned char head[29];  // the signature and IHDR up to its interlace byte
  if (std::fread(head, 1, sizeof head, file.get()) != sizeof head) return std::nullopt;
  if (std::memcmp(head, signature, 8) != 0 || big_endian(head + 8) != 13 ||
      std::memcmp(head + 12, "IHDR", 4) != 0)
    return std::nullopt;
  const std::uint32_t w = big_endian(head + 16), h = big_endian(head + 20);
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
  PictureSize sheet;
  sheet.width = static_cast<int>(w);
  sheet.height = static_cast<int>(h);
  long bands = 0;
  if (!chunks_reach_end(file.get(), sheet, bands)) return std::nullopt;
  // Bands are read by our own decoder, which knows 8-bit RGBA without interlacing only, and
  // holds two of its rows: no wider than a sheet can be drawn.
  constexpr int widest = 1 << 16;
  const bool plain_rgba = std::memcmp(head + 24, "\x08\x06\0\0\0", 5) == 0;
  if (bands > 0 && (!plain_rgba || sheet.width > widest || static_cast<long>(sheet.band_chunks.size()) != bands))
    return std::nullopt;
  return sheet;
}

}  // namespace platform
