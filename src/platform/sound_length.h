// sound_length.h -- a sound's length as the headless clock counts it, read from the chunk
// headers of its WAV file without loading its samples. Free of SDL.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Frames of a sound as the headless clock counts it: samples / rate * 60, rounded up;
// nothing when the file is missing, cut short or not PCM (or float) WAV in a form SDL plays.
// wav_length_in_frames reads such a file as 0.
std::optional<long long> wav_frames(const std::string& path);
long long wav_length_in_frames(const std::string& path);

}  // namespace platform
