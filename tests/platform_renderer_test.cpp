// platform_renderer_test.cpp -- the software renderer on a small asset set of our own:
// origins, frames, scales, turns, blends, parts, corner colours, text and the camera view.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <numbers>
#include <random>

#include <nlohmann/json.hpp>

#include "game_fixture.h"
#include "platform/pixel_blend.h"
#include "platform/runner.h"
#include "platform/text_faces.h"
#include "platform/turned_view.h"

namespace fs = std::filesystem;
using platform::Colour;
using platform::Sprite;

namespace {

// Test sheets: frames of 16 x 16 where pixel (x, y) of frame f is (16x, 16y, 40f), so a
// probe tells which texel of which frame landed there. `pixel` has four 1 x 1 frames:
// white, red, green, blue. `count_down` has its origin at its centre, `play_game` at its
// top-right corner. Only `snow`, `skin_sheet` and `board` are not opaque: `snow` has empty
// rows and, elsewhere, alphas of 0, 1, 128, 200 and 255 in turn; `skin_sheet` is clear at
// every third pixel and opaque elsewhere, as pixel art is; `board` is mostly translucent,
// with opaque lines and a few clear pixels, as the board is.
constexpr int cell = 16;

// An RGBA PNG, written by SDL_image.
void write_png(const std::string& path, int w, int h, const std::function<Colour(int, int)>& at,
               const std::function<int(int, int)>& alpha_at) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Colour c = at(x, y);
      auto* p = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = static_cast<std::uint8_t>(alpha_at(x, y));
    }
  }
  EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << path << ": " << IMG_GetError();
  SDL_FreeSurface(surface);
}

std::string silent_wav() {
  auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<char*>(&v), 4); };
  auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<char*>(&v), 2); };
  return "RIFF" + u32(36 + 2) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) +
         u16(2) + u16(16) + "data" + u32(2) + std::string(2, '\0');
}

std::string test_assets() {
  static const std::string dir = [] {
    const auto d = testing_support::fresh_dir("render-assets");
    nlohmann::json manifest = {{"sprites", nlohmann::json::object()}, {"sounds", nlohmann::json::object()}};
    for (int i = 0; i < platform::sprite_count; ++i) {
      const auto s = static_cast<Sprite>(i);
      const std::string name(platform::sprite_name(s));
      const bool pixel = s == Sprite::pixel;
      const int w = pixel ? 1 : cell, frames = pixel ? 4 : 3;
      const int ox = s == Sprite::count_down ? 8 : s == Sprite::play_game ? cell : 0;
      const int oy = s == Sprite::count_down ? 8 : 0;
      const Colour pixels[4] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
      const auto alpha = [&](int x, int y) {
        constexpr int alphas[5] = {0, 1, 128, 200, 255};
        if (s == Sprite::skin_sheet) return (x + y) % 3 == 0 ? 0 : 255;
        constexpr int board[8] = {125, 125, 200, 1, 125, 0, 125, 160};
        if (s == Sprite::board) return x % 5 == 0 ? 255 : board[(x * 3 + y * 5) % 8];
        if (s != Sprite::snow) return 255;
        return y % cell == 3 || y % cell == 4 ? 0 : alphas[(x * 37 + y * 11) % 5];
      };
      write_png((fs::path(d) / (name + ".png")).string(), w * 2, w * 2, [&](int x, int y) {
        const int f = (y / w) * 2 + x / w;
        return pixel ? pixels[f]
                     : Colour{std::uint8_t(16 * (x % w)), std::uint8_t(16 * (y % w)), std::uint8_t(40 * f)};
      }, alpha);
      manifest["sprites"][name] = {{"file", name + ".png"}, {"frame_width", w}, {"frame_height", w},
                                   {"frames", frames},      {"columns", 2},     {"origin_x", ox},
                                   {"origin_y", oy}};
    }
    for (int i = 0; i < platform::sound_count; ++i) {
      const std::string name(platform::sound_name(static_cast<platform::Sound>(i)));
      testing_support::write_file(d, name + ".wav", silent_wav());
      manifest["sounds"][name] = {{"file", name + ".wav"}};
    }
    testing_support::write_file(d, "manifest.json", manifest.dump());
    testing_support::write_file(d, "replay.txt", "0\n0 0 0 0 0 0 0 0\n");
    return d;
  }();
  return dir;
}

// One frame drawn by `draw`, then probed.
class Drawn {
 public:
  // Without `shortcuts`, every drawing takes SDL's own path.
  explicit Drawn(const std::function<void(platform::Renderer&)>& draw, bool shortcuts = true) {
    platform::RunOptions o;
    o.assets_dir = test_assets();
    o.data_dir = testing_support::fresh_dir("render-data");
    session_ = std::make_unique<platform::HeadlessSession>(o);
    session_->set_shortcuts(shortcuts);
    session_->begin_picture();
    draw(session_->platform().renderer());
    session_->end_picture();
  }
  Colour at(int x, int y) const { return session_->pixel(x, y); }
  const platform::HeadlessSession& session() const { return *session_; }
  // Which texel (column, row) and frame of a test sheet shows at (x, y).
  std::array<int, 3> texel(int x, int y) const {
    const Colour c = at(x, y);
    return {c.r / 16, c.g / 16, c.b / 40};
  }

 private:
  std::unique_ptr<platform::HeadlessSession> session_;
};

constexpr Colour black = platform::black;

// Every pixel of two pictures compared, the first few that differ named.
int pixels_apart(const platform::HeadlessSession& fast, const platform::HeadlessSession& sdl) {
  int differ = 0;
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 360; ++x) {
      const Colour a = fast.pixel(x, y), b = sdl.pixel(x, y);
      if (a != b && differ++ < 5)
        ADD_FAILURE() << "(" << x << ", " << y << "): " << int(a.r) << "," << int(a.g) << "," << int(a.b)
                      << " against " << int(b.r) << "," << int(b.g) << "," << int(b.b);
    }
  return differ;
}
int pixels_apart(const Drawn& fast, const Drawn& sdl) { return pixels_apart(fast.session(), sdl.session()); }

// Two sessions on the test sheets for runs of frames, one drawing through the shortcuts, the
// other through SDL's own paths alone.
struct BothWays {
  static platform::RunOptions options() {
    platform::RunOptions o;
    o.assets_dir = test_assets();
    o.data_dir = testing_support::fresh_dir("render-data");
    return o;
  }
  BothWays() { sdl.set_shortcuts(false); }
  platform::HeadlessSession fast{options()}, sdl{options()};
};

}  // namespace

TEST(PlatformRenderer, PlacesAFrameByItsOriginAndWrapsFrameNumbers) {
  const Drawn d([](platform::Renderer& r) {
    r.draw_sprite(Sprite::spell, 1, 10, 10);        // origin top-left
    r.draw_sprite(Sprite::count_down, 0, 60, 60);   // origin at the centre
    r.draw_sprite(Sprite::play_game, 0, 360, 100);  // origin at the top-right corner
    r.draw_sprite(Sprite::spell, 4, 100, 10);       // 4 wraps to 1 of 3 frames
    r.draw_sprite(Sprite::spell, -1, 130, 10);      // -1 wraps to 2
  });
  EXPECT_EQ(d.texel(10, 10), (std::array{0, 0, 1}));
  EXPECT_EQ(d.texel(25, 25), (std::array{15, 15, 1}));
  EXPECT_EQ(d.at(26, 26), black);
  EXPECT_EQ(d.texel(52, 52), (std::array{0, 0, 0}));
  EXPECT_EQ(d.texel(60, 60), (std::array{8, 8, 0}));
  EXPECT_EQ(d.texel(359, 100), (std::array{15, 0, 0}));
  EXPECT_EQ(d.texel(344, 100), (std::array{0, 0, 0}));
  EXPECT_EQ(d.texel(100, 10), (std::array{0, 0, 1}));
  EXPECT_EQ(d.texel(130, 10), (std::array{0, 0, 2}));
}

TEST(PlatformRenderer, ScalesMirrorsAndTurnsAboutTheOrigin) {
  const Drawn d([](platform::Renderer& r) {
    EXPECT_EQ(r.sprite_width(Sprite::spell), cell);
    EXPECT_EQ(r.sprite_height(Sprite::spell), cell);
    EXPECT_EQ(r.sprite_frames(Sprite::spell), 3);
    r.draw_sprite(Sprite::spell, 0, 10, 10, 2, 3);
    r.draw_sprite(Sprite::spell, 0, 100, 10, -1, 1);         // mirrored: extends to the left
    r.draw_sprite(Sprite::count_down, 0, 200, 200, 1, 1, 90);  // a quarter turn anticlockwise
  });
  EXPECT_EQ(d.texel(10, 10), (std::array{0, 0, 0}));
  EXPECT_EQ(d.texel(13, 16), (std::array{1, 2, 0}));
  EXPECT_EQ(d.texel(41, 57), (std::array{15, 15, 0}));
  EXPECT_EQ(d.at(42, 10), black);
  EXPECT_EQ(d.texel(99, 10), (std::array{0, 0, 0}));
  EXPECT_EQ(d.texel(84, 10), (std::array{15, 0, 0}));
  EXPECT_EQ(d.at(101, 10), black);
  // Turned anticlockwise, the frame's right-hand side points up the screen.
  const auto up = d.texel(200, 194);
  EXPECT_NEAR(up[0], 14, 1);
  EXPECT_NEAR(up[1], 8, 1);
  const auto left = d.texel(194, 200);
  EXPECT_NEAR(left[0], 8, 1);
  EXPECT_NEAR(left[1], 2, 1);
}

TEST(PlatformRenderer, BlendsAndFadesAndFillsRectangles) {
  const Drawn d([](platform::Renderer& r) {
    r.stretch_pixel(Sprite::pixel, 0, 0, 0, 20, 20, black);           // a silhouette
    r.stretch_pixel(Sprite::pixel, 1, 20, 0, 20, 20);                 // red
    r.stretch_pixel(Sprite::pixel, 0, 40, 0, 20, 20, {0, 255, 255});  // white tinted cyan
    r.stretch_pixel(Sprite::pixel, 0, 60, 0, 20, 20, platform::white, 0.5);
    r.stretch_pixel(Sprite::pixel, 5, 80, 0, 20, 20);                 // 5 wraps to 1: red
    r.fill_rect(10, 30, 20, 40, {1, 2, 3});
  });
  EXPECT_EQ(d.at(5, 5), black);
  EXPECT_EQ(d.at(25, 5), (Colour{255, 0, 0}));
  EXPECT_EQ(d.at(45, 5), (Colour{0, 255, 255}));
  EXPECT_NEAR(d.at(65, 5).r, 128, 2);
  EXPECT_EQ(d.at(85, 5), (Colour{255, 0, 0}));
  EXPECT_EQ(d.at(100, 5), black);
  EXPECT_EQ(d.at(10, 30), (Colour{1, 2, 3}));
  EXPECT_EQ(d.at(19, 39), (Colour{1, 2, 3}));
  EXPECT_EQ(d.at(20, 40), black);
}

TEST(PlatformRenderer, DrawsOnlyThePartOfAFrameThatIsInside) {
  const Drawn d([](platform::Renderer& r) {
    r.draw_sprite_part(Sprite::count_down, 2, 4, 4, 8, 8, 50, 50);  // the origin plays no part
    r.draw_sprite_part(Sprite::spell, 0, -4, 10, 40, 20, 100, 100);  // clipped to the frame
  });
  EXPECT_EQ(d.texel(50, 50), (std::array{4, 4, 2}));
  EXPECT_EQ(d.texel(57, 57), (std::array{11, 11, 2}));
  EXPECT_EQ(d.at(58, 58), black);
  EXPECT_EQ(d.at(103, 100), black);
  EXPECT_EQ(d.texel(104, 100), (std::array{0, 10, 0}));
  EXPECT_EQ(d.texel(119, 105), (std::array{15, 15, 0}));
  EXPECT_EQ(d.at(120, 100), black);
  EXPECT_EQ(d.at(104, 106), black);
}

TEST(PlatformRenderer, GeneralDrawingBlendsFourCornerColoursAndTurnsAboutTheCorner) {
  const Drawn d([](platform::Renderer& r) {
    r.draw_sprite_general(Sprite::pixel, 0, 0, 0, 1, 1, 100, 100, 40, 40, 0, {255, 0, 0},
                          {0, 255, 0}, {0, 0, 255}, platform::white, 1);
    r.draw_sprite_general(Sprite::pixel, 1, 0, 0, 1, 1, 200, 300, 40, 10, 90, platform::white,
                          platform::white, platform::white, platform::white, 1);
  });
  const Colour top_left = d.at(101, 101), top_right = d.at(138, 101), bottom_right = d.at(138, 138),
               bottom_left = d.at(101, 138);
  EXPECT_GT(top_left.r, 200);
  EXPECT_GT(top_right.g, 200);
  EXPECT_GT(bottom_right.b, 200);
  EXPECT_GT(bottom_left.r + bottom_left.g + bottom_left.b, 600);
  // Turned anticlockwise about its top-left corner: 40 long upwards, 10 wide to the right.
  EXPECT_EQ(d.at(205, 280), (Colour{255, 0, 0}));
  EXPECT_EQ(d.at(205, 302), black);
  EXPECT_EQ(d.at(195, 280), black);
}

TEST(PlatformRenderer, TheCameraViewZoomsAndShiftsTheRoom) {
  struct Case {
    double x, y, w, h;
    int room_x, room_y;  // a room pixel ...
    int shown_x, shown_y;  // ... and where its middle shows
  };
  const Case cases[] = {
      {0, 0, 360, 640, 50, 50, 50, 50},
      {100, 40, 360, 640, 150, 60, 50, 20},
      {0, 0, 180, 320, 30, 30, 61, 61},  // twice the size
      {0.5, 0, 360, 640, 50, 50, 50, 50},  // a jitter of half a pixel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w));
    const Drawn d([&](platform::Renderer& r) {
      r.set_view(c.x, c.y, c.w, c.h, 0);
      r.fill_rect(c.room_x, c.room_y, c.room_x + 1, c.room_y + 1, platform::white);
    });
    EXPECT_EQ(d.at(c.shown_x, c.shown_y), platform::white);
    EXPECT_EQ(d.at(c.shown_x - 3, c.shown_y - 3), black);
  }
}

TEST(PlatformRenderer, ATurnedViewTurnsTheRoomTheOtherWay) {
  const Drawn d([](platform::Renderer& r) {
    r.set_view(0, 0, 360, 640, 5);
    r.fill_rect(0, 0, 360, 640, platform::white);
  });
  // The room, turned clockwise about the screen's centre, leaves a black corner at the
  // top left's right and fills the top left's left.
  EXPECT_EQ(d.at(180, 320), platform::white);
  EXPECT_EQ(d.at(300, 2), black);
  EXPECT_EQ(d.at(40, 2), platform::white);
}

TEST(PlatformRenderer, WritesKoreanAndJapaneseTextWhereItIsAligned) {
  auto lit = [](const Drawn& d, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += d.at(x, y) != black;
    return n;
  };
  const Drawn d([](platform::Renderer& r) {
    r.set_colour(platform::white);
    r.set_text_align(0, 0);
    r.draw_text(10, 100, "빌드 1077 버전.안정적");
    r.set_text_align(1, 1);
    r.draw_text(180, 300, "ビルド");
    r.set_colour({0, 255, 0});
    r.set_text_align(0, 0);
    r.draw_text(10, 500, "안녕");
  });
  EXPECT_GT(lit(d, 10, 100, 200, 120), 100);
  EXPECT_EQ(lit(d, 0, 90, 9, 130), 0);
  EXPECT_GT(lit(d, 160, 290, 200, 310), 50);
  EXPECT_EQ(lit(d, 0, 280, 150, 320), 0);
  EXPECT_EQ(lit(d, 210, 280, 360, 320), 0);
  bool green_only = true;
  for (int y = 500; y < 520; ++y)
    for (int x = 10; x < 60; ++x) green_only = green_only && d.at(x, y).r == 0 && d.at(x, y).b == 0;
  EXPECT_TRUE(green_only);
  EXPECT_GT(lit(d, 10, 500, 60, 520), 30);
}

// Kanji with different Korean and Japanese forms: each takes the form of the text it stands
// in, here a kanji followed by a Hangul or a hiragana syllable.
TEST(PlatformRenderer, KanjiTakeTheFormOfTheirTextsLanguage) {
  for (const char* kanji : {"雪", "次"}) {
    const std::string korean = std::string(kanji) + "뼈", japanese = std::string(kanji) + "ほ";
    const Drawn d([&](platform::Renderer& r) {
      r.set_text_size(26);
      r.draw_text(10, 10, korean);
      r.draw_text(10, 60, japanese);
    });
    int lit = 0, differ = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 10; x < 10 + 26; ++x) {
        lit += d.at(x, 10 + y) != black;
        differ += d.at(x, 10 + y) != d.at(x, 60 + y);
      }
    EXPECT_GT(lit, 60) << kanji;
    EXPECT_GT(differ, 20) << kanji << " is drawn alike in both languages";
  }
}

TEST(PlatformRenderer, ATextWithHangulIsKoreanAnyOtherJapanese) {
  using platform::TextFace;
  const struct {
    const char* text;
    TextFace face;
  } cases[] = {{"스와이프!!", TextFace::korean}, {"꼬리 길이 : 1/60", TextFace::korean},
               {"ㅋ", TextFace::korean},          {"スワイプ!!", TextFace::japanese},
               {"左", TextFace::japanese},         {"尾の長さ : 1/60", TextFace::japanese},
               {"1077", TextFace::japanese},       {"", TextFace::japanese},
               {"\xEA\xB0", TextFace::japanese}};  // a cut-off Hangul byte sequence
  for (const auto& c : cases) EXPECT_EQ(platform::face_of_text(c.text), c.face) << c.text;
}

TEST(PlatformRenderer, EachFrameStartsBlackOnceItDraws) {
  platform::RunOptions o;
  o.assets_dir = test_assets();
  o.data_dir = testing_support::fresh_dir("render-data");
  platform::HeadlessSession session(o);
  auto& r = session.platform().renderer();
  auto frame = [&](const std::function<void()>& draw) {
    session.begin_picture();
    draw();
    session.end_picture();
  };
  frame([&] { r.fill_rect(0, 0, 360, 640, platform::white); });
  EXPECT_EQ(session.pixel(5, 5), platform::white);
  frame([&] { r.fill_rect(0, 0, 1, 1, platform::white); });
  EXPECT_EQ(session.pixel(5, 5), black);
  frame([&] { r.fill_rect(0, 0, 360, 640, platform::white); });
  frame([] {});
  EXPECT_EQ(session.pixel(5, 5), black);
}

// Portrait rows are let go once they have gone undrawn for a while and decoded again when
// next drawn: the same picture after, an opaque frame and a tinted, translucent one alike.
TEST(PlatformRenderer, ALargeSheetLetGoDrawsTheSameWhenDrawnAgain) {
  platform::RunOptions o;
  o.assets_dir = SNAKE_ASSETS;
  o.data_dir = testing_support::fresh_dir("render-data");
  platform::HeadlessSession session(o);
  auto& r = session.platform().renderer();
  const auto picture = [&](bool draw) {
    session.begin_picture();
    if (draw) {
      r.draw_sprite(Sprite::version, 8, 0, 0);
      r.draw_sprite(Sprite::version, 20, 0, 0, 1, 1, 0, {200, 100, 50}, 0.6);
    }
    session.end_picture();
    std::vector<Colour> pixels;
    for (int y = 0; y < 640; y += 3)
      for (int x = 0; x < 360; x += 3) pixels.push_back(session.pixel(x, y));
    return pixels;
  };
  const auto first = picture(true);
  for (int i = 0; i < 700; ++i) picture(false);
  EXPECT_TRUE(picture(true) == first);
}

// A frame expected for a while is decoded a little each frame beforehand, and one still half
// decoded when drawn is finished then: the picture is the same as when it is decoded only
// when drawn. Frame 20 sits alone in the last row of the portraits, frame 10 in a full one.
TEST(PlatformRenderer, AFrameReadiedAheadDrawsAsOneDecodedWhenDrawn) {
  const auto picture_after = [](int frames_expected) {
    platform::RunOptions o;
    o.assets_dir = SNAKE_ASSETS;
    o.data_dir = testing_support::fresh_dir("render-data");
    platform::HeadlessSession session(o);
    auto& r = session.platform().renderer();
    for (int i = 0; i < frames_expected; ++i) {
      session.begin_picture();
      r.expect_sprite(Sprite::version, 20);
      r.expect_sprite(Sprite::version, 10);
      session.end_picture();
    }
    session.begin_picture();
    r.draw_sprite(Sprite::version, 20, 0, 0);
    r.draw_sprite(Sprite::version, 10, -200, 0, 1, 1, 0, {200, 100, 50}, 0.6);
    session.end_picture();
    std::vector<Colour> pixels;
    for (int y = 0; y < 640; y += 2)
      for (int x = 0; x < 360; x += 2) pixels.push_back(session.pixel(x, y));
    return pixels;
  };
  const auto cold = picture_after(0);
  for (const int frames : {1, 3, 20}) EXPECT_TRUE(picture_after(frames) == cold) << frames << " frames expected";
}

// The renderer's own blends (sparse sheets, opaque frames, stretched pixels, texts) against
// SDL's paths: every pixel the same, over a background of many colours.
TEST(PlatformRenderer, ShortcutsDrawTheSamePixelsAsSdl) {
  const auto scene = [](platform::Renderer& r) {
    r.draw_sprite(Sprite::spell, 1, 0, 0, 23, 40);  // opaque, scaled: every colour below
    const Colour tints[] = {platform::white, {0, 255, 255}, {200, 100, 50}};
    const double alphas[] = {1, 0.95, 0.6, 0.5, 0.01};
    const double places[][2] = {{10, 10}, {-5.5, 40.7}, {350.2, 100}, {100, -7}, {200, 633.5}};
    int n = 0;
    for (const Colour tint : tints)
      for (const double alpha : alphas)
        for (const auto& at : places) {
          const double x = at[0] + (n % 4) * 3, y = at[1] + (n / 4) * 3;
          ++n;
          r.draw_sprite(Sprite::snow, n, x, y, 1, 1, 0, tint, alpha);
          r.draw_sprite(Sprite::skin_sheet, n, x + 20, y + 40, 1, 1, 0, tint, alpha);
          r.draw_sprite_part(Sprite::skin_sheet, n, 2, 5, 11, 9, x + 60, y + 100, tint, alpha);
          r.draw_sprite(Sprite::spell, n, x + 40, y + 20, 1, 1, 0, tint, alpha);
          r.draw_sprite_part(Sprite::snow, n, 3, 2, 9, 11, x + 80, y + 60, tint, alpha);
          r.draw_sprite(Sprite::board, n, x + 100, y + 20, 1, 1, 0, tint, alpha);
          r.draw_sprite_part(Sprite::board, n, 1, 2, 13, 11, x + 140, y + 120, tint, alpha);
          r.stretch_pixel(Sprite::pixel, n, x + 120, y + 80, 33.6, 12.2, tint, alpha);
          r.stretch_pixel(Sprite::pixel, n, x - 20, y + 150, 30, 7, tint, alpha);  // may cross the edge
        }
    r.stretch_pixel(Sprite::pixel, 2, 10, 440, 340, 150, platform::white, 0.6);  // a panel
    // Turned and mirrored stretches: the lottery's veil over the whole screen, bars turned
    // every way, one reaching past the edges, and a stretch mirrored without a turn.
    r.stretch_pixel(Sprite::pixel, 0, 0, 0, 360, 640, platform::white, 0.5, -10);
    struct Turned {
      double x, y, w, h, angle;
      Colour tint;
      double alpha;
    };
    const Turned turned[] = {{60, 300, 200, 30, 33.3, platform::white, 1},
                             {180, 200, 120, 9.5, -135, {200, 100, 50}, 0.6},
                             {300.5, 500.2, 400, 60, 90.5, {0, 255, 255}, 0.95},
                             {20, 620, 90, 90, 7, platform::white, 0.01},
                             {250, 50, -80, 40, 0, platform::white, 0.7}};
    for (const Turned& t : turned)
      r.stretch_pixel(Sprite::pixel, 1, t.x, t.y, t.w, t.h, t.tint, t.alpha, t.angle);
    r.stretch_pixel(Sprite::pixel, 3, 0, 0, 360, 1, platform::white, 1);
    // Texts in every tint and alpha, some of them reaching past the edges.
    int k = 0;
    for (const Colour tint : tints)
      for (const double alpha : alphas) {
        r.set_colour(tint);
        r.set_text_alpha(alpha);
        r.draw_text(-20 + 37 * k, k % 4 == 0 ? -6 : 400 + 23 * k, "눈밭 snow");
        ++k;
      }
    r.draw_text(330, 632, "눈밭");
  };
  EXPECT_EQ(pixels_apart(Drawn(scene), Drawn(scene, false)), 0);
}

// The real snow sheet, whose flakes (a pixel in 40) are kept apart from its picture and drawn
// one by one: its four layers where the play screen puts them, layers cut at every edge of the
// output and at columns inside and between flakes, parts of it, faded, tinted and plain, the
// colour changed back and forth, over a background of many colours and over one another.
TEST(PlatformRenderer, TheSnowSheetDrawsTheSamePixelsAsSdl) {
  const auto options = [] {
    platform::RunOptions o;
    o.assets_dir = SNAKE_ASSETS;
    o.data_dir = testing_support::fresh_dir("render-data");
    return o;
  };
  platform::HeadlessSession fast(options()), sdl(options());
  sdl.set_shortcuts(false);
  struct Layer {
    double x, y;
    Colour tint;
    double alpha;
  };
  const Colour tint{200, 100, 50};
  const Layer layers[] = {{-402, -104, platform::white, 0.5}, {78, -104, platform::white, 0.5},
                          {-402, 536, platform::white, 0.5},  {78, 536, platform::white, 0.5},
                          {-1.5, -639.2, platform::white, 0.5}, {359, 639, tint, 0.6},
                          {-479, 300.7, platform::white, 0.95}, {200.7, -3, platform::white, 1},
                          {-113, -57, tint, 1},                {-37, 11, platform::white, 0.01},
                          {-401, 5, platform::white, 0.5},     {-203, -330, tint, 0.6}};
  for (platform::HeadlessSession* s : {&fast, &sdl}) {
    auto& r = s->platform().renderer();
    s->begin_picture();
    for (int i = 0; i < 360; ++i) {
      const Colour c{std::uint8_t(i * 37), std::uint8_t(i * 11), std::uint8_t(i)};
      r.fill_rect(i, 0, i + 1, 640, c);
    }
    for (const Layer& l : layers) r.draw_sprite(Sprite::snow, 0, l.x, l.y, 1, 1, 0, l.tint, l.alpha);
    for (int k = 0; k < 16; ++k)
      r.draw_sprite_part(Sprite::snow, 0, 29 * k + 0.5, 37 * k, 23 + k, 200, 20 * k, 17 * k,
                         k % 3 ? platform::white : tint, k % 2 ? 0.5 : 1);
    s->end_picture();
  }
  EXPECT_EQ(pixels_apart(fast, sdl), 0);
}

// The blends of whole rows, many pixels at a time, and of a pixel blended over black first,
// against the pixel-by-pixel ones whose arithmetic the tests above hold to SDL's: every alpha
// over every channel value, plain, faded and tinted, rows of odd lengths, onto the row below
// itself and onto another.
TEST(PlatformRenderer, RowsBlendAsTheirPixelsDo) {
  struct Mod {
    unsigned r, g, b, a;
  };
  const Mod mods[] = {{255, 255, 255, 255}, {255, 255, 255, 153}, {255, 255, 255, 1}, {200, 100, 50, 255}, {0, 255, 7, 96}};
  std::vector<Uint32> over(259), under(259), apart(259), in_place(259);
  int differ = 0;
  for (Uint32 a = 0; a < 256; ++a) {
    for (Uint32 i = 0; i < 259; ++i) {
      over[i] = a << 24 | (i & 255) << 16 | (255 - (i & 255)) << 8 | ((i * 37) & 255);
      under[i] = ((i * 11) & 255) << 24 | ((i * 7) & 255) << 16 | (i & 255) << 8 | (255 - (i & 255));
    }
    for (const int n : {259, 8, 5}) {
      const auto check = [&](const std::function<void(Uint32*, Uint32*)>& blend, const std::function<Uint32(int)>& want) {
        in_place = under;
        blend(apart.data(), in_place.data());
        for (int i = 0; i < n; ++i) differ += apart[i] != want(i) || in_place[i] != want(i);
      };
      check([&](Uint32* to, Uint32* self) {
        platform::plain_blend_row(over.data(), under.data(), to, n);
        platform::plain_blend_row(over.data(), self, self, n);
      }, [&](int i) { return platform::plain_blend_pixel(over[i], under[i]); });
      for (const Mod& m : mods) {
        check([&](Uint32* to, Uint32* self) {
          platform::blend_row(over.data(), under.data(), to, n, m.r, m.g, m.b, m.a);
          platform::blend_row(over.data(), self, self, n, m.r, m.g, m.b, m.a);
        }, [&](int i) { return platform::blend_pixel(over[i], under[i], m.r, m.g, m.b, m.a); });
        // A pixel blended over clear black first, then over what is below.
        check([&](Uint32* to, Uint32* self) {
          for (int i = 0; i < n; ++i) {
            to[i] = platform::over_pixel(platform::blend_pixel(over[i], 0, m.r, m.g, m.b, m.a), under[i]);
            self[i] = platform::over_pixel(platform::blend_pixel(over[i], 0, m.r, m.g, m.b, m.a), self[i]);
          }
        }, [&](int i) { return platform::blend_pixel(over[i], under[i], m.r, m.g, m.b, m.a); });
      }
    }
  }
  EXPECT_EQ(differ, 0);
}

// General drawings, which SDL copies scaled when they are upright and of one colour, against
// SDL's own: parts of translucent, opaque-or-clear and opaque frames, shrunk, grown, by
// fractions, in one direction only and not at all, tinted and faded, at fractions of a pixel
// and past every edge of the output (where SDL scales onto a picture of its own first), over
// many colours. Turned and many-coloured ones, which SDL draws as triangles, stay SDL's.
TEST(PlatformRenderer, GeneralDrawingsDrawTheSamePixelsAsSdl) {
  struct Part {
    Sprite sheet;
    double left, top, width, height, xscale, yscale;
  };
  const Part parts[] = {{Sprite::snow, 0, 0, 16, 16, 2, 3},        {Sprite::snow, 3, 2, 11, 9, 0.5, 0.5},
                        {Sprite::snow, 0, 0, 16, 16, 1, 1},        {Sprite::skin_sheet, 1, 0, 15, 16, 1.37, 0.77},
                        {Sprite::skin_sheet, 0, 0, 16, 16, 1, 1},  {Sprite::spell, 0, 0, 16, 16, 3.3, 1},
                        {Sprite::spell, 2, 3, 12, 10, 1, 1},       {Sprite::snow, 0, 6, 16, 2, 21.2, 4.6},
                        {Sprite::snow, 0, 0, 16, 16, 1.07, 2},     {Sprite::skin_sheet, 0, 0, 16, 16, 1, 2.5}};
  const Colour tints[] = {platform::white, {0, 255, 255}, {200, 100, 50}};
  const double alphas[] = {1, 0.6};
  const double places[][2] = {{30, 30}, {-7.5, 100.3}, {340.6, 200}, {150, -9.2}, {100.25, 620.7}};
  const auto scene = [&](platform::Renderer& r) {
    r.draw_sprite(Sprite::spell, 1, 0, 0, 23, 40);  // opaque, scaled: every colour below
    int n = 0;
    for (const auto& at : places)
      for (const Part& p : parts)
        for (const Colour tint : tints)
          for (const double alpha : alphas) {
            const double x = at[0] + (n % 6) * 9, y = at[1] + (n / 6 % 8) * 7;
            r.draw_sprite_general(p.sheet, n++, p.left, p.top, p.width, p.height, x, y, p.xscale, p.yscale, 0,
                                  tint, tint, tint, tint, alpha);
          }
    r.draw_sprite_general(Sprite::snow, 0, 0, 0, 16, 16, 200, 300, 2, 2, 30, platform::white, platform::white,
                          platform::white, platform::white, 0.6);
    r.draw_sprite_general(Sprite::skin_sheet, 1, 0, 0, 16, 16, 250, 300, 2, 2, 0, {255, 0, 0}, platform::white,
                          platform::white, platform::white, 1);
  };
  EXPECT_EQ(pixels_apart(Drawn(scene), Drawn(scene, false)), 0);
}

// The screen shake's turned views, copied by the renderer itself, against SDL's own copy:
// every pixel the same, over stripes that change colour from one pixel to the next (across
// the columns, then down the rows), for shakes small and large, a quarter turn and a view
// turned so little that SDL takes it as upright.
TEST(PlatformRenderer, TurnedViewsShowTheSamePixelsAsSdl) {
  struct View {
    double x, y, w, h, angle;
  };
  const View views[] = {{2.187, 1.264, 357.618, 637.618, -0.197}, {9.211, 9.925, 347.706, 627.706, 1.455},
                        {0.041, 0.027, 359.954, 639.954, 0.0056}, {0, 0, 360, 640, 90},
                        {-5, -8, 370, 650, -3},                   {30, 50, 300, 540, 20},
                        {1e-9, 1e-9, 360, 640, 1e-10},            {7.213, 2.740, 349.459, 629.459, -0.752},
                        {0.5, 0.3, 359, 639, 0.1},                {38.1, 2.7, 320, 600, -4.9}};
  for (const bool columns : {true, false}) {
    const auto scene = [&](const View& v) {
      return [&, v](platform::Renderer& r) {
        r.set_view(v.x, v.y, v.w, v.h, v.angle);
        for (int i = 0; i < (columns ? 360 : 640); ++i) {
          const Colour c{std::uint8_t(i * 37), std::uint8_t(i * 11), std::uint8_t(i)};
          if (columns) r.fill_rect(i, 0, i + 1, 640, c);
          else r.fill_rect(0, i, 360, i + 1, c);
        }
      };
    };
    for (const View& v : views) {
      SCOPED_TRACE(std::to_string(v.angle) + (columns ? " columns" : " rows"));
      EXPECT_EQ(pixels_apart(Drawn(scene(v)), Drawn(scene(v), false)), 0);
    }
  }
}

// The turned view's copy itself against SDL's two triangles over an output cleared black, on
// pictures of odd sizes as well as the screen's, over a room whose pixels all differ: shakes
// tiny and large, turned either way, views reaching past the room (so that the copy is cut at
// the output's edges) and turns of any size. Every pixel the same, and nothing written past
// the output; most views are copied, not left to SDL.
TEST(PlatformRenderer, TurnedViewCopiesAsSdlOnAnySize) {
  struct Size {
    int w, h;
  };
  struct View {
    double x, y, w, h, angle;  // in parts of the picture's size, but the angle
  };
  const View fixed[] = {{0.02, 0.004, 0.97, 0.983, -0.75}, {0.01, 0.011, 0.98, 0.99, 0.25},
                        {0.001, 0.0005, 0.997, 0.998, 0.1}, {0.1, 0.06, 0.89, 0.94, -5},
                        {-0.03, -0.02, 1.06, 1.03, 3},      {0, 0, 1, 1, -90},
                        {0.2, 0.1, 0.5, 0.7, 33},           {0.05, 0.05, 0.9, 0.9, 179}};
  std::mt19937 rng(15);
  std::uniform_real_distribution<double> unit(0, 1);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  for (const Size size : {Size{360, 640}, Size{37, 53}, Size{101, 9}, Size{8, 200}}) {
    const int w = size.w, h = size.h;
    std::vector<Uint32> room(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < room.size(); ++i) room[i] = 0xFF000000u | static_cast<Uint32>(i * 2654435761u >> 8);
    std::vector<View> views(std::begin(fixed), std::end(fixed));
    for (int i = 0; i < 40; ++i) {
      // The game's shake: the view shrunk by s on each side, moved by up to 2s and turned by
      // up to s/4 either way.
      const double s = 20 * unit(rng) * (i % 4 == 0 ? 0.01 : 1);
      views.push_back({2 * s * unit(rng) / 360, 2 * s * unit(rng) / 640, 1 - 2 * s / 360, 1 - 2 * s / 640,
                       s / 2 * unit(rng) - s / 4});
    }
    int copied = 0;
    for (const View& v : views) {
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", turned " + std::to_string(v.angle));
      const double vx = v.x * w, vy = v.y * h, vw = v.w * w, vh = v.h * h;
      const double c = std::cos(v.angle * std::numbers::pi / 180), sn = std::sin(v.angle * std::numbers::pi / 180);
      SDL_Vertex corners[4];
      const double at[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int i = 0; i < 4; ++i) {
        const double dx = at[i][0] * w - (vx + vw / 2), dy = at[i][1] * h - (vy + vh / 2);
        corners[i].position = {static_cast<float>(w / 2.0 + (dx * c - dy * sn) * w / vw),
                               static_cast<float>(h / 2.0 + (dx * sn + dy * c) * h / vh)};
        corners[i].color = {255, 255, 255, 255};
        corners[i].tex_coord = {static_cast<float>(at[i][0]), static_cast<float>(at[i][1])};
      }
      SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(out);
      SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
      ASSERT_NE(texture, nullptr) << SDL_GetError();
      SDL_UpdateTexture(texture, nullptr, room.data(), w * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
      SDL_RenderClear(sdl);
      const int indices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(sdl, texture, corners, 4, indices, 6);
      SDL_RenderFlush(sdl);
      constexpr Uint32 untouched = 0x12345678u;
      std::vector<Uint32> mine(room.size() + 64, untouched);
      if (platform::copy_turned_view(room.data(), mine.data(), w, h, w, corners)) {
        ++copied;
        int differ = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const Uint32 theirs = static_cast<const Uint32*>(out->pixels)[y * (out->pitch / 4) + x];
            const Uint32 ours = mine[static_cast<std::size_t>(y) * w + x];
            if (ours != theirs && differ++ < 3)
              ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << ours << " against " << theirs;
          }
        EXPECT_EQ(differ, 0);
        EXPECT_TRUE(std::all_of(mine.begin() + static_cast<std::ptrdiff_t>(room.size()), mine.end(),
                                [](Uint32 p) { return p == untouched; }));
      }
      SDL_DestroyTexture(texture);
      SDL_DestroyRenderer(sdl);
      SDL_FreeSurface(out);
    }
    EXPECT_GE(copied, static_cast<int>(views.size()) - 2) << w << " x " << h;
  }
}

// Each face of the font is opened once and set to the size a text asks for: a text is drawn
// as it is alone, whatever sizes and faces the texts before it were drawn at.
TEST(PlatformRenderer, ATextDrawsAsAloneWhateverSizesCameBeforeIt) {
  const struct {
    int size;
    const char* text;
  } texts[] = {{26, "눈밭 雪"}, {8, "スコア 雪"}, {13, "점수 次"}, {40, "次へ"}, {13, "ジョイ"}};
  const auto draw = [](platform::Renderer& r, const auto& t, int y) {
    r.set_text_size(t.size);
    r.draw_text(10, y, t.text);
  };
  const Drawn all([&](platform::Renderer& r) {
    int y = 10;
    for (const auto& t : texts) {
      // Below the room: made at another size and in the other face, never seen.
      r.set_text_size(t.size == 26 ? 13 : 26);
      r.draw_text(10, 700, platform::holds_hangul(t.text) ? "ほかの" : "다른");
      draw(r, t, y);
      y += t.size * 2;
    }
  });
  int y = 10;
  for (const auto& t : texts) {
    const Drawn alone([&](platform::Renderer& r) { draw(r, t, y); });
    int differ = 0, lit = 0;
    for (int row = y; row < y + t.size * 2; ++row)
      for (int x = 0; x < 360; ++x) {
        differ += alone.at(x, row) != all.at(x, row);
        lit += alone.at(x, row) != black;
      }
    EXPECT_GT(lit, 0) << t.text;
    EXPECT_EQ(differ, 0) << t.text << " at " << t.size << " pixels";
    y += t.size * 2;
  }
}

TEST(PlatformRenderer, TextAlphaAndSizeStayInForceUntilSetAgain) {
  struct Span {
    int width = 0, brightest = 0;
  };
  const auto measure = [](const Drawn& d, int y0) {
    Span s;
    int left = 360, right = -1;
    for (int y = y0; y < y0 + 24; ++y)
      for (int x = 0; x < 360; ++x) {
        const Colour c = d.at(x, y);
        if (c == black) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        s.brightest = std::max<int>(s.brightest, c.r);
      }
    s.width = right - left + 1;
    return s;
  };
  const char* label = "ジョイスティック";
  const Drawn d([&](platform::Renderer& r) {
    r.set_text_align(0, 0);
    r.draw_text(10, 10, label);
    r.set_text_size(8);
    r.draw_text(10, 50, label);
    r.set_text_alpha(0.5);
    r.draw_text(10, 90, label);
    r.set_text_size(13);
    r.draw_text(10, 130, label);
    r.set_text_alpha(1);
    r.draw_text(10, 170, label);
  });
  const Span full = measure(d, 10), small = measure(d, 50), faded_small = measure(d, 90),
             faded = measure(d, 130), again = measure(d, 170);
  EXPECT_EQ(full.brightest, 255);
  EXPECT_LE(small.width, 70);  // fits a console button beside its margin
  EXPECT_LT(small.width, full.width);
  EXPECT_EQ(faded_small.width, small.width);
  EXPECT_NEAR(faded_small.brightest, small.brightest / 2.0, 2);
  EXPECT_EQ(faded.width, full.width);
  EXPECT_NEAR(faded.brightest, 128, 2);
  EXPECT_EQ(again.width, full.width);
  EXPECT_EQ(again.brightest, 255);
}

// A run of frames that open alike, then part ways inside the kept opening, stop short of it,
// draw nothing, change the text's settings, some of them shaken: each frame the same pixels
// as SDL's own paths, which keep nothing from one frame to the next.
TEST(PlatformRenderer, FramesThatOpenAsTheLastOnesDrawTheSame) {
  struct Frame {
    int repeats;
    double snow_x;      // where the translucent sheet goes; < 0: the frame ends before it
    Colour text;        // the text's colour, set before the frame
    bool lines = true;  // the rows of one colour after the text
  };
  const Frame frames[] = {{4, 10, platform::white},   {1, 30, platform::white},
                          {3, 30, platform::white},   {1, -1, platform::white},
                          {1, 30, platform::white, false}, {2, 30, {0, 255, 255}},
                          {1, 30, platform::white},   {1, -2, platform::white}};
  BothWays both;
  int n = 0;
  for (const Frame& f : frames)
    for (int i = 0; i < f.repeats; ++i) {
      SCOPED_TRACE("frame " + std::to_string(n++));
      for (platform::HeadlessSession* s : {&both.fast, &both.sdl}) {
        auto& r = s->platform().renderer();
        r.set_colour(f.text);
        // Every third frame shaken, the room shown on a second picture.
        if (n % 3 == 1) r.set_view(3.2, 2.1, 353.7, 633.7, 0.8);
        else r.set_view(0, 0, 360, 640, 0);
        s->begin_picture();
        if (f.snow_x != -2) {
          r.draw_sprite(Sprite::spell, 1, 0, 0, 23, 40);
          r.draw_sprite_part(Sprite::count_down, 2, 4, 4, 8, 8, 50, 50);
        }
        if (f.snow_x >= 0) {
          r.draw_sprite(Sprite::snow, 1, f.snow_x, 20, 1, 1, 0, platform::white, 0.6);
          r.fill_rect(10, 200, 40, 230, {1, 2, 3});
          r.draw_text(100, 100, "눈밭");
          for (int y = 300; f.lines && y < 340; ++y) r.stretch_pixel(Sprite::pixel, 0, 0, y, 360, 1, platform::white, y / 400.0);
          r.draw_sprite(Sprite::snow, 2, 200 + n, 400, 1, 1, 0, {200, 100, 50}, 0.5);  // moves every frame
        }
        s->end_picture();
      }
      EXPECT_EQ(pixels_apart(both.fast, both.sdl), 0);
    }
}

// The board over the bonus reveal's sliding art: frames that draw opaque parts over their kept
// opening and then the same translucent board start from the board kept over the opening. Art
// that slides into the board and past its edges and the output's, parts over one another, a
// board half off the output, a board that moves, a faded part, something else between the
// parts and the board, a frame ending before the board, shaken frames: each frame the same
// pixels as SDL's own paths.
TEST(PlatformRenderer, ABoardKeptOverSlidingArtDrawsTheSame) {
  struct Frame {
    int repeats;
    double board_x, board_y;
    double art_alpha = 1;
    bool between = false;  // a fill between the art and the board
    bool board = true;     // the frame ends before the board
  };
  const Frame frames[] = {{6, 100, 100}, {1, 100, 100, 0.6}, {2, 100, 100}, {1, 100, 100, 1, true},
                          {2, 100, 100}, {1, 100, 100, 1, false, false}, {3, 100, 100}, {3, -6, 630}, {2, 101, 100}};
  BothWays both;
  int n = 0;
  for (const Frame& f : frames)
    for (int i = 0; i < f.repeats; ++i, ++n) {
      SCOPED_TRACE("frame " + std::to_string(n));
      for (platform::HeadlessSession* s : {&both.fast, &both.sdl}) {
        auto& r = s->platform().renderer();
        if (n % 4 == 3) r.set_view(3.2, 2.1, 353.7, 633.7, 0.8);
        else r.set_view(0, 0, 360, 640, 0);
        s->begin_picture();
        r.draw_sprite(Sprite::spell, 1, 0, 0, 23, 40);  // the backdrop
        // Art sliding in from the right over the board and past the output's edges.
        const double x = f.board_x + 30 - 3.5 * n, y = f.board_y - 6;
        r.draw_sprite_part(Sprite::count_down, 2, 0, 0, 16, 10, x, y, platform::white, f.art_alpha);
        r.draw_sprite_part(Sprite::spell, 0, 2, 0, 12, 16, x + 6, y + 4);
        r.draw_sprite(Sprite::play_game, 1, x + 40, y + 12);
        r.draw_sprite_part(Sprite::spell, 1, 4, 0, 4, 6, x + 2, y + 1);  // inside the first
        r.draw_sprite_part(Sprite::count_down, 0, 0, 0, 4, 4, x + 19, y + 5);  // a pixel apart
        r.draw_sprite_part(Sprite::spell, 2, 0, 0, 16, 16, 350 - n, 636);
        if (f.between) r.fill_rect(f.board_x, f.board_y, f.board_x + 3, f.board_y + 3, {1, 2, 3});
        if (f.board) {
          r.draw_sprite(Sprite::board, 0, f.board_x, f.board_y);
          r.draw_sprite(Sprite::snow, 1, f.board_x - 4, f.board_y + 2, 1, 1, 0, platform::white, 0.6);
        }
        s->end_picture();
      }
      EXPECT_EQ(pixels_apart(both.fast, both.sdl), 0);
    }
}
