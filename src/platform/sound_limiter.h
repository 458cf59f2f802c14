// sound_limiter.h -- the last stage of the window's mix. The one gain of sound_mix.h keeps
// ordinary play below full scale, but a pickup that completes a collection and opens a bonus
// chance starts four effects at once over the music and a voice line. The mix is made in float,
// which SDL_mixer does not clamp (nor does the page's SDL, built from the same source, which
// hands the browser the samples as they leave here), and this limiter brings every sample
// below its ceiling before the device sees it: it looks a couple of milliseconds ahead, lowers
// the gain smoothly before a peak arrives and lets it back up slowly after. Below the ceiling
// the sound passes as it was, only later by the look-ahead. Free of SDL.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace platform {

class PeakLimiter {
 public:
  // The largest magnitude that leaves the limiter, as a share of full scale.
  static constexpr float ceiling = 0.98f;

  PeakLimiter(int rate, int channels)
      : channels_(std::max(1, channels)),
        lookahead_(std::max(1, rate / 500)),  // 2 ms
        delayed_(static_cast<std::size_t>(lookahead_ * channels_), 0.0f),
        needed_(static_cast<std::size_t>(lookahead_), 1.0f),
        attack_(1.0f - std::exp(-5.0f / lookahead_)),
        release_(1.0f - std::exp(-1.0f / (0.08f * std::max(1, rate)))) {}  // 80 ms

  // Frames each sample comes out later than it went in.
  int latency_frames() const { return lookahead_; }
  // The gain the next frame would leave at, were nothing louder coming (1 at rest).
  float gain() const { return gain_; }

  // Limits `count` interleaved samples in place (whole frames).
  void process(float* samples, std::size_t count) {
    for (std::size_t i = 0; i + channels_ <= count; i += channels_) process_frame(samples + i);
  }

 private:
  void process_frame(float* frame) {
    float loudest = 0;
    for (int c = 0; c < channels_; ++c) loudest = std::max(loudest, std::fabs(frame[c]));
    const float needed = loudest > ceiling ? ceiling / loudest : 1.0f;

    // The frame leaving now was the oldest in the delay; the one arriving takes its place.
    float* slot = &delayed_[static_cast<std::size_t>(at_ * channels_)];
    const float leaving_needs = needed_[at_];
    needed_[at_] = needed;
    at_ = (at_ + 1) % lookahead_;

    // Falls fast toward the lowest gain any frame in the look-ahead needs, rises slowly.
    const float target = *std::min_element(needed_.begin(), needed_.end());
    gain_ += (target - gain_) * (target < gain_ ? attack_ : release_);
    // Where the fall has not quite arrived in time, the leaving frame gets what it needs.
    const float g = std::min(gain_, leaving_needs);
    for (int c = 0; c < channels_; ++c) {
      const float out = slot[c] * g;
      slot[c] = frame[c];
      frame[c] = out;
    }
  }

  int channels_;
  int lookahead_;
  std::vector<float> delayed_;  // the last `lookahead_` frames, oldest at `at_`
  std::vector<float> needed_;   // the gain each of them needs to stay below the ceiling
  int at_ = 0;
  float attack_, release_;
  float gain_ = 1;
};

}  // namespace platform
