// icon.cpp -- the application icon: a snake of three of the game's own blobs and an item on
// a snowy night tile, written at every size a desktop asks for (icons/<n>.png).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>

#include "art.h"
#include "files.h"
#include "icon.h"
#include "palette.h"

namespace assetgen {

namespace {

// The icon as painted: four cells square, one pixel of art to one pixel.
Image icon_picture() {
  constexpr int size = 4 * cell;
  Image img(size, size);
  img.fill_round_rect(2, 2, size - 4, size - 4, 18, pal::ink);
  img.fill_round_rect(4, 4, size - 8, size - 8, 16, pal::navy);
  img.vertical_gradient(8, 56, size - 16, size - 68, pal::navy, pal::blue);
  img.fill_round_rect(6, size - 30, size - 12, 22, 10, pal::snow);
  for (const auto& [x, y, r] : {std::tuple{22, 20, 4}, {96, 14, 3}, {110, 44, 2}, {14, 52, 2}})
    snowflake(img, x, y, r, pal::pale);
  // Tail to head: two blobs from behind climbing up, then the face looking out.
  img.blit(skin_picture(1, 3, 0), 16, 72);
  img.blit(skin_picture(1, 2, 0), 40, 64);
  img.blit(skin_picture(0, 0, 0), 64, 52);
  img.blit(item_picture(0, 0), 86, 22);
  return img;
}

// Each pixel of the result the average of the area it covers (for sizes between the whole
// scales, so that small icons stay smooth instead of losing rows).
Image resampled(const Image& src, int size) {
  Image out(size, size);
  const double step = double(src.width()) / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0, area = 0;
      for (int sy = int(y * step); sy < int((y + 1) * step + 0.999); ++sy)
        for (int sx = int(x * step); sx < int((x + 1) * step + 0.999); ++sx) {
          const double wx = std::min<double>(sx + 1, (x + 1) * step) - std::max<double>(sx, x * step);
          const double wy = std::min<double>(sy + 1, (y + 1) * step) - std::max<double>(sy, y * step);
          if (wx <= 0 || wy <= 0) continue;
          const Rgba c = src.get(sx, sy);
          const double w = wx * wy, wa = w * c.a;
          r += c.r * wa;
          g += c.g * wa;
          b += c.b * wa;
          a += wa;
          area += w;
        }
      if (a <= 0) continue;
      out.set(x, y, Rgba{std::uint8_t(r / a + 0.5), std::uint8_t(g / a + 0.5), std::uint8_t(b / a + 0.5),
                         std::uint8_t(a / area + 0.5)});
    }
  return out;
}

}  // namespace

void write_icons(const std::filesystem::path& dir) {
  const Image picture = icon_picture();
  std::filesystem::create_directories(dir / "icons");
  for (int size : icon_sizes) {
    const Image icon = size >= picture.width() ? picture.scaled(size / picture.width()) : resampled(picture, size);
    write_png((dir / "icons" / (std::to_string(size) + ".png")).string(), icon);
  }
}

}  // namespace assetgen
