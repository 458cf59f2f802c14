// assets_generator_test.cpp -- the generated art and sound: the manifest matches the frame
// layout the screens address, every sheet fits a texture, every sound exists with a sensible
// length, no offset, headroom and the loudness of its group, the voices differ, the music
// loops without a seam, and the generator writes the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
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
#include "platform/sound_mix.h"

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

// The sizes the screens lay out by are the generator's, under every sprite's own name.
TEST(AssetsManifest, ThePlatformReadsEverySpritesSize) {
  platform::NullRenderer r(SNAKE_ASSETS);
  const auto j = manifest();
  for (int i = 0; i < platform::sprite_count; ++i) {
    const auto s = static_cast<platform::Sprite>(i);
    const std::string name(platform::sprite_name(s));
    SCOPED_TRACE(name);
    const auto& m = j["sprites"][name];
    EXPECT_EQ(r.sprite_width(s), int(m["frame_width"]));
    EXPECT_EQ(r.sprite_height(s), int(m["frame_height"]));
    EXPECT_EQ(r.sprite_frames(s), int(m["frames"]));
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
      session_->begin_picture();
      auto& r = session_->platform().renderer();
      r.fill_rect(0, 0, 360, 640, ground);
      r.draw_sprite(s, frame, 0, 0);
      session_->end_picture();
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

// The falling snow as the play screen lays it: over the backdrop, the board and the darkness
// pulse at every strength, a tile at half alpha. A player sees it fall only if it lightens a
// fair share of the screen clearly.
TEST(AssetsArt, TheFallingSnowShowsAtEveryDarkness) {
  using platform::Sprite;
  platform::RunOptions o;
  o.assets_dir = SNAKE_ASSETS;
  o.data_dir = testing_support::fresh_dir("assets-snow");
  platform::HeadlessSession session(o);
  const auto shot = [&](double darkness, bool snow) {
    session.begin_picture();
    auto& r = session.platform().renderer();
    r.draw_sprite(Sprite::backdrop, 0, 0, 0);
    r.draw_sprite(Sprite::board, 0, 12, 12);
    if (darkness > 0) r.stretch_pixel(Sprite::pixel, 0, 0, 0, 360, 640, platform::white, darkness);
    if (snow) r.draw_sprite(Sprite::snow, 0, -60, -100, 1, 1, 0, platform::white, 0.5);
    session.end_picture();
    std::vector<int> light;
    for (int y = 0; y < 640; ++y)
      for (int x = 0; x < 360; ++x) {
        const platform::Colour c = session.pixel(x, y);
        light.push_back((c.r * 3 + c.g * 6 + c.b) / 10);
      }
    return light;
  };
  for (const double darkness : {0.0, 0.35, 0.7}) {
    SCOPED_TRACE("darkness " + std::to_string(darkness));
    const auto without = shot(darkness, false), with = shot(darkness, true);
    int clear = 0;
    for (std::size_t i = 0; i < with.size(); ++i) clear += with[i] - without[i] >= 40 ? 1 : 0;
    EXPECT_GT(clear, 360 * 640 / 100);  // one pixel in a hundred, some thousand flakes' worth
  }
}

// Every level strip of the difficulty screen, in both languages, keeps its words inside it:
// between where the longest words may end and the strip's border, each row of the band of
// the title and the line under it is the bare strip, the colour it has at its left edge.
TEST(AssetsArt, EveryLevelStripsWordsEndInsideTheStrip) {
  using platform::Sprite;
  platform::RunOptions o;
  o.assets_dir = SNAKE_ASSETS;
  o.data_dir = testing_support::fresh_dir("assets-strips");
  platform::HeadlessSession session(o);
  for (const int frame : {0, 1}) {
    session.begin_picture();
    auto& r = session.platform().renderer();
    for (int level = 1; level <= 5; ++level)
      r.draw_sprite_part(Sprite::difficult, frame, 0, 95 * (level - 1), 252, 95, 0, 95 * (level - 1));
    session.end_picture();
    for (int level = 1; level <= 5; ++level) {
      SCOPED_TRACE((frame ? "Japanese level " : "Korean level ") + std::to_string(level));
      int stray = 0;
      for (int y = 12; y < 56; ++y) {
        const int row = 95 * (level - 1) + y;
        for (int x = 244; x < 249; ++x) stray += session.pixel(x, row) == session.pixel(7, row) ? 0 : 1;
      }
      EXPECT_EQ(stray, 0);
    }
  }
}

// A piece of the board as a player sees it: which of its 31 x 31 pixels are drawn inside its
// dark ink outline, and its main colour (the commonest of them).
struct Piece {
  std::vector<bool> mask;
  platform::Colour main;
};

// Every skin's first cell facing down and every item's first cell, drawn side by side over
// two grounds in one frame each.
std::vector<Piece> board_pieces(int skins, int items) {
  using platform::Sprite;
  platform::RunOptions o;
  o.assets_dir = SNAKE_ASSETS;
  o.data_dir = testing_support::fresh_dir("assets-pieces");
  platform::HeadlessSession session(o);
  const auto place = [](int i) { return std::pair{(i % 11) * 32, (i / 11) * 32}; };
  std::vector<std::vector<platform::Colour>> shots;
  for (const platform::Colour ground : {platform::Colour{255, 0, 255}, platform::Colour{0, 255, 0}}) {
    session.begin_picture();
    auto& r = session.platform().renderer();
    r.fill_rect(0, 0, 360, 640, ground);
    for (int i = 0; i < skins + items; ++i) {
      const auto [x, y] = place(i);
      if (i < skins) r.draw_sprite_part(Sprite::skin_sheet, i, 0, 0, 31, 31, x, y);
      else r.draw_sprite_part(Sprite::item_sheet, i - skins, 0, 0, 31, 31, x, y);
    }
    session.end_picture();
    auto& shot = shots.emplace_back();
    for (int y = 0; y < 640; ++y)
      for (int x = 0; x < 360; ++x) shot.push_back(session.pixel(x, y));
  }
  std::vector<Piece> out;
  for (int i = 0; i < skins + items; ++i) {
    const auto [x0, y0] = place(i);
    Piece p;
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = 0; y < 31; ++y)
      for (int x = 0; x < 31; ++x) {
        const std::size_t at = std::size_t(y0 + y) * 360 + std::size_t(x0 + x);
        const platform::Colour c = shots[0][at];
        const bool lit = shots[0][at] == shots[1][at] && c.r + c.g + c.b > 120;  // not the outline
        p.mask.push_back(lit);
        if (lit) ++counts[{c.r, c.g, c.b}];
      }
    int most = 0;
    for (const auto& [c, n] : counts)
      if (n > most) {
        most = n;
        p.main = {std::uint8_t(std::get<0>(c)), std::uint8_t(std::get<1>(c)), std::uint8_t(std::get<2>(c))};
      }
    out.push_back(std::move(p));
  }
  return out;
}

// How alike two outlines are, whatever their size: each drawn area stretched over a 16 x 16
// grid by its bounding box, then the share of grid cells where both agree on being drawn.
double alike_outline(const Piece& a, const Piece& b) {
  const auto grid = [](const Piece& p) {
    int x0 = 31, y0 = 31, x1 = -1, y1 = -1;
    for (int y = 0; y < 31; ++y)
      for (int x = 0; x < 31; ++x)
        if (p.mask[std::size_t(y * 31 + x)]) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    std::vector<bool> g(256, false);
    if (x1 < 0) return g;
    for (int gy = 0; gy < 16; ++gy)
      for (int gx = 0; gx < 16; ++gx) {
        const int x = x0 + (gx * 2 + 1) * (x1 - x0 + 1) / 32, y = y0 + (gy * 2 + 1) * (y1 - y0 + 1) / 32;
        g[std::size_t(gy * 16 + gx)] = p.mask[std::size_t(y * 31 + x)];
      }
    return g;
  };
  const auto ga = grid(a), gb = grid(b);
  int both = 0, either = 0;
  for (std::size_t i = 0; i < ga.size(); ++i) {
    both += ga[i] && gb[i];
    either += ga[i] || gb[i];
  }
  return either ? double(both) / either : 0;
}

// How far apart two colours look, the least of normal sight and of the two red-green
// deficiencies (Vienot, Brettel and Mollon's simulation, on linear light), in 0..255 steps.
double seen_apart(platform::Colour a, platform::Colour b) {
  const auto linear = [](std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const auto shown = [](double c) {
    c = std::clamp(c, 0.0, 1.0);
    return 255 * (c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
  };
  static const double sights[3][3][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0.11238, 0.88762, 0}, {0.11238, 0.88762, 0}, {0.00401, -0.00401, 1}},      // protanopia
      {{0.29275, 0.70725, 0}, {0.29275, 0.70725, 0}, {-0.02234, 0.02234, 1}}};     // deuteranopia
  double least = 1e9;
  for (const auto& m : sights) {
    double d = 0;
    const double pa[3] = {linear(a.r), linear(a.g), linear(a.b)}, pb[3] = {linear(b.r), linear(b.g), linear(b.b)};
    for (int k = 0; k < 3; ++k) {
      const double ca = shown(m[k][0] * pa[0] + m[k][1] * pa[1] + m[k][2] * pa[2]);
      const double cb = shown(m[k][0] * pb[0] + m[k][1] * pb[1] + m[k][2] * pb[2]);
      d += (ca - cb) * (ca - cb);
    }
    least = std::min(least, std::sqrt(d));
  }
  return least;
}

// No snake skin can be taken for an item: where a skin's outline is close to an item's, its
// main colour is far from the item's, for red-green colour-blind eyes too.
TEST(AssetsArt, NoSkinLooksLikeAnItem) {
  constexpr int skins = 137, items = 5;
  const std::vector<Piece> pieces = board_pieces(skins, items);
  for (int item = 0; item < items; ++item)
    for (int skin = 0; skin < skins; ++skin) {
      const Piece &s = pieces[std::size_t(skin)], &it = pieces[std::size_t(skins + item)];
      if (alike_outline(s, it) < 0.7) continue;
      EXPECT_GT(seen_apart(s.main, it.main), 90) << "skin " << skin << " looks like item " << item;
    }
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

Wav sound(std::string_view name) { return read_wav(fs::path(SNAKE_ASSETS) / (std::string(name) + ".wav")); }

double mean(const Wav& w) {
  double sum = 0;
  for (auto v : w.samples) sum += v;
  return w.samples.empty() ? 0 : sum / double(w.samples.size()) / 32768;
}

// Root mean square of samples [from, from + n), in dB of full scale.
double rms_db(const Wav& w, std::size_t from, std::size_t n) {
  double sum = 0;
  for (std::size_t i = from; i < from + n && i < w.samples.size(); ++i) sum += double(w.samples[i]) * w.samples[i];
  return 10 * std::log10(std::max(sum / double(n) / (32768.0 * 32768.0), 1e-12));
}

// How loud a sound is heard: the loudest 400 ms, a shorter sound padded with silence.
double momentary_loudness(const Wav& w) {
  const std::size_t window = std::size_t(w.rate * 0.4);
  if (w.samples.size() <= window) return rms_db(w, 0, window);
  double loudest = -120;
  for (std::size_t i = 0; i + window <= w.samples.size(); i += window / 8)
    loudest = std::max(loudest, rms_db(w, i, window));
  return loudest;
}

// The median pitch of the voiced stretches (autocorrelation over 40 ms frames), in Hz.
double speaking_pitch(const Wav& w) {
  const int frame = w.rate / 25, shortest = w.rate / 600, longest = w.rate / 70;
  std::vector<double> pitches;
  for (std::size_t at = 0; at + std::size_t(frame + longest) < w.samples.size(); at += std::size_t(frame / 2)) {
    const auto x = [&](int i) { return double(w.samples[at + std::size_t(i)]) / 32768; };
    double energy = 0;
    for (int i = 0; i < frame; ++i) energy += x(i) * x(i);
    if (energy / frame < 1e-3) continue;
    std::vector<double> c(std::size_t(longest), 0);
    for (int l = shortest; l < longest; ++l)
      for (int i = 0; i < frame; ++i) c[std::size_t(l)] += x(i) * x(i + l);
    const double best = *std::max_element(c.begin(), c.end());
    // The shortest lag that nearly matches the best is the period (not a multiple of it).
    int lag = shortest;
    while (c[std::size_t(lag)] < 0.85 * best) ++lag;
    while (lag + 1 < longest && c[std::size_t(lag + 1)] > c[std::size_t(lag)]) ++lag;
    if (best > 0.5 * energy) pitches.push_back(double(w.rate) / lag);
  }
  if (pitches.empty()) return 0;
  std::nth_element(pitches.begin(), pitches.begin() + std::ptrdiff_t(pitches.size() / 2), pitches.end());
  return pitches[pitches.size() / 2];
}

TEST(AssetsSounds, EverySoundExistsWithItsLengthCentredAndWithHeadroom) {
  for (int i = 0; i < platform::sound_count; ++i) {
    const std::string name(platform::sound_name(static_cast<platform::Sound>(i)));
    SCOPED_TRACE(name);
    const Wav w = sound(name);
    ASSERT_FALSE(w.samples.empty());
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_TRUE(w.rate == 22050 || w.rate == 44100);
    const bool voice = name.find("_bgm") == std::string::npos && name != "bgm";
    // The music loops for at least half a minute; the exit waits for the cancel sound.
    const double longest = name == "bgm" ? 1e9 : name == "cancel_bgm" ? 0.5 : voice ? 2.0 : 3.0;
    EXPECT_GE(w.seconds(), name == "bgm" ? 30.0 : 0.02);
    EXPECT_LT(w.seconds(), longest);
    // No offset from zero (it wastes headroom and thumps when a sound starts or stops).
    EXPECT_NEAR(mean(w), 0, 0.002);
    // Loud enough to hear, never above -1 dB of full scale, so several can be mixed.
    int peak = 0;
    for (auto v : w.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LE(peak, 29205);
    EXPECT_GT(peak, 3000);
  }
}

// Ticks and clicks well under the jingles, the jingles under the fanfares, the music under
// every effect that marks something happening; each group at one level.
TEST(AssetsSounds, LoudnessFollowsWhatEachSoundMeans) {
  const std::vector<std::vector<const char*>> groups = {
      {"select_bgm", "time_bgm", "time2_bgm", "tail_bgm"},
      {"ok_bgm", "cancel_bgm", "pause_bgm"},
      {"mission_fail_bgm", "item_get_bgm", "item_change_bgm", "danger_bgm", "die_bgm"},
      {"success_bgm", "get_bgm", "ufo_bgm"},
      {"vessa1", "vessa2", "vessa3", "lumo1", "lumo2", "lumo3", "kettrin1", "kettrin2", "kettrin3"},
      {"bgm"}};
  enum { clicks, chimes, jingles, fanfares, voices, music };
  std::vector<double> softest, loudest;
  for (const auto& group : groups) {
    double lo = 0, hi = -120;
    for (const char* name : group) {
      const double l = momentary_loudness(sound(name));
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
    EXPECT_LE(hi - lo, 1.5) << group.front() << " and its group";
    softest.push_back(lo);
    loudest.push_back(hi);
  }
  EXPECT_LE(loudest[clicks] + 6, softest[jingles]);
  EXPECT_LT(loudest[chimes], softest[jingles]);
  EXPECT_LE(loudest[jingles] + 2, softest[fanfares]);
  EXPECT_LE(loudest[music] + 2, softest[chimes]);
  EXPECT_LE(loudest[music] + 3, softest[voices]);
}

// Each character speaks at a pitch of their own: Lumo highest, Kettrin lowest, a few
// semitones apart, every line of one character near the others.
TEST(AssetsSounds, EachCharacterHasAVoiceOfTheirOwn) {
  double previous = 1e9;
  for (const char* who : {"lumo", "vessa", "kettrin"}) {
    double lo = 1e9, hi = 0;
    for (int line = 1; line <= 3; ++line) {
      const double f = speaking_pitch(sound(who + std::to_string(line)));
      SCOPED_TRACE(who + std::to_string(line) + ": " + std::to_string(f) + " Hz");
      EXPECT_GT(f, 90);
      lo = std::min(lo, f);
      hi = std::max(hi, f);
    }
    EXPECT_LT(hi / lo, 1.19) << who << "'s lines within three semitones";
    EXPECT_GT(previous / hi, 1.26) << who << " four semitones under the voice before";
    previous = lo;
  }
}

// A sound's content above `cutoff` Hz (two Butterworth high-pass sections), as a share of full
// scale.
std::vector<double> above(const Wav& w, double cutoff) {
  const double pi = 3.141592653589793, k = std::tan(pi * cutoff / w.rate), q = 0.7071067811865476;
  const double norm = 1 / (1 + k / q + k * k);
  const double b0 = norm, b1 = -2 * norm, a1 = 2 * (k * k - 1) * norm, a2 = (1 - k / q + k * k) * norm;
  std::vector<double> x;
  for (auto v : w.samples) x.push_back(v / 32768.0);
  for (int pass = 0; pass < 2; ++pass) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
      const double y = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = v, y2 = y1, y1 = y, v = y;
    }
  }
  return x;
}

double power_db(const std::vector<double>& x, std::size_t from, std::size_t n) {
  double sum = 0;
  for (std::size_t i = from; i < from + n && i < x.size(); ++i) sum += x[i] * x[i];
  return 10 * std::log10(std::max(sum / double(n), 1e-12));
}

// The hiss of a voice line: its content above 4 kHz as the loudest 50 ms of it, in dB of full
// scale.
double loudest_hiss(const Wav& w) {
  const std::vector<double> x = above(w, 4000);
  const std::size_t window = std::size_t(w.rate / 20);
  double loudest = -120;
  for (std::size_t at = 0; at + window <= x.size(); at += window / 4)
    loudest = std::max(loudest, power_db(x, at, window));
  return loudest;
}

// A voice carries its words in its vowels: no burst of hiss comes near their level.
TEST(AssetsSounds, VoiceLinesHaveNoBurstsOfHiss) {
  for (const char* who : {"vessa", "lumo", "kettrin"})
    for (int line = 1; line <= 3; ++line) {
      const Wav w = sound(who + std::to_string(line));
      EXPECT_LE(loudest_hiss(w), momentary_loudness(w) - 9) << who << line;
    }
}

// What a player hears as a sound made carelessly, checked on every sound: a click where it
// starts or stops, an effect that sounds late (the rules time things by sound lengths), a
// tail cut off by the clip's end, the harsh buzz of waves that fold back below 11 kHz.
TEST(AssetsSounds, EverySoundStartsAtOnceFromRestAndRingsOutBeforeItsEnd) {
  for (int i = 0; i < platform::sound_count; ++i) {
    const auto id = static_cast<platform::Sound>(i);
    const std::string name(platform::sound_name(id));
    SCOPED_TRACE(name);
    const Wav w = sound(name);
    ASSERT_GT(w.samples.size(), std::size_t(w.rate / 20));
    const std::size_t n = w.samples.size(), ms = std::size_t(w.rate / 1000);
    int peak = 0;
    for (auto v : w.samples) peak = std::max(peak, std::abs(int(v)));
    if (id != platform::Sound::bgm) {  // the music's ends meet at its loop
      // From silence and back to it: a first or last sample off zero is a click.
      EXPECT_LE(std::abs(int(w.samples.front())), 33);
      EXPECT_LE(std::abs(int(w.samples.back())), 33);
      // Rung out: the last 10 ms, where every effect is faded as a guard, hold next to nothing.
      double loudest = -120;
      for (std::size_t at = 0; at + 20 * ms <= n; at += ms)
        loudest = std::max(loudest, rms_db(w, at, 20 * ms));
      EXPECT_LE(rms_db(w, n - 10 * ms, 10 * ms), loudest - 60) << "cut off at the end";
    }
    if (platform::role_of(id) == platform::SoundRole::effect) {
      std::size_t first_heard = 0;
      while (std::abs(int(w.samples[first_heard])) < peak / 10) ++first_heard;
      EXPECT_LE(first_heard, 10 * ms) << "heard late";
    }
    // Band-limited: a plain square or saw wave puts a tenth of its power up there.
    EXPECT_LE(power_db(above(w, 10000), 0, n), rms_db(w, 0, n) - 35) << "harsh above 10 kHz";
  }
}

TEST(AssetsSounds, TheMusicLoopsWithoutASeam) {
  const Wav w = sound("bgm");
  ASSERT_GT(w.samples.size(), std::size_t(w.rate));
  const std::size_t n = w.samples.size();
  // The step from the last sample back to the first is like the steps either side of it.
  const auto step = [&](std::size_t i) { return std::abs(int(w.samples[i % n]) - int(w.samples[(i + n - 1) % n])); };
  int around = 0;
  for (std::size_t i = n - 200; i < n + 200; ++i)
    if (i != n) around = std::max(around, step(i));
  EXPECT_LE(step(n), around);
  // Nor does the slope jump: the wave bends across the seam no more than it does beside it.
  const auto bend = [&](std::size_t i) {
    return std::abs(int(w.samples[i % n]) - 2 * int(w.samples[(i + n - 1) % n]) +
                    int(w.samples[(i + n - 2) % n]));
  };
  int bent = 0;
  for (std::size_t i = n - 200; i < n + 200; ++i)
    if (i != n && i != n + 1) bent = std::max(bent, bend(i));
  EXPECT_LE(std::max(bend(n), bend(n + 1)), bent);
  // The level runs on across the seam: no fade out at the end, no fade in at the start.
  const std::size_t second = std::size_t(w.rate);
  const double whole = rms_db(w, 0, n);
  EXPECT_NEAR(rms_db(w, n - second, second), whole, 4);
  EXPECT_NEAR(rms_db(w, 0, second), whole, 4);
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
