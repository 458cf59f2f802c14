// screens_high_score_test.cpp -- the high score screen's count-up, corner and voice tap, and
// the maker screen's sliding picture, page, sound and music.
#include "screens_fixture.h"

using core::Screen;
using testing_support::screen_flag;

using namespace screens_test;
using platform::Sound;

namespace {

// Writes the target digits into row 2, units at index 9 and leading zeros down to index 1: 305
// puts 3 at 7, 0 at 8 and 5 at 9. The screen then counts row 3 up toward them. Nine digits is the
// most that fits.
void set_high_score_digits(Game& game, long long score) {
  for (int i = 9; i >= 1; --i, score /= 10)
    game.g().score_box[2][i] = static_cast<double>(score % 10);
}

// Compares the digits on show in row 3 with their targets in row 2. All nine must agree, so a
// leftover in a leading place also counts as unfinished.
bool digits_shown(Game& game) {
  for (int i = 1; i <= 9; ++i)
    if (game.g().score_box[3][i] != game.g().score_box[2][i]) return false;
  return true;
}

}  // namespace

TEST(ScreensHighScore, CountsUpOneDigitAFrameUnitsFirst) {
  struct Case {
    long long score;
    int frames;  // frames until every digit stands at its target
  };
  // Each frame raises one digit by one, so the time is the sum of the digits: 3 + 0 + 5 = 8, and
  // nine nines take 81. A score of 0 still needs one frame, in which the entry clears the old
  // digits.
  for (const Case c : {Case{305, 8}, Case{0, 1}, Case{10, 1}, Case{999999999, 81}}) {
    SCOPED_TRACE(c.score);
    Game game;
    open_screen(game, 6);
    set_high_score_digits(game, c.score);
    game.g().score_box[3][5] = 7;  // left from an earlier visit: the entry clears it
    // Stopping one frame short and then adding one pins the exact frame. Where one frame is
    // enough, none has run yet and the check below is skipped.
    game.frames(c.frames - 1);
    if (c.frames > 1) {
      EXPECT_FALSE(digits_shown(game));
    }
    game.frame();
    EXPECT_TRUE(digits_shown(game));
  }
}

TEST(ScreensHighScore, UnitsCountBeforeTheHundreds) {
  Game game;
  open_screen(game, 6);
  set_high_score_digits(game, 305);
  // Five frames fill the units. The zero in the tens costs no frame, so the sixth already raises
  // the hundreds.
  game.frames(5);
  EXPECT_EQ(game.g().score_box[3][9], 5);
  EXPECT_EQ(game.g().score_box[3][7], 0);
  game.frame();
  EXPECT_EQ(game.g().score_box[3][7], 1);
}

TEST(ScreensHighScore, CornerShowsTheLeaderboardWithoutSignIn) {
  Game game;
  open_screen(game, 6);
  game.frame();
  ASSERT_FALSE(game.platform().achievements().is_signed_in());
  // 310 is the first column of the corner and 309 lies just outside, so the two presses may open
  // the leaderboard only once.
  press(game, 310, 34);
  press(game, 309, 10);
  EXPECT_EQ(game.events("show_leaderboard").size(), 1u);
}

// The leaderboard gives the best score the service holds, in the player's language.
TEST(ScreensHighScore, LeaderboardReadsInThePlayersLanguage) {
  struct Case {
    double language;
    std::vector<std::string> cards;
  };
  // Language 0 means none is chosen yet, and then both cards appear, Korean first.
  const Case cases[] = {{1, {"최고 점수\n\n3045점"}}, {2, {"ハイスコア\n\n3045点"}},
                        {0, {"최고 점수\n\n3045점", "ハイスコア\n\n3045点"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Game game;
    testing_support::write_file(game.data_dir(), "achievements.json",
                                R"({"scores": {"board_high_score": 3045}})");
    open_screen(game, 6, c.language);
    game.frame();
    press(game, 330, 10);
    const auto boxes = game.events("message");
    // Stops the test on a wrong count, since the loop below indexes the expected cards by the
    // boxes received.
    ASSERT_EQ(boxes.size(), c.cards.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]["text"], c.cards[i]);
  }
}

TEST(ScreensHighScore, BackKeyReturnsToTheMainMenu) {
  for (double sound : {1.0, 0.0}) {
    Game game;
    open_screen(game, 6);
    game.g().option_database.sound = sound;
    game.frame();
    screen_flag(game.g(), Screen::main_menu) = 0;  // keep the main menu itself out of this test
    game.frame([](platform::ScriptedInput& in) { in.key_down(platform::key_back); });
    EXPECT_EQ(screen_flag(game.g(), Screen::high_score), 0);
    EXPECT_EQ(screen_flag(game.g(), Screen::main_menu), 1);
    // The one-shot entry flag must be raised again, so that the main menu runs its own entry step.
    EXPECT_EQ(game.g().m_flag, 1);
    EXPECT_EQ(game.sound_played("cancel_bgm"), sound == 1);
  }
}

// Screens 6 and 7 refuse the voice tap while a line of character 0 plays, whoever speaks.
TEST(ScreensHighScore, VoiceTapWaitsForCharacterZerosLines) {
  struct Case {
    int screen;
    bool vessa_playing;
    bool lumo_expected;
  };
  for (const Case c :
       {Case{6, false, true}, Case{6, true, false}, Case{7, false, true}, Case{7, true, false}}) {
    SCOPED_TRACE(c.screen);
    Game game;
    open_screen(game, c.screen);
    // The speaker is character 1, whose lines begin with "lumo", while the blocking line belongs
    // to character 0. The cases thus show that the wait does not depend on who speaks.
    game.g().__main_character = 1;
    game.g().option_database.sound = 1;
    game.frame();
    if (c.vessa_playing)
      game.g().audio().play(Sound::vessa2, true);  // looped: playing whatever its length
    // Drops the sounds made so far, so only what the press causes is counted.
    game.clear_events();
    press(game, 200, 600);
    bool lumo = false;
    for (const auto& e : game.events("sound"))
      if (std::string(e["name"]).starts_with("lumo")) lumo = true;
    EXPECT_EQ(lumo, c.lumo_expected);
  }
}

TEST(ScreensMaker, PictureSlidesInFromTheRightAndIsHitWhereItIsDrawn) {
  Game game;
  open_screen(game, 5);
  game.frame();
  const auto& box = game.g().talvern_database;
  // The picture starts at 360 and covers a tenth of the remaining way to 46 each frame: the first
  // step is 314 / 10 = 31.4, which leaves it at 328.6.
  EXPECT_DOUBLE_EQ(box.x, 360 - 314.0 / 10);
  EXPECT_EQ(box.y, 168);
  // Still sliding: the press is tested where the picture stands after this frame's step.
  auto next_x = [&] { return box.x + (46 - box.x) / 10; };
  press(game, next_x() - 1, 300);
  EXPECT_TRUE(game.events("url").empty());
  press(game, next_x() + 1, 300);
  ASSERT_EQ(game.events("url").size(), 1u);
  // The expected address goes through the same lookup of maker_url, so a configured value does not
  // break the test.
  EXPECT_EQ(
      game.events("url")[0]["address"],
      game.platform().config().setting("maker_url", "https://github.com/snowfield-studio/snake"));
  // The picture is not required to land exactly: after 200 more frames 0.9^200 of the way is left,
  // well under the tolerance of 1e-6.
  game.frames(200);
  EXPECT_NEAR(box.x, 46, 1e-6);
}

TEST(ScreensMaker, TapSoundsAndPostsOnlyWithSoundEffects) {
  for (double sound : {1.0, 0.0}) {
    SCOPED_TRACE(sound);
    Game game;
    open_screen(game, 5);
    game.g().option_database.sound = sound;
    // Leaves the picture less than a hundredth of a pixel from rest, so x = 180 is well inside it.
    game.frames(100);
    press(game, 180, 300);
    // The page opens either way; with sound effects off, both the sound and the achievement are
    // left out.
    EXPECT_EQ(game.events("url").size(), 1u);
    EXPECT_EQ(game.sound_played("ok_bgm"), sound == 1);
    EXPECT_EQ(game.events("achievement").size(), sound == 1 ? 1u : 0u);
  }
}

TEST(ScreensMaker, MusicStartsOnEntryOnlyWithMusicOn) {
  for (double music : {1.0, 0.0}) {
    Game game;
    open_screen(game, 5);
    game.g().option_database.music = music;
    game.frame();
    EXPECT_EQ(game.g().audio().is_playing(Sound::bgm), music == 1);
    // Leaving has to work whether or not music was started on entry.
    back_key(game);
    EXPECT_EQ(screen_flag(game.g(), Screen::maker), 0);
  }
}
