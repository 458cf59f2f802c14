// sound_file.cpp -- WAV loading and conversion by SDL (SDL_LoadWAV and an audio stream).
#include "platform/sound_file.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// A file SDL has read, freed with SDL_FreeWAV.
struct Wav {
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  bool loaded = false;
  Wav(const Wav&) = delete;
  Wav& operator=(const Wav&) = delete;
  explicit Wav(const std::string& path) {
    // A file whose data ends early is refused rather than played cut short.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    loaded = SDL_LoadWAV(path.c_str(), &format, &data, &bytes) != nullptr;
  }
  ~Wav() { SDL_FreeWAV(data); }
  int frame_bytes() const { return SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels; }
  bool usable() const { return loaded && format.freq > 0 && frame_bytes() > 0; }
};

}  // namespace

double SoundSamples::peak() const {
  int most = 0;
  for (std::int16_t s : samples) most = std::max(most, std::abs(int(s)));
  return most / 32768.0;
}

std::optional<SoundSamples> load_sound(const std::string& path, int rate, int channels) {
  const Wav wav(path);
  if (!wav.usable() || rate <= 0 || channels < 1) return std::nullopt;
  std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
      SDL_NewAudioStream(wav.format.format, wav.format.channels, wav.format.freq, AUDIO_S16SYS,
                         static_cast<Uint8>(channels), rate),
      &SDL_FreeAudioStream);
  if (!stream) return std::nullopt;
  SoundSamples out;
  out.rate = rate;
  out.channels = channels;
  // The resampler holds its last few hundred samples back even when flushed: a tenth of a
  // second of silence after the sound pushes them out, and is cut off again below.
  const std::vector<Uint8> silence(static_cast<std::size_t>(wav.format.freq / 10 * wav.frame_bytes()),
                                   static_cast<Uint8>(wav.format.silence));
  if (SDL_AudioStreamPut(stream.get(), wav.data, static_cast<int>(wav.bytes)) != 0 ||
      SDL_AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size())) != 0 ||
      SDL_AudioStreamFlush(stream.get()) != 0)
    return std::nullopt;
  // The stream hands its converted samples out in pieces.
  std::vector<std::int16_t> piece(4096);
  for (;;) {
    const int got = SDL_AudioStreamGet(stream.get(), piece.data(), static_cast<int>(piece.size() * 2));
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    out.samples.insert(out.samples.end(), piece.begin(), piece.begin() + got / 2);
  }
  const double frames = std::ceil(double(wav.bytes / wav.frame_bytes()) * rate / wav.format.freq);
  out.samples.resize(static_cast<std::size_t>(frames) * channels);
  return out;
}

}  // namespace platform
