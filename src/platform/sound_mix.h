// sound_mix.h -- headroom for the mix. Every sound is played at one gain that keeps the
// loudest combination of ordinary play below full scale: the music, two effects and a voice
// line at once. One gain for all keeps the balance the sounds were made with (the music under
// the effects); the rarer, louder moments are left to the limiter after the mix
// (sound_limiter.h), so that they need not make all play quieter. Free of SDL.
#pragma once

#include <algorithm>
#include <array>

#include "platform/platform.h"

namespace platform {

enum class SoundRole { music, effect, voice };

inline SoundRole role_of(Sound s) {
  if (s == Sound::bgm) return SoundRole::music;
  return s >= Sound::vessa1 ? SoundRole::voice : SoundRole::effect;
}

// The loudest the mix can be where every sound's peak (a share of full scale) lines up.
inline double loudest_together(const std::array<double, sound_count>& peaks) {
  double music = 0, voice = 0;
  std::array<double, 2> effects{};  // the two loudest, loudest first
  for (int i = 0; i < sound_count; ++i) {
    const double p = peaks[i];
    switch (role_of(static_cast<Sound>(i))) {
      case SoundRole::music: music = std::max(music, p); break;
      case SoundRole::voice: voice = std::max(voice, p); break;
      case SoundRole::effect:
        if (p > effects[0]) {
          effects = {p, effects[0]};
        } else {
          effects[1] = std::max(effects[1], p);
        }
        break;
    }
  }
  return music + effects[0] + effects[1] + voice;
}

// The share of full scale the loudest combination is brought down to.
inline constexpr double mix_ceiling = 0.9;

// The gain every sound plays at: 1 where the sounds leave headroom enough, less where not.
inline double mix_gain(const std::array<double, sound_count>& peaks) {
  const double loudest = loudest_together(peaks);
  return loudest > mix_ceiling ? mix_ceiling / loudest : 1.0;
}

}  // namespace platform
