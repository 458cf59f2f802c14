// png_writer.cpp -- PNG output through libpng, with fixed settings so the bytes never vary.
#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "files.h"

namespace assetgen {

void write_png(const std::string& path, const Image& image) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng could not start for " + path);
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed writing " + path);
  }
  png_init_io(png, file.get());
  // Level 6 with the "up" and "sub" filters: small files for pixel art, and fast.
  png_set_compression_level(png, 6);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP | PNG_FILTER_SUB | PNG_FILTER_NONE);
  png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  const auto* row = reinterpret_cast<const png_byte*>(image.pixels().data());
  for (int y = 0; y < image.height(); ++y)
    png_write_row(png, row + std::size_t(y) * std::size_t(image.width()) * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace assetgen
