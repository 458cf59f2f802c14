// hurdles.cpp -- hurdles created at the multiples of 5 and 8, their drawing, and the
// darkness that pulses over the board on the two hardest levels.
#include "round/hurdles.h"

#include <algorithm>
#include <cmath>

#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/multiple.h"
#include "replay/journal.h"
#include "round/board.h"
#include "round/placement.h"

namespace play {

using platform::Sprite;

namespace {

int hurdle_count(const core::Controller& g) {
  return static_cast<int>(std::clamp(g.hurdle_database.hurdle_num, 0.0, double(hurdle_rows)));
}

// The length counts as served whether or not a hurdle could be put down, so a full table
// or a full board is not retried every frame.
void mark_length_served(core::Controller& g) {
  g.c_hurdle = 0;
  g.save_tail_long = g.tail_long;
}

void create_one_hurdle(core::Controller& g, int interval) {
  if (hurdle_count(g) >= hurdle_rows) {  // the table has 20 rows; a 21st is not created
    mark_length_served(g);
    return;
  }
  assets::play_round_effect(g, platform::Sound::danger_bgm);
  const bool placed = place_hurdle(g, interval);
  if (placed) {
    auto& row = g.hurdle_database.rows[hurdle_count(g)];
    row.kind = g.rng().whole(1);
    replay::take_hurdle_kind(g, row);
    replay::record_hurdle(g, row);
  }
  mark_length_served(g);
  if (placed) g.append_log("create hurdle");
}

}  // namespace

void reset_hurdles(core::Controller& g) {
  auto& t = g.hurdle_database;
  t.interval_1 = 5;
  t.interval_2 = 8;
  t.hurdle_num = 0;
  for (int i = 1; i <= hurdle_rows; ++i) t.rows[i] = {};
}

void create_hurdles(core::Controller& g) {
  const int sets = static_cast<int>(std::clamp(g.difficulty_database.hurdle_sets, 0.0, 2.0));
  for (int i = 1; i <= sets; ++i) {
    const double interval = i == 1 ? g.hurdle_database.interval_1 : g.hurdle_database.interval_2;
    const bool multiple = interval > 0 && core::is_multiple(g.tail_long, interval);
    if (g.game_over == 0 && multiple && g.c_hurdle == 1 && g.tail_long != g.save_tail_long) {
      create_one_hurdle(g, i);
      return;  // at most one hurdle per frame
    }
    if (!multiple) g.c_hurdle = 1;
  }
}

void remove_newest_hurdle(core::Controller& g) {
  g.hurdle_database.hurdle_num = std::max(0.0, g.hurdle_database.hurdle_num - 1);
}

void advance_darkness(core::Controller& g) {
  if (g.difficulty_back == 1)
    g.difficulty_alpha -= g.difficulty_temp;
  else
    g.difficulty_alpha += g.difficulty_temp;
  if (g.difficulty_alpha > 0.7) g.difficulty_back = 1;
  if (g.difficulty_alpha <= 0) g.difficulty_back = 0;
}

void draw_hurdles(core::Controller& g) {
  auto& d = g.draw();
  for (int i = 1; i <= hurdle_count(g); ++i) {
    const auto& h = g.hurdle_database.rows[i];
    d.draw_sprite_part(Sprite::hurdle_sheet, static_cast<int>(h.kind), 0, 0, 32, 32, cell_px(h.cell_x),
                       cell_px(h.cell_y));
  }
}

void draw_darkness(core::Controller& g) {
  if (g.difficulty_database.darkness_on != 1 || g.difficulty_alpha <= 0) return;
  g.draw().stretch_pixel(Sprite::pixel, 0, 0, 0, core::room_width, core::room_height,
                         platform::white, g.difficulty_alpha);
}

}  // namespace play
