// clip_writer.h -- pictures of the 360 x 640 screen, one after another, into an animated
// WebP file (libwebp's animation encoder) or, where giflib is built in, a GIF file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class ClipWriter {
 public:
  virtual ~ClipWriter() = default;
  // One picture, shown for 1 / fps seconds: rows of `pitch` bytes, each pixel four bytes
  // B, G, R and an ignored fourth (SDL's ARGB8888 in memory).
  virtual bool add(const std::uint8_t* bgrx, int pitch) = 0;
  // Writes the file; false (after a message on stderr) when it cannot be made.
  virtual bool finish() = 0;
};

// A writer for `path` by its ending (.webp, or .gif when this build has giflib); nothing,
// with `why` saying so, for any other ending.
std::unique_ptr<ClipWriter> open_clip_writer(const std::string& path, int width, int height,
                                             int fps, std::string& why);

}  // namespace platform
