// hud.cpp -- the board, marker, segments, scores, hints, tail-length line, snow and the debug log.
#include "round/hud.h"

#include <string>

#include "core/controller.h"
#include "core/short_text.h"
#include "round/board.h"

namespace play {

using platform::Sprite;

namespace {

// Draws the pieces of the play screen from the state held in the Controller, and moves the snow.
// The draw functions leave the round's values alone, but some change the text size or alignment
// and must put it back for whatever is drawn next. The snow needs reset_snow first, then move_snow
// per frame; both read their paths from one table.
constexpr double snow_slope = -1.3333333333333333;

struct SnowPath {
  double start_x, start_y, limit, y_offset;  // y = slope * x + y_offset while x > limit
};
// Entry 0 is a filler, as layers count from 1. A start point must lie on its own line or the layer
// would jump on its first move: for layer 4, -4/3 * 480 + 640 = 0. Each path runs 480 left and 640
// down, so layer 2 ends at (0, 0), where layer 3 starts.
constexpr SnowPath snow_paths[5] = {
    {}, {0, -640, -480, -640}, {480, -640, 0, 0}, {0, 0, -480, 0}, {480, 0, 0, 640}};

using core::in_japanese;
using core::in_korean;

// Text in the language of the game; nothing for a language not chosen.
void draw_text_in_language(core::Controller& g, double x, double y, const char* ko, const char* ja) {
  if (in_korean(g)) g.draw().draw_text(x, y, ko);
  if (in_japanese(g)) g.draw().draw_text(x, y, ja);
}

}  // namespace

void reset_snow(core::Controller& g) {
  g.snow_moving_speed = 2;
  g.snow_alpha = 0.5;
  for (int i = 1; i <= 4; ++i) g.snow_database[i] = {snow_paths[i].start_x, snow_paths[i].start_y};
}

void move_snow(core::Controller& g) {
  for (int i = 1; i <= 4; ++i) {
    auto& layer = g.snow_database[i];
    const SnowPath& p = snow_paths[i];
    if (layer.x > p.limit) {
      layer.x -= g.snow_moving_speed;
      // Computing y from x, not adding to it, keeps rounding errors from piling up and holds the
      // layer on its line at any speed.
      layer.y = snow_slope * layer.x + p.y_offset;
    } else {
      layer = {p.start_x, p.start_y};
    }
  }
}

void draw_board(core::Controller& g) { g.draw().draw_sprite(Sprite::board, 0, 12, 12); }

constexpr int debug_log_text_size = 9;

void draw_debug_log(core::Controller& g) {
  if (g.option_database.developer != 1) return;
  // The lines stand 10 pixels apart: a font that fits them keeps them readable.
  g.draw().set_text_size(debug_log_text_size);
  for (int i = 1; i <= 12; ++i) g.draw().draw_text(180, 360 + (i - 1) * 10, g.log[i]);
  g.draw().set_text_size(platform::default_text_size);
}

// Marks the cell ahead of the head and slides along with it. It follows master_direction, not the
// head's facing, so a turn shows before the next step takes it. With the head resting at (5, 5)
// and direction 2, the marker is drawn at pixel (180, 148); without a valid direction it covers
// the head's own cell.
void draw_direction_marker(core::Controller& g) {
  const auto& head = g.character_database[1];
  const bool valid = core::is_direction(g.master_direction);
  const int d = valid ? static_cast<int>(g.master_direction) : 0;
  const int dx = valid ? direction_dx[d] : 0, dy = valid ? direction_dy[d] : 0;
  g.draw().stretch_pixel(Sprite::pixel, 2, cell_px(head.cell_x + dx) + head.offset_x,
                         cell_px(head.cell_y + dy) + head.offset_y, 32, 32, platform::white, 0.5);
}

void draw_segments(core::Controller& g) {
  const auto& rows = g.character_database;
  const double column = rows[1].anim_frame;  // the whole snake animates with the head
  const auto blend = g.option_database.umbrel == 1 ? platform::black : platform::white;
  auto& d = g.draw();
  // Tail first, so that the head is painted over any segment it overlaps.
  for (int i = static_cast<int>(g.tail_long); i >= 1; --i) {
    const auto& s = rows[i];
    d.draw_sprite_part(Sprite::skin_sheet, static_cast<int>(s.skin), column * 32, s.facing * 32, 31, 31,
                       cell_px(s.cell_x) + s.offset_x, cell_px(s.cell_y) + s.offset_y, blend, 1);
  }
}

void draw_score_rows(core::Controller& g) {
  auto& d = g.draw();
  const double language = g.language_tmp - core::language::korean;  // 0 Korean, 1 Japanese
  d.draw_sprite(Sprite::now_score, static_cast<int>(language), 20 - language * 20, 380);
  for (int i = 1; i <= 9; ++i) {
    const double x = 66 + (i - 1) * 8;
    // split_score_digits puts the high score in row 2 and the current score in row 1, so the high
    // score is the upper line. All nine digits are drawn, leading zeros included; a 7 is cut from
    // x 56 of the font.
    d.draw_sprite_part(Sprite::score_font, 0, g.score_box[2][i] * 8, 0, 8, 9, x, 380);
    d.draw_sprite_part(Sprite::score_font, 0, g.score_box[1][i] * 8, 0, 8, 9, x, 395);
  }
}

void draw_control_hints(core::Controller& g) {
  if (g.playback()) return;
  auto& d = g.draw();
  d.set_text_align(1, 1);
  const double steering = g.option_database.steering;
  if (steering == 1) draw_text_in_language(g, 180, 480, "스와이프!!", "スワイプ!!");
  if (steering == 2) {
    draw_text_in_language(g, 90, 480, "왼족", "左");
    draw_text_in_language(g, 270, 480, "오른쪽", "右");
    draw_text_in_language(g, 180, core::room_height / 6 * 4, "위", "アップ");
    draw_text_in_language(g, 180, core::room_height / 6 * 5, "아래", "ダウン");
  }
  // draw_tail_length_line sets no alignment of its own, so leaving (1, 1) behind would shift its
  // text.
  d.set_text_align(0, 0);
}

void draw_tail_length_line(core::Controller& g) {
  const auto line = [&g](std::string_view label) {
    core::ShortText text;
    text << label << static_cast<long long>(g.tail_long) << "/" << static_cast<long long>(g.game_clear_tail_long);
    return text;
  };
  if (in_korean(g)) g.draw().draw_text(224, 352, line("꼬리 길이 : ").view());
  if (in_japanese(g)) g.draw().draw_text(224, 352, line("尾の長さ : ").view());
}

// Only the drawing depends on `winter`; move_snow has no such test and keeps the layers moving
// either way.
void draw_snow(core::Controller& g) {
  if (g.option_database.winter != 1) return;
  for (int i = 1; i <= 4; ++i)
    g.draw().draw_sprite(Sprite::snow, 0, g.snow_database[i].x, g.snow_database[i].y, 1, 1, 0,
                         platform::white, g.snow_alpha);
}

}  // namespace play
