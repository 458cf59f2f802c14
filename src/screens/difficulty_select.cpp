// difficulty_select.cpp -- screen 4: four level strips for the standard game, or the level-5
// strip alone for the rival game; a press on a strip starts a live round.
#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/eased_box.h"
#include "core/screen_blocks.h"
#include "round/difficulty.h"
#include "screens/menu_art.h"

namespace screens {

namespace {

using core::room_height;
using core::room_width;

constexpr int rival_row = 5;
constexpr double strip_width = 252, strip_height = 95;
constexpr double strip_x = 54;  // (360 - 252) / 2

// The main menu's rival-game button is the only one that leaves the rival switched on.
bool rival_game(const core::Controller& g) { return g.difficulty_database.rival_on == 1; }

void place_strip(core::EasedBox& b, double start_x, double y) {
  b.x = start_x;
  b.target_x = strip_x;
  b.y = b.target_y = y;
  b.width = b.target_width = strip_width;
  b.height = b.target_height = strip_height;
  b.alpha = 0;
  b.target_alpha = 1;
}

// Standard strips 96 apart (95 high, one pixel between), odd rows from the left, even from
// the right; the rival strip from the left to the middle of the screen.
void write_difficulty_boxes(core::Controller& g) {
  for (int row = 1; row <= 4; ++row)
    place_strip(g.difficulty_select_box[row],
                row % 2 == 1 ? strip_x - room_width : strip_x + room_width,
                84.5 + 96 * (row - 1));
  place_strip(g.difficulty_select_box[rival_row], strip_x - room_width, (room_height - 96) / 2);
}

void enter_difficulty_select(core::Controller& g) {
  core::close_screen(g, core::Screen::play);  // the attract demo stops; the round will be live
  core::set_mode(g, core::Mode::live_play);
  g.io.achievements().post_achievement("ach_difficulty_menu", 100);
  write_difficulty_boxes(g);
}

int first_shown_row(const core::Controller& g) { return rival_game(g) ? rival_row : 1; }
int last_shown_row(const core::Controller& g) { return rival_game(g) ? rival_row : 4; }

// The play screen comes earlier in the frame order, so the round resets in the next frame.
void start_round(core::Controller& g, double level) {
  core::switch_screen(g, core::Screen::difficulty_select, core::Screen::play);
  g.set_difficulty = level;
  assets::play_effect(g, platform::Sound::ok_bgm);
}

void press_strips(core::Controller& g) {
  const auto& in = g.input();
  if (!in.touch_pressed()) return;
  const int first = first_shown_row(g), last = last_shown_row(g);
  for (int row = first; row <= last; ++row) {
    if (!core::box_contains(g.difficulty_select_box[row], in.touch_x(), in.touch_y())) continue;
    // The rival game keeps the profile the main menu wrote; a standard level writes its own.
    if (row != rival_row) play::set_difficulty_profile(g, row);
    start_round(g, row);
  }
}

void back_to_main_menu(core::Controller& g) {
  if (!g.input().key_pressed(platform::key_back)) return;
  core::switch_screen(g, core::Screen::difficulty_select, core::Screen::main_menu);
  assets::play_effect(g, platform::Sound::cancel_bgm);
}

void draw_difficulty_select(core::Controller& g) {
  const int frame = core::in_japanese(g) ? 1 : 0;
  for (int row = first_shown_row(g); row <= last_shown_row(g); ++row) {
    const auto& b = g.difficulty_select_box[row];
    g.draw().draw_sprite_part(platform::Sprite::difficult, frame, 0, strip_height * (row - 1),
                              strip_width, strip_height, b.x, b.y);
  }
  core::draw_edge_fade(g);
}

}  // namespace

void difficulty_select(core::Controller& g) {
  if (core::screen_starts(g, core::Screen::difficulty_select)) enter_difficulty_select(g);
  core::ease_boxes(g.difficulty_select_box, first_shown_row(g), last_shown_row(g), 10);
  press_strips(g);
  back_to_main_menu(g);
  draw_difficulty_select(g);
}

}  // namespace screens
