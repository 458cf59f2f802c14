// console.cpp -- the shared body of the control and system consoles.
#include "screens/console.h"

#include <cmath>
#include <cstdio>

#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/eased_box.h"
#include "screens/menu_art.h"

namespace screens::console {

namespace {

using platform::Sprite;

// Button labels at a size that reads, centred on the button; a label longer than the button
// is given on two lines ("ジョイ\nスティック").
constexpr int button_text_size = 11;
// Dark text on the light button frame (1), white on the dark one (0).
constexpr platform::Colour button_text_on_light{26, 28, 44};

void enter(core::Controller& g, const Console& c) {
  g.gradation = 40;
  g.log_view = log_lines;
  g.console_num = c.rows;
  g.anime_cnt = 1;
  g.option_database.reset_pending = 0;
  // Every row waits one screen width right of its resting place.
  for (int i = 1; i <= c.rows; ++i) {
    auto& r = g.console_box[i];
    r.panel_x = core::room_width + 10;
    r.target_panel_x = 10;
    r.panel_y = r.target_panel_y = 10 + 70 * (i - 1);
    r.panel_width = r.target_panel_width = 340;
    r.panel_height = r.target_panel_height = 60;
    r.panel_alpha = 0;
    r.target_panel_alpha = 0.5;
    r.button_x = core::room_width * 2 - 100;
    r.target_button_x = core::room_width - 100;
    r.button_y = r.target_button_y = 20 + 70 * (i - 1);
    r.button_width = r.target_button_width = 80;
    r.button_height = r.target_button_height = 40;
    r.button_alpha = 0;
    r.target_button_alpha = 0.5;
  }
  for (int line = 1; line <= log_lines; ++line) g.log_show[line].clear();
}

// Only row `anime_cnt` moves. Easing alone would never reach the target, so each x field
// snaps once it is within a pixel; when both have snapped the row has arrived and the next
// one starts in the next frame. Returns the row that arrived in this frame, or 0.
int slide_row(core::Controller& g, const Console& c) {
  if (g.anime_cnt < 1 || g.anime_cnt > c.rows) return 0;
  const int row = static_cast<int>(g.anime_cnt);
  auto& r = g.console_box[row];
  core::ease_box(r, 5);
  if (r.panel_x <= r.target_panel_x + 1) r.panel_x = r.target_panel_x;
  if (r.button_x <= r.target_button_x + 1) r.button_x = r.target_button_x;
  if (r.panel_x != r.target_panel_x || r.button_x != r.target_button_x) return 0;
  g.anime_cnt += 1;
  return row;
}

// The console is still the screen in front while the data reset's question waits, so that a
// window closed meanwhile stores what a quit from this console stores.
void leave(core::Controller& g, const Console& c) {
  c.leave(g);
  core::switch_screen(g, c.screen, core::Screen::options);
  assets::play_effect(g, platform::Sound::cancel_bgm);
}

void draw(core::Controller& g, const Console& c) {
  auto& d = g.draw();
  d.set_colour(platform::white);
  d.set_text_align(0, 0);
  d.stretch_pixel(Sprite::panel_pixel, 0, 10, 440, core::room_width - 20, 150, platform::white,
                  0.6);
  for (int i = 1; i <= c.rows; ++i) {
    const auto& r = g.console_box[i];
    const RowLook look = c.look(g, i);
    d.stretch_pixel(Sprite::panel_pixel, 2, r.panel_x, r.panel_y, r.panel_width, r.panel_height,
                    platform::white, r.panel_alpha);
    d.draw_text(r.panel_x + 20, r.panel_y + r.panel_height / 2 - 5, look.name);
    d.stretch_pixel(Sprite::panel_pixel, look.button_frame, r.button_x, r.button_y, r.button_width,
                    r.button_height, platform::white, r.button_alpha);
    d.set_text_size(button_text_size);
    d.set_text_align(1, 1);
    d.set_colour(look.button_frame == 1 ? button_text_on_light : platform::white);
    d.draw_text(r.button_x + r.button_width / 2, r.button_y + r.button_height / 2, look.button_text);
    d.set_colour(platform::white);
    d.set_text_align(0, 0);
    d.set_text_size(platform::default_text_size);
  }
  for (int line = 1; line <= log_lines; ++line)
    d.draw_text(10, 440 + 15 * (line - 1), g.log_show[line]);
  core::draw_edge_fade(g);
  d.draw_text(0, core::room_height - 40, in_language(g, c.hint_korean, c.hint_japanese));
}

}  // namespace

std::string log_line(std::string_view text, double value) {
  double whole = std::isfinite(value) ? std::trunc(value) : 0;
  if (whole == 0) whole = 0;  // no "-0"
  char digits[400];           // room for the largest double written out in full
  std::snprintf(digits, sizeof digits, "%.0f", whole);
  return std::string(text) + digits + ")";
}

void add_log_line(core::Controller& g, std::string line) {
  for (int i = 1; i < log_lines; ++i) g.log_show[i] = std::move(g.log_show[i + 1]);
  g.log_show[log_lines] = std::move(line);
}

void run_console(core::Controller& g, const Console& c) {
  if (core::screen_starts(g, c.screen)) enter(g, c);
  if (const int row = slide_row(g, c)) add_log_line(g, c.arrival_line(g, row));
  const auto& in = g.input();
  if (in.touch_pressed()) {
    // A row that has not begun to slide lies off the screen and cannot be hit.
    for (int i = 1; i <= c.rows; ++i)
      if (core::box_contains(g.console_box[i], in.touch_x(), in.touch_y())) c.tap(g, i);
  }
  if (in.key_pressed(platform::key_back)) leave(g, c);
  draw(g, c);
}

}  // namespace screens::console
