// front_screens_test.cpp -- the rules of the language bars, the tutorial pages, the main
// menu's swipe and help panel, and the difficulty strips that are easy to get wrong.
#include <ostream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "game_fixture.h"
#include "recording_renderer.h"

using core::Screen;
using testing_support::screen_flag;

using testing_support::Game;
using testing_support::write_file;
namespace settings = core::settings;

namespace {

// A game on day 1 of the month, driven one touch at a time.
class FrontGame : public ::testing::Test {
 protected:
  core::Controller& g() { return game.g(); }

  void press(double x, double y) { game.frame([&](auto& in) { in.press(x, y); }); }
  void release(double x, double y) {
    game.frame([&](auto& in) {
      in.move(x, y);
      in.release(x, y);
    });
  }
  // Takes two frames, one for each half. Tests that count frames after a tap have to include both.
  void tap(double x, double y) {
    press(x, y);
    release(x, y);
  }
  void back_key() {
    game.frame([](auto& in) {
      in.key_down(platform::key_back);
      in.key_up(platform::key_back);
    });
  }

  // Language stored, tutorial seen, today's lottery drawn: frame 1 opens the main menu, and
  // after 60 more frames its buttons stand within a pixel of rest.
  void start_at_main_menu(const std::string& system_keys = "") {
    // The extra text lands at the end of the [system] section, so it may add keys there or open a
    // section of its own, as the demo test does with [game]. Each line in it needs its own
    // newline.
    write_file(game.data_dir(), "setting.ini",
               "[system]\nlanguage = 1\ntutorial = 1\n" + system_keys);
    write_file(game.data_dir(), "day_db.ini", "[system]\nday = 1\n");
    game.start();
    game.frame();
    // A failed assertion here returns from this helper alone; the calling test goes on and will
    // fail in later checks too, so read the first failure.
    ASSERT_EQ(screen_flag(g(), Screen::main_menu), 1);
    game.frames(60);
  }

  // The x of entry 0 serves as the open flag, not as a position.
  bool help_open() { return g().help_box[0].x == 1; }

  Game game;
};

// ---- language screen

struct LanguageTouch {
  double press_x, press_y, release_x, release_y;
  // The language expected after the release, 0 meaning that nothing was chosen. The test derives
  // the screen, the stored value and the sound from this one number.
  double language;
};

std::ostream& operator<<(std::ostream& os, const LanguageTouch& c) {
  return os << "press " << c.press_x << "," << c.press_y << " release " << c.release_x << ","
            << c.release_y;
}

// FrontGame already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FrontLanguageBars : public FrontGame, public ::testing::WithParamInterface<LanguageTouch> {};

TEST_P(FrontLanguageBars, ChooseOnReleaseWhereTheTouchEnds) {
  const auto& c = GetParam();
  game.start();
  game.frames(60);
  press(c.press_x, c.press_y);
  EXPECT_EQ(g().language_tmp, 0) << "a press alone chooses nothing";
  EXPECT_EQ(screen_flag(g(), Screen::language_select), 1);
  release(c.release_x, c.release_y);
  EXPECT_EQ(g().language_tmp, c.language);
  EXPECT_EQ(screen_flag(g(), Screen::language_select), c.language == 0 ? 1 : 0);
  // The fallback is 0 as well, so a touch that chose nothing passes whether the key is missing or
  // holds 0.
  EXPECT_EQ(settings::read_number(g(), settings::setting_ini, "system", "language", 0),
            c.language);
  EXPECT_EQ(game.sound_played("ok_bgm"), c.language != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, FrontLanguageBars,
    ::testing::Values(LanguageTouch{180, 95, 180, 95, 1},    // on and off the Korean bar
                      LanguageTouch{180, 95, 180, 300, 0},   // pressed on a bar, released off
                      LanguageTouch{180, 300, 180, 135, 2},  // pressed off, released on Japanese
                      LanguageTouch{180, 55, 180, 55, 0},    // the title bar does nothing
                      LanguageTouch{180, 110, 180, 110, 1},  // bottom edge of the Korean bar
                      LanguageTouch{180, 115, 180, 115, 0}));  // between the bars

TEST_F(FrontGame, LanguageBarIsChosenWhileRisingAndTheOkSoundIgnoresTheEffectsOption) {
  game.start();
  game.frames(9);
  const auto& bar = g().box_database[2];
  // Worked out by hand because the release frame eases the bar once more before the touch is
  // judged. The value must be taken before that frame, since bar is a reference and moves with it.
  const double y_next = bar.y + (bar.target_y - bar.y) / 10;  // where it stands in frame 10
  // Makes sure the case is a real one: the Korean bar rests around y 95, so a bar below 250 is
  // still far from its place.
  ASSERT_GT(y_next, 250);
  g().option_database.sound = 0;
  // No press comes first: the release alone makes the choice, and 15 pixels below the bar's top is
  // inside it.
  release(180, y_next + 15);
  EXPECT_EQ(g().language_tmp, 1);
  EXPECT_TRUE(game.sound_played("ok_bgm"));
}

TEST_F(FrontGame, DamagedStoredLanguageAndCharacterAskAgainWithCharacterZero) {
  // Both values are out of range. They fall back to 0 and are not clamped to the nearest valid
  // one, so the language screen opens as on a first start and the pose comes from character 0's
  // range, 0 to 6.
  write_file(game.data_dir(), "setting.ini", "[system]\nlanguage = 7\n__main_character = 40\n");
  game.start();
  game.frame();
  EXPECT_EQ(screen_flag(g(), Screen::language_select), 1);
  EXPECT_EQ(g().language_tmp, 0);
  EXPECT_EQ(g().__main_character, 0);
  EXPECT_GE(g().version_select, 0);
  EXPECT_LE(g().version_select, 6);
}

// ---- tutorial

class FrontTutorial : public FrontGame {
 protected:
  // Language stored, tutorial not yet seen, a saved round: frame 1 redirects (and asks for
  // the attract demo), frame 2 opens the tutorial, which stops the demo before it starts.
  void SetUp() override {
    // The missing tutorial key is what causes the redirect, and replay = 1 is what asks for the
    // demo. If an assertion in here fails, GoogleTest skips the body of the test.
    write_file(game.data_dir(), "setting.ini",
               "[system]\nlanguage = 1\n[game]\nreplay = 1\n");
    write_file(game.data_dir(), "day_db.ini", "[system]\nday = 1\n");
    game.start();
    game.frame();
    ASSERT_EQ(screen_flag(g(), Screen::play), 1);
    game.frame();
    ASSERT_EQ(screen_flag(g(), Screen::tutorial), 1);
    ASSERT_EQ(screen_flag(g(), Screen::main_menu), 0);
    ASSERT_EQ(screen_flag(g(), Screen::play), 0);
    ASSERT_TRUE(g().live_play());
  }
};

TEST_F(FrontTutorial, TapsPassPagesAndTheBackKeyBringsTheLastOneBack) {
  EXPECT_EQ(g().show_part, 0);
  tap(10, 10);
  EXPECT_EQ(g().show_part, 1);
  // The tap took two frames, so this is the 20th since the press, and page 1 is still faintly
  // visible. The next frame takes it to 0 or below.
  game.frames(18);
  EXPECT_GT(g().tutor_box[1], 0) << "20 frames of fade";
  game.frame();
  EXPECT_LE(g().tutor_box[1], 0);
  back_key();
  EXPECT_EQ(g().show_part, 0);
  // With the key's own frame this makes 21, enough for page 1 to be fully opaque again. No exit
  // may have been logged by then, since the first back key was spent on the page.
  game.frames(20);
  EXPECT_NEAR(g().tutor_box[1], 1, 1e-9);
  EXPECT_TRUE(game.events("exit").empty());
  back_key();
  EXPECT_EQ(game.events("exit").size(), 1u) << "back on page 1 leaves the application";
}

// Pages 1 and 2 are passed with their fades completed, then page 3 is interrupted halfway to show
// that the flag depends on the fade ending and not on the press.
TEST_F(FrontTutorial, TheLastFadeStoresTheFlagAndOpensTheMainMenuInTheSameFrame) {
  for (int page = 1; page <= 2; ++page) {
    press(10, 10);
    game.frames(21);
  }
  press(10, 10);
  game.frames(5);
  // Taps during the last fade-out do nothing more; the back key brings page 3 back.
  press(10, 10);
  EXPECT_EQ(g().show_part, 3);
  back_key();
  EXPECT_EQ(g().show_part, 2);
  // Starts the last fade afresh after the back key undid it. The tutorial flag must still read 0
  // here, so quitting during the fade shows the tutorial again next time.
  press(10, 10);
  EXPECT_EQ(settings::read_number(g(), settings::setting_ini, "system", "tutorial", 0), 0);
  int frames = 0;
  // Runs until the screen closes itself, so the checks below see the very frame in which that
  // happens. The limit of 100 keeps a fade that does not end from hanging the test.
  while (screen_flag(g(), Screen::tutorial) == 1 && frames < 100) {
    game.frame();
    ++frames;
  }
  EXPECT_LE(g().tutor_box[3], 0);
  EXPECT_EQ(screen_flag(g(), Screen::main_menu), 1);
  EXPECT_EQ(g().m_flag, 0) << "the main menu initialised in the same frame";
  EXPECT_EQ(g().gradation, 40);
  EXPECT_EQ(settings::read_number(g(), settings::setting_ini, "system", "tutorial", 0), 1);
}

// ---- main menu: swipe, help panel, buttons

struct Swipe {
  // The press decides whether the swipe is armed, the release whether it counts. The y is the same
  // for both in the test, so x alone matters.
  double character, press_x, release_x;
  double character_after;
};

std::ostream& operator<<(std::ostream& os, const Swipe& c) {
  return os << "character " << c.character << " press x " << c.press_x << " release x "
            << c.release_x;
}

class FrontSwipe : public FrontGame, public ::testing::WithParamInterface<Swipe> {};

// Two limits, both inclusive: a press at x 280 or more arms the swipe, and a release at x 180 or
// less carries it out. The release disarms it in either case.
TEST_P(FrontSwipe, ArmsAtTheRightEdgeAndChangesOnReleaseLeftOfTheMiddle) {
  const auto& c = GetParam();
  start_at_main_menu("__main_character = " + std::to_string(static_cast<int>(c.character)) +
                     "\n");
  press(c.press_x, 600);
  EXPECT_EQ(g().rdy_change, c.press_x >= 280 ? 1 : 0);
  release(c.release_x, 600);
  EXPECT_EQ(g().rdy_change, 0);
  EXPECT_EQ(g().__main_character, c.character_after);
  const bool changed = c.character_after != c.character;
  // The start-up file leaves this key out, so it begins at 0, and a swipe that falls short must
  // not mark the gesture as learned.
  EXPECT_EQ(g().guesture_tutorial, changed ? 1 : 0);
  // Seven poses for each character: after a swipe to character 1 the pose must lie in 7 to 13. A
  // pose kept from the old character would fall outside.
  EXPECT_GE(g().version_select, 7 * g().__main_character);
  EXPECT_LE(g().version_select, 7 * g().__main_character + 6);
}

// The first three rows stand on either side of the limits: 280 to 180 works, 181 ends too far
// right, 279 is not armed. The last row wraps from character 2 back to 0, so there are three
// characters.
INSTANTIATE_TEST_SUITE_P(Boundaries, FrontSwipe,
                         ::testing::Values(Swipe{0, 280, 180, 1}, Swipe{0, 280, 181, 0},
                                           Swipe{0, 279, 100, 0}, Swipe{1, 360, 0, 2},
                                           Swipe{2, 300, 180, 0}));

TEST_F(FrontGame, HelpPanelOpensOnItsButtonAndClosesOnAPressOutside) {
  start_at_main_menu();
  // One press in a running sequence. The steps are not independent: each starts from the panel
  // state the one before left behind. key_press is expected to be 1 for a press that opens or
  // closes the panel and 0 for one that leaves it as it was.
  struct Step {
    double x, y;
    bool open_after;
    double key_press;
  };
  const Step steps[] = {
      {300, 120, true, 1},   // the help button opens it
      {180, 300, true, 0},   // a press inside the panel leaves it open
      {100, 528, true, 0},   // the panel's corner is inside, inclusive
      {300, 120, false, 1},  // the help button lies outside the panel: it closes
      {300, 120, true, 1},   // and opens again
      {50, 600, false, 1},   // a press outside closes it
      {50, 600, false, 0},   // closed stays closed
  };
  for (const auto& s : steps) {
    press(s.x, s.y);
    EXPECT_EQ(help_open(), s.open_after) << s.x << "," << s.y;
    EXPECT_EQ(g().key_press, s.key_press) << s.x << "," << s.y;
    // Lifts the finger before the next step. The help button at x 300 lies in the zone that arms a
    // swipe, but a release at the same x is right of the middle, so the character does not change.
    release(s.x, s.y);
  }
}

TEST_F(FrontGame, HelpStripsFadeInFromZeroEachTimeThePanelOpens) {
  start_at_main_menu();
  press(300, 120);
  EXPECT_EQ(g().help_box[2].alpha, 0);
  game.frames(10);
  // Each frame closes a tenth of the gap to 1, so after n frames the opacity is 1 - 0.9^n, about
  // 0.651 after ten. The tolerance covers rounding over the repeated steps.
  EXPECT_NEAR(g().help_box[2].alpha, 1 - 0.9 * 0.9 * 0.9 * 0.9 * 0.9 * 0.9 * 0.9 * 0.9 * 0.9 * 0.9,
              1e-12);
  EXPECT_EQ(g().help_box[1].alpha, 0) << "the panel itself is never eased";
  // Closes and reopens the panel. Another strip is checked this time, so a reset that reached just
  // the first one would be noticed.
  press(50, 600);
  press(300, 120);
  EXPECT_EQ(g().help_box[14].alpha, 0);
}

// A point on button 4 with the help panel open. The button reaches from outside the panel to
// beneath it: the panel's left edge is at x 100, so 20 is outside and 110 inside.
struct ButtonUnderPanel {
  double x;
  bool stays_open;
};

std::ostream& operator<<(std::ostream& os, const ButtonUnderPanel& c) {
  return os << "press x " << c.x;
}

class FrontHelpAndButton : public FrontGame,
                           public ::testing::WithParamInterface<ButtonUnderPanel> {};

// The same press serves both the button and the panel. The button acts in both cases; the panel
// judges the point by itself, so it can stay open although the menu has been left.
TEST_P(FrontHelpAndButton, APressOnAButtonActsAndClosesThePanelUnlessInsideIt) {
  start_at_main_menu();
  tap(300, 120);
  ASSERT_TRUE(help_open());
  press(GetParam().x, 300);  // button 4, the high score screen
  EXPECT_EQ(screen_flag(g(), Screen::main_menu), 0);
  EXPECT_EQ(screen_flag(g(), Screen::high_score), 1);
  EXPECT_EQ(help_open(), GetParam().stays_open);
}

INSTANTIATE_TEST_SUITE_P(Points, FrontHelpAndButton,
                         ::testing::Values(ButtonUnderPanel{20, false},
                                           ButtonUnderPanel{110, true}));

TEST_F(FrontGame, ReplayButtonAnswersWithAMessageWithoutASavedRound) {
  start_at_main_menu();
  press(20, 240);
  ASSERT_EQ(game.events("message").size(), 1u);
  EXPECT_EQ(game.events("message")[0]["text"], "리플레이 데이터를 주세요오오오옹~");
  EXPECT_EQ(screen_flag(g(), Screen::main_menu), 1);
  EXPECT_EQ(screen_flag(g(), Screen::replay_viewer), 0);
}

TEST_F(FrontGame, DeveloperModeTurnsTheDemoOffAndTheReplayButtonOnlyGreets) {
  // Written out in full because the helper stores language 1. A saved round is present on purpose:
  // developer mode has to override it, which is why replay is expected to read 0 below.
  write_file(game.data_dir(), "setting.ini",
             "[system]\nlanguage = 2\ntutorial = 1\ndev = 1\n[game]\nreplay = 1\n");
  write_file(game.data_dir(), "day_db.ini", "[system]\nday = 1\n");
  game.start();
  game.frame();
  EXPECT_EQ(screen_flag(g(), Screen::play), 0);
  EXPECT_EQ(g().r_flag, 0);
  EXPECT_EQ(g().background_process, 0);
  EXPECT_EQ(g().replay, 0);
  game.frames(60);
  press(20, 240);
  ASSERT_EQ(game.events("message").size(), 1u);
  EXPECT_EQ(game.events("message")[0]["text"], "developer mod accepted");
  EXPECT_EQ(screen_flag(g(), Screen::replay_viewer), 0);
}

TEST_F(FrontGame, ASavedRoundStartsTheAttractDemoBeneathTheMenu) {
  // The added text opens a [game] section, so replay is not read as a [system] key.
  start_at_main_menu("[game]\nreplay = 1\n");
  EXPECT_EQ(screen_flag(g(), Screen::play), 1);
  EXPECT_EQ(g().background_process, 1);
  EXPECT_EQ(g().replay, 1);
  press(20, 240);
  EXPECT_EQ(screen_flag(g(), Screen::replay_viewer), 1);
  EXPECT_EQ(screen_flag(g(), Screen::main_menu), 0);
  EXPECT_TRUE(game.sound_played("ok_bgm"));
}

TEST_F(FrontGame, AchievementsCornerOpensOnlyWhenSignedIn) {
  start_at_main_menu();
  ASSERT_TRUE(game.platform().achievements().is_signed_in());
  press(310, 34);
  EXPECT_EQ(game.events("show_achievements").size(), 1u);
  EXPECT_EQ(g().rdy_change, 1) << "the corner lies in the swipe's arming zone";
  // Released right of the middle, so the armed swipe changes nothing. The next press, at x 309, is
  // one pixel left of the corner, and the count must stay at 1.
  release(309, 0);
  press(309, 0);
  EXPECT_EQ(game.events("show_achievements").size(), 1u);
}

// The card names the game's achievements in the player's language (both, one card after the
// other, while none is chosen), stars those earned, gives the percentage of one under way and
// counts only this game's: never the service's identifiers.
TEST_F(FrontGame, AchievementsCardReadsInThePlayersLanguage) {
  struct Case {
    double language;
    std::vector<std::vector<std::string>> cards;  // what each card shown holds
  };
  const std::vector<std::string> korean = {"업적", "16개 중 1개 달성", "★ 메인 메뉴에 들어가기",
                                           "☆ 라운드 클리어 (40%)", "☆ 20000점 달성"};
  const std::vector<std::string> japanese = {"実績", "16個中1個達成", "★ メインメニューに入る",
                                             "☆ ラウンドクリア (40%)", "☆ 20000点達成"};
  const Case cases[] = {{1, {korean}}, {2, {japanese}}, {0, {korean, japanese}}};
  // ach_clear at 40 gives the line with the percentage. ach_old_name is fully earned but not one
  // of the game's, so the count must stay at 1 of 16, that one being the main menu entry earned
  // during start-up; counting the stranger would make it 2.
  write_file(game.data_dir(), "achievements.json",
             R"({"achievements": {"ach_clear": 40, "ach_old_name": 100}})");
  start_at_main_menu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // Set in memory between presses, so one running game covers all three cases. Language 0 cannot
    // be reached from the menu by normal play and expects two message boxes.
    g().language_tmp = c.language;
    game.clear_events();
    press(310, 34);
    release(309, 0);
    const auto boxes = game.events("message");
    ASSERT_EQ(boxes.size(), c.cards.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const auto text = boxes[i]["text"].get<std::string>();
      // Looks for each line somewhere in the text, so the order and the other achievements are
      // left open.
      for (const auto& line : c.cards[i]) EXPECT_NE(text.find(line), std::string::npos) << text;
      EXPECT_EQ(text.find("ach_"), std::string::npos) << text;
    }
  }
}

// ---- difficulty select

struct StripPress {
  double y;
  double level;  // 0: no strip
};

std::ostream& operator<<(std::ostream& os, const StripPress& c) { return os << "y " << c.y; }

class FrontStrips : public FrontGame, public ::testing::WithParamInterface<StripPress> {};

// The strips slide in sideways, hence the 60 frames before the press; x 180 is the middle of the
// screen.
TEST_P(FrontStrips, StandardStripsAre95HighWithAOnePixelGap) {
  start_at_main_menu();
  tap(20, 120);  // button 1, the standard game
  ASSERT_EQ(screen_flag(g(), Screen::difficulty_select), 1);
  game.frames(60);
  press(180, GetParam().y);
  const double level = GetParam().level;
  EXPECT_EQ(screen_flag(g(), Screen::play), level == 0 ? 0 : 1);
  EXPECT_EQ(screen_flag(g(), Screen::difficulty_select), level == 0 ? 1 : 0);
  // Without a strip no round was requested, so the profile checks below do not apply.
  if (level == 0) return;
  EXPECT_EQ(g().set_difficulty, level);
  EXPECT_EQ(g().r_flag, 1);
  // Hurdle sets grow with the level and stop at 2: level 1 has 0, level 2 has 1, levels 3 and 4
  // have 2. Level 4 differs from level 3 by the darkness.
  EXPECT_EQ(g().difficulty_database.hurdle_sets, level == 1 ? 0 : level == 2 ? 1 : 2);
  EXPECT_EQ(g().difficulty_database.darkness_on, level == 4 ? 1 : 0);
  EXPECT_EQ(g().difficulty_database.rival_on, 0);
}

// The strips repeat every 96 pixels, 95 of strip and 1 of gap. Strip 1 covers 84.5 to 179.5 with
// both ends included, strip 2 starts at 180.5, and strip 4 ends at 84.5 + 3 * 96 + 95 = 467.5. The
// whole numbers 84, 180, 276 and 468 therefore hit nothing.
INSTANTIATE_TEST_SUITE_P(Gaps, FrontStrips,
                         ::testing::Values(StripPress{84, 0}, StripPress{84.5, 1},
                                           StripPress{179.5, 1}, StripPress{180, 0},
                                           StripPress{180.5, 2}, StripPress{276, 0},
                                           StripPress{300, 3}, StripPress{467.5, 4},
                                           StripPress{468, 0}));

TEST_F(FrontGame, RivalGameShowsAndAnswersOnlyTheLevelFiveStrip) {
  start_at_main_menu();
  tap(20, 180);  // button 2, the rival game
  ASSERT_EQ(screen_flag(g(), Screen::difficulty_select), 1);
  EXPECT_EQ(g().difficulty_database.rival_on, 1);
  game.frames(60);
  EXPECT_EQ(g().difficulty_select_box[1].x, -306) << "standard strips stay where they start";
  // In the standard game y 130 would start level 1. Here that strip is not shown, so the press
  // must leave the screen open.
  press(180, 130);
  EXPECT_EQ(screen_flag(g(), Screen::difficulty_select), 1);
  // This y belongs to strip 2 in the standard game. Level 5 is expected, so the position has to be
  // read against the strip on show.
  press(180, 272);
  EXPECT_EQ(screen_flag(g(), Screen::play), 1);
  EXPECT_EQ(g().set_difficulty, 5);
  EXPECT_EQ(g().difficulty_database.hurdle_sets, 2);
  EXPECT_EQ(g().difficulty_database.darkness_on, 1);
}

TEST_F(FrontGame, BackKeyLeavesTheStripsAndTheStandardButtonClearsTheProfileAgain) {
  start_at_main_menu();
  // Choosing the rival game sets rival_on in the profile, and the back key does not have to undo
  // it. The check after the second visit shows that the standard button clears it.
  tap(20, 180);
  back_key();
  EXPECT_EQ(screen_flag(g(), Screen::difficulty_select), 0);
  EXPECT_EQ(screen_flag(g(), Screen::main_menu), 1);
  EXPECT_TRUE(game.sound_played("cancel_bgm"));
  game.frame();  // the main menu comes earlier in the frame: it starts in the next one
  // One easing step from -360: a tenth of the way, 36, is done. Had the buttons kept their old
  // places, x would be near 0.
  EXPECT_EQ(g().main_menu_box[1].x, -324) << "the buttons slide in again";
  game.frames(60);
  press(20, 120);
  EXPECT_EQ(g().difficulty_database.rival_on, 0);
  EXPECT_EQ(g().difficulty_select_box[2].x, 378) << "the strips slide in again";
}

}  // namespace

// ---- drawing

TEST_F(FrontGame, SwipePortraitsFollowTheFingerWithClampedOpacitiesAndUmbrelSilhouettes) {
  start_at_main_menu("umbrelmod = 1\n");
  auto& drawn = testing_support::record_drawing(game.platform());
  // Pressing right of x 280 arms the swipe, without which the portraits would not follow the
  // finger.
  press(300, 600);
  // Throws away what the press frame drew, so the two portraits counted below come from the single
  // frame with the finger at x 100.
  drawn.calls.clear();
  // Moves without lifting, since a release would complete the swipe. With the middle at 180, k is
  // (100 - 180) / 180 = -4/9, and across the 360 pixel screen that puts the next portrait at 360 *
  // -4/9 = -160.
  game.frame([](auto& in) { in.move(100, 600); });  // left of the middle: k = -4/9
  std::vector<testing_support::DrawCall> portraits;
  for (const auto& c : drawn.of("sprite"))
    if (c.sprite == platform::Sprite::version) portraits.push_back(c);
  ASSERT_EQ(portraits.size(), 2u);
  const double pose = g().version_select;
  // The next character (1, anchored at 0, 0) first, then the current one (0) over it.
  EXPECT_EQ(portraits[0].frame, pose + 7);
  EXPECT_NEAR(portraits[0].x, -160, 1e-9);
  EXPECT_EQ(portraits[0].y, 0);
  // A finger left of the middle drives both opacities to their limits: the next character is held
  // at 1 and the current one at 0, though both are still drawn.
  EXPECT_EQ(portraits[0].alpha, 1);
  EXPECT_EQ(portraits[1].frame, pose);
  EXPECT_EQ(portraits[1].x, 13);
  EXPECT_EQ(portraits[1].y, 161);
  EXPECT_EQ(portraits[1].alpha, 0);
  for (const auto& p : portraits) EXPECT_EQ(p.blend, platform::black);
}

TEST_F(FrontGame, StripsComeFromTheLanguagesFrameOfTheSheet) {
  start_at_main_menu();
  g().language_tmp = 2;
  // The recorder has to be in place before the press, because the difficulty screen draws its
  // strip in that same frame.
  auto& drawn = testing_support::record_drawing(game.platform());
  press(20, 180);  // the rival game: the level-5 strip alone
  std::vector<testing_support::DrawCall> strips;
  for (const auto& c : drawn.of("part"))
    if (c.sprite == platform::Sprite::difficult) strips.push_back(c);
  ASSERT_EQ(strips.size(), 1u);
  // The frame is one less than the language number: language 2 uses frame 1. The cells in a frame
  // are stacked 95 pixels apart, so the fifth starts at 4 * 95 = 380.
  EXPECT_EQ(strips[0].frame, 1);
  EXPECT_EQ(strips[0].b, 95 * 4) << "the level-5 cell";
  EXPECT_EQ(strips[0].c, 252);
  EXPECT_EQ(strips[0].d, 95);
}
