// bonus_chance_test.cpp -- the bonus chance on its own: the window, the payout and the penalty
// floor, the ticks, the panel's easing, the banner timer, its drawing and the reveal's start.
#include <string>
#include <vector>

#include "game_fixture.h"
#include "recording_renderer.h"
#include "round/bonus.h"

using core::Screen;
using testing_support::screen_flag;

using testing_support::Game;

namespace {

// A controller in a live round with the bonus record at its defaults, not yet run.
core::Controller& ready(Game& game) {
  game.start();
  auto& g = game.g();
  // The record starts from fixed values so that the expected numbers in the tests hold: speed 32
  // gives a window of 12 x 32 = 384 frames, length 4 is a multiple of four so a chance can open,
  // and sound is on because the openings and ticks are silent without it.
  g.menu.fill(0);
  g.language_tmp = 1;
  g.option_database.sound = 1;
  g.game_speed = 32;
  g.tail_long = 4;
  g.bonus_show = g.bonus_get = g.bonus_show_timer = 0;
  play::reset_bonus(g);
  return g;
}

// Opens a chance at length 4 and runs `frames` simulated frames of its clock.
void open_and_run(Game& game, int frames) {
  auto& g = game.g();
  // Opening reads the current length and speed, so a test that needs other values sets them before
  // calling this helper.
  play::start_bonus_chance(g);
  for (int i = 0; i < frames; ++i) play::advance_bonus_chance(g);
}

// The names of the sound events since the last clear, in the order they were played; comparing the
// whole list also catches a sound too many.
std::vector<std::string> sounds(const Game& game) {
  std::vector<std::string> out;
  for (const auto& e : game.events("sound")) out.push_back(e["name"]);
  return out;
}

}  // namespace

// A pickup settles an open chance: the payout while its window is open, else the penalty; a
// theft of the item by the rival fails it whatever the clock says. The penalty never takes
// the score below zero.
TEST(BonusChance, PaysOnlyWhileTheWindowIsOpenAndNeverTakesTheScoreBelowZero) {
  enum class By { pickup, theft };
  struct Case {
    // The last three columns are what the settling must leave behind: the score, the banner flag
    // in bonus_get and the single sound. Steps in this table are 33 frames apart, so the 11th
    // (363) falls inside the 384-frame window and the 12th (396) just after it.
    By settled;
    int frames_after_opening;
    double score_before, score_after, banner;
    const char* sound;
  };
  const Case cases[] = {
      {By::pickup, 363, 15, 3015, 1, "get_bgm"},           // the 11th step after opening
      {By::pickup, 383, 15, 3015, 1, "get_bgm"},           // the last open frame
      {By::pickup, 384, 15, 0, 0, "mission_fail_bgm"},     // 384 frames later: already over
      {By::pickup, 396, 500, 400, 0, "mission_fail_bgm"},  // the 12th step
      {By::pickup, 396, 40, 0, 0, "mission_fail_bgm"},     // the penalty stops at 0
      {By::pickup, 5000, 100, 0, 0, "mission_fail_bgm"},   // the clock stopped at 0 and waited
      {By::theft, 10, 40, 0, 0, "mission_fail_bgm"},       // the same floor
      {By::theft, 10, 1000, 900, 0, "mission_fail_bgm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settled == By::pickup ? "pickup " : "theft ") +
                 std::to_string(c.frames_after_opening) + " frames after opening");
    Game game;
    auto& g = ready(game);
    open_and_run(game, c.frames_after_opening);
    g.n_score = c.score_before;
    // Drops the opening sound and the ticks played while the clock ran, so that the list checked
    // below holds the settling's sound alone.
    game.clear_events();
    if (c.settled == By::pickup) {
      play::resolve_bonus_chance(g);
    } else {
      // Only 10 frames have gone by in the theft cases, so a settlement by the clock would have
      // paid 3000; the score lost shows that the clock was not asked.
      play::fail_bonus_chance(g);
    }
    EXPECT_EQ(g.n_score, c.score_after);
    EXPECT_EQ(g.bonus.active, 0);
    EXPECT_EQ(g.bonus_show, 1);
    EXPECT_EQ(g.bonus_get, c.banner);
    EXPECT_EQ(sounds(game), std::vector<std::string>{c.sound});
  }
}

// A score of 50 would show either mistake: a payout would make it 3050 and a penalty would take it
// to 0.
TEST(BonusChance, SettlesNothingWhenNoChanceIsOpen) {
  Game game;
  auto& g = ready(game);
  g.n_score = 50;
  play::resolve_bonus_chance(g);
  play::fail_bonus_chance(g);
  EXPECT_EQ(g.n_score, 50);
  EXPECT_EQ(g.bonus_show, 0);
  EXPECT_TRUE(game.events("sound").empty());
}

// Lengths 4, 8, 12 and 56 open a chance; 30 is even but leaves a remainder of 2, so it does not.
// Each length gets a new game, so no earlier chance can carry over.
TEST(BonusChance, OpensAtEveryFourthLengthBeforeGrowth) {
  for (double length : {1.0, 3.0, 4.0, 5.0, 8.0, 12.0, 30.0, 56.0, 59.0}) {
    Game game;
    auto& g = ready(game);
    g.tail_long = length;
    play::start_bonus_chance(g);
    const bool opens = static_cast<int>(length) % 4 == 0;
    EXPECT_EQ(g.bonus.active, opens ? 1 : 0) << length;
    EXPECT_EQ(g.bonus.frames_left, opens ? 384 : 0) << length;
    if (opens) {
      // The panel opens at twice its resting size of 256 x 32, fully transparent and at the bottom
      // of its glide.
      EXPECT_EQ(g.bonus.shown_width, 512);
      EXPECT_EQ(g.bonus.shown_height, 64);
      EXPECT_EQ(g.bonus.shown_y, 360);
      EXPECT_EQ(g.bonus.shown_alpha, 0);
    }
  }
}

// The modes a chance can open in, with what each lets it do.
struct ModeCase {
  const char* mode;
  double background_process, replay, sound;
  bool reveal, ticks;
};
constexpr ModeCase mode_cases[] = {
    {"live", 0, 0, 1, true, true},
    {"live, sound off", 0, 0, 0, false, false},
    {"replay viewer", 0, 1, 1, true, false},
    {"attract demo", 1, 1, 1, false, false},
};

// Call this after ready(), which turns the sound on and would overwrite the silent case.
void set_mode(core::Controller& g, const ModeCase& c) {
  g.background_process = c.background_process;
  g.replay = c.replay;
  g.option_database.sound = c.sound;
}

TEST(BonusChance, OpeningPlaysItsSoundAndStartsTheRevealOnlyWithSoundOutsideTheDemo) {
  for (const ModeCase& c : mode_cases) {
    SCOPED_TRACE(c.mode);
    Game game;
    auto& g = ready(game);
    set_mode(g, c);
    // Cleared first, so that a 1 found below can only come from the opening.
    g.a_flag = 0;
    play::start_bonus_chance(g);
    EXPECT_EQ(g.bonus.active, 1);  // the chance opens in every mode
    EXPECT_EQ(screen_flag(g, Screen::bonus_reveal), c.reveal ? 1 : 0);
    EXPECT_EQ(g.a_flag, c.reveal ? 1 : 0);
    EXPECT_EQ(game.sound_played("success_bgm"), c.reveal);
  }
}

TEST(BonusChance, TicksEverySecondOfTheLastSixInLivePlayOnly) {
  for (const ModeCase& c : mode_cases) {
    SCOPED_TRACE(c.mode);
    Game game;
    auto& g = ready(game);
    set_mode(g, c);
    play::start_bonus_chance(g);
    std::vector<std::pair<double, std::string>> ticks;
    for (int i = 0; i < 500; ++i) {
      // Read before the frame is advanced: a tick belongs to the count the frame started with,
      // which is why the list runs from 360 to 60 and has no entry for 0.
      const double left = g.bonus.frames_left;
      game.clear_events();
      play::advance_bonus_chance(g);
      for (const auto& s : sounds(game)) ticks.emplace_back(left, s);
    }
    const std::vector<std::pair<double, std::string>> expected = {
        {360, "time_bgm"},  {300, "time_bgm"},  {240, "time_bgm"},
        {180, "time2_bgm"}, {120, "time2_bgm"}, {60, "time2_bgm"}};
    EXPECT_EQ(ticks, c.ticks ? expected : decltype(expected){});
    EXPECT_EQ(g.bonus.frames_left, 0);
  }
}

// Settling clears the active flag but not the clock. From 374 frames left it still passes all six
// tick marks, and none may sound.
TEST(BonusChance, ASettledChanceRunsItsClockDownSilently) {
  Game game;
  auto& g = ready(game);
  open_and_run(game, 10);
  play::resolve_bonus_chance(g);
  game.clear_events();
  for (int i = 0; i < 400; ++i) play::advance_bonus_chance(g);
  EXPECT_EQ(g.bonus.frames_left, 0);
  EXPECT_TRUE(game.events("sound").empty());
}

// The expected frames fit an easing that closes a tenth of the gap per frame and snaps within 1:
// 32 x 0.9^33 is about 0.99 and 256 x 0.9^53 about 0.96. The glide covers 310 and needs 55 frames
// more, 310 x 0.9^55 being about 0.94.
TEST(BonusChance, PanelSnapsItsHeightAfter33FramesItsWidthAfter53AndOnlyThenGlidesUp) {
  Game game;
  auto& g = ready(game);
  const auto& b = g.bonus;
  play::start_bonus_chance(g);
  // Zero means not seen yet, which is free to use because frames count from 1; each variable keeps
  // the first frame that meets its condition.
  int height_snap = 0, width_snap = 0, glide_start = 0, near_rest = 0, half_opaque = 0;
  for (int frame = 1; frame <= 384; ++frame) {
    play::advance_bonus_chance(g);
    if (!height_snap && b.shown_height == 32) height_snap = frame;
    if (!width_snap && b.shown_width == 256) width_snap = frame;
    if (!glide_start && b.shown_y != 360) glide_start = frame;
    if (!near_rest && b.shown_y - 50 <= 1) near_rest = frame;
    if (!half_opaque && b.shown_alpha >= 0.5) half_opaque = frame;
    EXPECT_LT(b.shown_alpha, 1);  // the fade never snaps
  }
  EXPECT_EQ(height_snap, 33);
  EXPECT_EQ(width_snap, 53);
  EXPECT_EQ(glide_start, 54);
  EXPECT_EQ(near_rest, 53 + 55);
  EXPECT_EQ(half_opaque, 21);
}

TEST(BonusChance, EverythingStopsWhenTheWindowRunsOut) {
  Game game;
  auto& g = ready(game);
  // Set before the opening, which fixes the window's length. 48 frames lie between the height's
  // snap at 33 and the width's at 53, so the panel is caught with only its height at rest.
  g.game_speed = 4;  // a window of 48 frames, over before the panel has settled
  open_and_run(game, 48);
  // A copy, not a reference, so the later frames are compared with the state at the moment the
  // window ran out.
  const auto frozen = g.bonus;
  for (int i = 0; i < 10; ++i) play::advance_bonus_chance(g);
  EXPECT_EQ(g.bonus.frames_left, 0);
  EXPECT_EQ(g.bonus.shown_width, frozen.shown_width);
  EXPECT_EQ(g.bonus.shown_height, 32);
  EXPECT_EQ(g.bonus.shown_alpha, frozen.shown_alpha);
  EXPECT_GT(g.bonus.shown_width, 256);
}

TEST(BonusBanner, ShowsFor79FramesAndThenClearsTheSuccessFlag) {
  Game game;
  auto& g = ready(game);
  open_and_run(game, 1);
  play::resolve_bonus_chance(g);  // success
  int visible = 0;
  // The first call sets the timer to 79 and the 80th brings it to 0; the other 20 calls check that
  // the banner does not start again.
  for (int i = 0; i < 100; ++i) {
    play::advance_banner_timer(g);
    if (i == 0) {
      EXPECT_EQ(g.bonus_show_timer, 79);
    }
    if (g.bonus_show_timer > 0) {
      ++visible;
      EXPECT_EQ(g.bonus_get, 1);
    }
  }
  EXPECT_EQ(visible, 79);
  EXPECT_EQ(g.bonus_show, 0);
  EXPECT_EQ(g.bonus_get, 0);
}

// The digit is the whole seconds left at 60 frames each, times 24 for its place on the sheet:
// after 200 frames 184 are left, so 3 x 24. The outcome word changes from success to failure once
// the clock is at 0, though the chance is still unsettled.
TEST(BonusDrawing, PanelClockAndWordsFollowTheWindowInBothLanguages) {
  struct Case {
    double language;
    int frames;
    const char *title, *time, *outcome;
    double digit_left;
  };
  const Case cases[] = {
      {1, 0, "보너스 찬스", "시간", "성공", 6 * 24},
      {1, 200, "보너스 찬스", "시간", "성공", 3 * 24},
      {1, 384, "보너스 찬스", "시간", "실패", 0},
      {2, 0, "ボーナスチャンス", "時間", "成功", 6 * 24},
      {2, 384, "ボーナスチャンス", "時間", "失敗します", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    Game game;
    auto& g = ready(game);
    g.language_tmp = c.language;
    auto& rec = testing_support::record_drawing(game.platform());
    open_and_run(game, c.frames);
    play::draw_bonus(g);
    const auto parts = rec.of("general");
    ASSERT_EQ(parts.size(), 2u);
    const auto& panel = parts[0];
    EXPECT_EQ(panel.sprite, platform::Sprite::bonus_sheet);
    EXPECT_EQ(panel.x, 360 - g.bonus.shown_width);  // the right edge stays on the screen's
    EXPECT_EQ(panel.y, g.bonus.shown_y);
    EXPECT_EQ(panel.a, 0);
    EXPECT_EQ(panel.b, 96);
    EXPECT_DOUBLE_EQ(panel.c, g.bonus.shown_width);
    EXPECT_DOUBLE_EQ(panel.d, g.bonus.shown_height);
    EXPECT_EQ(panel.alpha, g.bonus.shown_alpha);
    const auto& digit = parts[1];
    EXPECT_EQ(digit.a, c.digit_left);
    EXPECT_EQ(digit.b, 192);
    EXPECT_EQ(digit.c, 12);  // 24 x 24 at half size
    EXPECT_EQ(digit.x, 336);
    EXPECT_EQ(digit.y, g.bonus.shown_y + 32);
    const auto texts = rec.of("text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, c.title);
    EXPECT_EQ(texts[0].x, 228);
    EXPECT_EQ(texts[1].text, c.time);
    EXPECT_EQ(texts[1].x, 276);
    EXPECT_EQ(texts[2].text, c.outcome);
    EXPECT_EQ(texts[2].x, 156);
    EXPECT_EQ(texts[2].y, g.bonus.shown_y + 32);
  }
}

// The frame is two per language plus the outcome: language 2 with success gives 2 + 1 = 3.
TEST(BonusDrawing, BannerFrameByLanguageAndOutcomeFadingWithItsTimer) {
  struct Case {
    double language, success;
    int frame;
  };
  for (const Case& c : {Case{1, 0, 0}, Case{1, 1, 1}, Case{2, 0, 2}, Case{2, 1, 3}}) {
    Game game;
    auto& g = ready(game);
    g.language_tmp = c.language;
    auto& rec = testing_support::record_drawing(game.platform());
    // The flags are set by hand and no chance is opened, so the banner must be drawn without the
    // panel.
    g.bonus_get = c.success;
    g.bonus_show = 1;
    play::advance_banner_timer(g);
    play::draw_bonus(g);
    const auto parts = rec.of("part");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].sprite, platform::Sprite::spell);
    EXPECT_EQ(parts[0].frame, c.frame);
    EXPECT_EQ(parts[0].x, 93);
    EXPECT_EQ(parts[0].y, 0);
    EXPECT_DOUBLE_EQ(parts[0].alpha, 79.0 / 80);
    EXPECT_TRUE(rec.of("general").empty());  // no chance open: no panel
  }
}
