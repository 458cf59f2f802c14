// play_screen.cpp -- the play screen's block: one round, advanced and drawn every frame.
#include "round/play_screen.h"

#include "core/controller.h"
#include "core/screen_blocks.h"
#include "replay/journal.h"
#include "round/board.h"
#include "round/bonus.h"
#include "round/hud.h"
#include "round/hurdles.h"
#include "round/items.h"
#include "round/lifecycle.h"
#include "round/rival.h"
#include "round/steering.h"

namespace play {

namespace {

// A frame with the countdown over and the round not paused, in its fixed order.
void run_simulated_frame(core::Controller& g) {
  advance_bonus_chance(g);
  if (rival_in_round(g)) advance_rival(g);
  change_item_kind(g);
  animate_head(g);
  animate_item(g);
  create_hurdles(g);
  const auto& head = g.character_database[1];
  if (head.offset_x == 0 && head.offset_y == 0) {
    if (g.game_over == 0)
      step_snake(g);
    else
      g.pause = 1;  // the last slide is over: the round rests on the pause menu
  } else {
    slide_snake(g);
  }
  apply_high_score_rule(g);
  run_end_of_round_block(g);
}

}  // namespace

void draw_play_screen(core::Controller& g) {
  // Texts are white and left-aligned unless a layer says otherwise; a screen drawn earlier in
  // the frame may have left another colour.
  g.draw().set_colour(platform::white);
  g.draw().set_text_align(0, 0);
  draw_board(g);
  draw_hurdles(g);
  draw_debug_log(g);
  if (g.game_count_down == 0) {
    draw_bonus(g);
    draw_direction_marker(g);
    draw_item(g);
    draw_segments(g);
    draw_invincibility_bar(g);
    draw_held_items(g);
    if (rival_in_round(g)) draw_rival(g);
    draw_darkness(g);
    draw_score_rows(g);
    draw_control_hints(g);
  }
  draw_tail_length_line(g);
  draw_snow(g);
  draw_countdown(g);
  draw_pause_layers(g);
  replay::draw_memory_meter(g);
  g.draw().set_colour(platform::white);
  if (chance_opens_reveal(g) && next_pickup_opens_chance(g)) screens::expect_reveal_art(g);
}

void play_screen(core::Controller& g) {
  if (core::screen_starts(g, core::Screen::play)) reset_round(g);
  move_snow(g);
  advance_countdown(g);
  if (g.game_count_down == 0 && g.pause == 0) run_simulated_frame(g);
  handle_pause(g);
  if (g.difficulty_database.darkness_on == 1) advance_darkness(g);
  advance_banner_timer(g);
  split_score_digits(g);
  if (g.live_play()) {
    steer(g);
    run_pause_menu(g);
    handle_back_key(g);
  }
  draw_play_screen(g);
}

}  // namespace play
