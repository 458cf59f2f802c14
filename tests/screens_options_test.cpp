// screens_options_test.cpp -- the options menu: defaults, the switches, the consoles it opens
// and storing every option on the way back.
#include "screens_fixture.h"

using core::Screen;
using testing_support::screen_flag;

using namespace screens_test;

namespace {

// Row centres at rest.
constexpr double left_x = 64, right_x = 244;
// Rows 1 to 6 fill the left column and rows from 7 on start again at the top of the right one, 60
// apart; 16 leads from a row's top to its centre. Row 6 gives 110 + 300 + 16 = 426, row 7 gives
// 110 + 0 + 16 = 126.
double row_y(int row) { return (row <= 6 ? 110 + 60 * (row - 1) : 110 + 60 * (row - 7)) + 16; }
double row_x(int row) { return row <= 6 ? left_x : right_x; }

// The rows slide in after the menu opens. Without the 120 frames they would not yet be at the
// centres that row_x and row_y give, and press_row would miss them.
void open_options_at_rest(Game& game) {
  open_screen(game, 7);
  game.frames(120);
}

// Only a press, with no release after it: the rows of this menu act on the press itself. Needs
// rows at rest.
void press_row(Game& game, int row) { press(game, row_x(row), row_y(row)); }

// The options as leaving the options menu stores them in setting.ini.
struct StoredOptions {
  double music, sound, vibration, steering, umbrel, developer, winter, auto_save;
};
// Ties each option to its section and key, whose names often differ from the option's: steering is
// stored as "key", winter as "snow" under [game]. A failure prints the key.
void expect_stored(Game& game, const StoredOptions& o) {
  const struct {
    const char *section, *key;
    double value;
  } keys[] = {
      {"system", "bgm", o.music},         {"system", "se_bgm", o.sound},
      {"game", "vibration", o.vibration}, {"system", "key", o.steering},
      {"system", "umbrelmod", o.umbrel},  {"system", "dev", o.developer},
      {"game", "snow", o.winter},         {"system", "auto_save", o.auto_save},
  };
  for (const auto& k : keys) EXPECT_EQ(setting(game, k.section, k.key), k.value) << k.key;
}

}  // namespace

TEST(ScreensOptions, SwitchCellsFollowTheOptionsInMemoryAtEveryEntry) {
  Game game;
  open_screen(game, 7);
  // The options are changed after the menu was opened, so the cells checked below must come from
  // memory as it is in the next frame.
  game.g().option_database.music = 0;
  game.g().option_database.sound = 1;
  game.frame();
  // Label row 5 is the cell for on and 6 the one for off: music 0 gives 6, sound 1 gives 5.
  EXPECT_EQ(game.g().option_menu_box[7].label_row, 6);
  EXPECT_EQ(game.g().option_menu_box[8].label_row, 5);
  EXPECT_EQ(game.g().option_menu_box[5].label_column, 2);
  EXPECT_EQ(game.g().option_menu_box[5].label_row, 1);
}

TEST(ScreensOptions, DefaultsWriteOnlyTheLanguageUntilTheOptionsAreLeft) {
  for (double language : {1.0, 2.0}) {
    Game game;
    // bgm, dev and snow hold values that the defaults would change, so an early write of any of
    // them shows in the checks after the press.
    testing_support::write_file(game.data_dir(), "setting.ini",
                                "[system]\nlanguage = 2\nbgm = 0\ndev = 1\n[game]\nsnow = 1\n");
    open_options_at_rest(game);
    // Set in memory only, and in one of the two runs different from the file's 2. The message must
    // follow this value.
    game.g().language_tmp = language;
    auto& o = game.g().option_database;
    o.music = 0;
    o.sound = 0;
    o.developer = 1;
    o.umbrel = 1;
    game.g().__main_character = 2;
    game.clear_events();
    press_row(game, 3);

    // The 2 from the file has become 0, the value a fresh installation reads, while the three keys
    // below still hold what the file had.
    EXPECT_EQ(setting(game, "system", "language"), 0);
    EXPECT_EQ(setting(game, "system", "bgm"), 0);
    EXPECT_EQ(setting(game, "system", "dev"), 1);
    EXPECT_EQ(setting(game, "game", "snow"), 1);
    EXPECT_EQ(game.g().language_tmp, language);  // the language in use stays until restart
    ASSERT_EQ(game.events("message").size(), 1u);
    EXPECT_EQ(game.events("message")[0]["text"],
              language == 1 ? "재실행 해야 언어 설정이 가능합니다."
                            : "再実行する必要があり、言語設定が可能です。");
    EXPECT_TRUE(game.sound_played("ok_bgm"));  // effects are on again before it plays
    EXPECT_EQ(game.g().__main_character, 0);
    EXPECT_LE(game.g().version_select, 6);
    EXPECT_EQ(game.g().option_menu_box[7].label_row, 5);
    EXPECT_EQ(game.g().option_menu_box[8].label_row, 5);

    // Leaving the menu is what stores the defaults, so the old bgm, dev and snow are replaced only
    // now.
    back_key(game);
    // Winter off, though a missing key reads on.
    expect_stored(game, {.music = 1,
                         .sound = 1,
                         .vibration = 1,
                         .steering = 1,
                         .umbrel = 0,
                         .developer = 0,
                         .winter = 0,
                         .auto_save = 1});
    // language_tmp is still 1 or 2 here. Leaving must not write it back over the 0, or the reset
    // of the language would be lost.
    EXPECT_EQ(setting(game, "system", "language"), 0);
  }
}

TEST(ScreensOptions, SwitchesSoundOnlyWhenEffectsAreOnAfterTheFlip) {
  struct Case {
    int row;
    double music, sound;
    double music_after, sound_after;
    bool ok;
  };
  // Row 7 flips the music and row 8 the effects. What counts for ok_bgm is the effects option
  // after the flip: row 8 going from 1 to 0 is silent, from 0 to 1 it sounds, and row 7 leaves
  // that option as it was.
  for (const Case c : {Case{7, 1, 1, 0, 1, true}, Case{7, 0, 0, 1, 0, false},
                       Case{8, 1, 1, 1, 0, false}, Case{8, 1, 0, 1, 1, true}}) {
    // Packs the case into one number: row 7 with music 1 and sound 1 reads 711.
    SCOPED_TRACE(c.row * 100 + c.music * 10 + c.sound);
    Game game;
    open_options_at_rest(game);
    game.g().option_database.music = c.music;
    game.g().option_database.sound = c.sound;
    game.clear_events();
    press_row(game, c.row);
    EXPECT_EQ(game.g().option_database.music, c.music_after);
    EXPECT_EQ(game.g().option_database.sound, c.sound_after);
    EXPECT_EQ(game.g().option_menu_box[c.row].label_row,
              (c.row == 7 ? c.music_after : c.sound_after) == 1 ? 5 : 6);
    EXPECT_EQ(game.sound_played("ok_bgm"), c.ok);
    EXPECT_FALSE(game.sound_played("bgm"));  // the music switch neither starts nor stops music
    EXPECT_TRUE(game.events("stop").empty());
  }
}

TEST(ScreensOptions, RowsOpenTheConsolesAndTheWayBack) {
  struct Case {
    int row;
    int target;
    const char* sound;
  };
  // Targets are indexes into menu. 7 is the options menu itself, so rows 1 and 2 leave it open.
  for (const Case c : {Case{4, 10, nullptr}, Case{5, 11, "pause_bgm"}, Case{6, 2, "cancel_bgm"},
                       Case{1, 7, nullptr}, Case{2, 7, nullptr}}) {
    SCOPED_TRACE(c.row);
    Game game;
    open_options_at_rest(game);
    game.g().option_database.sound = 1;
    // Cleared so that a flag left at 1 cannot pass for one raised by the row.
    screen_flag(game.g(), Screen::main_menu) = 0;
    game.clear_events();
    press_row(game, c.row);
    EXPECT_EQ(game.g().menu[c.target], 1);
    if (c.target != 7) {
      EXPECT_EQ(screen_flag(game.g(), Screen::options), 0);
    }
    if (c.sound) {
      EXPECT_TRUE(game.sound_played(c.sound));
    }
    EXPECT_EQ(game.sound_played("pause_bgm"), c.row == 5);
    // The key bgm gets into setting.ini when the options are stored, so finding its name in the
    // text tells whether that happened.
    EXPECT_EQ(
        testing_support::read_file(game.data_dir(), "setting.ini").find("bgm") != std::string::npos,
        c.target == 2);  // only the way back stores the options
  }
}

TEST(ScreensOptions, LeavingByRowSixStoresEveryOption) {
  Game game;
  open_options_at_rest(game);
  // Each value is the opposite of what the defaults row leaves, or 2 instead of 1 for steering, so
  // a key stored from a default instead of from memory would fail.
  auto& o = game.g().option_database;
  o.music = 0;
  o.sound = 0;
  o.vibration = 0;
  o.steering = 2;
  o.umbrel = 1;
  o.developer = 1;
  o.winter = 1;
  o.auto_save = 0;
  press_row(game, 6);
  expect_stored(game, {.music = 0,
                       .sound = 0,
                       .vibration = 0,
                       .steering = 2,
                       .umbrel = 1,
                       .developer = 1,
                       .winter = 1,
                       .auto_save = 0});
  EXPECT_FALSE(game.sound_played("cancel_bgm"));  // effects were off
}

TEST(ScreensOptions, SwitchesAreHitWhereTheyAreDrawnWhileSliding) {
  Game game;
  open_screen(game, 7);
  game.g().option_database.music = 1;
  game.frames(3);
  const auto& b = game.g().option_menu_box[7];
  // At rest the row begins at 180 and its centre is 64 further, at 244. While its right edge is
  // still short of 180, a press at 244 must miss it.
  ASSERT_LT(b.x + 128, 180);
  press(game, right_x, row_y(7));
  EXPECT_EQ(game.g().option_database.music, 1);
  // The row covers a tenth of the way left to 180 in each frame, and the press takes a frame. From
  // x = 30 it moves to 45, and the press lands at 46, just inside its left edge. b is a reference,
  // so b.x is the position after the press before.
  press(game, b.x + (180 - b.x) / 10 + 1, row_y(7));
  EXPECT_EQ(game.g().option_database.music, 0);
}
