// sound_file.h -- WAV files through SDL's own loader and converter: a sound's samples at the
// rate and channels the sound device plays.
// Free of SDL.
#pragma once

#include <cstdint>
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

}  // namespace platform
