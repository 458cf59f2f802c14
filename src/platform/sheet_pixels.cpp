// sheet_pixels.cpp -- PNG headers and bands of rows, with libpng; SDL_image for the rare
// file that is not plain 8-bit RGB or RGBA.
#include "platform/sheet_pixels.h"

#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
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

}  // namespace

std::optional<PictureSize> png_size(const std::string& path) {
  static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char head[24];
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  if (std::memcmp(head, signature, 8) != 0 || big_endian(head + 8) != 13 ||
      std::memcmp(head + 12, "IHDR", 4) != 0)
    return std::nullopt;
  const std::uint32_t w = big_endian(head + 16), h = big_endian(head + 20);
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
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
