// sound_length.cpp -- WAV lengths from the RIFF chunk headers: the "fmt " chunk's format and
// the "data" chunk's size, checked against the file's size as SDL's strict loader checks it.
#include "platform/sound_length.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

namespace {

std::uint32_t little_endian32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

std::uint16_t little_endian16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The part of a "fmt " chunk the length needs.
struct WavFormat {
  std::uint16_t tag = 0, channels = 0, block = 0, bits = 0;
  std::uint32_t rate = 0;
  // Plain or float samples, whole bytes each, one frame a block: what SDL loads as it is.
  bool playable() const {
    const bool plain = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = tag == 3 && bits == 32;
    return (plain || floating) && channels >= 1 && channels <= 255 && rate >= 1 &&
           rate <= INT_MAX && block == channels * (bits / 8);
  }
};

// Sample frames of the data chunk, walking the chunks from the start; nothing when the
// format comes after the data or is missing, or any chunk runs past the file's end.
std::optional<std::uint64_t> sample_frames(std::FILE* file, WavFormat& format) {
  unsigned char head[12];
  if (std::fread(head, 1, sizeof head, file) != sizeof head || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return std::nullopt;
  if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
  const long size = std::ftell(file);
  long at = 12;
  bool have_format = false;
  while (at + 8 <= size) {
    unsigned char chunk[8];
    if (std::fseek(file, at, SEEK_SET) != 0 ||
        std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk)
      return std::nullopt;
    const std::uint32_t length = little_endian32(chunk + 4);
    if (length > static_cast<std::uint64_t>(size - at - 8)) return std::nullopt;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char f[16];
      if (length < sizeof f || std::fread(f, 1, sizeof f, file) != sizeof f) return std::nullopt;
      format = {little_endian16(f), little_endian16(f + 2), little_endian16(f + 12),
                little_endian16(f + 14), little_endian32(f + 4)};
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_format || !format.playable()) return std::nullopt;
      return length / format.block;
    }
    at += 8 + static_cast<long>(length) + (length & 1);  // chunks are padded to even lengths
  }
  return std::nullopt;
}

}  // namespace

std::optional<long long> wav_frames(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file{std::fopen(path.c_str(), "rb")};
  if (!file) return std::nullopt;
  // A few bytes at a few places: a buffer would be refilled at every seek.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  WavFormat format;
  const auto samples = sample_frames(file.get(), format);
  if (!samples) return std::nullopt;
  return static_cast<long long>(std::ceil(double(*samples) / format.rate * 60.0));
}

long long wav_length_in_frames(const std::string& path) { return wav_frames(path).value_or(0); }

}  // namespace platform
