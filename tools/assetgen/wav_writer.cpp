// wav_writer.cpp -- 16-bit PCM mono WAV files and plain text files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "files.h"

namespace assetgen {

namespace {
// Writes samples as a WAV header followed by 16-bit data, and text unchanged. The header goes out
// front to back with sizes worked out from the sample count, and the put helpers send the low byte
// first on any machine, as RIFF requires.
void put32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  out.write(b, 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {char(v), char(v >> 8)};
  out.write(b, 2);
}
}  // namespace

void write_wav(const std::string& path, const std::vector<float>& samples, int rate) {
  std::ofstream out(path, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + path);
  const auto data_bytes = std::uint32_t(samples.size() * 2);
  out.write("RIFF", 4);
  // Counts the bytes after this field: 1000 samples make 2000 data bytes and 2036 here.
  put32(out, 36 + data_bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, std::uint32_t(rate));
  put32(out, std::uint32_t(rate * 2));
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, data_bytes);
  for (float s : samples) {
    // Clamped before scaling, as 1.1 would become 36044 and wrap to a negative 16-bit value.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(out, std::uint16_t(std::int16_t(v)));
  }
  if (!out) throw std::runtime_error("failed writing " + path);
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace assetgen
