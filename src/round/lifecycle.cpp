// lifecycle.cpp -- the round's reset, countdown, pause, menu, back key and end.
#include "round/lifecycle.h"

#include <string>

#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/multiple.h"
#include "core/eased_box.h"
#include "core/settings.h"
#include "replay/journal.h"
#include "round/board.h"
#include "round/bonus.h"
#include "round/difficulty.h"
#include "round/hud.h"
#include "round/hurdles.h"
#include "round/items.h"
#include "round/rival.h"

namespace play {

using platform::Sound;
using platform::Sprite;

namespace {

constexpr double countdown_frames = 180;
// Kept in the x of `pause_box[0]`, which is no row on screen, and handed from there to
// `ease_boxes` by handle_pause.
constexpr double pause_divisor = 10;
constexpr double pause_alpha_max = 0.7;
constexpr double pause_row_x = 110;
// Row 1 has no constant because run_pause_menu has no branch for it: it is drawn with the others
// but is no button.
constexpr int pause_row_main_menu = 2, pause_row_resume = 3, pause_row_restart = 4;

double pause_row_rest_y(int row) { return 50.0 * row; }
// Rows 1 and 3 come in from the left, rows 2 and 4 from the right.
double pause_row_start_x(int row) { return row % 2 == 1 ? 0 : core::room_width; }

// Moves only the current positions and leaves the targets alone. handle_pause calls this in every
// unpaused frame, so each pause finds the rows back at the edges with their whole slide ahead.
void lay_out_pause_rows_start(core::Controller& g) {
  for (int r = 1; r <= 4; ++r) {
    g.pause_box[r].x = pause_row_start_x(r);
    g.pause_box[r].y = pause_row_rest_y(r);
  }
}

// Each row is cleared before its size and target are set, so nothing of an earlier pause survives.
// The start positions go in last because the clearing would wipe them.
void reset_pause_rows(core::Controller& g) {
  g.pause_box[0] = {};
  g.pause_box[0].x = pause_divisor;
  for (int r = 1; r <= 4; ++r) {
    auto& row = g.pause_box[r];
    row = {};
    row.width = row.target_width = 139;
    row.height = row.target_height = 28;
    row.target_x = pause_row_x;
    row.target_y = pause_row_rest_y(r);
    row.alpha = 0;
    row.target_alpha = 1;
  }
  lay_out_pause_rows_start(g);
}

void reset_round_values(core::Controller& g) {
  g.game_count_down = 1;
  g.start_timer = countdown_frames;
  g.count_down_num = 3;
  g.start_scale = 60;
  g.start_image_alpha = 60;
  g.start_angle = 360;
  g.game_over = 0;
  g.game_clear = 0;
  g.pause = 0;
  g.pause_alpha = 0;
  g.save_replay = 1;
  g.key_press = 1;
  g.game_speed = 32;
  g.map_tile_size = map_tile_size;
  g.timer = 0;
  g.tail_long = 1;
  g.master_direction = core::direction::down;
  g.save_tail_long = 0;
  g.delay_temp = 240;
  g.delay = 0;
  g.difficulty_alpha = 0;
  g.bonus_show = 0;
  g.bonus_get = 0;
  g.bonus_show_timer = 0;
  g.n_score = 0;
  g.combo = 1;
  g.power_overwhelming_timer = invincibility_off;
  reset_snow(g);
  // Must follow the normal 180 above: one decrement brings the demo's timer to 0, and the next
  // call to advance_countdown ends the countdown.
  if (g.attract_demo()) g.start_timer = 1;
}

// The loops run from 0 to 11 to take in the outer ring, which clear_board_marks leaves alone.
// filter_candidates counts ring marks as neighbours, so marks kept from the last round would
// change which cells it accepts.
void clear_grids(core::Controller& g) {
  for (int x = 0; x <= 11; ++x)
    for (int y = 0; y <= 11; ++y) g.root[x][y] = g.root2[x][y] = 0;
}

// A developer round posts nothing but still gets its end sound. run_simulated_frame applies the
// high score rule first, so `h_score` already covers this round.
void post_achievements_and_end_sound(core::Controller& g) {
  const bool developer = g.option_database.developer == 1;
  auto& service = g.io.achievements();
  if (!developer) {
    service.post_score("board_high_score", g.h_score);
    if (g.game_clear == 1) service.post_achievement("ach_clear", 100);
    if (g.set_difficulty >= 1 && g.set_difficulty <= 5)
      service.post_achievement("ach_level_" + std::to_string(int(g.set_difficulty)), 100);
  }
  assets::play_live_effect(g, g.game_clear == 1 ? Sound::get_bgm : Sound::die_bgm);
  if (!developer) {
    // Tests the high score, not this round's score, so steps reached in earlier rounds are posted
    // again: a high score of 8500 posts 3000, 5000 and 8000.
    for (int threshold : {3000, 5000, 8000, 10000, 15000, 18000, 20000})
      if (g.h_score >= threshold)
        service.post_achievement("ach_score_" + std::to_string(threshold), 100);
  }
}

}  // namespace

void reset_round(core::Controller& g) {
  g.draw().set_colour(platform::white);
  reset_round_values(g);
  for (int row = 1; row <= 2; ++row) g.score_box[row].fill(0);
  reset_bonus(g);
  if (!g.attract_demo()) assets::start_music(g);
  g.item_collect_box = {};
  reset_pause_rows(g);
  reset_hurdles(g);
  reset_item(g);
  replay::reset_journal(g);
  if (g.playback()) set_difficulty_profile(g, g.set_difficulty);  // the saved round's level
  clear_grids(g);
  reset_snake(g);
  g.ai_database = {};
  place_rival(g);
}

void advance_countdown(core::Controller& g) {
  if (g.game_count_down != 1) return;
  // The test stands before the decrement, so the frame that brings the timer to 0 still belongs to
  // the countdown and the next call places the head. This comes ahead of the pause test, so a
  // timer already at 0 ends the countdown even while paused.
  if (g.start_timer <= 0) {
    g.game_count_down = 0;
    place_head(g);
    return;
  }
  if (g.pause != 0) return;
  g.start_timer -= 1;
  g.start_scale -= 1;
  g.start_image_alpha -= 1;
  g.start_angle -= 4;
  // True at 120, 60 and 0, so the count goes 3, 2, 1, 0. Scale and opacity have then run from 60
  // down to 0 and the angle from 360 down to 120, and all three start over for the next number.
  if (core::is_multiple(g.start_timer, 60)) {
    g.count_down_num -= 1;
    g.start_scale = 60;
    g.start_image_alpha = 60;
    g.start_angle = 360;
    if (g.live_play())
      assets::play_live_effect(g, Sound::time2_bgm);
    else if (!g.attract_demo())
      assets::play_always(g, Sound::time2_bgm);  // the viewer ticks whatever the option
    g.append_log("count down");
  }
}

// `save_replay` is 1 from the reset and drops to 0 here, so later frames with `game_over` still at
// 1 don't post, play the sound or save again. It drops in a developer round too, although no files
// are written there.
void run_end_of_round_block(core::Controller& g) {
  if (!g.live_play() || g.game_over != 1 || g.save_replay != 1) return;
  post_achievements_and_end_sound(g);
  if (g.option_database.developer != 1) {
    replay::save_replay_file(g);
    core::settings::write_round_end_settings(g);
  }
  g.save_replay = 0;
}

void handle_pause(core::Controller& g) {
  if (g.pause != 1) {
    g.pause_alpha = 0;
    lay_out_pause_rows_start(g);
    return;
  }
  // An alpha of exactly 0 marks the first paused frame, so the sound plays once per pause. The
  // test has to come before the alpha is raised below.
  if (g.pause_alpha == 0) assets::play_round_effect(g, Sound::pause_bgm);
  if (g.attract_demo()) {  // the demo starts its round again at once; the rest still runs
    g.pause = 0;
    core::open_screen(g, core::Screen::play);
  }
  if (g.pause_alpha < pause_alpha_max) g.pause_alpha += 0.1;
  core::ease_boxes(g.pause_box, 1, 4, g.pause_box[0].x);
}

void run_pause_menu(core::Controller& g) {
  const auto& in = g.input();
  if (!in.touch_pressed() || g.pause != 1) return;
  const double x = in.touch_x(), y = in.touch_y();
  if (core::box_contains(g.pause_box[pause_row_main_menu], x, y)) {
    core::switch_screen(g, core::Screen::play, core::Screen::main_menu);
    assets::play_round_effect(g, Sound::cancel_bgm);
  } else if (core::box_contains(g.pause_box[pause_row_resume], x, y)) {
    // This doesn't revive a finished round: with the head aligned, run_simulated_frame sets
    // `pause` to 1 again in the next frame.
    g.pause = 0;
    assets::play_round_effect(g, Sound::cancel_bgm);
  } else if (core::box_contains(g.pause_box[pause_row_restart], x, y)) {
    core::open_screen(g, core::Screen::play);  // the round resets in the next frame
    assets::play_round_effect(g, Sound::ok_bgm);
    assets::stop_music(g);
  }
}

void handle_back_key(core::Controller& g) {
  // Marks this frame's press as unused. Resuming sets both `pause` and `key_press` to 0, and the
  // second test needs `key_press` at 1; without it one press would resume and pause again in the
  // same call.
  g.key_press = 1;
  if (!g.input().key_pressed(platform::key_back)) return;
  if (g.pause == 1) {
    g.key_press = 0;
    g.pause = 0;
    assets::play_round_effect(g, Sound::cancel_bgm);
    g.append_log("resume");
  }
  if (g.pause == 0 && g.key_press == 1) {
    g.key_press = 0;
    g.pause = 1;
    g.append_log("pause");
  }
}

void draw_countdown(core::Controller& g) {
  // The last countdown frame has the count at 0 already and shows no number.
  if (g.game_count_down != 1 || g.count_down_num < 1) return;
  // The three values run down together: at a `start_scale` of 30 the number has half its size,
  // half its opacity and an angle of 240. Sprite frames count from 0, so the 3 is frame 2.
  const double scale = g.start_scale / 60;
  g.draw().draw_sprite(Sprite::count_down, static_cast<int>(g.count_down_num) - 1, 180, 180, scale,
                       scale, g.start_angle, platform::white, g.start_image_alpha / 60);
}

void draw_pause_layers(core::Controller& g) {
  if (g.pause != 1) return;
  auto& d = g.draw();
  if (!g.playback())
    d.stretch_pixel(Sprite::pixel, 0, 0, 0, core::room_width, core::room_height, platform::white,
                    g.pause_alpha);
  if (g.live_play()) {
    // Each language takes four consecutive frames, beginning with Korean at 0. For the language
    // code after it `first` is 4, so row 3 is frame 4 + 3 - 1 = 6.
    const int first = static_cast<int>(g.language_tmp - core::language::korean) * 4;
    for (int r = 1; r <= 4; ++r) {
      const auto& row = g.pause_box[r];
      d.draw_sprite(Sprite::pause_game, first + r - 1, row.x, row.y, 1, 1, 0, platform::white,
                    row.alpha);
    }
  }
  if (g.game_clear == 1) d.draw_sprite(Sprite::stage_clear, 0, (core::room_width - 215) / 2, 0);
}

}  // namespace play
