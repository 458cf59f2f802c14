// sdl_audio.cpp -- SDL_mixer sound for the window.
#include "platform/sdl_audio.h"

#include <SDL.h>

#include <cstddef>
#include <iostream>

#include "platform/sound_mix.h"

namespace platform {

namespace {
#ifdef __EMSCRIPTEN__
// The page's sound is mixed on its main thread between the frames (SDL 2 plays it through a
// ScriptProcessorNode): a slow phone's long frame would leave a buffer of 1024 samples (23 ms)
// unfilled and the sound would crack; 2048 (46 ms) outlasts it, and that much more delay does
// not matter to this game.
constexpr int mix_buffer_samples = 2048;
#else
constexpr int mix_buffer_samples = 1024;
#endif
}  // namespace

SdlAudio::SdlAudio(const AssetCatalogue& assets, EventLog& log, std::function<void()> pass_frame)
    : log_(log), pass_frame_(std::move(pass_frame)) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // Mixed in float, which SDL_mixer adds up without clamping, so that the limiter sees the
  // whole of a loud moment and brings it down before SDL converts it for the device.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_F32SYS, 2, mix_buffer_samples) != 0 ||
      !Mix_QuerySpec(&rate, &format, &channels)) {
    std::cerr << "snake: no sound device (" << SDL_GetError() << "); playing on silently\n";
    return;
  }
  open_ = true;
  Mix_AllocateChannels(32);
  output_.emplace(rate, channels);
  Mix_SetPostMix(
      [](void* output, Uint8* stream, int bytes) {
        auto& out = *static_cast<Output*>(output);
        auto* samples = reinterpret_cast<float*>(stream);
        const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(float);
        out.limiter.process(samples, count);
        out.fade.process(samples, count);
      },
      &*output_);
  // Every effect and voice line is converted by SDL to the device's rate and channels once,
  // here; the music as it plays. A sound that will not load stays silent.
  std::array<std::optional<SoundSamples>, sound_count> loaded;
  std::array<double, sound_count> peaks{};
  for (int i = 0; i < sound_count; ++i) {
    const std::string& file = assets.sound_files[i];
    const bool music = role_of(static_cast<Sound>(i)) == SoundRole::music;
    if (music) {
      music_.stream = SoundStream::open(file, rate, channels);
    } else {
      loaded[i] = load_sound(file, rate, channels);
    }
    if (music ? !music_.stream : !loaded[i]) {
      std::cerr << "snake: cannot load " << file << " (" << SDL_GetError()
                << "); it stays silent\n";
      continue;
    }
    peaks[i] = music ? music_.stream->peak() : loaded[i]->peak();
  }
  gain_ = mix_gain(peaks);
  music_.gain = static_cast<float>(gain_);
  for (int i = 0; i < sound_count; ++i) {
    if (!loaded[i] || loaded[i]->samples.empty()) continue;
    samples_[i].reserve(loaded[i]->samples.size());
    for (Sint16 s : loaded[i]->samples) samples_[i].push_back(static_cast<float>(s * gain_ / 32768.0));
    chunks_[i] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples_[i].data()),
                                   static_cast<Uint32>(samples_[i].size() * sizeof(float)));
  }
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  fade_to_silence(3);  // the sound server holds a buffer or two of what was mixed
  Mix_HaltChannel(-1);
  stop_music();
  Mix_SetPostMix(nullptr, nullptr);
  for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
}

// Fades the mix out and waits until the device has taken `buffers` buffers of silence after
// it (a few hundredths of a second). A device that stopped asking for sound is not waited for
// longer than a quarter of a second; the page's, whose sound runs on the thread that would
// wait, not at all.
void SdlAudio::fade_to_silence(int buffers) {
  output_->fade.fade_out();
#ifndef __EMSCRIPTEN__
  const Uint32 until = SDL_GetTicks() + 250;
  while (output_->fade.silent_buffers() < buffers && SDL_GetTicks() < until) SDL_Delay(2);
#endif
}

void SdlAudio::pause() {
  if (!open_) return;
  fade_to_silence(1);
  Mix_Pause(-1);
  music_.held = true;
}

void SdlAudio::resume() {
  if (!open_) return;
  Mix_Resume(-1);
  music_.held = false;
  output_->fade.fade_in();
}

void SdlAudio::play(Sound s, bool loop) {
  log_.add({{"event", "sound"}, {"name", sound_name(s)}, {"loop", loop}});
  if (role_of(s) == SoundRole::music) {
    play_music(loop);
  } else if (open_ && chunk(s)) {
    Mix_PlayChannel(-1, chunk(s), loop ? -1 : 0);
  }
}

void SdlAudio::stop(Sound s) {
  log_.add({{"event", "stop"}, {"name", sound_name(s)}});
  if (role_of(s) == SoundRole::music) stop_music();
  for (int ch : channels_of(s)) Mix_HaltChannel(ch);
}

bool SdlAudio::is_playing(Sound s) const {
  if (role_of(s) == SoundRole::music) return music_hooked_ && !music_.stream->ended();
  return !channels_of(s).empty();
}

// The music starts again from its beginning, as the headless clock has it.
void SdlAudio::play_music(bool loop) {
  if (!open_ || !music_.stream) return;
  stop_music();
  music_.stream->restart(loop);
  Mix_HookMusic(
      [](void* music, Uint8* stream, int bytes) {
        auto& m = *static_cast<Music*>(music);
        if (m.held) return;  // the device's buffer stays silent and the music where it was
        m.stream->fill(reinterpret_cast<float*>(stream),
                       static_cast<std::size_t>(bytes) / sizeof(float), m.gain);
      },
      &music_);
  music_hooked_ = true;
}

// Taken off under SDL_mixer's lock: once this returns the device's thread is done with it.
void SdlAudio::stop_music() {
  if (!music_hooked_) return;
  Mix_HookMusic(nullptr, nullptr);
  music_hooked_ = false;
}

std::vector<int> SdlAudio::channels_of(Sound s) const {
  std::vector<int> out;
  if (!open_ || !chunk(s)) return out;
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk(s)) out.push_back(ch);
  return out;
}

}  // namespace platform
