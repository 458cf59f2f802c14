// platform_services_test.cpp -- random numbers, the data directory's safe writes and the
// headless sound clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>

#include "game_fixture.h"
#include "platform/headless_platform.h"
#include "platform/sound_length.h"
#include "platform/services.h"

namespace fs = std::filesystem;
using testing_support::fresh_dir;
using testing_support::read_file;

namespace {

// Even draws are real and odd ones whole, so comparing two lists checks both kinds as they take
// turns on one generator.
std::vector<double> draws(platform::SeededRandom& r, int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(i % 2 ? r.whole(9) : r.real(5));
  return out;
}

// Copies the bytes as they lie in memory, which gives the little-endian numbers of a WAV only on a
// little-endian machine. The parameter is a copy, so its address can be taken even when the caller
// passes a literal.
std::string u32(std::uint32_t v) { return std::string(reinterpret_cast<char*>(&v), 4); }
std::string u16(std::uint16_t v) { return std::string(reinterpret_cast<char*>(&v), 2); }

// A WAV of `samples` sample frames at `rate`: format `tag` (1 PCM, 3 float), `bits` a sample,
// `extra` chunks between the format and the data.
std::string wav(std::uint32_t rate, std::uint32_t samples, std::uint16_t channels = 1,
                std::uint16_t bits = 16, std::uint16_t tag = 1, const std::string& extra = "") {
  // 24-bit mono gives 1 * 24 / 8 = 3 bytes a sample frame. No channels gives 0, and so a file with
  // an empty data chunk.
  const std::uint16_t block = channels * bits / 8;
  const std::uint32_t bytes = samples * block;
  // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data chunk's header make 36, before the extra chunks and the samples.
  return "RIFF" + u32(36 + extra.size() + bytes) + "WAVE" + "fmt " + u32(16) + u16(tag) + u16(channels) +
         u32(rate) + u32(rate * block) + u16(block) + u16(bits) + extra + "data" + u32(bytes) +
         std::string(bytes, '\0');
}

// The length as SDL's own loader (which the window's mixer uses) gives it, counted as the
// headless clock counts: sample frames / rate * 60, rounded up.
std::optional<long long> sdl_wav_frames(const std::string& path) {
  // By default SDL loads what is left of a data chunk cut short. Strict makes it refuse such a
  // file, as the header check is expected to.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &format, &data, &bytes)) return std::nullopt;
  // Only the format and the byte count are used below, so the samples can go at once.
  SDL_FreeWAV(data);
  const int frame_bytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
  // Both values are divisors in the next line.
  if (format.freq <= 0 || frame_bytes <= 0) return std::nullopt;
  // The integer division drops an incomplete sample frame before the rounding up. 4801 frames at
  // 48000 Hz give 6.00125, so 7.
  return static_cast<long long>(std::ceil(double(bytes / frame_bytes) / format.freq * 60.0));
}

}  // namespace

TEST(PlatformRandom, SameSeedGivesTheSameDrawsAndReseeds) {
  platform::SeededRandom a(42), b(42), other(43);
  EXPECT_EQ(draws(a, 50), draws(b, 50));
  // Both generators have made the same draws and are reseeded the same number of times, so they
  // must still agree afterwards.
  a.reseed();
  b.reseed();
  EXPECT_EQ(draws(a, 50), draws(b, 50));
  EXPECT_NE(draws(a, 50), draws(other, 50));
}

TEST(PlatformRandom, EachReseedGivesANewReproducibleSequence) {
  platform::SeededRandom a(7);
  const auto first = draws(a, 20);
  // The same object is reseeded twice, so a reseed that merely went back to the first seed would
  // repeat a list and fail here.
  a.reseed();
  const auto after_one = draws(a, 20);
  a.reseed();
  const auto after_two = draws(a, 20);
  EXPECT_NE(first, after_one);
  EXPECT_NE(after_one, after_two);
}

TEST(PlatformRandom, WholeCoversBothEndsAndRealStaysBelowItsBound) {
  platform::SeededRandom r(1);
  std::set<double> seen;
  // With five possible values, 2000 draws leave practically no chance of missing one, so the set
  // below shows that both 0 and 4 are reached.
  for (int i = 0; i < 2000; ++i) {
    const double w = r.whole(4);
    ASSERT_EQ(w, std::floor(w));
    ASSERT_GE(w, 0);
    ASSERT_LE(w, 4);
    seen.insert(w);
    const double x = r.real(3);
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 3);
  }
  EXPECT_EQ(seen, (std::set<double>{0, 1, 2, 3, 4}));
  // A bound of 0 leaves one possible answer, also for real, whose results otherwise stay below the
  // bound.
  EXPECT_EQ(r.whole(0), 0);
  EXPECT_EQ(r.real(0), 0);
}

// A double click on the maker's picture asks for its page twice; the window opens it once.
TEST(PlatformAddressOpenings, AnAddressOpensAtMostOnceInTwoSeconds) {
  struct Ask {
    const char* address;
    double at;
    bool opens;
  };
  // The rows are one sequence put to one object, so their order matters. The refused ask at 14.0
  // does not start the wait again: 14.2 is 2.1 seconds after the opening at 12.1, though only 0.2
  // after that refusal.
  const Ask asks[] = {
      {"https://a.example", 10.0, true},
      {"https://a.example", 10.3, false},  // a double click
      {"https://a.example", 11.9, false},
      {"https://b.example", 12.0, true},   // another address, at once
      {"https://a.example", 12.1, true},   // and back
      {"https://a.example", 14.0, false},
      {"https://a.example", 14.2, true},   // two seconds after its last opening
  };
  platform::AddressOpenings openings;
  for (const Ask& a : asks) EXPECT_EQ(openings.opens(a.address, a.at), a.opens) << a.address << " at " << a.at;
}

TEST(PlatformDataDirectory, WritesWholeFilesAndLeavesNoTemporaryFile) {
  const auto dir = fresh_dir("atomic");
  platform::DataDirectory files(dir);
  ASSERT_TRUE(files.write("setting.ini", "first version, rather long\n"));
  // Shorter than the first text, so a write over the old bytes without cutting the file would
  // leave a tail of it behind.
  ASSERT_TRUE(files.write("setting.ini", "second\n"));
  EXPECT_EQ(read_file(dir, "setting.ini"), "second\n");
  EXPECT_EQ(files.read("setting.ini"), "second\n");
  std::vector<std::string> names;
  // The listing must hold the file alone; a temporary file left by either write would show up as a
  // second name.
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"setting.ini"});
}

TEST(PlatformDataDirectory, AnUnwritableDirectoryFailsWithoutCrashing) {
  // A directory below a plain file can be made by no one, not even root.
  const auto dir = fresh_dir("blocked");
  testing_support::write_file(dir, "plain", "x");
  platform::DataDirectory files((fs::path(dir) / "plain" / "data").string());
  EXPECT_FALSE(files.write("setting.ini", "a"));
  // Asked twice, as the first failure must not change how the next write ends.
  EXPECT_FALSE(files.write("setting.ini", "b"));
  EXPECT_FALSE(files.exists("setting.ini"));
  EXPECT_EQ(files.read("setting.ini"), std::nullopt);
}

// A file over the limit is not read, and says so once: in the line of the save that moves it
// aside, not when it is read.
TEST(PlatformDataDirectory, RefusesFilesLargerThanTheLimit) {
  const auto dir = fresh_dir("enormous");
  platform::DataDirectory files(dir);
  struct Case {
    std::uintmax_t size;
    bool read;
  };
  // The limit itself is still readable; one byte more is not.
  for (const Case c : {Case{platform::largest_readable_file, true},
                       Case{platform::largest_readable_file + 1, false}}) {
    SCOPED_TRACE(c.size);
    testing_support::write_file(dir, "replay.txt", "");
    fs::resize_file(fs::path(dir) / "replay.txt", c.size);  // sparse: no disk is used
    // The capture spans the read and the write, so the comparison below catches a message from
    // either, and one said twice.
    testing::internal::CaptureStderr();
    const auto text = files.read("replay.txt");
    // The save succeeds in both cases: a file too large to read does not block the new one.
    EXPECT_TRUE(files.write("replay.txt", "7\n"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text.has_value(), c.read);
    if (text) {
      EXPECT_EQ(text->size(), c.size);
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_EQ(said,
              "snake: " + dir +
                  "/replay.txt is larger than 16 MiB and was not read; the original is kept as " +
                  dir + "/replay.txt.damaged\n");
    // The original is moved aside at its full size, not cut to the limit.
    EXPECT_EQ(fs::file_size(fs::path(dir) / "replay.txt.damaged"), c.size);
  }
}

TEST(PlatformSoundClock, ASoundPlaysForItsLengthRoundedUpToFrames) {
  struct Case {
    std::uint32_t rate, samples;
    long long frames;
  };
  // 44100 / 60 = 735 samples a frame.
  const Case cases[] = {{44100, 735, 1}, {44100, 736, 2}, {44100, 44100, 60}, {22050, 1, 1}, {22050, 0, 0}};
  // 736 samples at 44100 Hz are just over one frame and so count as 2, and a single sample at
  // 22050 Hz still takes a whole frame. No samples give 0: such a sound must not be playing even
  // right after play.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.samples) + " samples");
    const auto assets = fresh_dir("wav");
    testing_support::write_file(assets, "ok_bgm.wav", wav(c.rate, c.samples));
    platform::EventLog log;
    platform::VirtualAudio audio(assets, log);
    ASSERT_EQ(audio.length(platform::Sound::ok_bgm), c.frames);
    audio.play(platform::Sound::ok_bgm, false);
    long long playing = 0;
    // The cap ends the test with a failure, not a hang, if a sound never stops; the longest case
    // takes 60 frames.
    while (audio.is_playing(platform::Sound::ok_bgm) && playing < 1000) {
      ++playing;
      audio.advance_frame();
    }
    EXPECT_EQ(playing, c.frames);
  }
}

TEST(PlatformSoundClock, LoopsUntilStoppedAndIdleFramesCount) {
  const auto assets = fresh_dir("wav");
  testing_support::write_file(assets, "bgm.wav", wav(60, 2));  // two frames long
  testing_support::write_file(assets, "ok_bgm.wav", wav(60, 2));
  platform::EventLog log;
  platform::VirtualAudio audio(assets, log);
  audio.play(platform::Sound::bgm, true);
  audio.play(platform::Sound::ok_bgm, false);
  // Fifty turns of the two-frame loop. The sound played once has long ended by then, so playing it
  // again below starts it afresh.
  for (int i = 0; i < 100; ++i) audio.advance_frame();
  EXPECT_TRUE(audio.is_playing(platform::Sound::bgm));
  audio.stop(platform::Sound::bgm);
  EXPECT_FALSE(audio.is_playing(platform::Sound::bgm));
  audio.play(platform::Sound::ok_bgm, false);
  // An idle frame moves the clock on just as advance_frame does: the sound still plays after one
  // and is over after two.
  audio.idle_one_frame();
  EXPECT_TRUE(audio.is_playing(platform::Sound::ok_bgm));
  audio.idle_one_frame();
  EXPECT_FALSE(audio.is_playing(platform::Sound::ok_bgm));
}

TEST(PlatformSoundClock, RejectsFilesThatAreNotPcmWav) {
  const auto dir = fresh_dir("badwav");
  const std::string good = wav(8000, 800);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Empty bytes mean that no file is written at all, so the empty.wav case holds a single "-". The
  // truncated file announces 1600 bytes of data and has 1590. The first 36 bytes end exactly after
  // the format chunk, so no_data.wav has no data chunk.
  const Case cases[] = {
      {"missing.wav", ""},
      {"empty.wav", "-"},
      {"not_riff.wav", "RIFX" + good.substr(4)},
      {"truncated.wav", good.substr(0, good.size() - 10)},
      {"no_data.wav", good.substr(0, 36)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) testing_support::write_file(dir, c.name, c.bytes);
    EXPECT_EQ(platform::wav_frames((fs::path(dir) / c.name).string()), std::nullopt);
  }
  testing_support::write_file(dir, "good.wav", good);
  // The undamaged file is accepted, so the refusals above come from the damage: 800 / 8000 * 60 =
  // 6.
  EXPECT_EQ(platform::wav_frames((fs::path(dir) / "good.wav").string()), 6);
}

// The clock reads lengths from the chunk headers alone; they must be the lengths SDL loads,
// so that a sound lasts as long headless as in the window, and SDL must refuse what the
// header check refuses.
TEST(PlatformSoundClock, HeaderLengthsAreTheLengthsSdlLoads) {
  const auto dir = fresh_dir("wavshapes");
  const std::string pcm = wav(8000, 800);
  // RIFF chunks start at even offsets, and the padding byte is not counted in the size. A reader
  // that skipped just the 3 bytes would look for the data chunk one byte too early.
  const std::string odd_chunk = "LIST" + u32(3) + "abc" + std::string(1, '\0');
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Good and bad shapes share one table, since two refusals compare equal as well. Without
  // channels or without a rate the length would need a division by zero, so these have to be
  // refused.
  const Case cases[] = {
      {"stereo", wav(44100, 1000, 2)},
      {"eight_bit", wav(22050, 777, 1, 8)},
      {"float", wav(48000, 4801, 2, 32, 3)},
      {"twenty_four_bit", wav(44100, 736, 1, 24)},
      {"odd_chunk_before_data", wav(44100, 735, 1, 16, 1, odd_chunk)},
      {"partial_last_frame", pcm + std::string(1, '\0')},
      {"data_cut_short", pcm.substr(0, pcm.size() - 1)},
      {"no_format", "RIFF" + u32(4 + 8) + "WAVE" + "data" + u32(0)},
      {"no_channels", wav(8000, 800, 0)},
      {"no_rate", wav(0, 800)},
      {"adpcm_tag", wav(8000, 800, 1, 16, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::write_file(dir, std::string(c.name) + ".wav", c.bytes);
    const std::string path = (fs::path(dir) / (std::string(c.name) + ".wav")).string();
    const auto header = platform::wav_frames(path);
    EXPECT_EQ(header, sdl_wav_frames(path));
  }
  // The game's own sounds go through the same comparison, one for each value of the enum.
  for (int i = 0; i < platform::sound_count; ++i) {
    const std::string path =
        (fs::path(SNAKE_ASSETS) / (std::string(platform::sound_name(static_cast<platform::Sound>(i))) + ".wav"))
            .string();
    SCOPED_TRACE(path);
    const auto header = platform::wav_frames(path);
    // Asserted first, because two refusals would otherwise count as agreement.
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header, sdl_wav_frames(path));
  }
}
