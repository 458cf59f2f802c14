// tutorial.cpp -- screen 1: three full-screen pages that fade away one tap at a time; the
// back key brings the last one back, or leaves the application from the first page.
#include <algorithm>

#include "core/controller.h"
#include "core/eased_box.h"
#include "core/screen_blocks.h"
#include "core/settings.h"
#include "screens/menu_art.h"

namespace screens {

namespace {

constexpr double page_fade_step = 0.05;  // a page fades in or out in 20 frames
constexpr int page_count = 3;

void enter_tutorial(core::Controller& g) {
  using core::Screen;
  g.rng().reseed();
  core::set_mode(g, core::Mode::live_play);
  g.show_part = 0;
  auto& service = g.io.achievements();
  if (!service.is_signed_in()) service.sign_in();
  // Stops the main menu and the play screen (and with it the attract demo).
  for (Screen s : {Screen::main_menu, Screen::play, Screen::difficulty_select, Screen::maker,
                   Screen::high_score, Screen::options, Screen::replay_viewer})
    core::close_screen(g, s);
}

// Passed pages fade out, the others fade (back) in.
void fade_pages(core::Controller& g) {
  for (int page = 1; page <= page_count; ++page) {
    double& opacity = g.tutor_box[page];
    if (page <= g.show_part) {
      if (opacity > 0) opacity -= page_fade_step;
    } else if (opacity < 1) {
      opacity += page_fade_step;
    }
  }
}

void finish_when_faded(core::Controller& g) {
  if (g.show_part < page_count || g.tutor_box[page_count] > 0) return;
  core::switch_screen(g, core::Screen::tutorial, core::Screen::main_menu);
  core::settings::write_setting(g, core::settings::Key::tutorial, 1);
}

void turn_pages(core::Controller& g) {
  if (g.input().touch_pressed() && g.show_part < page_count) g.show_part += 1;
  if (g.input().key_pressed(platform::key_back)) {
    if (g.show_part >= 1)
      g.show_part -= 1;
    else
      g.io.end_application();
  }
}

// Bottom page first, so page 1 lies on top and fading it uncovers page 2.
void draw_tutorial(core::Controller& g) {
  for (int page = page_count; page >= 1; --page)
    g.draw().draw_sprite(platform::Sprite::tutor_sprite, page - 1, 0, 0, 1, 1, 0,
                         platform::white, std::clamp(g.tutor_box[page], 0.0, 1.0));
  core::draw_edge_fade(g);
}

}  // namespace

void tutorial(core::Controller& g) {
  if (core::screen_starts(g, core::Screen::tutorial)) enter_tutorial(g);
  fade_pages(g);
  finish_when_faded(g);
  turn_pages(g);
  draw_tutorial(g);
}

}  // namespace screens
