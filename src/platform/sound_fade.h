// sound_fade.h -- the window's sound brought down to silence and back up. Stopped in the middle
// of the music (the window minimised, the game ended), the speaker jumps from where the wave
// was to rest: a click, and another when the music comes back. So the mix is faded over 20 ms
// each way, and the device paused or closed only once it has had the silence. Runs on the sound
// device's thread after the limiter; asked for from the game's. Free of SDL.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace platform {

class SoundFade {
 public:
  SoundFade(int rate, int channels)
      : channels_(std::max(1, channels)), step_(1.0f / std::max(1, rate / 50)) {}  // 20 ms

  // The fades start with the next buffer the device takes.
  void fade_out() { sounding_ = false; }
  void fade_in() { sounding_ = true; }
  // Whole buffers the device has taken since the fade out ended (0 while anything sounds).
  int silent_buffers() const { return silent_buffers_; }

  // Fades `count` interleaved samples in place (whole frames).
  void process(float* samples, std::size_t count) {
    const float target = sounding_ ? 1.0f : 0.0f;
    if (gain_ == target && target == 1) return;
    for (std::size_t i = 0; i + channels_ <= count; i += channels_) {
      gain_ = gain_ < target ? std::min(target, gain_ + step_) : std::max(target, gain_ - step_);
      for (int c = 0; c < channels_; ++c) samples[i + c] *= gain_;
    }
    if (gain_ == 0) {
      silent_buffers_.fetch_add(1);
    } else {
      silent_buffers_ = 0;
    }
  }

 private:
  int channels_;
  float step_;
  float gain_ = 1;  // touched by the device's thread alone
  std::atomic<bool> sounding_{true};
  std::atomic<int> silent_buffers_{0};
};

}  // namespace platform
