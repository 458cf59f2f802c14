// frame_driver_test.cpp -- start-up, the idle message, the screen shake, the backdrop and the
// footer.
#include <array>
#include <cmath>

#include "core/settings.h"
#include "game_fixture.h"
#include "recording_renderer.h"

using core::Screen;
using testing_support::screen_flag;

using testing_support::Game;

namespace {
// A controller with no screen on: only the prologue and the footer run.
void start_bare(Game& game) {
  game.start();
  // Start-up leaves the language screen on, so it has to be switched off after start(), not
  // before.
  screen_flag(game.g(), Screen::language_select) = 0;
}
}  // namespace

TEST(StartUp, AdvancesTheLaunchCounterAndAlwaysShowsBuild1077) {
  Game game;
  game.start();
  EXPECT_EQ(game.g().build, 1077);
  EXPECT_EQ(core::settings::read_number(game.g(), "setting.ini", "system", "build", 0), 1);
  // A second controller on the same platform stands for the next launch: it reads the counter the
  // first one stored and raises it from 1 to 2, while the build field stays 1077 both times.
  core::Controller second(game.platform());
  second.start_up();
  EXPECT_EQ(second.build, 1077);
  EXPECT_EQ(core::settings::read_number(second, "setting.ini", "system", "build", 0), 2);
}

TEST(StartUp, GivesTheTablesTheirStartValues) {
  Game game;
  game.start();
  auto& g = game.g();
  EXPECT_EQ(screen_flag(g, Screen::language_select), 1);
  EXPECT_EQ(g.m_flag, 1);
  EXPECT_EQ(g.r_flag, 1);
  EXPECT_EQ(g.wake_up, 1800);
  EXPECT_EQ(g.game_clear_tail_long, 60);
  EXPECT_EQ(g.c_hurdle, 1);
  EXPECT_EQ(g.difficulty_temp, 0.01);
  EXPECT_EQ(g.version_temp, 6);
  EXPECT_EQ(g.help_box[1].x, 100);
  EXPECT_EQ(g.help_box[1].y, 112);
  // Row 14 is at 112 + 384 = 496, twelve steps of 32 below row 1 although its index is thirteen
  // higher, so y can't be computed from the index by one even step.
  EXPECT_EQ(g.help_box[14].y, 112 + 32 * 12);
  EXPECT_EQ(g.help_box[15].x, 270);
  EXPECT_EQ(g.help_box[15].width, 90);
  EXPECT_EQ(g.help_box[15].alpha, 1);
  // The table is filled from row 1; row 0 keeps its zero.
  EXPECT_EQ(g.help_box[0].x, 0);
}

// The count starts at 1800 and loses one per frame. Reaching 0 does nothing yet; the frame after
// that reloads it and sends the message, which makes the period 1801 frames. With language 0 the
// reload still happens, but silently.
TEST(IdleMessage, RestartsEvery1801FramesAndSpeaksOnlyOnceALanguageIsChosen) {
  struct Case {
    double language;
    const char* text;
  };
  for (const Case& c : {Case{0, nullptr}, Case{1, "소년 소녀 자는 중..."}, Case{2, "ZZZ..."}}) {
    Game game;
    start_bare(game);
    game.g().language_tmp = c.language;
    // Stops on the last silent frame, so that the single frame below isolates the reload and the
    // message.
    game.frames(1800);
    EXPECT_EQ(game.g().wake_up, 0);
    EXPECT_TRUE(game.events("message").empty());
    game.frame();
    EXPECT_EQ(game.g().wake_up, 1800);
    const auto messages = game.events("message");
    if (c.text == nullptr) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0]["text"], c.text);
      EXPECT_EQ(messages[0]["frame"], 1801);
    }
  }
}

TEST(IdleMessage, HeldTouchAndKeyPressesResetTheCountButAHeldKeyDoesNot) {
  Game game;
  start_bare(game);
  game.frames(10);
  // Ten idle frames have brought the count to 1790; the press puts it back to 1800, and that frame
  // takes nothing off it.
  game.frame([](auto& in) { in.press(10, 10); });
  EXPECT_EQ(game.g().wake_up, 1800);
  game.frames(5);  // still held
  EXPECT_EQ(game.g().wake_up, 1800);
  // The frame of the release already counts as idle, hence 1799 at once.
  game.frame([](auto& in) { in.release(10, 10); });
  EXPECT_EQ(game.g().wake_up, 1799);

  // Unlike a touch, a key resets the count only in the frame it goes down, so the next frame
  // counts down although the key is still held.
  game.frame([](auto& in) { in.key_down(platform::key_left); });
  EXPECT_EQ(game.g().wake_up, 1800);
  game.frame();  // the key stays down: no new press
  EXPECT_EQ(game.g().wake_up, 1799);

  screen_flag(game.g(), Screen::replay_viewer) = 1;  // the replay viewer keeps the count full
  game.frames(3);
  EXPECT_EQ(game.g().wake_up, 1800);
}

// The view is sized from the shake before the decay is applied: the recorded frame uses 20, and
// the field reads 19 afterwards.
TEST(ScreenShake, ShrinksTheViewAndDecaysByATwentiethPerFrame) {
  Game game;
  auto& rec = testing_support::record_drawing(game.platform());
  start_bare(game);
  game.g().shake = 20;
  game.frame();
  auto views = rec.of("view");
  ASSERT_EQ(views.size(), 1u);
  // A shake of 20 takes 40 off both sides of the 360 by 640 screen. The random x offset stays
  // below those same 40 pixels, so the 320-wide view never leaves the screen sideways.
  EXPECT_EQ(views[0].a, 320);
  EXPECT_EQ(views[0].b, 600);
  EXPECT_GE(views[0].x, 0);
  EXPECT_LT(views[0].x, 40);
  EXPECT_GE(views[0].angle, -5);
  EXPECT_LT(views[0].angle, 5);
  EXPECT_EQ(game.g().shake, 19);
  game.frames(19);
  // Twenty frames have run in all, one above and nineteen here, leaving about 7.17. The tolerance
  // absorbs the rounding of repeated multiplication against a single pow.
  EXPECT_NEAR(game.g().shake, 20 * std::pow(0.95, 20), 1e-9);
  EXPECT_GT(game.g().shake, 0);  // it decays but is never set to 0

  // Set by hand because the decay alone doesn't get there; at 0 the view must be exactly the full
  // screen, with no offset or angle.
  game.g().shake = 0;
  rec.calls.clear();
  game.frame();
  views = rec.of("view");
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].x, 0);
  EXPECT_EQ(views[0].y, 0);
  EXPECT_EQ(views[0].a, 360);
  EXPECT_EQ(views[0].b, 640);
  EXPECT_EQ(views[0].angle, 0);
}

namespace {
// Gives the position of a sprite's first drawing in the recorded order, or -1 if it wasn't drawn,
// so two results can be compared to see which lies underneath. View, text and fill records are
// skipped so that their sprite field can't count as a match.
int first_of(const testing_support::RecordingRenderer& rec, platform::Sprite s) {
  for (std::size_t i = 0; i < rec.calls.size(); ++i)
    if (rec.calls[i].what != "view" && rec.calls[i].what != "text" && rec.calls[i].what != "fill" &&
        rec.calls[i].sprite == s)
      return static_cast<int>(i);
  return -1;
}
}  // namespace

// Screens are switched on directly by their index in menu. Three frames are checked for each, so a
// screen's first frame and its later ones must both keep the backdrop first.
TEST(Backdrop, IsDrawnOnceRightAfterTheViewUnderEveryScreen) {
  struct Case {
    const char* name;
    int screen;  // -1: none
  };
  for (const Case& c :
       {Case{"no screen", -1}, Case{"main menu", 2}, Case{"play", 3}, Case{"options", 7}}) {
    SCOPED_TRACE(c.name);
    Game game;
    auto& rec = testing_support::record_drawing(game.platform());
    start_bare(game);
    if (c.screen >= 0) game.g().menu[c.screen] = 1;
    for (int f = 0; f < 3; ++f) {
      // Cleared before each frame so that positions 0 and 1 below belong to this frame alone.
      rec.calls.clear();
      game.frame();
      ASSERT_GE(rec.calls.size(), 2u);
      EXPECT_EQ(rec.calls[0].what, "view");
      const auto& sky = rec.calls[1];
      EXPECT_EQ(sky.what, "sprite");
      EXPECT_EQ(sky.sprite, platform::Sprite::backdrop);
      EXPECT_EQ((std::array{sky.frame, int(sky.x), int(sky.y)}), (std::array{0, 0, 0}));
      EXPECT_EQ((std::array{sky.a, sky.b, sky.alpha, sky.angle}), (std::array{1.0, 1.0, 1.0, 0.0}));
      int skies = 0;
      // Each comparison adds 0 or 1, so the sum counts the backdrop sprites of the whole frame,
      // not just the one at position 1.
      for (const auto& call : rec.of("sprite")) skies += call.sprite == platform::Sprite::backdrop;
      EXPECT_EQ(skies, 1);
    }
  }
}

TEST(Backdrop, TheRevealShowsBetweenTheSkyAndTheBoard) {
  Game game;
  auto& rec = testing_support::record_drawing(game.platform());
  start_bare(game);
  auto& g = game.g();
  screen_flag(g, Screen::play) = 1;
  // The play screen and the reveal are switched on together, each with its start flag at 1, so a
  // single frame has to initialise and draw both.
  g.r_flag = 1;
  screen_flag(g, Screen::bonus_reveal) = 1;
  g.a_flag = 1;
  g.__main_character = 0;
  g.option_database.umbrel = 0;
  game.frame();
  const int sky = first_of(rec, platform::Sprite::backdrop);
  const int reveal = first_of(rec, platform::Sprite::reveal_art);
  const int board = first_of(rec, platform::Sprite::board);
  // Checked first because a missing sprite gives -1, which would sort below everything. Once
  // reveal is known to be drawn, reveal < board also proves that the board was.
  ASSERT_GE(reveal, 0);
  EXPECT_LT(sky, reveal);
  EXPECT_LT(reveal, board);
}

TEST(FrameCounter, StandsStillWhilePaused) {
  Game game;
  start_bare(game);
  game.frames(3);
  EXPECT_EQ(game.g().timer, 3);
  game.g().pause = 1;
  // Frames still run here, but none of them counts: six in total, with the timer staying at 3.
  game.frames(3);
  EXPECT_EQ(game.g().timer, 3);
}

TEST(Footer, ShowsTheBuildInTheChosenLanguageOnly) {
  struct Case {
    double language;
    const char* text;
  };
  for (const Case& c : {Case{0, nullptr}, Case{1, "빌드 1077 버전.안정적"},
                        Case{2, "ビルド 1077 バージョン.安定しました"}}) {
    Game game;
    auto& rec = testing_support::record_drawing(game.platform());
    start_bare(game);
    game.g().language_tmp = c.language;
    // With no screen on, the footer is the only possible source of text, so a count of one also
    // rules out a second language being drawn.
    game.frame();
    const auto texts = rec.of("text");
    if (c.text == nullptr) {
      EXPECT_TRUE(texts.empty());
    } else {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].text, c.text);
      EXPECT_EQ(texts[0].x, 0);
      EXPECT_EQ(texts[0].y, 620);
    }
  }
}

namespace {
// A returning player: language chosen, tutorial seen, today's lottery drawn, a saved round.
void make_returning_player(Game& game) {
  // Must be called before game.start(), so that the files are there when start-up and the first
  // frame look for them.
  testing_support::write_file(game.data_dir(), "setting.ini",
                              "[system]\nlanguage = 1\ntutorial = 1\n[game]\nreplay = 1\n");
  testing_support::write_file(game.data_dir(), "day_db.ini", "[system]\nday = 1\n");
}
}  // namespace

// Screens run in a fixed order within a frame, and a start flag stays at 1 until its screen has
// run and cleared it. Reading that flag after a frame therefore tells whether a newly opened
// screen has already started or is still waiting for its turn.
TEST(ScreenSwitch, ALaterScreenStartsInTheSameFrameAnEarlierOneInTheNext) {
  Game game(1, 1);
  make_returning_player(game);
  game.start();
  auto& g = game.g();
  game.frame();
  // The language screen handed over and the main menu (later in the order) initialised.
  EXPECT_EQ(screen_flag(g, Screen::language_select), 0);
  // The flag is on and m_flag is already 0: the menu was opened and initialised within one frame.
  EXPECT_EQ(screen_flag(g, Screen::main_menu), 1);
  EXPECT_EQ(g.m_flag, 0);
  EXPECT_EQ(g.gradation, 40);
  // The main menu asked for the attract demo; the play screen comes earlier in the order.
  EXPECT_EQ(screen_flag(g, Screen::play), 1);
  // Play was switched on after its turn had passed, so its start flag is still pending; the next
  // frame clears it and sets tail_long to 1.
  EXPECT_EQ(g.r_flag, 1);
  game.frame();
  EXPECT_EQ(g.r_flag, 0);
  EXPECT_EQ(g.tail_long, 1);
}

TEST(ScreenSwitch, TheMainMenuFinishesItsFrameAndTheHighScoreScreenStartsInIt) {
  Game game(1, 1);
  make_returning_player(game);
  auto& rec = testing_support::record_drawing(game.platform());
  game.start();
  // Button positions ease in over many frames, so an earlier press at the final position could
  // miss.
  game.frames(90);  // the buttons have arrived
  auto& g = game.g();
  // Leaves only the calls of the press frame, so menu drawings from the 90 frames before can't
  // satisfy the check below.
  rec.calls.clear();
  game.frame([](auto& in) { in.press(40, 300); });  // button 4
  EXPECT_EQ(screen_flag(g, Screen::main_menu), 0);
  EXPECT_EQ(screen_flag(g, Screen::high_score), 1);
  EXPECT_EQ(g.m_flag, 0);  // consumed by the high score screen in this same frame
  // Both screens drew: the main menu's label cells and the high score title.
  bool menu_drew = false, high_score_drew = false;
  // Each screen is recognised by a sprite of its own; finding both in one frame shows that the
  // menu went on drawing after the press had switched it off.
  for (const auto& c : rec.calls) {
    menu_drew |= c.sprite == platform::Sprite::belk_font;
    high_score_drew |= c.sprite == platform::Sprite::hiscore;
  }
  EXPECT_TRUE(menu_drew);
  EXPECT_TRUE(high_score_drew);
}
