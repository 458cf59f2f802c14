// sheet_pixels.h -- the size of a sprite sheet from its PNG header, and a band of its rows
// decoded when it is first drawn, so that nothing is decoded that is never shown.
#pragma once

#include <cstdint>
#include <memory>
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
