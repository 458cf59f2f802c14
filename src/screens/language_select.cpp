// language_select.cpp -- screen 0: the first-start language choice; a stored language passes
// straight on to the main menu in the first frame.
#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/eased_box.h"
#include "core/screen_blocks.h"
#include "core/settings.h"

namespace screens {

namespace {

using core::room_height;
using core::room_width;
using core::Screen;
using platform::Sprite;
namespace language = core::language;

// The title bar and the two language bars rise from below the screen to y 40, 80 and 120.
void write_language_boxes(core::Controller& g) {
  static constexpr const char* texts[] = {"", "select language", "한국어", "日本語 / English"};
  for (int row = 1; row <= 3; ++row) {
    g.string_database[row] = texts[row];
    auto& b = g.box_database[row];
    b.x = b.target_x = 30;
    b.y = room_height + 40 * row;
    b.target_y = 40 * row;
    b.width = b.target_width = 300;
    b.height = b.target_height = 30;
  }
}

// A stored value other than 0, 1 or 2 is not a character we have: it reads as the first.
double valid_character(double c) { return c == 1 || c == 2 ? c : 0; }
// A stored language other than Korean or Japanese counts as not chosen yet.
double valid_language(double l) {
  return l == language::korean || l == language::japanese ? l : language::none;
}

// The main menu comes later in the frame and starts at once.
void open_main_menu(core::Controller& g) {
  core::switch_screen(g, Screen::language_select, Screen::main_menu);
}

void enter_language_select(core::Controller& g) {
  auto& service = g.io.achievements();
  if (!service.is_signed_in()) service.sign_in();
  core::settings::read_language_screen_settings(g);
  g.__main_character = valid_character(g.__main_character);
  g.version_select = g.rng().whole(6) + 7 * g.__main_character;
  g.language_tmp = valid_language(g.language_tmp);
  if (core::language_chosen(g)) {
    open_main_menu(g);
  } else {
    write_language_boxes(g);
  }
  g.anime_speed = 10;
}

// Chosen on release, where the bar stands in this frame (also while it is still rising).
void choose_language(core::Controller& g) {
  const auto& in = g.input();
  if (!in.touch_released() || !core::screen_on(g, Screen::language_select)) return;
  for (int row = 2; row <= 3; ++row) {
    if (!core::box_contains(g.box_database[row], in.touch_x(), in.touch_y())) continue;
    g.language_tmp = row == 2 ? language::korean : language::japanese;
    core::settings::write_setting(g, core::settings::Key::language, g.language_tmp);
    open_main_menu(g);
    assets::play_always(g, platform::Sound::ok_bgm);
    return;
  }
}

void draw_language_select(core::Controller& g) {
  auto& d = g.draw();
  d.stretch_pixel(Sprite::panel_pixel, 0, 0, 0, room_width, room_height, platform::black);
  for (int y = 0; y <= room_height; ++y)
    d.stretch_pixel(Sprite::panel_pixel, 1, 0, y, room_width, 1, platform::white,
                    y / room_height * 0.5);
  d.set_colour(platform::black);
  d.set_text_align(1, 1);
  for (int row = 1; row <= 3; ++row) {
    const auto& b = g.box_database[row];
    d.stretch_pixel(Sprite::panel_pixel, 1, b.x, b.y, b.width, b.height);
    d.draw_text(b.x + b.width / 2, b.y + b.height / 2, g.string_database[row]);
  }
  d.set_text_align(0, 0);
  d.set_colour(platform::white);
}

}  // namespace

void language_select(core::Controller& g) {
  if (core::screen_starts(g, Screen::language_select)) enter_language_select(g);
  core::ease_boxes(g.box_database, 1, 3, g.anime_speed);
  choose_language(g);
  draw_language_select(g);
}

}  // namespace screens
