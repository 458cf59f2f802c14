// high_score.cpp -- the high score in nine digits counting up from the units, under the
// current character's portrait, with the leaderboard in the top-right corner.
#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/eased_box.h"
#include "core/screen_blocks.h"
#include "screens/menu_art.h"
#include "screens/service_cards.h"

namespace screens {

namespace {

using platform::Sprite;

// `score_box` row 3 holds the digits shown, row 2 their targets (the high score's digits).
constexpr int shown_row = 3, target_row = 2;

void enter_high_score(core::Controller& g) {
  for (int i = 1; i <= 9; ++i) g.score_box[shown_row][i] = 0;
}

// Raises the lowest digit that is still below its target: one digit a frame, units first.
void count_up_digits(core::Controller& g) {
  for (int i = 9; i >= 1; --i) {
    if (g.score_box[shown_row][i] < g.score_box[target_row][i]) {
      g.score_box[shown_row][i] += 1;
      return;
    }
  }
}

bool in_leaderboard_corner(double x, double y) {
  return core::room_width - 50 <= x && x <= core::room_width && 0 <= y && y <= 34;
}

void back_to_main_menu(core::Controller& g) {
  core::switch_screen(g, core::Screen::high_score, core::Screen::main_menu);
  assets::play_effect(g, platform::Sound::cancel_bgm);
}

void draw_high_score(core::Controller& g) {
  auto& d = g.draw();
  draw_portrait(g);
  core::draw_edge_fade(g);
  d.draw_sprite(Sprite::hiscore, 0, 0, g.gradation);
  for (int i = 1; i <= 9; ++i) {
    const double digit = g.score_box[shown_row][i];
    d.draw_sprite_part(Sprite::ascii, 0, 24 * digit, 192, 24, 24, 24 * (i - 1), g.gradation + 24);
  }
  d.draw_sprite(Sprite::play_game, 0, core::room_width, 0);
}

}  // namespace

void high_score(core::Controller& g) {
  if (core::screen_starts(g, core::Screen::high_score)) enter_high_score(g);
  reroll_pose_on_timer(g);
  count_up_digits(g);
  const auto& in = g.input();
  if (in.touch_pressed() && in_leaderboard_corner(in.touch_x(), in.touch_y()))
    show_leaderboard_card(g);
  if (in.key_pressed(platform::key_back)) back_to_main_menu(g);
  if (in.touch_pressed() && assets::in_voice_zone(in.touch_x(), in.touch_y()))
    assets::voice_line_tap(g, true);
  draw_high_score(g);
}

}  // namespace screens
