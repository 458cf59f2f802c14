// sheet_pixels.cpp -- PNG headers and bands of rows, with libpng; SDL_image for the rare
// file that is not plain 8-bit RGB or RGBA.
#include "platform/sheet_pixels.h"

#include <SDL_image.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The whole picture through SDL_image, its band copied out.
bool decode_rows_whole(const std::string& path, int first, int count, int width, void* out, int pitch) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_FreeSurface(loaded);
  const bool fits = argb && argb->w >= width && argb->h >= first + count;
  if (fits)
    for (int y = 0; y < count; ++y)
      std::memcpy(static_cast<Uint8*>(out) + y * pitch,
                  static_cast<const Uint8*>(argb->pixels) + (first + y) * argb->pitch, width * 4);
  SDL_FreeSurface(argb);
  return fits;
}

// Plain 8-bit RGB(A) without interlacing, a transparent colour or a palette: the rows come
// out of libpng as they are, in the byte order of ARGB8888 (B, G, R, A), opaque when the file
// has no alpha. Returns 0 done, 1 failed, 2 a file of another kind.
// `row` lives outside, so that a longjmp out of libpng leaves it whole.
int decode_rows_plain(std::FILE* file, int first, int count, int width, void* out, int pitch,
                      std::vector<png_byte>& row) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return 1;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return 1;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const int type = png_get_color_type(png, info);
  const bool plain = png_get_bit_depth(png, info) == 8 &&
                     png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
                     !png_get_valid(png, info, PNG_INFO_tRNS) &&
                     (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA);
  const int full_width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  if (!plain || full_width < width || height < first + count) {
    png_destroy_read_struct(&png, &info, nullptr);
    return plain ? 1 : 2;
  }
  png_set_bgr(png);
  if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  row.resize(static_cast<std::size_t>(full_width) * 4);
  for (int y = 0; y < first + count; ++y) {
    png_read_row(png, row.data(), nullptr);
    if (y >= first) std::memcpy(static_cast<png_byte*>(out) + (y - first) * pitch, row.data(), width * 4);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return 0;
}

}  // namespace

// The rows of a sheet written in bands, from the start of the band that holds a given row:
// each IDAT chunk read whole and checked, inflated as one stream, unfiltered row by row.
class BandedRows {
 public:
  BandedRows(const std::string& path, const PictureSize& sheet, int first)
      : file_(std::fopen(path.c_str(), "rb")),
        sheet_(sheet),
        band_(first / sheet.band_rows),
        row_(band_ * sheet.band_rows),
        line_(std::size_t(sheet.width) * 4 + 1),
        above_(line_.size()) {
    if (inflateInit2(&z_, -15) != Z_OK) {
      error_ = "cannot start zlib";
      return;
    }
    started_ = true;
    if (!file_) error_ = "cannot open it";
  }
  ~BandedRows() {
    if (started_) inflateEnd(&z_);
  }
  BandedRows(const BandedRows&) = delete;
  BandedRows& operator=(const BandedRows&) = delete;

  // The next row, its pixels (R, G, B, A) at line()[1...]; false with error() when damaged.
  bool next() {
    if (!error_.empty()) return false;
    const bool band_start = row_ % sheet_.band_rows == 0;
    if (band_start) std::fill(above_.begin(), above_.end(), 0);
    else std::swap(line_, above_);
    if (!inflate_line()) return false;
    const int filter = line_[0];
    if (filter > 4) return fail("an unknown filter");
    if (band_start && filter >= 2) return fail("a band's first row filtered with the row above");
    unfilter(filter);
    ++row_;
    return true;
  }
  const unsigned char* line() const { return line_.data(); }
  int row() const { return row_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& why) {
    error_ = "row " + std::to_string(row_) + " is damaged: " + why;
    return false;
  }

  // The bytes of the next band's IDAT chunk, checked against its CRC.
  bool read_band() {
    if (band_ >= static_cast<int>(sheet_.band_chunks.size())) return fail("the picture ends early");
    unsigned char head[8];
    const long at = sheet_.band_chunks[band_];
    if (std::fseek(file_.get(), at, SEEK_SET) != 0 || std::fread(head, 1, sizeof head, file_.get()) != sizeof head ||
        std::memcmp(head + 4, "IDAT", 4) != 0)
      return fail("its chunk is missing");
    const std::uint32_t length = big_endian(head);
    if (std::fseek(file_.get(), 0, SEEK_END) != 0 || length > 0x7FFFFFFF ||
        at + 12 + static_cast<long>(length) > std::ftell(file_.get()) ||
        std::fseek(file_.get(), at + 8, SEEK_SET) != 0)
      return fail("its chunk runs past the end of the file");
    packed_.resize(length + 4);
    if (std::fread(packed_.data(), 1, packed_.size(), file_.get()) != packed_.size())
      return fail("its chunk cannot be read");
    const auto crc = crc32(crc32(0, head + 4, 4), packed_.data(), length);
    if (crc != big_endian(packed_.data() + length)) return fail("its chunk fails its CRC");
    std::size_t skip = 0;
    if (band_ == 0) {  // the zlib stream's header: deflate, no preset dictionary
      if (length < 2 || (packed_[0] & 0x0F) != 8 || (packed_[1] & 0x20) != 0 ||
          (packed_[0] * 256 + packed_[1]) % 31 != 0)
        return fail("no zlib stream");
      skip = 2;
    }
    z_.next_in = packed_.data() + skip;
    z_.avail_in = static_cast<uInt>(length - skip);
    ++band_;
    return true;
  }

  bool inflate_line() {
    z_.next_out = line_.data();
    z_.avail_out = static_cast<uInt>(line_.size());
    while (z_.avail_out > 0) {
      if (z_.avail_in == 0 && !read_band()) return false;
      const int r = inflate(&z_, Z_NO_FLUSH);
      if (r == Z_STREAM_END && z_.avail_out > 0) return fail("the picture ends early");
      if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR)
        return fail(std::string("zlib: ") + (z_.msg ? z_.msg : "cannot inflate"));
      if (r == Z_BUF_ERROR && z_.avail_in > 0) return fail("zlib cannot go on");
    }
    return true;
  }

  // PNG's five filters, undone in place over 4-byte pixels.
  void unfilter(int filter) {
    unsigned char* x = line_.data() + 1;
    const unsigned char* b = above_.data() + 1;
    const std::size_t n = line_.size() - 1;
    switch (filter) {
      case 1:
        for (std::size_t i = 4; i < n; ++i) x[i] = static_cast<unsigned char>(x[i] + x[i - 4]);
        break;
      case 2:
        for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<unsigned char>(x[i] + b[i]);
        break;
      case 3:
        for (std::size_t i = 0; i < n; ++i)
          x[i] = static_cast<unsigned char>(x[i] + ((i >= 4 ? x[i - 4] : 0) + b[i]) / 2);
        break;
      case 4:
        for (std::size_t i = 0; i < n; ++i) {
          const int a = i >= 4 ? x[i - 4] : 0, up = b[i], c = i >= 4 ? b[i - 4] : 0;
          const int p = a + up - c, pa = std::abs(p - a), pb = std::abs(p - up), pc = std::abs(p - c);
          x[i] = static_cast<unsigned char>(x[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? up : c));
        }
        break;
      default: break;
    }
  }

  std::unique_ptr<std::FILE, FileCloser> file_;
  const PictureSize& sheet_;
  int band_;  // the next band to read
  int row_;
  std::vector<unsigned char> line_, above_, packed_;
  z_stream z_{};
  bool started_ = false;
  std::string error_;
};

bool decode_png_rows(const std::string& path, int first, int count, int width, void* out, int pitch) {
  if (first < 0 || count <= 0 || width <= 0) return false;
  int result = 1;
  std::vector<png_byte> row;
  if (std::unique_ptr<std::FILE, FileCloser> file{std::fopen(path.c_str(), "rb")})
    result = decode_rows_plain(file.get(), first, count, width, out, pitch, row);
  return result == 2 ? decode_rows_whole(path, first, count, width, out, pitch) : result == 0;
}

SheetRows::SheetRows(const std::string& path, const PictureSize& sheet, int first, int count, int width)
    : path_(path), sheet_(sheet), first_(first), count_(count), width_(width) {
  if (first < 0 || count <= 0 || width <= 0 || width > sheet.width || count > sheet.height - first) {
    error_ = "the rows asked for are outside the picture";
  } else if (!sheet.band_chunks.empty()) {
    banded_ = std::make_unique<BandedRows>(path_, sheet_, first);
  }
}

SheetRows::~SheetRows() = default;

bool SheetRows::read(int rows, void* out, int pitch) {
  if (!error_.empty()) return false;
  if (rows <= 0) return true;
  if (!banded_) {
    if (!decode_png_rows(path_, first_, count_, width_, out, pitch)) {
      error_ = "it does not decode";
      return false;
    }
    done_ = count_;
    return true;
  }
  for (const int end = std::min(count_, done_ + std::max(rows, 0)); done_ < end;) {
    if (!banded_->next()) {
      error_ = banded_->error();
      return false;
    }
    const int y = banded_->row() - 1 - first_;
    if (y < 0) continue;  // above the first row, in its band
    // R, G, B, A to the bytes of ARGB8888 (B, G, R, A).
    const unsigned char* from = banded_->line() + 1;
    auto* to = static_cast<unsigned char*>(out) + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width_; ++x, from += 4, to += 4) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      to[3] = from[3];
    }
    ++done_;
  }
  return true;
}

bool decode_sheet_rows(const std::string& path, const PictureSize& sheet, int first, int count,
                       int width, void* out, int pitch, std::string& error) {
  SheetRows rows(path, sheet, first, count, width);
  if (rows.read(count, out, pitch)) return true;
  error = rows.error();
  return false;
}

}  // namespace platform
