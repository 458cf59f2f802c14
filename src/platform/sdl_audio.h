// sdl_audio.h -- the window's sound through SDL_mixer: every effect and voice line loaded and
// converted by SDL, the music converted as it plays, all played at the mix's one gain so that
// ordinary play stays below full scale, and the mixed output limited so that no combination of
// sounds ever reaches it, and faded out at exit and while the window is out of sight.
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/asset_catalogue.h"
#include "platform/platform.h"
#include "platform/services.h"
#include "platform/sound_fade.h"
#include "platform/sound_file.h"
#include "platform/sound_limiter.h"

namespace platform {

// Without a sound device everything is silent and nothing plays.
class SdlAudio : public Audio {
 public:
  // `pass_frame` lets the window go on with its own events while a frame's time passes.
  SdlAudio(const AssetCatalogue& assets, EventLog& log, std::function<void()> pass_frame);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void play(Sound s, bool loop) override;
  void stop(Sound s) override;
  bool is_playing(Sound s) const override;
  void idle_one_frame() override { pass_frame_(); }
  // Every sound faded out and held where it is, and faded in from there.
  void pause();
  void resume();
  // The gain every sound plays at (1 when no device is open).
  double gain() const { return gain_; }

 private:
  Mix_Chunk* chunk(Sound s) const { return chunks_[static_cast<int>(s)]; }
  std::vector<int> channels_of(Sound s) const;
  void fade_to_silence(int buffers);
  void play_music(bool loop);
  void stop_music();

  // The music, streamed: SDL_mixer's music hook fills each device buffer from it before the
  // effects are mixed in. Started and stopped only with the hook taken off, so the device's
  // thread never sees it change; held still while the window is out of sight.
  struct Music {
    std::unique_ptr<SoundStream> stream;
    float gain = 1;
    std::atomic<bool> held{false};
  };

  // What SDL_mixer runs on the mixed output, on the device's thread.
  struct Output {
    Output(int rate, int channels) : limiter(rate, channels), fade(rate, channels) {}
    PeakLimiter limiter;
    SoundFade fade;
  };

  bool open_ = false;
  double gain_ = 1;
  std::array<Mix_Chunk*, sound_count> chunks_{};
  std::array<std::vector<float>, sound_count> samples_;  // the chunks' samples, owned here
  Music music_;
  bool music_hooked_ = false;
  std::optional<Output> output_;
  EventLog& log_;
  std::function<void()> pass_frame_;
};

}  // namespace platform
