// sheet_pixels.h -- the size of a sprite sheet from its PNG header, and a band of its rows
// decoded when it is first drawn, so that nothing is decoded that is never shown.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/png_header.h"

namespace platform {

// Rows [first, first + count), columns [0, width), of the PNG file `path` decoded as
// ARGB8888 into `out` (rows `pitch` bytes apart), exactly as SDL_image decodes them and
// SDL converts them. The rows above `first` are read through but kept nowhere. False when
// the file does not decode or is smaller.
bool decode_png_rows(const std::string& path, int first, int count, int width, void* out, int pitch);

class BandedRows;

// The same rows of a sheet `png_size` found in bands, read from the band that holds `first`
// on, with the band's IDAT chunks checked against their CRCs; any other sheet through
// decode_png_rows, all at once. Read a few at a time, a band can be readied over several
// frames before it is drawn.
class SheetRows {
 public:
  SheetRows(const std::string& path, const PictureSize& sheet, int first, int count, int width);
  ~SheetRows();
  SheetRows(const SheetRows&) = delete;
  SheetRows& operator=(const SheetRows&) = delete;

  // Up to `rows` more rows into `out`, which holds all `count` (the first at `out`, rows
  // `pitch` bytes apart); false, with error() saying what is damaged, once it fails.
  bool read(int rows, void* out, int pitch);
  bool finished() const { return done_ == count_; }
  int done() const { return done_; }  // rows decoded so far
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  PictureSize sheet_;
  int first_, count_, width_, done_ = 0;
  std::unique_ptr<BandedRows> banded_;
  std::string error_;
};

// All the rows at once; false with `error` saying what is damaged.
bool decode_sheet_rows(const std::string& path, const PictureSize& sheet, int first, int count,
                       int width, void* out, int pitch, std::string& error);

}  // namespace platform
