// sound_file.cpp -- WAV loading and conversion by SDL (SDL_LoadWAV and its audio streams), whole
// or as a sound plays.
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

// Samples of the file converted to `rate` and `channels`: as long as the file, to a frame.
std::size_t converted_length(const Wav& wav, int rate, int channels) {
  const double frames = std::ceil(double(wav.bytes / wav.frame_bytes()) * rate / wav.format.freq);
  return static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
}

// The file's samples converted to `rate` and `channels`, whole.
std::optional<SoundSamples> convert(const Wav& wav, int rate, int channels) {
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
  out.samples.resize(converted_length(wav, rate, channels));
  return out;
}

}  // namespace

double SoundSamples::peak() const {
  int most = 0;
  for (std::int16_t s : samples) most = std::max(most, std::abs(int(s)));
  return most / 32768.0;
}

std::optional<SoundSamples> load_sound(const std::string& path, int rate, int channels) {
  return convert(Wav(path), rate, channels);
}

// The file's samples as 16-bit at its own rate and channels, and SDL's converter from them to
// the device's float samples.
struct SoundStream::Converter {
  SoundSamples source;
  std::vector<std::int16_t> silence;  // a tenth of a second, handed over after the end
  std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream{nullptr,
                                                                          &SDL_FreeAudioStream};
};

std::unique_ptr<SoundStream> SoundStream::open(const std::string& path, int rate, int channels) {
  const Wav wav(path);
  if (!wav.usable() || rate <= 0 || channels < 1) return nullptr;
  auto converter = std::make_unique<Converter>();
  auto source = convert(wav, wav.format.freq, wav.format.channels);
  if (!source || source->samples.empty()) return nullptr;
  converter->source = std::move(*source);
  converter->silence.resize(static_cast<std::size_t>(wav.format.freq / 10 * wav.format.channels));
  converter->stream.reset(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(wav.format.channels),
                                             wav.format.freq, AUDIO_F32SYS,
                                             static_cast<Uint8>(channels), rate));
  if (!converter->stream) return nullptr;
  return std::unique_ptr<SoundStream>(
      new SoundStream(std::move(converter), converted_length(wav, rate, channels)));
}

SoundStream::SoundStream(std::unique_ptr<Converter> converter, std::size_t length)
    : converter_(std::move(converter)), length_(length) {}
SoundStream::~SoundStream() = default;

double SoundStream::peak() const { return converter_->source.peak(); }

void SoundStream::restart(bool loop) {
  SDL_AudioStreamClear(converter_->stream.get());
  at_ = played_ = 0;
  loop_ = loop;
  drained_ = false;
  ended_ = false;
}

void SoundStream::feed() {
  const auto& samples = converter_->source.samples;
  const std::size_t bytes = samples.size() * sizeof(std::int16_t);
  // A few thousand frames at a time: a device buffer's worth or more, never the whole file.
  const std::size_t piece = std::min<std::size_t>(bytes - at_, 4096 * sizeof(std::int16_t));
  SDL_AudioStreamPut(converter_->stream.get(), reinterpret_cast<const Uint8*>(samples.data()) + at_,
                     static_cast<int>(piece));
  at_ += piece;
  if (at_ < bytes) return;
  if (loop_) {
    at_ = 0;
    return;
  }
  // As in convert(): silence after the end pushes out what the resampler holds back.
  const auto& silence = converter_->silence;
  SDL_AudioStreamPut(converter_->stream.get(), silence.data(),
                     static_cast<int>(silence.size() * 2));
  SDL_AudioStreamFlush(converter_->stream.get());
  drained_ = true;
}

void SoundStream::fill(float* out, std::size_t count, float gain) {
  SDL_AudioStream* stream = converter_->stream.get();
  // Played once, the sound ends where the whole conversion does, to the sample.
  const std::size_t due = loop_ ? count : std::min(count, length_ - played_);
  const int wanted = static_cast<int>(due * sizeof(float));
  while (!drained_ && SDL_AudioStreamAvailable(stream) < wanted) feed();
  const int got = std::max(0, SDL_AudioStreamGet(stream, out, wanted));
  const std::size_t filled = static_cast<std::size_t>(got) / sizeof(float);
  for (std::size_t i = 0; i < filled; ++i) out[i] *= gain;
  std::fill(out + filled, out + count, 0.0f);
  if (!loop_) played_ += filled;
  if (filled < count || (!loop_ && played_ == length_)) ended_ = true;
}

}  // namespace platform
