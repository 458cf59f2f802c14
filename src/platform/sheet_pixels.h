// sheet_pixels.h -- the size of a sprite sheet from its PNG header, and a band of its rows
// decoded when it is first drawn, so that nothing is decoded that is never shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct PictureSize {
  int width = 0, height = 0;
};

// The width and height a PNG file's header gives; nothing when it is no PNG or its chunks
// do not run, one after another, to an IEND within the file.
std::optional<PictureSize> png_size(const std::string& path);

// Rows [first, first + count), columns [0, width), of the PNG file `path` decoded as
// ARGB8888 into `out` (rows `pitch` bytes apart), exactly as SDL_image decodes them and
// SDL converts them. The rows above `first` are read through but kept nowhere. False when
// the file does not decode or is smaller.
bool decode_png_rows(const std::string& path, int first, int count, int width, void* out, int pitch);

}  // namespace platform
