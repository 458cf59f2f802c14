// assets_generator_test.cpp -- the generated art and sound: the manifest matches the frame
// layout the screens address, every sheet fits a texture, every sound exists with sensible
// length and level, and the generator writes the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/headless_platform.h"
#include "platform/platform.h"
#include "platform/runner.h"
#include "platform/services.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::uint32_t be32(const std::string& s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint32_t(std::uint8_t(s[at + 3]));
}

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<int, int> png_size(const fs::path& p) {
  const std::string s = slurp(p);
  if (s.size() < 24 || s.compare(1, 3, "PNG") != 0 || s.compare(12, 4, "IHDR") != 0) return {0, 0};
  return {int(be32(s, 16)), int(be32(s, 20))};
}

nlohmann::json manifest() {
  return nlohmann::json::parse(slurp(fs::path(SNAKE_ASSETS) / "manifest.json"));
}

// What the screens rely on for each sprite; 0 leaves a value to the art.
struct Expect {
  const char* name;
  int frames;
  int width, height;      // exact frame size
  int min_width, min_height;  // or at least this much (rectangles read from the frame)
};

const Expect catalogue[] = {
    {"tutor_sprite", 3, 360, 640, 0, 0},  {"pixel", 4, 1, 1, 0, 0},
    {"spell", 4, 0, 0, 1, 1},             {"now_score", 2, 0, 0, 46, 24},
    {"score_font", 1, 0, 0, 80, 9},       {"snow", 1, 480, 640, 0, 0},
    {"count_down", 3, 0, 0, 1, 1},        {"pause_game", 8, 139, 28, 0, 0},
    {"stage_clear", 1, 215, 0, 0, 1},     {"version", 21, 0, 0, 396, 640},
    {"belk_font", 1, 0, 0, 384, 384},     {"play_game", 1, 50, 34, 0, 0},
    {"difficult", 2, 252, 475, 0, 0},     {"talvern", 1, 0, 0, 268, 304},
    {"hiscore", 1, 0, 0, 216, 1},         {"ascii", 1, 0, 0, 240, 216},
    {"loading", 2, 0, 0, 44, 48},         {"suffle", 1, 0, 0, 1, 1},
    {"skin_sheet", 137, 128, 128, 0, 0},  {"item_sheet", 5, 0, 0, 128, 32},
    {"rival_sheet", 3, 128, 128, 0, 0},   {"panel_pixel", 3, 1, 1, 0, 0},
    {"bonus_sheet", 1, 0, 0, 256, 216},   {"hurdle_sheet", 2, 0, 0, 32, 32},
    {"reveal_art", 21, 480, 480, 0, 0},   {"lottery_card", 1, 0, 0, 1, 1},
    {"board", 1, 336, 336, 0, 0},         {"backdrop", 1, 360, 640, 0, 0},
};

TEST(AssetsManifest, EverySpriteHasTheFrameLayoutTheScreensAddress) {
  const auto j = manifest();
  ASSERT_EQ(int(j["sprites"].size()), platform::sprite_count);
  for (const Expect& e : catalogue) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(j["sprites"].contains(e.name));
    const auto& s = j["sprites"][e.name];
    const int w = s["frame_width"], h = s["frame_height"], n = s["frames"], c = s["columns"];
    EXPECT_EQ(n, e.frames);
    EXPECT_EQ(w, e.width ? e.width : w);
    EXPECT_EQ(h, e.height ? e.height : h);
    EXPECT_GE(w, e.min_width);
    EXPECT_GE(h, e.min_height);
    // Origins: the centre for the countdown, the top-right corner for the corner icon.
    const int ox = std::string(e.name) == "count_down" ? w / 2 : std::string(e.name) == "play_game" ? w : 0;
    const int oy = std::string(e.name) == "count_down" ? h / 2 : 0;
    EXPECT_EQ(int(s["origin_x"]), ox);
    EXPECT_EQ(int(s["origin_y"]), oy);
    // The sheet holds the frames row-major in `columns` columns and fits a texture.
    EXPECT_EQ(s["file"], std::string(e.name) + ".png");
    const auto [pw, ph] = png_size(fs::path(SNAKE_ASSETS) / std::string(s["file"]));
    ASSERT_GE(c, 1);
    EXPECT_EQ(pw, c * w);
    EXPECT_EQ(ph, (n + c - 1) / c * h);
    EXPECT_LE(pw, 4096);
    EXPECT_LE(ph, 4096);
  }
  // The lottery card's drawn rectangle is the size of `suffle`.
  const auto& card = j["sprites"]["lottery_card"];
  const auto& suffle = j["sprites"]["suffle"];
  EXPECT_GE(card["frame_width"], suffle["frame_width"]);
  EXPECT_GE(card["frame_height"], suffle["frame_height"]);
}

TEST(AssetsManifest, ThePlatformReadsEverySpritesSize) {
  platform::NullRenderer r(SNAKE_ASSETS);
  for (int i = 0; i < platform::sprite_count; ++i) {
    const auto s = static_cast<platform::Sprite>(i);
    SCOPED_TRACE(std::string(platform::sprite_name(s)));
    EXPECT_GT(r.sprite_width(s), 0);
    EXPECT_GT(r.sprite_height(s), 0);
    EXPECT_GT(r.sprite_frames(s), 0);
  }
}

// A frame drawn at the screen's top-left corner over a red and over a green ground: where the
// two pictures agree the frame is opaque, where they differ the ground shows through.
class DrawnOverTwoGrounds {
 public:
  DrawnOverTwoGrounds(platform::Sprite s, int frame) {
    platform::RunOptions o;
    o.assets_dir = SNAKE_ASSETS;
    o.data_dir = testing_support::fresh_dir("assets-opacity");
    session_ = std::make_unique<platform::HeadlessSession>(o);
    for (const platform::Colour ground : {platform::Colour{255, 0, 0}, platform::Colour{0, 255, 0}}) {
      session_->begin_frame();
      auto& r = session_->platform().renderer();
      r.fill_rect(0, 0, 360, 640, ground);
      r.draw_sprite(s, frame, 0, 0);
      session_->end_frame();
      auto& shot = shots_.emplace_back();
      for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 360; ++x) shot.push_back(session_->pixel(x, y));
    }
  }
  bool opaque_at(int x, int y) const { return shots_[0][at(x, y)] == shots_[1][at(x, y)]; }
  // Pixels of the rectangle where the ground shows through.
  int see_through(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += opaque_at(x, y) ? 0 : 1;
    return n;
  }

 private:
  static std::size_t at(int x, int y) { return std::size_t(y) * 360 + std::size_t(x); }
  std::unique_ptr<platform::HeadlessSession> session_;
  std::vector<std::vector<platform::Colour>> shots_;
};

TEST(AssetsArt, StackedAndBackgroundPicturesAreOpaqueAndTheBoardsCellsLetTheRevealThrough) {
  using platform::Sprite;
  // The tutorial pages lie stacked, so none may show the one below; the backdrop is the
  // ground of every screen.
  for (const auto& [sprite, frame] : {std::pair{Sprite::tutor_sprite, 0}, {Sprite::tutor_sprite, 1},
                                      {Sprite::tutor_sprite, 2}, {Sprite::backdrop, 0}}) {
    SCOPED_TRACE(std::string(platform::sprite_name(sprite)) + " " + std::to_string(frame));
    EXPECT_EQ(DrawnOverTwoGrounds(sprite, frame).see_through(0, 0, 360, 640), 0);
  }
  // The board (its top-left corner here at 0, 0): the rim is solid, while every cell lets the
  // picture revealed behind the board during a bonus chance show.
  const DrawnOverTwoGrounds board(Sprite::board, 0);
  EXPECT_EQ(board.see_through(8, 0, 328, 8) + board.see_through(8, 328, 328, 336), 0);
  EXPECT_EQ(board.see_through(0, 8, 8, 328) + board.see_through(328, 8, 336, 328), 0);
  for (int cy = 0; cy < 10; ++cy)
    for (int cx = 0; cx < 10; ++cx)
      EXPECT_FALSE(board.opaque_at(8 + cx * 32 + 16, 8 + cy * 32 + 16)) << cx << "," << cy;
  EXPECT_FALSE(board.opaque_at(340, 340));  // the grounds differ where nothing is drawn
}

TEST(AssetsManifest, ServicesNameEveryAchievementAndTheMakersPage) {
  const platform::AssetConfig config(SNAKE_ASSETS);
  for (const char* name : {"ach_main_menu", "ach_difficulty_menu", "ach_maker_page", "ach_level_1", "ach_level_5",
                           "ach_clear", "ach_score_3000", "ach_score_20000", "board_high_score"})
    EXPECT_EQ(config.setting(name, "missing"), name);
  EXPECT_EQ(config.setting("maker_url", ""), "https://github.com/snowfield-studio/snake");
  EXPECT_EQ(slurp(fs::path(SNAKE_ASSETS) / "replay.txt"), "0\n0 0 0 0 0 0 0 0\n");
}

struct Wav {
  int rate = 0, channels = 0, bits = 0;
  std::vector<std::int16_t> samples;
  double seconds() const { return rate ? double(samples.size()) / rate : 0; }
};

Wav read_wav(const fs::path& p) {
  const std::string s = slurp(p);
  Wav w;
  if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return w;
  std::size_t at = 12;
  auto le = [&](std::size_t i, int n) {
    std::uint32_t v = 0;
    for (int k = n - 1; k >= 0; --k) v = v << 8 | std::uint8_t(s[i + std::size_t(k)]);
    return v;
  };
  while (at + 8 <= s.size()) {
    const std::uint32_t size = le(at + 4, 4);
    if (s.compare(at, 4, "fmt ") == 0) {
      w.channels = int(le(at + 10, 2));
      w.rate = int(le(at + 12, 4));
      w.bits = int(le(at + 22, 2));
    } else if (s.compare(at, 4, "data") == 0) {
      w.samples.resize(std::min<std::size_t>(size, s.size() - at - 8) / 2);
      std::memcpy(w.samples.data(), s.data() + at + 8, w.samples.size() * 2);
    }
    at += 8 + size + (size & 1);
  }
  return w;
}

TEST(AssetsSounds, EverySoundExistsWithItsLengthAndAHealthyLevel) {
  for (int i = 0; i < platform::sound_count; ++i) {
    const std::string name(platform::sound_name(static_cast<platform::Sound>(i)));
    SCOPED_TRACE(name);
    const Wav w = read_wav(fs::path(SNAKE_ASSETS) / (name + ".wav"));
    ASSERT_FALSE(w.samples.empty());
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_TRUE(w.rate == 22050 || w.rate == 44100);
    const bool voice = name.find("_bgm") == std::string::npos && name != "bgm";
    // The music loops for at least half a minute; the exit waits for the cancel sound.
    const double longest = name == "bgm" ? 1e9 : name == "cancel_bgm" ? 0.5 : voice ? 2.0 : 3.0;
    EXPECT_GE(w.seconds(), name == "bgm" ? 30.0 : 0.02);
    EXPECT_LT(w.seconds(), longest);
    // Loud enough to hear, never at full scale.
    int peak = 0;
    for (auto v : w.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LT(peak, 32000);
    EXPECT_GT(peak, 8000);
  }
}

TEST(AssetsSounds, TheMusicLoopsWithoutAJump) {
  const Wav w = read_wav(fs::path(SNAKE_ASSETS) / "bgm.wav");
  ASSERT_GT(w.samples.size(), 2u);
  // The step from the last sample back to the first is no larger than the steps within.
  int largest = 0;
  for (std::size_t i = 1; i < w.samples.size(); ++i)
    largest = std::max(largest, std::abs(int(w.samples[i]) - int(w.samples[i - 1])));
  EXPECT_LE(std::abs(int(w.samples.front()) - int(w.samples.back())), largest);
  // And the end of the loop is not silence cut short: it carries the music on.
  long long tail = 0;
  for (std::size_t i = w.samples.size() - 2205; i < w.samples.size(); ++i) tail += std::abs(int(w.samples[i]));
  EXPECT_GT(tail / 2205, 100);
}

// Runs the generator binary (built beside the game) into a fresh folder.
fs::path generate(const std::string& tag) {
  const fs::path dir = testing_support::fresh_dir("assets-" + tag);
  const fs::path gen = fs::path(SNAKE_BINARY).parent_path() / "assetgen";
  const std::string cmd = "\"" + gen.string() + "\" \"" + dir.string() + "\" > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return dir;
}

TEST(AssetsGenerator, WritesTheSameBytesOnEveryRun) {
  const fs::path a = generate("a"), b = generate("b");
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(a))
    if (e.is_regular_file()) names.push_back(fs::relative(e.path(), a).string());
  std::sort(names.begin(), names.end());
  std::size_t in_b = 0;
  for (const auto& e : fs::recursive_directory_iterator(b)) in_b += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(names.size(), in_b);
  // Every sprite and sound, the manifest, the contact sheet, services.ini, replay.txt and the
  // icon at its seven sizes.
  EXPECT_EQ(names.size(), std::size_t(platform::sprite_count + platform::sound_count + 4 + 7));
  std::uintmax_t total = 0;
  for (const auto& n : names) {
    SCOPED_TRACE(n);
    const std::string x = slurp(a / n);
    EXPECT_EQ(x, slurp(b / n));
    total += x.size();
  }
  EXPECT_LT(total, 40u * 1024 * 1024);
  fs::remove_all(a);
  fs::remove_all(b);
}

TEST(AssetsGenerator, FailsWithAMessageWhenItCannotWrite) {
  const fs::path gen = fs::path(SNAKE_BINARY).parent_path() / "assetgen";
  const fs::path file = fs::path(testing_support::fresh_dir("assets-blocked")) / "not-a-folder";
  std::ofstream(file) << "x";
  const std::string cmd = "\"" + gen.string() + "\" \"" + file.string() + "\" > /dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
}

}  // namespace
