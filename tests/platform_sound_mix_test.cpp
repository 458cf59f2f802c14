// platform_sound_mix_test.cpp -- the window's mix: sounds converted to the device's rate and
// channels, the headroom that keeps ordinary play of the generated sounds below full scale,
// and the limiter that keeps any mix below it.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game_fixture.h"
#include "platform/sound_file.h"
#include "platform/sound_limiter.h"
#include "platform/sound_mix.h"

namespace fs = std::filesystem;
using platform::Sound;

namespace {

constexpr int device_rate = 44100, device_channels = 2;

// A 16-bit PCM WAV with these samples (interleaved when stereo).
std::string wav(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples) {
  auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<char*>(&v), 4); };
  auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<char*>(&v), 2); };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  return "RIFF" + u32(36 + bytes) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(channels) + u32(rate) +
         u32(rate * 2 * channels) + u16(2 * channels) + u16(16) + "data" + u32(bytes) +
         std::string(reinterpret_cast<const char*>(samples.data()), bytes);
}

std::array<double, platform::sound_count> peaks_of(std::initializer_list<std::pair<Sound, double>> given) {
  std::array<double, platform::sound_count> peaks{};
  for (const auto& [s, p] : given) peaks[static_cast<int>(s)] = p;
  return peaks;
}

}  // namespace

TEST(PlatformSoundFile, ConvertsToTheDevicesRateAndChannelsKeepingTheLevel) {
  const auto dir = testing_support::fresh_dir("convert");
  std::vector<std::int16_t> tone;  // 0.1 s of 441 Hz at half of full scale
  for (int i = 0; i < 2205; ++i) tone.push_back(static_cast<std::int16_t>(16384 * std::sin(i * 2 * M_PI / 50)));
  testing_support::write_file(dir, "mono.wav", wav(22050, 1, tone));

  const auto mono = platform::load_sound((fs::path(dir) / "mono.wav").string(), device_rate, device_channels);
  ASSERT_TRUE(mono);
  EXPECT_EQ(mono->rate, device_rate);
  EXPECT_EQ(mono->channels, device_channels);
  EXPECT_NEAR(double(mono->samples.size()), 4410.0 * device_channels, 64);
  EXPECT_NEAR(mono->peak(), 0.5, 0.02);
  // Nothing of the end is held back or pushed later: its last hundredth of a second sounds.
  platform::SoundSamples end = *mono;
  end.samples.erase(end.samples.begin(), end.samples.end() - 441 * device_channels);
  EXPECT_GT(end.peak(), 0.45);
  EXPECT_FALSE(platform::load_sound((fs::path(dir) / "missing.wav").string(), device_rate, device_channels));
}

// The music plays from its file converted as it goes: each device buffer as the whole
// conversion has it, at the mix's gain; looping, the wave runs on across the seam unbroken;
// played once, it ends in silence; started again, from the top.
TEST(PlatformSoundFile, AStreamedSoundPlaysAsItsWholeConversionAndLoopsWithoutASeam) {
  const auto dir = testing_support::fresh_dir("stream");
  std::vector<std::int16_t> tone;  // 0.1 s of 441 Hz at half of full scale, whole periods
  for (int i = 0; i < 2200; ++i)
    tone.push_back(static_cast<std::int16_t>(16384 * std::sin(i * 2 * M_PI / 50)));
  const std::string path = (fs::path(dir) / "tone.wav").string();
  testing_support::write_file(dir, "tone.wav", wav(22050, 1, tone));
  const auto whole = platform::load_sound(path, device_rate, device_channels);
  ASSERT_TRUE(whole);
  auto stream = platform::SoundStream::open(path, device_rate, device_channels);
  ASSERT_TRUE(stream);
  EXPECT_NEAR(stream->peak(), 0.5, 0.002);
  EXPECT_FALSE(platform::SoundStream::open((fs::path(dir) / "missing.wav").string(), device_rate,
                                           device_channels));

  // Device buffers of 1024 frames, as SDL_mixer asks for them.
  const auto play = [&](std::size_t buffers, float gain) {
    std::vector<float> out(buffers * 1024 * device_channels);
    for (std::size_t b = 0; b < buffers; ++b)
      stream->fill(out.data() + b * 1024 * device_channels, 1024 * device_channels, gain);
    return out;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round ? "started again" : "first time");
    stream->restart(false);
    const auto once = play(8, 0.5f);  // 0.19 s: the sound and silence after it
    EXPECT_TRUE(stream->ended());
    double worst = 0;
    for (std::size_t i = 0; i < once.size(); ++i) {
      const double expected = i < whole->samples.size() ? 0.5 * whole->samples[i] / 32768.0 : 0;
      worst = std::max(worst, std::fabs(once[i] - expected));
    }
    EXPECT_LT(worst, 1.0 / 32768);
  }

  stream->restart(true);
  const auto looped = play(40, 1);  // a second: ten turns of the loop
  EXPECT_FALSE(stream->ended());
  // A sine of 441 Hz at half scale moves at most 0.0314 a sample at 44,100 Hz, and keeps its
  // height: a seam would jump or dip (as the converter's cold start does, which it must not do
  // again at each turn).
  double steepest = 0, lowest_peak = 1;
  for (std::size_t i = 64 * device_channels; i < looped.size(); ++i)
    steepest = std::max(steepest, double(std::fabs(looped[i] - looped[i - device_channels])));
  for (std::size_t at = 1000; at + 100 * device_channels < looped.size();
       at += 100 * device_channels) {
    float top = 0;
    for (std::size_t i = at; i < at + 100 * device_channels; ++i)
      top = std::max(top, std::fabs(looped[i]));
    lowest_peak = std::min(lowest_peak, double(top));
  }
  EXPECT_LT(steepest, 0.0316);
  EXPECT_GT(lowest_peak, 0.49);
}

TEST(PlatformSoundMix, TheLoudestMixIsTheMusicTwoEffectsAndAVoiceLine) {
  struct Case {
    const char* what;
    std::array<double, platform::sound_count> peaks;
    double loudest, gain;
  };
  const Case cases[] = {
      {"quiet sounds keep their level",
       peaks_of({{Sound::bgm, 0.3}, {Sound::ok_bgm, 0.2}, {Sound::die_bgm, 0.1}, {Sound::lumo1, 0.2}}), 0.8, 1},
      {"the two loudest effects count, a tie included",
       peaks_of({{Sound::bgm, 0.2}, {Sound::get_bgm, 0.4}, {Sound::time_bgm, 0.4}, {Sound::ok_bgm, 0.3},
                 {Sound::pause_bgm, 0.35}}),
       1.0, 0.9},
      {"the loudest effect listed last still counts",
       peaks_of({{Sound::ok_bgm, 0.1}, {Sound::cancel_bgm, 0.2}, {Sound::pause_bgm, 0.6}}), 0.8, 1},
      {"only one voice line plays at a time",
       peaks_of({{Sound::vessa1, 0.5}, {Sound::lumo3, 0.6}, {Sound::kettrin3, 0.4}}), 0.6, 1},
      {"full-scale sounds everywhere", [] {
         std::array<double, platform::sound_count> all{};
         all.fill(1.0);
         return all;
       }(), 4.0, 0.225},
      {"silence", {}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(platform::loudest_together(c.peaks), c.loudest, 1e-9);
    EXPECT_NEAR(platform::mix_gain(c.peaks), c.gain, 1e-9);
  }
}

// The generated sounds at the game's gain: the music, the two loudest effects and the loudest
// voice line peaking together stay below full scale, and the music is still well heard.
TEST(PlatformSoundMix, GeneratedSoundsNeverAddUpToFullScale) {
  std::array<double, platform::sound_count> peaks{};
  for (int i = 0; i < platform::sound_count; ++i) {
    const std::string name(platform::sound_name(static_cast<Sound>(i)));
    const auto s = platform::load_sound((fs::path(SNAKE_ASSETS) / (name + ".wav")).string(), device_rate,
                                        device_channels);
    ASSERT_TRUE(s) << name;
    peaks[i] = s->peak();
  }
  const double gain = platform::mix_gain(peaks);
  std::vector<double> effects, voices;
  for (int i = 0; i < platform::sound_count; ++i) {
    const std::string name(platform::sound_name(static_cast<Sound>(i)));
    if (name == "bgm") continue;
    const bool voice = name.starts_with("vessa") || name.starts_with("lumo") || name.starts_with("kettrin");
    (voice ? voices : effects).push_back(peaks[i] * gain);
  }
  std::sort(effects.rbegin(), effects.rend());
  ASSERT_GE(effects.size(), 2u);
  const double music = peaks[static_cast<int>(Sound::bgm)] * gain;
  const double worst = music + effects[0] + effects[1] + *std::max_element(voices.begin(), voices.end());
  RecordProperty("worst_case_peak", std::to_string(worst));
  EXPECT_LT(worst, 1.0) << "gain " << gain;
  EXPECT_GT(music, 0.1) << "the music sinks below -20 dB of full scale";
}

namespace {

// Stereo samples, both sides alike, at the device's rate: `amplitude(t)` times a 440 Hz sine.
std::vector<float> tone(double seconds, const std::function<double(double)>& amplitude) {
  std::vector<float> out;
  for (int i = 0; i < int(seconds * device_rate); ++i) {
    const double t = double(i) / device_rate;
    const auto v = static_cast<float>(amplitude(t) * std::sin(2 * M_PI * 440 * t));
    out.insert(out.end(), {v, v});
  }
  return out;
}

// The limiter run over `in` as SDL_mixer hands it the mix: a device buffer at a time.
std::vector<float> limited(const std::vector<float>& in) {
  platform::PeakLimiter limiter(device_rate, device_channels);
  std::vector<float> out = in;
  const std::size_t buffer = 1024 * device_channels;
  for (std::size_t at = 0; at < out.size(); at += buffer)
    limiter.process(out.data() + at, std::min(buffer, out.size() - at));
  return out;
}

}  // namespace

// The limiter sits on SDL_mixer's post-mix stream, so it sees a loud moment only when the
// sounds reach it added up whole: two sounds at 0.8 of full scale must arrive as 1.6, not
// clamped at full scale as an integer mix (or SDL 3's float mix) would. The page's SDL is
// built from the same source. SDL's dummy driver runs the mix without a device.
TEST(PlatformSoundMix, ThePostMixSeesTheWholeSumOfTheSounds) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(device_rate, AUDIO_F32SYS, device_channels, 1024), 0) << Mix_GetError();
  std::vector<float> loud(device_rate * device_channels, 0.8f);
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(loud.data()),
                                       static_cast<Uint32>(loud.size() * sizeof(float)));
  std::atomic<float> loudest{0};
  Mix_SetPostMix(
      [](void* seen, Uint8* stream, int bytes) {
        auto& peak = *static_cast<std::atomic<float>*>(seen);
        const auto* s = reinterpret_cast<const float*>(stream);
        float m = peak.load();
        for (std::size_t i = 0; i < static_cast<std::size_t>(bytes) / sizeof(float); ++i)
          m = std::max(m, std::fabs(s[i]));
        peak.store(m);
      },
      &loudest);
  // A second long, so that the two overlap wherever the second one starts.
  Mix_PlayChannel(-1, chunk, 0);
  Mix_PlayChannel(-1, chunk, 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (loudest.load() < 1.5f && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_NEAR(loudest.load(), 1.6f, 1e-5f);
}

TEST(PlatformSoundLimiter, KeepsEveryMixBelowItsCeilingSmoothlyAndQuietSoundAsItWas) {
  const int latency = platform::PeakLimiter(device_rate, device_channels).latency_frames();
  struct Case {
    const char* what;
    std::vector<float> in;
    double unchanged_from;  // seconds from which the output is the input, only later; < 0: never
  };
  const Case cases[] = {
      {"silence", std::vector<float>(device_rate * device_channels), 0},
      {"a quiet sine", tone(0.5, [](double) { return 0.5; }), 0},
      {"a sine just at the ceiling",
       tone(0.5, [](double) { return platform::PeakLimiter::ceiling; }), 0},
      {"a burst four times the ceiling, then quiet again",
       tone(1.2,
            [](double t) {
              return t < 0.1 ? 0.9 : t < 0.3 ? 4 * platform::PeakLimiter::ceiling : 0.5;
            }),
       0.3 + 0.5},
      {"a single loud sample in silence",
       [] {
         std::vector<float> v(device_rate / 10 * device_channels);
         v[v.size() / 2] = v[v.size() / 2 + 1] = -4;
         return v;
       }(),
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto out = limited(c.in);
    ASSERT_EQ(out.size(), c.in.size());
    float loudest = 0;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    EXPECT_LE(loudest, platform::PeakLimiter::ceiling * (1 + 1e-6));
    // The gain glides, as a sudden change is heard as a click: a frame's gain differs from the
    // one before by a twentieth at most.
    double steepest = 0;
    for (std::size_t i = (latency + 1) * device_channels; i < out.size(); i += device_channels) {
      const float before = c.in[i - (latency + 1) * device_channels], now = c.in[i - latency * device_channels];
      if (std::fabs(before) > 0.05f && std::fabs(now) > 0.05f)
        steepest = std::max(steepest, std::fabs(double(out[i]) / now - double(out[i - device_channels]) / before));
    }
    EXPECT_LE(steepest, 0.05);
    if (c.unchanged_from < 0) continue;
    // After the look-ahead each sample comes out as it went in, to within a hundredth.
    const std::size_t from = static_cast<std::size_t>(c.unchanged_from * device_rate + latency) * device_channels;
    double worst = 0;
    for (std::size_t i = from; i < out.size(); ++i)
      worst = std::max(worst, std::fabs(double(out[i]) - c.in[i - latency * device_channels]));
    EXPECT_LE(worst, 0.01) << "from sample " << from;
  }
}
