// maker.cpp -- the maker's picture sliding in from the right; a tap opens the maker's page.
// The background music plays on this screen.
#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/eased_box.h"
#include "core/screen_blocks.h"
#include "screens/menu_art.h"

namespace screens {

namespace {

using platform::Sprite;

constexpr const char* default_maker_url = "https://github.com/snowfield-studio/snake";

void enter_maker(core::Controller& g) {
  auto& b = g.talvern_database;
  b.x = core::room_width;
  b.target_x = 46;
  b.y = b.target_y = 168;
  b.width = b.target_width = 268;
  b.height = b.target_height = 304;
  b.alpha = 0;
  b.target_alpha = 1;
  assets::start_music(g);
}

// The page opens in every case; the sound and the achievement only with sound effects on.
void open_maker_page(core::Controller& g) {
  if (g.option_database.sound == 1) {
    assets::play_effect(g, platform::Sound::ok_bgm);
    g.io.achievements().post_achievement("ach_maker_page", 100);
  }
  g.io.dialogs().open_url(g.io.config().setting("maker_url", default_maker_url));
}

void back_to_main_menu(core::Controller& g) {
  core::switch_screen(g, core::Screen::maker, core::Screen::main_menu);
  assets::play_effect(g, platform::Sound::cancel_bgm);
}

void draw_maker(core::Controller& g) {
  const auto& b = g.talvern_database;
  g.draw().draw_sprite_part(Sprite::talvern, 0, 0, 0, b.width, b.height, b.x, b.y);
  core::draw_edge_fade(g);
}

}  // namespace

void maker(core::Controller& g) {
  if (core::screen_starts(g, core::Screen::maker)) enter_maker(g);
  core::ease_box(g.talvern_database, 10);
  const auto& in = g.input();
  if (in.touch_pressed() && core::box_contains(g.talvern_database, in.touch_x(), in.touch_y()))
    open_maker_page(g);
  if (in.key_pressed(platform::key_back)) back_to_main_menu(g);
  draw_maker(g);
}

}  // namespace screens
