// main_menu.cpp -- screen 2, the hub: the chosen character's portrait, seven sliding buttons,
// the character swipe, the voice tap, the help panel, the achievements corner and the way out.
#include <algorithm>
#include <cmath>

#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/eased_box.h"
#include "core/screen_blocks.h"
#include "core/settings.h"
#include "screens/menu_art.h"
#include "screens/service_cards.h"

namespace screens {

namespace {

using core::room_height;
using core::room_width;
using platform::Sound;
using platform::Sprite;

// The buttons, top to bottom.
constexpr int standard_game_button = 1, rival_game_button = 2, replay_button = 3,
              high_score_button = 4, maker_button = 5, options_button = 6, leave_button = 7;
constexpr int button_count = leave_button;
constexpr int swipe_hint_row = 8;
constexpr int swipe_hint_text_size = 12;
constexpr platform::Colour swipe_hint_ground{58, 60, 70};
constexpr int help_panel_row = 1, help_title_row = 2, help_last_strip = 14, help_button_row = 15;

// Rows of the label sheet `belk_font` (column 0) for buttons 1 to 7.
constexpr double button_label_rows[] = {0, 0, 1, 3, 4, 5, 6, 7};

// ---- entry

bool help_open(const core::Controller& g) { return g.help_box[0].x == 1; }

void write_button_boxes(core::Controller& g) {
  for (int row = 1; row <= button_count; ++row) {
    auto& b = g.main_menu_box[row];
    b.x = row % 2 == 1 ? -room_width : room_width;  // odd rows arrive from the left
    b.target_x = 0;
    b.y = b.target_y = 110 + 60 * (row - 1);
    b.width = b.target_width = 128;
    b.height = b.target_height = 32;
    b.alpha = 0;
    b.target_alpha = 1;
    b.label_column = 0;
    b.label_row = button_label_rows[row];
  }
}

void write_swipe_hint(core::Controller& g) {
  auto& hint = g.main_menu_box[swipe_hint_row];
  hint.x = 180;
  hint.y = 384;
  hint.width = 180;
  hint.height = 30;
}

// The skin shown in the corner is a frame of the skin sheet; anything else stored reads as 0.
double valid_skin(double skin) {
  return skin >= 0 && skin <= 136 && skin == std::floor(skin) ? skin : 0;
}

void enter_main_menu(core::Controller& g) {
  using core::Screen;
  core::set_mode(g, core::Mode::attract_demo);
  g.gradation = 40;
  g.game_over = 0;
  g.main_character[1] = 344;
  g.main_character[2] = 482;
  g.key_press = 0;
  g.tmp_day = g.io.day_of_month();
  g.tmp_save_day = 0;
  g.version_buffer = 300;
  g.rdy_change = 0;
  assets::stop_music(g);
  namespace settings = core::settings;
  settings::read_main_menu_settings(g);
  // Either redirect lets this block finish its frame; the target takes over from its own.
  if (settings::read_setting(g, settings::Key::tutorial) == 0)
    core::switch_screen(g, Screen::main_menu, Screen::tutorial);
  // The play screen replays the saved round beneath us, from its reset in the next frame.
  if (settings::read_setting(g, settings::Key::replay) == 1)
    core::open_screen(g, Screen::play);
  else
    core::cancel_screen(g, Screen::play);
  settings::read_sound_settings(g);
  settings::read_lottery_settings(g);
  g.character_num = valid_skin(g.character_num);
  if (g.tmp_day != g.tmp_save_day && !core::screen_on(g, Screen::tutorial))
    core::switch_screen(g, Screen::main_menu, Screen::lottery);
  if (g.option_database.developer == 1) {  // no attract demo
    core::set_mode(g, core::Mode::live_play);
    core::cancel_screen(g, Screen::play);
  }
  write_button_boxes(g);
  g.io.achievements().post_achievement("ach_main_menu", 100);
  write_swipe_hint(g);
}

// ---- every frame

// The help panel is not modal: it opens on the help button, and any press outside the panel
// closes it, also one that goes on to act on a button.
void press_help(core::Controller& g, double mx, double my) {
  if (!help_open(g) && g.key_press == 0 &&
      core::box_contains(g.help_box[help_button_row], mx, my)) {
    g.help_box[0].x = 1;
    for (int row = help_title_row; row <= help_last_strip; ++row) g.help_box[row].alpha = 0;
    g.key_press = 1;
  }
  if (!core::box_contains(g.help_box[help_panel_row], mx, my) && help_open(g) && g.key_press == 0) {
    g.help_box[0].x = 0;
    g.key_press = 1;
  }
}

void press_corners(core::Controller& g, double mx, double my) {
  if (mx >= room_width - 80) g.rdy_change = 1;  // a swipe starts at the right edge
  if (310 <= mx && mx <= room_width && 0 <= my && my <= 34 && g.io.achievements().is_signed_in())
    show_achievements_card(g);
  press_help(g, mx, my);
}

// A release left of the middle (or on it) moves to the next character; any other cancels.
void release_swipe(core::Controller& g) {
  const auto& in = g.input();
  if (!in.touch_released() || g.rdy_change != 1) return;
  if (in.touch_x() <= room_width / 2) {
    g.__main_character = std::fmod(g.__main_character + 1, 3);
    reroll_pose(g);
    if (g.guesture_tutorial == 0) g.guesture_tutorial = 1;
  }
  g.rdy_change = 0;
}

// Waits for the cancel sound when effects are on, stores the character and ends.
void leave_game(core::Controller& g) {
  assets::cancel_sound_wait(g);
  core::settings::store_leaving_game(g);
  g.io.end_application();
}

void open_from_menu(core::Controller& g, core::Screen screen) {
  core::switch_screen(g, core::Screen::main_menu, screen);
  assets::play_effect(g, Sound::ok_bgm);
}

void open_replay_viewer(core::Controller& g) {
  namespace settings = core::settings;
  if (g.option_database.developer == 1) {
    g.io.dialogs().message("developer mod accepted");
  } else if (settings::read_setting(g, settings::Key::replay) == 1) {
    open_from_menu(g, core::Screen::replay_viewer);
  } else {
    g.io.dialogs().message(
        in_language(g, "리플레이 데이터를 주세요오오오옹~", "私にリプレイデータを与えてください"));
  }
}

void press_button(core::Controller& g, int row) {
  using core::Screen;
  switch (row) {
    case standard_game_button:
      g.difficulty_database = {};
      core::close_screen(g, Screen::high_score);
      open_from_menu(g, Screen::difficulty_select);
      break;
    case rival_game_button:
      g.difficulty_database = {1, 2, 1};
      core::close_screen(g, Screen::high_score);
      open_from_menu(g, Screen::difficulty_select);
      break;
    case replay_button: open_replay_viewer(g); break;
    case high_score_button: open_from_menu(g, Screen::high_score); break;
    case maker_button: open_from_menu(g, Screen::maker); break;
    case options_button: open_from_menu(g, Screen::options); break;
    case leave_button: leave_game(g); break;
  }
}

void handle_touches(core::Controller& g) {
  const auto& in = g.input();
  const double mx = in.touch_x(), my = in.touch_y();
  if (in.touch_pressed()) press_corners(g, mx, my);
  release_swipe(g);
  if (in.touch_pressed() && assets::in_voice_zone(mx, my)) assets::voice_line_tap(g, false);
  if (in.key_pressed(platform::key_back)) {
    leave_game(g);
    return;  // the game is over: no button acts after this
  }
  if (!in.touch_pressed()) return;
  for (int row = 1; row <= button_count; ++row)
    if (core::box_contains(g.main_menu_box[row], mx, my)) press_button(g, row);
}

// ---- drawing

void draw_portrait_frame(core::Controller& g, double frame, double character, double shift_x,
                         double alpha) {
  const platform::Colour blend = g.option_database.umbrel == 1 ? platform::black : platform::white;
  const Point at = character_anchor(character);
  g.draw().draw_sprite(Sprite::version, frame_index(frame), at.x + shift_x, at.y, 1, 1, 0, blend,
                       std::clamp(alpha, 0.0, 1.0));
}

// While a swipe is armed the next character follows the finger in, cross-fading with the
// current one; left of the middle the next one is fully shown. Frame `version_select` + 7
// is the same pose of the next character (frames wrap around after the last).
void draw_swiping_portrait(core::Controller& g) {
  const double mx = g.input().touch_x();
  const double k = (mx - room_width / 2) / (room_width / 2);
  const double next = std::fmod(g.__main_character + 1, 3);
  draw_portrait_frame(g, g.version_select + 7, next, k * room_width, (room_width - mx) / 180);
  draw_portrait_frame(g, g.version_select, g.__main_character, 0, k);
}

void draw_buttons(core::Controller& g) {
  for (int row = 1; row <= button_count; ++row) draw_label_cell(g, g.main_menu_box[row]);
}

void draw_swipe_hint(core::Controller& g) {
  if (g.guesture_tutorial != 0) return;
  const auto& hint = g.main_menu_box[swipe_hint_row];
  // A dark grey under the white text, so it reads over the bright portrait behind it.
  g.draw().fill_rect(hint.x, hint.y, hint.x + hint.width, hint.y + hint.height, swipe_hint_ground);
  // A size at which the arrows stay inside their 180-pixel box; the line centred in its height.
  g.draw().set_text_size(swipe_hint_text_size);
  g.draw().set_text_align(0, 1);
  g.draw().draw_text(hint.x, hint.y + hint.height / 2,
                     in_language(g, "<<<<<<<<<스와이프<<<<<<<<<<", "<<<<<<<<<スワイプ<<<<<<<<<<"));
  g.draw().set_text_align(0, 0);
  g.draw().set_text_size(platform::default_text_size);
}

void draw_help_button(core::Controller& g) {
  const auto& b = g.help_box[help_button_row];
  g.draw().stretch_pixel(Sprite::pixel, 3, b.x, b.y, b.width, b.height, platform::white, b.alpha);
  g.draw().draw_text(b.x, b.y, in_language(g, "도움말", "助けて"));
}

// Rows 3 to 11 show five icons of one kind, row 13 one of each; the rows between explain them.
void draw_help_panel(core::Controller& g) {
  auto& d = g.draw();
  for (int row = help_panel_row; row <= help_last_strip; ++row) {
    const auto& b = g.help_box[row];
    d.stretch_pixel(Sprite::pixel, row == help_title_row ? 2 : 0, b.x, b.y, b.width, b.height,
                    platform::white, b.alpha);
  }
  const double alpha = g.help_box[help_title_row].alpha;
  for (int row = 3; row <= 13; row += 2)
    for (int t = 1; t <= 5; ++t) {
      const int kind = row == 13 ? t - 1 : (row - 3) / 2;
      d.draw_sprite_part(Sprite::item_sheet, kind, 0, 0, 31, 31, 100 + 32 * (t - 1),
                         g.help_box[row].y, platform::white, alpha);
    }
  struct Line {
    int row;
    const char* korean;
    const char* japanese;
  };
  static constexpr Line lines[] = {
      {2, "도움말", "助けて"},
      {4, "점수 증가량 증가", "スコアを向上させます"},
      {6, "장애물 감소", "ハードルを削除"},
      {8, "무적", "無敵の"},
      {10, "점수 증가량 증가", "スコアを向上させます"},
      {12, "보너스 점수", "ボーナススコア"},
      {14, "모두 다", "すべての内の1つ"},
  };
  d.set_text_alpha(alpha);  // the texts fade in with the icons and strips
  for (const Line& line : lines)
    d.draw_text(100, g.help_box[line.row].y + 11, in_language(g, line.korean, line.japanese));
  d.set_text_alpha(1);
}

// Our own studio made the pixel art; the Japanese lines stand one line lower.
void draw_credit(core::Controller& g) {
  g.draw().set_colour(platform::purple);
  g.draw().draw_text(0, room_height - 120,
                     in_language(g, "픽셀 아트: 스노우필드 스튜디오\n눈밭 컬렉션",
                                 "\nピクセルアート：スノーフィールド・スタジオ\n雪原コレクション"));
  g.draw().set_colour(platform::white);
}

// A swipe brings the next character in at once, in the current one's pose; at a re-roll the
// character on screen may take any of its poses, and so may the next one once a swipe that
// has begun chooses it.
void expect_portraits(core::Controller& g) {
  g.draw().expect_sprite(Sprite::version, frame_index(g.version_select + 7));
  expect_poses(g, g.__main_character);
  if (g.rdy_change == 1) expect_poses(g, std::fmod(g.__main_character + 1, 3));
}

void draw_main_menu(core::Controller& g) {
  auto& d = g.draw();
  expect_portraits(g);
  d.set_colour(platform::white);
  d.set_text_align(0, 0);
  if (g.rdy_change == 0)
    draw_portrait(g);
  else
    draw_swiping_portrait(g);
  draw_buttons(g);
  draw_swipe_hint(g);
  core::draw_edge_fade(g);
  if (g.option_database.developer == 1)
    d.draw_text(0, 0, in_language(g, "개발자 안녕?", "こんにちは、開発者"));
  draw_help_button(g);
  if (help_open(g)) draw_help_panel(g);
  d.draw_sprite(Sprite::play_game, 0, room_width, 0);
  draw_credit(g);
  d.draw_sprite_part(Sprite::skin_sheet, frame_index(g.character_num), 0, 0, 31, 31, 0, 0);
}

}  // namespace

void main_menu(core::Controller& g) {
  if (core::screen_starts(g, core::Screen::main_menu)) enter_main_menu(g);
  core::ease_boxes(g.main_menu_box, 1, button_count, 10);
  reroll_pose_on_timer(g);
  g.key_press = 0;
  if (help_open(g)) core::ease_boxes(g.help_box, help_title_row, help_last_strip, 10);
  handle_touches(g);
  draw_main_menu(g);
}

}  // namespace screens
