// files.h -- writing the generator's outputs: PNG pictures, WAV sounds and plain text.
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace assetgen {

// Throws std::runtime_error naming the file when it cannot be written. With `band_rows`, each
// band of that many rows decodes on its own (a sheet's row of frames); 0: one band.
void write_png(const std::string& path, const Image& image, int band_rows = 0);
// 16-bit PCM mono; samples run from -1 to 1 and are clamped there.
void write_wav(const std::string& path, const std::vector<float>& samples, int rate);
void write_text(const std::string& path, const std::string& text);

}  // namespace assetgen
