// png_writer.cpp -- PNG output through zlib, with fixed settings so the bytes never vary, in
// bands of rows that each decode without the rows before them.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "files.h"

namespace assetgen {

namespace {

using Bytes = std::vector<unsigned char>;

void put_u32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void put_chunk(Bytes& out, std::string_view type, const Bytes& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  put_u32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A scanline filtered with the filter that leaves the smallest sum of signed bytes (libpng's
// choice): none, "sub" (the pixel to the left) or, except on a band's first row, "up" (the
// pixel above), so that a band never looks at the band before it.
void filter_row(const unsigned char* row, const unsigned char* above, std::size_t bytes, Bytes& out) {
  std::array<Bytes, 3> tried;
  for (int f = 0; f < (above ? 3 : 2); ++f) {
    Bytes& t = tried[f];
    t.resize(bytes + 1);
    t[0] = static_cast<unsigned char>(f);
    for (std::size_t i = 0; i < bytes; ++i) {
      const unsigned char before = f == 1 ? (i >= 4 ? row[i - 4] : 0) : f == 2 ? above[i] : 0;
      t[i + 1] = static_cast<unsigned char>(row[i] - before);
    }
  }
  int best = 0;
  long best_sum = -1;
  for (int f = 0; f < (above ? 3 : 2); ++f) {
    long sum = 0;
    for (std::size_t i = 1; i <= bytes; ++i) sum += std::abs(static_cast<signed char>(tried[f][i]));
    if (best_sum < 0 || sum < best_sum) {
      best = f;
      best_sum = sum;
    }
  }
  out.insert(out.end(), tried[best].begin(), tried[best].end());
}

}  // namespace

void write_png(const std::string& path, const Image& image, int band_rows) {
  const int w = image.width(), h = image.height();
  // Level 3 for the sheets the game decodes: its matches reach far back, which zlib inflates
  // four times faster than level 6's run of one-byte distances. The pictures only a viewer
  // opens (the contact sheet, the icons) are made smallest.
  const int level = band_rows > 0 ? 3 : 6;
  if (band_rows <= 0 || band_rows > h) band_rows = h;
  const int bands = (h + band_rows - 1) / band_rows;
  const std::size_t row_bytes = std::size_t(w) * 4;
  const auto* pixels = reinterpret_cast<const unsigned char*>(image.pixels().data());

  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  put_u32(header, std::uint32_t(w));
  put_u32(header, std::uint32_t(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive filters, no interlace
  put_chunk(png, "IHDR", header);
  // The band table, a private chunk other decoders pass over: the rows of each band, and the
  // number of bands, each of which is one IDAT chunk of its own.
  Bytes table;
  put_u32(table, std::uint32_t(band_rows));
  put_u32(table, std::uint32_t(bands));
  put_chunk(png, "baND", table);

  // One zlib stream over the whole picture (any decoder reads it straight through), flushed
  // in full at each band's end: the next band's bytes need nothing that came before them.
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("zlib could not start for " + path);
  std::unique_ptr<z_stream, int (*)(z_stream*)> ender(&z, &deflateEnd);
  Bytes filtered, packed;
  for (int b = 0; b < bands; ++b) {
    filtered.clear();
    const int first = b * band_rows, end = std::min(h, first + band_rows);
    for (int y = first; y < end; ++y)
      filter_row(pixels + y * row_bytes, y == first ? nullptr : pixels + (y - 1) * row_bytes, row_bytes,
                 filtered);
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    packed.clear();
    const int flush = b + 1 == bands ? Z_FINISH : Z_FULL_FLUSH;
    int done = Z_OK;
    do {  // until the flush is complete: zlib fills whatever room it is given
      unsigned char room[1 << 16];
      z.next_out = room;
      z.avail_out = sizeof room;
      done = deflate(&z, flush);
      if (done == Z_STREAM_ERROR) throw std::runtime_error("zlib failed writing " + path);
      packed.insert(packed.end(), room, room + (sizeof room - z.avail_out));
    } while (z.avail_out == 0 || (flush == Z_FINISH && done != Z_STREAM_END));
    put_chunk(png, "IDAT", packed);
  }
  put_chunk(png, "IEND", {});

  FILE* file = std::fopen(path.c_str(), "wb");
  const bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
  if (!file || std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

}  // namespace assetgen
