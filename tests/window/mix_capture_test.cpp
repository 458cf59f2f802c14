// mix_capture_test.cpp -- a live round played through the real window with its sound going to
// SDL's disk audio driver: the music, the pickups, a bonus chance and its ticks, and not one
// sample of the captured mix at full scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/controller.h"
#include "game_fixture.h"
#include "platform/runner.h"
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

std::vector<std::int16_t> samples_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::int16_t> out;
  std::int16_t s;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) out.push_back(s);
  return out;
}

}  // namespace

TEST(WindowMix, ARoundWithABonusChanceNeverClips) {
  const int frames = frames_through_a_bonus_chance();
  ASSERT_GT(frames, 0) << "the steered round reached no bonus chance";
  ASSERT_LT(frames, 1500) << "the round takes too long to reach its bonus chance for this test";

  const fs::path dir = testing_support::fresh_dir("mix");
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
  EXPECT_EQ(platform::run_window(options,
                                 [](platform::Platform& p) { return std::make_unique<SteeredRound>(p); }),
            0);

  std::ifstream events(options.events);
  const std::string log((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
  for (const char* heard : {"\"bgm\"", "item_get_bgm", "tail_bgm", "success_bgm", "time_bgm"})
    EXPECT_NE(log.find(heard), std::string::npos) << heard << " was not played";

  const auto samples = samples_of(capture);
  ASSERT_GT(samples.size(), 44100u * 2 * frames / 60 / 2) << "less than half the run was captured";
  long clipped = 0;
  int loudest = 0;
  for (std::int16_t s : samples) {
    clipped += s >= 32767 || s <= -32767;
    loudest = std::max(loudest, std::abs(int(s)));
  }
  RecordProperty("clipped_samples", std::to_string(clipped));
  RecordProperty("loudest_sample", std::to_string(loudest));
  EXPECT_EQ(clipped, 0) << "loudest sample " << loudest;
  EXPECT_GT(loudest, 3276) << "the capture is all but silent";
}
