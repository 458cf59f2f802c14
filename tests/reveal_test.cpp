// reveal_test.cpp -- the bonus art reveal (screen 13): the tile wave's band timings, its
// 165-frame life, the three ways of drawing by character, umbrel mode and the attract demo.
#include <cmath>
#include <functional>
#include <vector>

#include "core/screen_blocks.h"
#include "game_fixture.h"
#include "recording_renderer.h"

using core::Screen;
using testing_support::screen_flag;

using testing_support::Game;

namespace {

// Only screen 13 on, its initialisation requested, as a bonus chance leaves it.
void request_reveal(Game& game, double character) {
  game.start();
  auto& g = game.g();
  g.menu.fill(0);
  screen_flag(g, Screen::bonus_reveal) = 1;
  g.a_flag = 1;
  g.__main_character = character;
  g.option_database.umbrel = 0;
}

// Runs the block as the frame driver does, counting frames from the initialisation (0).
// Returns the frame in which screen 13 turned itself off.
int run_until_off(Game& game, const std::function<void(int)>& after = {}) {
  for (int n = 0; n < 1000; ++n) {
    screens::bonus_reveal(game.g());
    if (after) after(n);
    if (screen_flag(game.g(), Screen::bonus_reveal) == 0) return n;
  }
  return -1;
}

// Revealed tiles side by side may be drawn as one piece: count the tiles the pieces cover.
int tiles_covered(const testing_support::RecordingRenderer& rec) {
  int n = 0;
  for (const auto& p : rec.of("part")) n += static_cast<int>(p.c / 40) * static_cast<int>(p.d / 40);
  return n;
}

}  // namespace

TEST(RevealWave, BandKComesIntoViewAfterItsTriangularNumberAndTheRevealLasts165Frames) {
  Game game;
  request_reveal(game, 0);
  auto& rec = testing_support::record_drawing(game.platform());
  std::vector<int> band_frame(24, -1);
  std::vector<int> tiles_drawn;
  const int off = run_until_off(game, [&](int n) {
    const int shown = static_cast<int>(game.g().draw_counter);
    for (int k = 1; k <= shown; ++k)
      if (band_frame[k] < 0) band_frame[k] = n;
    tiles_drawn.push_back(tiles_covered(rec));
    rec.calls.clear();
  });
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(band_frame[k], k * (k - 1) / 2) << "band " << k;
  const int late[] = {78, 89, 99, 108, 116, 123, 129, 134, 138, 141, 143};
  for (int k = 13; k <= 23; ++k) EXPECT_EQ(band_frame[k], late[k - 13]) << "band " << k;
  EXPECT_EQ(off, 164);  // 165 frames from the initialisation frame to the last
  EXPECT_EQ(tiles_drawn[0], 1);
  EXPECT_EQ(tiles_drawn[1], 3);     // band 2 joins one frame later
  EXPECT_EQ(tiles_drawn[143], 144);
  EXPECT_EQ(tiles_drawn[164], 144);  // the frame that switches off still draws
  EXPECT_EQ(game.g().a_f, 144);
  EXPECT_EQ(game.g().a_r, 144);
}

TEST(RevealWave, FadesIn20StepsAfterTheLastTileAndSlidesInWithin56Frames) {
  Game game;
  request_reveal(game, 1);
  std::vector<double> alpha;
  int near_rest = -1;
  run_until_off(game, [&](int n) {
    alpha.push_back(game.g().a_alpha);
    if (near_rest < 0 && std::abs(game.g().spell_anime_x) < 1) near_rest = n;
  });
  EXPECT_EQ(alpha[143], 1);
  EXPECT_DOUBLE_EQ(alpha[144], 0.95);
  EXPECT_GT(alpha[162], 0);
  EXPECT_LE(alpha[163], 0);
  EXPECT_EQ(near_rest, 55);  // the 56th slide step, counting the initialisation frame's
}

TEST(RevealDrawing, TilesByCharacterAtTheirRestingCornersOrTheWholePicture) {
  struct Case {
    double character;
    double left, top;  // where tile (1, 1) lands once the slide is over
  };
  for (const Case& c : {Case{0, 13, 161}, Case{1, 0, 0}}) {
    SCOPED_TRACE(c.character);
    Game game;
    request_reveal(game, c.character);
    auto& rec = testing_support::record_drawing(game.platform());
    for (int n = 0; n <= 143; ++n) {
      rec.calls.clear();
      screens::bonus_reveal(game.g());
    }
    auto& g = game.g();
    EXPECT_GE(g.a_subimg, 7 * c.character);
    EXPECT_LE(g.a_subimg, 7 * c.character + 6);
    EXPECT_EQ(tiles_covered(rec), 144);
    for (const auto& p : rec.of("part")) {
      EXPECT_EQ(p.sprite, platform::Sprite::reveal_art);
      EXPECT_EQ(p.frame, g.a_subimg);
      EXPECT_EQ(std::fmod(p.c, 40), 0);
      EXPECT_EQ(p.d, 40);
      EXPECT_DOUBLE_EQ(p.x, g.spell_anime_x + c.left + p.a);  // the tile's own place
      EXPECT_DOUBLE_EQ(p.y, c.top + p.b);
      EXPECT_EQ(p.alpha, 1);
    }
  }
  {
    SCOPED_TRACE("character 2");
    Game game;
    request_reveal(game, 2);
    auto& rec = testing_support::record_drawing(game.platform());
    screens::bonus_reveal(game.g());
    const auto parts = rec.of("part");
    ASSERT_EQ(parts.size(), 1u);  // the whole picture from the first frame
    EXPECT_EQ(parts[0].c, 480);
    EXPECT_EQ(parts[0].d, 480);
    EXPECT_DOUBLE_EQ(parts[0].x, game.g().spell_anime_x - 36);
    EXPECT_EQ(parts[0].y, 61);
    EXPECT_EQ(run_until_off(game), 163);  // the same life as the tiled reveals
  }
}

TEST(RevealDrawing, UmbrelModeDrawsNothingWhileTheTimingRunsOn) {
  Game game;
  request_reveal(game, 0);
  game.g().option_database.umbrel = 1;
  auto& rec = testing_support::record_drawing(game.platform());
  EXPECT_EQ(run_until_off(game), 164);
  EXPECT_TRUE(rec.calls.empty());
}

TEST(RevealLife, StandsStillInTheAttractDemoAndGoesOnAfterwardsEvenWhilePaused) {
  Game game;
  request_reveal(game, 0);
  auto& g = game.g();
  game.frames(10);
  EXPECT_EQ(g.a_f, 10);
  g.background_process = 1;
  game.frames(50);
  EXPECT_EQ(g.a_f, 10);
  EXPECT_EQ(screen_flag(g, Screen::bonus_reveal), 1);
  g.background_process = 0;
  g.pause = 1;  // not part of the round's simulation
  game.frames(5);
  EXPECT_EQ(g.a_f, 15);
}

TEST(RevealLife, ANewChanceRestartsItFromItsInitialisation) {
  Game game;
  request_reveal(game, 0);
  auto& g = game.g();
  for (int n = 0; n < 150; ++n) screens::bonus_reveal(g);
  EXPECT_LT(g.a_alpha, 1);
  g.a_flag = 1;
  screens::bonus_reveal(g);
  EXPECT_EQ(g.a_flag, 0);
  EXPECT_EQ(g.a_f, 1);
  EXPECT_EQ(g.a_r, 3);
  EXPECT_EQ(g.draw_counter, 1);
  EXPECT_EQ(g.a_alpha, 1);
  EXPECT_DOUBLE_EQ(g.spell_anime_x, 324);
  EXPECT_EQ(g.anime_q[4].distance, 0);  // the old wave's entries are gone
  EXPECT_EQ(run_until_off(game), 163);
}
