// mix_capture_test.cpp -- the real window with its sound going to SDL's disk audio driver, and
// not one sample of the captured mix at full scale: a live round with the music, the pickups, a
// bonus chance and its ticks; and the loudest moment the game has, a pickup that completes a
// collection and opens a bonus chance (four effects at once) over the music and a voice line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/controller.h"
#include "game_fixture.h"
#include "platform/runner.h"
#include "platform/sound_file.h"
#include "round_greedy.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t seed = 7;
constexpr int ticks_heard = 200;  // frames of the bonus chance's clock after it opens

// The game in a live level-1 round from its first frame, steered toward the item.
class SteeredRound : public platform::App {
 public:
  explicit SteeredRound(platform::Platform& p) : game_(p) {}
  void start_up() override {
    game_.start_up();
    round_greedy::enter_live_round(game_, 1);
  }
  void frame() override {
    round_greedy::steer_greedily(game_);
    game_.frame();
  }
  std::string dump_state() const override { return game_.dump_state(); }

 private:
  core::Controller game_;
};

// Frames until the first bonus chance has ticked for a while, found headless.
int frames_through_a_bonus_chance() {
  testing_support::Game game(seed);
  round_greedy::start_live_round(game, 1);
  int opened = 0;
  for (int f = 1; f <= 6000; ++f) {
    round_greedy::steer_greedily(game.g());
    game.frame();
    if (!opened && game.sound_played("success_bgm")) opened = f;
    if (opened && f == opened + ticks_heard) return f;
  }
  return 0;
}

// The music from the first frame, and sounds started at given frames.
class SoundsOverTheMusic : public platform::App {
 public:
  SoundsOverTheMusic(platform::Platform& p, std::vector<std::pair<int, platform::Sound>> starts)
      : audio_(p.audio()), starts_(std::move(starts)) {}
  void start_up() override { audio_.play(platform::Sound::bgm, true); }
  void frame() override {
    ++frame_;
    for (const auto& [at, s] : starts_)
      if (at == frame_) audio_.play(s);
  }
  std::string dump_state() const override { return "{}"; }

 private:
  platform::Audio& audio_;
  std::vector<std::pair<int, platform::Sound>> starts_;
  int frame_ = 0;
};

// The sound's largest magnitude and the frame of it (at 60 frames a second) from its start.
std::pair<double, int> loudest_moment(platform::Sound s) {
  const auto sound = platform::load_sound(
      std::string(SNAKE_ASSETS) + "/" + std::string(platform::sound_name(s)) + ".wav", 44100, 1);
  if (!sound) return {0, 0};
  const auto& v = sound->samples;
  const auto at = std::max_element(v.begin(), v.end(), [](int a, int b) { return std::abs(a) < std::abs(b); });
  return {std::abs(int(*at)) / 32768.0, static_cast<int>((at - v.begin()) * 60 / 44100)};
}

// The pickup's four effects and the loudest voice line, each started so that its loudest
// moment falls in frame `peak`.
std::vector<std::pair<int, platform::Sound>> pickup_peaking_at(int peak) {
  platform::Sound voice = platform::Sound::vessa1;
  for (int i = static_cast<int>(platform::Sound::vessa1); i < platform::sound_count; ++i)
    if (loudest_moment(static_cast<platform::Sound>(i)).first > loudest_moment(voice).first)
      voice = static_cast<platform::Sound>(i);
  std::vector<std::pair<int, platform::Sound>> starts;
  for (auto s : {platform::Sound::item_get_bgm, platform::Sound::tail_bgm, platform::Sound::success_bgm,
                 platform::Sound::ufo_bgm, voice})
    starts.emplace_back(peak - loudest_moment(s).second, s);
  return starts;
}

struct Capture {
  std::vector<float> samples;  // the mix as the device was handed it
  std::string events;
};

// `frames` of the real window (dummy video) with its mix captured by the disk audio driver.
Capture capture_window_run(const char* name, int frames, const platform::AppFactory& make_app) {
  const fs::path dir = testing_support::fresh_dir(name);
  const fs::path capture = dir / "mix.raw";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  platform::RunOptions options;
  options.data_dir = (dir / "data").string();
  fs::create_directories(options.data_dir);
  options.assets_dir = SNAKE_ASSETS;
  options.seed = seed;
  options.day = 1;
  options.frames = frames;
  options.scale = 1;
  options.events = (dir / "events.txt").string();
  EXPECT_EQ(platform::run_window(options, make_app), 0);

  Capture out;
  std::ifstream events(options.events);
  out.events.assign(std::istreambuf_iterator<char>(events), std::istreambuf_iterator<char>());
  std::ifstream in(capture, std::ios::binary);
  float s;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) out.samples.push_back(s);
  EXPECT_GT(out.samples.size(), 44100u * 2 * frames / 60 / 2) << "less than half the run was captured";
  return out;
}

// Samples a 16-bit device would receive at full scale, and the loudest of all.
void expect_no_clipping(const Capture& c, const std::string& key = "") {
  long clipped = 0;
  float loudest = 0;
  for (float s : c.samples) {
    clipped += std::fabs(s) >= 32767 / 32768.0f;
    loudest = std::max(loudest, std::fabs(s));
  }
  ::testing::Test::RecordProperty(key + "clipped_samples", std::to_string(clipped));
  ::testing::Test::RecordProperty(key + "loudest_sample", std::to_string(loudest));
  EXPECT_EQ(clipped, 0) << "loudest sample " << loudest;
  EXPECT_GT(loudest, 0.1) << "the capture is all but silent";
}

}  // namespace

TEST(WindowMix, ARoundWithABonusChanceNeverClips) {
  const int frames = frames_through_a_bonus_chance();
  ASSERT_GT(frames, 0) << "the steered round reached no bonus chance";
  ASSERT_LT(frames, 1500) << "the round takes too long to reach its bonus chance for this test";

  const Capture c = capture_window_run(
      "mix", frames, [](platform::Platform& p) { return std::make_unique<SteeredRound>(p); });
  for (const char* heard : {"\"bgm\"", "item_get_bgm", "tail_bgm", "success_bgm", "time_bgm"})
    EXPECT_NE(c.events.find(heard), std::string::npos) << heard << " was not played";
  expect_no_clipping(c);
}

// Louder than anything the game plays: the pickup that completes a collection and opens a
// bonus chance, its sounds lined up at their loudest, and every sound there is in one frame.
TEST(WindowMix, TheLoudestCombinationsOverTheMusicNeverClip) {
  std::vector<std::pair<int, platform::Sound>> everything;
  for (int i = 1; i < platform::sound_count; ++i) everything.emplace_back(10, static_cast<platform::Sound>(i));
  const struct {
    const char* what;
    const char* key;
    std::vector<std::pair<int, platform::Sound>> starts;
  } cases[] = {
      {"a pickup's four effects and a voice line", "pickup_", pickup_peaking_at(60)},
      {"every sound at once", "everything_", everything},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_no_clipping(capture_window_run("mix_loudest", 120, [&c](platform::Platform& p) {
      return std::make_unique<SoundsOverTheMusic>(p, c.starts);
    }), c.key);
  }
}
