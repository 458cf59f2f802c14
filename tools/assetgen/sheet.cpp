// sheet.cpp -- packing frames into grids.
#include "sheet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

// Picks a near-square grid for equal frames and copies them in row by row; packed() takes its
// column count from columns() and rounds the rows up, so a last partial row still fits.
int Sheet::columns() const {
  const int n = int(frames.size());
  const int fit = std::max(1, max_texture / frame_width);
  // Ten frames of 1024 x 1024 give fit 4 and a rounded-up root of 4: 4 columns, 3 rows.
  int c = std::min({n, fit, int(std::ceil(std::sqrt(double(n))))});
  while (c < std::min(n, fit) && ((n + c - 1) / c) * frame_height > max_texture) ++c;
  return std::max(c, 1);
}

Image Sheet::packed() const {
  const int c = columns(), rows = (int(frames.size()) + c - 1) / c;
  Image out(c * frame_width, rows * frame_height);
  for (std::size_t i = 0; i < frames.size(); ++i)
    out.blit(frames[i], int(i) % c * frame_width, int(i) / c * frame_height);
  return out;
}

Sheet make_sheet(std::string name, std::vector<Image> frames) {
  if (frames.empty()) throw std::runtime_error(name + ": no frames");
  // Braced initialisers run left to right, so both sizes are read before the vector is moved.
  Sheet s{name, frames[0].width(), frames[0].height(), std::move(frames)};
  for (auto& f : s.frames)
    if (f.width() != s.frame_width || f.height() != s.frame_height)
      throw std::runtime_error(s.name + ": frames of different sizes");
  return s;
}

}  // namespace assetgen
