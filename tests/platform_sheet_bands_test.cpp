// platform_sheet_bands_test.cpp -- sheets written in bands: every band decodes on its own to
// the pixels libpng gives for the whole picture, and a damaged table or band is refused at
// start-up or fails that band alone, with a message, never reading outside the file.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_fixture.h"
#include "platform/runner.h"
#include "platform/sheet_pixels.h"

namespace fs = std::filesystem;
using testing_support::fresh_dir;
using testing_support::read_file;
using testing_support::write_file;

namespace {

std::uint32_t u32_at(const std::string& png, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
  return v;
}

void put_u32(std::string& png, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

std::string chunk(const std::string& type, const std::string& data) {
  std::string c(4, '\0');
  put_u32(c, 0, static_cast<std::uint32_t>(data.size()));
  c += type + data;
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(c.data() + 4), static_cast<uInt>(c.size() - 4));
  c += std::string(4, '\0');
  put_u32(c, c.size() - 4, static_cast<std::uint32_t>(crc));
  return c;
}

// The start of each chunk of type `type`.
std::vector<std::size_t> chunks_of(const std::string& png, const char* type) {
  std::vector<std::size_t> found;
  for (std::size_t at = 8; at + 12 <= png.size(); at += 12 + u32_at(png, at))
    if (png.compare(at + 4, 4, type) == 0) found.push_back(at);
  return found;
}

// The chunk at `at` with its CRC made right again after its data was changed.
void fix_crc(std::string& png, std::size_t at) {
  const std::uint32_t length = u32_at(png, at);
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
  put_u32(png, at + 8 + length, static_cast<std::uint32_t>(crc));
}

// A 2 x 4 RGBA picture in two bands of two rows, written by hand from its filtered rows
// (filter byte and 8 bytes each), each band flushed in full into its own IDAT chunk.
std::string two_band_png(const std::vector<std::string>& rows, int band_rows = 2) {
  std::string header(13, '\0');
  put_u32(header, 0, 2);
  put_u32(header, 4, 4);
  header[8] = 8;
  header[9] = 6;
  std::string table(8, '\0');
  put_u32(table, 0, static_cast<std::uint32_t>(band_rows));
  put_u32(table, 4, static_cast<std::uint32_t>((4 + band_rows - 1) / band_rows));
  std::string png = "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("baND", table);
  z_stream z{};
  deflateInit(&z, 6);
  for (std::size_t first = 0; first < rows.size(); first += static_cast<std::size_t>(band_rows)) {
    std::string in;
    for (std::size_t r = first; r < std::min(rows.size(), first + band_rows); ++r) in += rows[r];
    std::string out(in.size() + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, first + band_rows >= rows.size() ? Z_FINISH : Z_FULL_FLUSH);
    out.resize(out.size() - z.avail_out);
    png += chunk("IDAT", out);
  }
  deflateEnd(&z);
  return png + chunk("IEND", "");
}

std::string row(char filter, const std::string& bytes) { return std::string(1, filter) + bytes; }

// The picture as SDL_image decodes the whole of it, in ARGB8888.
std::vector<std::uint32_t> whole_picture(const std::string& path, int& width, int& height) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_FreeSurface(loaded);
  std::vector<std::uint32_t> pixels;
  if (!argb) return pixels;
  width = argb->w;
  height = argb->h;
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(argb->pixels) + y * argb->pitch);
    pixels.insert(pixels.end(), line, line + width);
  }
  SDL_FreeSurface(argb);
  return pixels;
}

struct Decoded {
  bool ok = false;
  std::string error;
  std::vector<std::uint32_t> pixels;
};

Decoded decode(const std::string& path, int first, int count) {
  Decoded d;
  const auto sheet = platform::png_size(path);
  if (!sheet) {
    d.error = "refused at start-up";
    return d;
  }
  d.pixels.assign(static_cast<std::size_t>(sheet->width) * count, 0);
  d.ok = platform::decode_sheet_rows(path, *sheet, first, count, sheet->width, d.pixels.data(),
                                     sheet->width * 4, d.error);
  return d;
}

std::string saved(const std::string& png) {
  const auto dir = fresh_dir("bands");
  write_file(dir, "sheet.png", png);
  return (fs::path(dir) / "sheet.png").string();
}

}  // namespace

// Each row of frames of every generated sheet, and a stretch that starts inside one band and
// runs into the next, decode to the rows libpng gives when it reads the whole file.
TEST(SheetBands, EveryBandOfEverySheetDecodesAsTheWholePictureDoes) {
  const auto manifest = nlohmann::json::parse(read_file(SNAKE_ASSETS, "manifest.json"));
  for (const auto& [name, s] : manifest["sprites"].items()) {
    SCOPED_TRACE(name);
    const std::string path = (fs::path(SNAKE_ASSETS) / std::string(s["file"])).string();
    const auto sheet = platform::png_size(path);
    ASSERT_TRUE(sheet);
    const int band_rows = s["frame_height"];
    ASSERT_EQ(sheet->band_rows, band_rows) << "written in rows of frames";
    int width = 0, height = 0;
    const auto whole = whole_picture(path, width, height);
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(sheet->width) * sheet->height);
    std::vector<std::pair<int, int>> stretches;
    for (int first = 0; first < height; first += band_rows)
      stretches.push_back({first, std::min(band_rows, height - first)});
    if (height > band_rows) stretches.push_back({band_rows / 2, band_rows});
    for (const auto& [first, count] : stretches) {
      SCOPED_TRACE(first);
      const auto d = decode(path, first, count);
      ASSERT_TRUE(d.ok) << d.error;
      EXPECT_TRUE(std::equal(d.pixels.begin(), d.pixels.end(), whole.begin() + std::ptrdiff_t(first) * width));
    }
  }
}

// Filters the generator never writes (average, Paeth) inside a band decode as libpng decodes
// them; a band that cannot decode on its own or runs short fails with what is wrong.
TEST(SheetBands, HandWrittenBandsDecodeOrSayWhatIsWrong) {
  const std::string a = "\x10\x20\x30\x40\x50\x60\x70\x80", b = "\x01\x02\x03\xFF\x7F\x80\x81\xFE";
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    const char* error;  // empty: decodes as libpng does
  };
  const Case cases[] = {
      {"every filter", {row(0, a), row(3, b), row(1, a), row(4, b)}, ""},
      {"a band's first row filtered with the row above", {row(0, a), row(0, b), row(2, a), row(0, b)},
       "row 2 is damaged: a band's first row filtered with the row above"},
      {"an unknown filter", {row(0, a), row(5, b), row(0, a), row(0, b)}, "row 1 is damaged: an unknown filter"},
      {"the last band a row short", {row(0, a), row(0, b), row(0, a)}, "row 3 is damaged: the picture ends early"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = saved(two_band_png(c.rows));
    const auto d = decode(path, 0, 4);
    EXPECT_EQ(d.ok, !*c.error);
    EXPECT_EQ(d.error, c.error);
    if (*c.error) continue;
    int width = 0, height = 0;
    const auto whole = whole_picture(path, width, height);
    ASSERT_EQ(whole.size(), 8u);
    EXPECT_TRUE(d.pixels == whole);
    const auto second_band = decode(path, 2, 2);
    EXPECT_TRUE(std::equal(second_band.pixels.begin(), second_band.pixels.end(), whole.begin() + 4));
  }
}

// The band table comes from the file: one that does not fit the picture refuses the sheet at
// start-up, as a cut file is refused; damage inside one band's chunk fails that band alone
// when it is decoded, the others still decode.
TEST(SheetBands, ADamagedTableIsRefusedAtStartUpAndADamagedBandFailsAlone) {
  const std::string good = read_file(SNAKE_ASSETS, "version.png");
  const auto table = chunks_of(good, "baND"), pictures = chunks_of(good, "IDAT");
  ASSERT_EQ(table.size(), 1u);
  ASSERT_EQ(pictures.size(), 5u);
  const std::size_t count_at = table[0] + 12, rows_at = table[0] + 8;
  auto with = [&](std::size_t at, std::uint32_t v) {
    std::string png = good;
    put_u32(png, at, v);
    return png;
  };
  auto without_band = [&](int band) {
    const std::size_t at = pictures[band];
    return good.substr(0, at) + good.substr(at + 12 + u32_at(good, at));
  };
  const std::string table_chunk = good.substr(table[0], 20);
  const std::string table_after_a_band =
      good.substr(0, table[0]) + good.substr(table[0] + 20, pictures[1] - table[0] - 20) + table_chunk +
      good.substr(pictures[1]);
  std::string rgb = good;
  rgb[25] = 2;
  struct Refused {
    const char* what;
    std::string png;
  };
  const Refused refused[] = {
      {"one band more than the height makes", with(count_at, 6)},
      {"a band of no rows", with(rows_at, 0)},
      {"a band of four billion rows", with(rows_at, 0xFFFFFFFF)},
      {"a band's chunk missing", without_band(4)},
      {"the table after the first band", table_after_a_band},
      {"a table on a picture without alpha", rgb},
      {"a table on a picture 100,000 pixels wide", with(16, 100000)},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(platform::png_size(saved(c.png)));
  }

  std::string bit_flipped = good, bad_stream = good;
  bit_flipped[pictures[2] + 100] ^= 0x10;
  bad_stream[pictures[2] + 8] = '\xFF';  // a block of the reserved type
  fix_crc(bad_stream, pictures[2]);
  struct Damaged {
    const char* what;
    std::string png;
    const char* error;
  };
  const Damaged damaged[] = {
      {"a byte of band 2 changed", bit_flipped, "row 1280 is damaged: its chunk fails its CRC"},
      {"band 2 no deflate stream", bad_stream, "row 1280 is damaged: zlib: invalid block type"},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.what);
    const auto path = saved(c.png);
    for (int band = 0; band < 5; ++band) {
      const auto d = decode(path, band * 640, 640);
      EXPECT_EQ(d.ok, band != 2) << band;
      EXPECT_EQ(d.error, band == 2 ? c.error : "") << band;
    }
  }
}

// In the game a damaged band is drawn as nothing, with one line naming the sheet, and the
// sheet's other rows of frames still draw.
TEST(SheetBands, ADamagedBandDrawsNothingAndSaysSo) {
  const auto assets = fresh_dir("assets");
  fs::copy(SNAKE_ASSETS, assets, fs::copy_options::recursive);
  std::string png = read_file(assets, "version.png");
  png[chunks_of(png, "IDAT")[2] + 100] ^= 0x10;
  write_file(assets, "version.png", png);
  platform::RunOptions o;
  o.assets_dir = assets;
  o.data_dir = fresh_dir("data");
  platform::HeadlessSession session(o);
  auto& r = session.platform().renderer();
  const auto drawn = [&](int frame) {
    session.begin_picture();
    r.draw_sprite(platform::Sprite::version, frame, 0, 0);
    session.end_picture();
    int lit = 0;
    for (int y = 0; y < 640; y += 4)
      for (int x = 0; x < 360; x += 4) lit += !(session.pixel(x, y) == platform::black);
    return lit;
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(drawn(10), 0) << "frame 10 is in band 2";
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "snake: cannot load the sprite sheet version.png (row 1280 is damaged: its chunk fails its CRC)\n");
  EXPECT_GT(drawn(15), 0) << "band 3";
}
