// sheet_pixels.cpp -- PNG headers and bands of rows, with libpng; SDL_image for the rare
// file that is not plain 8-bit RGB or RGBA.
#include "platform/sheet_pixels.h"

#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

std::uint32_t big_endian(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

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

// Whether the chunks after the signature follow one another to an IEND, each with a sane
// type and wholly inside the file, so that a cut or damaged sheet is refused at start-up
// without decoding it. Reads only the 8-byte length and type of each chunk.
bool chunks_reach_end(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file);
  long at = 8;  // past the signature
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
  unsigned char head[24];
  if (std::fread(head, 1, sizeof head, file.get()) != sizeof head) return std::nullopt;
  if (std::memcmp(head, signature, 8) != 0 || big_endian(head + 8) != 13 ||
      std::memcmp(head + 12, "IHDR", 4) != 0)
    return std::nullopt;
  const std::uint32_t w = big_endian(head + 16), h = big_endian(head + 20);
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
  if (!chunks_reach_end(file.get())) return std::nullopt;
  return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

bool decode_png_rows(const std::string& path, int first, int count, int width, void* out, int pitch) {
  if (first < 0 || count <= 0 || width <= 0) return false;
  int result = 1;
  std::vector<png_byte> row;
  if (std::unique_ptr<std::FILE, FileCloser> file{std::fopen(path.c_str(), "rb")})
    result = decode_rows_plain(file.get(), first, count, width, out, pitch, row);
  return result == 2 ? decode_rows_whole(path, first, count, width, out, pitch) : result == 0;
}

}  // namespace platform
