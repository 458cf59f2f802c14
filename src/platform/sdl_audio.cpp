// sdl_audio.cpp -- SDL_mixer sound for the window.
#include "platform/sdl_audio.h"

#include <SDL.h>

#include <cmath>
#include <iostream>

#include "platform/sound_file.h"
#include "platform/sound_mix.h"

namespace platform {

SdlAudio::SdlAudio(const AssetCatalogue& assets, EventLog& log, std::function<void()> pass_frame)
    : log_(log), pass_frame_(std::move(pass_frame)) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0 ||
      !Mix_QuerySpec(&rate, &format, &channels)) {
    std::cerr << "snake: no sound device (" << SDL_GetError() << "); playing on silently\n";
    return;
  }
  open_ = true;
  Mix_AllocateChannels(32);
  // Every sound is converted by SDL to the device's own format once, here; a sound that will
  // not load stays silent.
  std::array<std::optional<SoundSamples>, sound_count> loaded;
  std::array<double, sound_count> peaks{};
  for (int i = 0; i < sound_count; ++i) {
    loaded[i] = load_sound(assets.sound_files[i], rate, channels);
    if (loaded[i]) {
      peaks[i] = loaded[i]->peak();
    } else {
      std::cerr << "snake: cannot load " << assets.sound_files[i] << " (" << SDL_GetError()
                << "); it stays silent\n";
    }
  }
  gain_ = mix_gain(peaks);
  for (int i = 0; i < sound_count; ++i) {
    if (!loaded[i] || loaded[i]->samples.empty()) continue;
    samples_[i] = std::move(loaded[i]->samples);
    for (Sint16& s : samples_[i]) s = static_cast<Sint16>(std::lround(s * gain_));
    chunks_[i] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples_[i].data()),
                                   static_cast<Uint32>(samples_[i].size() * sizeof(Sint16)));
  }
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
}

void SdlAudio::play(Sound s, bool loop) {
  log_.add({{"event", "sound"}, {"name", sound_name(s)}, {"loop", loop}});
  if (open_ && chunk(s)) Mix_PlayChannel(-1, chunk(s), loop ? -1 : 0);
}

void SdlAudio::stop(Sound s) {
  log_.add({{"event", "stop"}, {"name", sound_name(s)}});
  for (int ch : channels_of(s)) Mix_HaltChannel(ch);
}

std::vector<int> SdlAudio::channels_of(Sound s) const {
  std::vector<int> out;
  if (!open_ || !chunk(s)) return out;
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk(s)) out.push_back(ch);
  return out;
}

}  // namespace platform
