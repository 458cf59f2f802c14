// png_header.h -- a sprite sheet as its PNG chunk headers describe it (its size, its bands),
// the chunks checked to their end without decoding a pixel. Free of SDL and libpng.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A sheet file as its chunk headers describe it, pixels not decoded.
struct PictureSize {
  int width = 0, height = 0;
  // The generator writes its sheets in bands (a private `baND` chunk says so): every
  // `band_rows` rows the zlib stream is flushed in full and a new IDAT chunk begins, and the
  // band's first row is filtered without the row above, so a band decodes without the rows
  // before it. The file offset of each band's IDAT chunk; none for any other PNG, whose rows
  // decode only one after another.
  int band_rows = 0;
  std::vector<long> band_chunks;
};

// The width and height a PNG file's header gives, and its bands; nothing when it is no PNG,
// its chunks do not run, one after another, to an IEND within the file, or its band table
// does not fit its IDAT chunks.
std::optional<PictureSize> png_size(const std::string& path);

// A PNG's four-byte numbers, most significant byte first.
inline std::uint32_t big_endian(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

}  // namespace platform
