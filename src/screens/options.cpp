// options.cpp -- the options menu: defaults, the two consoles, the music and sound-effect
// switches and the way back to the main menu, which stores every option.
#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/eased_box.h"
#include "core/screen_blocks.h"
#include "core/settings.h"
#include "screens/menu_art.h"

namespace screens {

namespace {

using platform::Sound;

// Label rows of the switch cells in column 2.
constexpr double cell_on = 5, cell_off = 6;

double switch_cell(double option) { return option == 1 ? cell_on : cell_off; }

struct OptionRow {
  double start_x, rest_x, y, label_column, label_row;
};

// Rows 1 to 6 as the main menu's buttons (alternating sides, 60 apart); the two switches
// come from one and a half screen widths out and rest at the middle. The switches' label
// rows are filled in from the options at entry.
constexpr OptionRow option_rows[] = {
    {-core::room_width, 0, 110, 0, 8},
    {core::room_width, 0, 170, 0, 9},
    {-core::room_width, 0, 230, 0, 10},
    {core::room_width, 0, 290, 0, 11},
    {-core::room_width, 0, 350, 2, 1},
    {core::room_width, 0, 410, 0, 7},
    {-core::room_width - core::room_width / 2, core::room_width / 2, 110, 2, 0},
    {core::room_width + core::room_width / 2, core::room_width / 2, 170, 2, 0},
};
// The rows: 1 and 2 the switches' captions, then the buttons and the two switches.
constexpr int defaults_row = 3, control_console_row = 4, system_console_row = 5, back_row = 6,
              music_row = 7, sound_row = 8;

void enter_options(core::Controller& g) {
  g.gradation = 40;
  for (int row = 1; row <= 8; ++row) {
    const OptionRow& r = option_rows[row - 1];
    auto& b = g.option_menu_box[row];
    b.x = r.start_x;
    b.target_x = r.rest_x;
    b.y = b.target_y = r.y;
    b.width = b.target_width = 128;
    b.height = b.target_height = 32;
    b.alpha = 0;
    b.target_alpha = 1;
    b.label_column = r.label_column;
    b.label_row = r.label_row;
  }
  g.option_menu_box[music_row].label_row = switch_cell(g.option_database.music);
  g.option_menu_box[sound_row].label_row = switch_cell(g.option_database.sound);
}

// The defaults live in memory until the options are left; only the language key is
// written at once, so that the next start asks for the language again.
void restore_defaults(core::Controller& g) {
  auto& o = g.option_database;
  o.music = o.sound = o.vibration = o.steering = 1;
  o.umbrel = o.developer = 0;
  o.winter = 0;
  o.auto_save = 1;
  assets::play_effect(g, Sound::ok_bgm);
  g.__main_character = 0;
  reroll_pose(g);
  g.guesture_tutorial = 0;
  g.option_menu_box[music_row].label_row = cell_on;
  g.option_menu_box[sound_row].label_row = cell_on;
  core::settings::write_setting(g, core::settings::Key::language, core::language::none);
  g.io.dialogs().message(in_language(g, "재실행 해야 언어 설정이 가능합니다.",
                                     "再実行する必要があり、言語設定が可能です。"));
}

// Flips music or sound effects; the ok sound is tested after the flip, so switching
// effects on sounds and switching them off is silent.
void flip_switch(core::Controller& g, double& option, int row) {
  if (g.key_press != 0) return;
  option = option == 1 ? 0 : 1;
  g.option_menu_box[row].label_row = switch_cell(option);
  g.key_press = 1;
  assets::play_effect(g, Sound::ok_bgm);
}

void store_options_and_leave(core::Controller& g) {
  core::settings::store_options(g);
  core::switch_screen(g, core::Screen::options, core::Screen::main_menu);
  assets::play_effect(g, Sound::cancel_bgm);
}

void press_option_row(core::Controller& g, int row) {
  switch (row) {
    case defaults_row: restore_defaults(g); break;
    case control_console_row:
      core::switch_screen(g, core::Screen::options, core::Screen::control_console);
      break;
    case system_console_row:
      assets::play_effect(g, Sound::pause_bgm);
      core::switch_screen(g, core::Screen::options, core::Screen::system_console);
      break;
    case back_row: store_options_and_leave(g); break;
    case music_row: flip_switch(g, g.option_database.music, row); break;
    case sound_row: flip_switch(g, g.option_database.sound, row); break;
    default: break;  // rows 1 and 2 are the switches' captions
  }
}

void draw_options(core::Controller& g) {
  draw_portrait(g);
  for (int row = 1; row <= 8; ++row) draw_label_cell(g, g.option_menu_box[row]);
  core::draw_edge_fade(g);
}

}  // namespace

void options(core::Controller& g) {
  if (core::screen_starts(g, core::Screen::options)) enter_options(g);
  core::ease_boxes(g.option_menu_box, 1, 8, 10);
  g.key_press = 0;
  const auto& in = g.input();
  if (in.touch_pressed()) {
    for (int row = 1; row <= 8; ++row)
      if (core::box_contains(g.option_menu_box[row], in.touch_x(), in.touch_y()))
        press_option_row(g, row);
  }
  // Not once more after a row has already left this screen in the same frame.
  if (in.key_pressed(platform::key_back) && core::screen_on(g, core::Screen::options))
    store_options_and_leave(g);
  reroll_pose_on_timer(g);
  if (in.touch_pressed() && assets::in_voice_zone(in.touch_x(), in.touch_y()))
    assets::voice_line_tap(g, true);
  draw_options(g);
}

}  // namespace screens
