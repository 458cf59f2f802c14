// bonus.cpp -- the bonus chance: a 384-frame window after every fourth length, its panel,
// its clock ticks and the success or failure banner.
#include "round/bonus.h"

#include <cmath>

#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/multiple.h"

namespace play {

namespace {

using platform::Sound;

constexpr double success_points = 3000;
constexpr double failure_points = 100;
constexpr double banner_frames = 80;

// The 100 points of a failure never take the score below 0.
void take_failure_points(core::Controller& g) {
  g.n_score -= failure_points;
  if (g.n_score < 0) g.n_score = 0;
}

void show_banner(core::Controller& g, double success) {
  g.bonus_get = success;
  g.bonus_show = 1;
}

// One easing step of a panel size toward its resting value; it snaps once it is within one
// pixel above it (the panel only ever shrinks toward rest).
void ease_size(double& shown, double rest) {
  if (shown != rest) shown += (rest - shown) / 10;
  if (rest + 1 >= shown) shown = rest;
}

void draw_banner(core::Controller& g) {
  if (g.bonus_show_timer <= 0 || !core::language_chosen(g)) return;
  const int frame = static_cast<int>((g.language_tmp - core::language::korean) * 2 + g.bonus_get);
  auto& d = g.draw();
  const double w = d.sprite_width(platform::Sprite::spell);
  const double h = d.sprite_height(platform::Sprite::spell);
  d.draw_sprite_part(platform::Sprite::spell, frame, 0, 0, w, h, 93, 0, platform::white,
                     g.bonus_show_timer / banner_frames);
}

void draw_panel(core::Controller& g) {
  const auto& b = g.bonus;
  if (b.active != 1) return;
  auto& d = g.draw();
  const auto white = platform::white;
  d.draw_sprite_general(platform::Sprite::bonus_sheet, 0, b.sheet_left, b.sheet_top,
                        b.rest_width, b.rest_height, core::room_width - b.shown_width, b.shown_y,
                        b.shown_width / b.rest_width, b.shown_height / b.rest_height, 0, white,
                        white, white, white, b.shown_alpha);
  // The digit cells stand side by side in the sheet's row at y 192, digit d at x 24 d.
  const double digit = std::floor(b.frames_left / 60);
  d.draw_sprite_general(platform::Sprite::bonus_sheet, 0, digit * 24, 192, 24, 24,
                        core::room_width - 24, b.shown_y + 32, 0.5, 0.5, 0, white, white, white,
                        white, 1);

  if (!language_chosen(g)) return;
  const bool korean = core::in_korean(g);
  const double right = core::room_width;
  d.set_text_align(0, 0);
  d.draw_text(right - 132, b.shown_y, korean ? "보너스 찬스" : "ボーナスチャンス");
  d.draw_text(right - 84, b.shown_y + 32, korean ? "시간" : "時間");
  const bool open = b.frames_left > 0;
  d.draw_text(right - 204, b.shown_y + 32,
              open ? (korean ? "성공" : "成功") : (korean ? "실패" : "失敗します"));
}

}  // namespace

void reset_bonus(core::Controller& g) {
  auto& b = g.bonus;
  b.shown_y = 360;
  b.length_step = 4;
  b.frames_left = 0;
  b.window_factor = 12;
  b.rest_y = 50;
  b.active = 0;
  b.sheet_left = 0;
  b.sheet_top = 96;
  b.shown_width = 0;
  b.shown_height = 0;
  b.rest_width = 256;
  b.rest_height = 32;
  b.shown_alpha = 0;
  b.rest_alpha = 1;
}

void resolve_bonus_chance(core::Controller& g) {
  auto& b = g.bonus;
  if (b.active != 1) return;
  b.active = 0;
  if (b.frames_left > 0) {
    show_banner(g, 1);
    g.n_score += success_points;
    assets::play_round_effect(g, Sound::get_bgm);
  } else {
    // The window ran out before this pickup.
    show_banner(g, 0);
    take_failure_points(g);
    assets::play_round_effect(g, Sound::mission_fail_bgm);
  }
}

bool chance_opens_reveal(const core::Controller& g) {
  return !g.attract_demo() && g.option_database.sound == 1;
}

bool next_pickup_opens_chance(const core::Controller& g) {
  return core::is_multiple(g.tail_long, g.bonus.length_step);
}

void start_bonus_chance(core::Controller& g) {
  auto& b = g.bonus;
  if (!next_pickup_opens_chance(g)) return;
  b.frames_left = g.game_speed * b.window_factor;
  b.shown_y = 360;  // below the board, at the top of the score area
  b.active = 1;
  b.shown_width = 2 * b.rest_width;  // the panel starts at double size
  b.shown_height = 2 * b.rest_height;
  b.shown_alpha = 0;
  if (chance_opens_reveal(g)) {
    assets::play_round_effect(g, Sound::success_bgm);
    // The art reveal behind the board starts (again) from its initialisation.
    core::open_screen(g, core::Screen::bonus_reveal);
  }
}

void fail_bonus_chance(core::Controller& g) {
  if (g.bonus.active == 1) {
    show_banner(g, 0);
    take_failure_points(g);
    assets::play_round_effect(g, Sound::mission_fail_bgm);
  }
  g.bonus.active = 0;
}

void advance_bonus_chance(core::Controller& g) {
  auto& b = g.bonus;
  if (b.frames_left <= 0) return;  // a window that ran out freezes the panel where it is
  if (b.active == 1 && core::is_multiple(b.frames_left, 60))
    assets::play_live_effect(g, b.frames_left > 180 ? Sound::time_bgm : Sound::time2_bgm);
  b.frames_left -= 1;
  // The panel glides up only once it has shrunk to its resting width.
  if (b.shown_width == b.rest_width && b.shown_y != b.rest_y)
    b.shown_y += (b.rest_y - b.shown_y) / 10;
  ease_size(b.shown_width, b.rest_width);
  ease_size(b.shown_height, b.rest_height);
  if (b.shown_alpha != b.rest_alpha) b.shown_alpha += (b.rest_alpha - b.shown_alpha) / 30;
}

void advance_banner_timer(core::Controller& g) {
  if (g.bonus_show == 1) {
    g.bonus_show = 0;
    g.bonus_show_timer = banner_frames;
  }
  if (g.bonus_show_timer > 0) {
    g.bonus_show_timer -= 1;
  } else {
    g.bonus_show_timer = 0;
    g.bonus_get = 0;
  }
}

void draw_bonus(core::Controller& g) {
  draw_banner(g);
  draw_panel(g);
}

}  // namespace play
