// sound_fade.h -- the end of the window's sound. Cut off in the middle of the music, the
// speaker jumps from where the wave was to rest: a click. So at exit the mix is brought down
// to silence over a few milliseconds, and the device is closed only once the silence that
// follows has reached it (the sound server holds a buffer or two of what was already mixed).
// Runs on the sound device's thread after the limiter. Free of SDL.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace platform {

class ClosingFade {
 public:
  ClosingFade(int rate, int channels)
      : channels_(std::max(1, channels)), step_(1.0f / std::max(1, rate / 50)) {}  // 20 ms

  // Asked for from the game's thread; the fade starts with the next buffer the device takes.
  void close() { closing_ = true; }
  // Whole buffers of silence handed to the device since the fade ended.
  int silent_buffers() const { return silent_buffers_; }

  // Fades `count` interleaved samples in place (whole frames) once closing.
  void process(float* samples, std::size_t count) {
    if (!closing_) return;
    for (std::size_t i = 0; i + channels_ <= count; i += channels_) {
      gain_ = std::max(0.0f, gain_ - step_);
      for (int c = 0; c < channels_; ++c) samples[i + c] *= gain_;
    }
    if (gain_ == 0) silent_buffers_.fetch_add(1);
  }

 private:
  int channels_;
  float step_;
  float gain_ = 1;
  std::atomic<bool> closing_{false};
  std::atomic<int> silent_buffers_{0};
};

}  // namespace platform
