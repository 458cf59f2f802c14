// sound_file.h -- WAV files through SDL's own loader and converter: a sound's samples at the
// rate and channels the sound device plays, whole or as it plays.
// Free of SDL.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Interleaved signed 16-bit samples.
struct SoundSamples {
  std::vector<std::int16_t> samples;
  int rate = 0;
  int channels = 0;
  // The largest magnitude, as a share of full scale (0 to 1).
  double peak() const;
};

// The WAV file at `path` converted to `rate` and `channels`; nothing when it is missing,
// truncated or of a kind SDL cannot read.
std::optional<SoundSamples> load_sound(const std::string& path, int rate, int channels);

// A sound kept as its file holds it and converted to the device's rate and channels as it
// plays, a device buffer at a time: the music, whose converted whole (float stereo at 44,100
// Hz) would take eight times the room of its file (16-bit mono at 22,050 Hz).
class SoundStream {
 public:
  // Nothing when the file is missing, truncated or of a kind SDL cannot read.
  static std::unique_ptr<SoundStream> open(const std::string& path, int rate, int channels);
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  // Back to the start; with `loop` the end runs on into the start as one unbroken wave.
  void restart(bool loop);
  // The next `count` interleaved float samples (whole frames) at `gain`, silence once a sound
  // that does not loop has ended.
  void fill(float* out, std::size_t count, float gain);
  bool ended() const { return ended_; }
  // The largest magnitude of the file's samples, as a share of full scale.
  double peak() const;

 private:
  struct Converter;
  SoundStream(std::unique_ptr<Converter> converter, std::size_t length);
  // Hands the converter the next stretch of the file, or its end.
  void feed();

  std::unique_ptr<Converter> converter_;
  std::size_t length_ = 0;  // samples of the whole conversion, as load_sound has it
  std::size_t played_ = 0;  // samples filled since the start, when the sound does not loop
  std::size_t at_ = 0;      // bytes of the file handed over
  bool loop_ = false;
  bool drained_ = false;  // the end has been handed over
  std::atomic<bool> ended_{false};
};

}  // namespace platform
