// replay_viewer.cpp -- screen 8: the saved round on its own, with play/pause, clock and progress.
#include <cmath>

#include "assets/sound_rules.h"
#include "core/controller.h"
#include "core/eased_box.h"
#include "core/screen_blocks.h"
#include "core/short_text.h"

namespace replay {
namespace {

using platform::Sprite;

constexpr double playing = 1, paused = 0;

// Entry: the play screen resets into the viewer's mode; the button starts out playing.
void open_replay_viewer(core::Controller& g) {
  core::open_screen(g, core::Screen::play);
  core::set_mode(g, core::Mode::replay_viewer);
  g.show_replay_box = {core::room_width / 2 - 22, 500, 44, 48, 1, playing};
}

bool button_contains(const core::ReplayButton& b, double px, double py) {
  return b.x <= px && px <= b.x + b.width && b.y <= py && py <= b.y + b.height;
}

// Minutes and seconds of a whole number of seconds, without leading zeros.
void write_clock_part(core::ShortText& out, double seconds) {
  const double minutes = std::floor(seconds / 60);
  out << static_cast<long long>(minutes) << ":" << static_cast<long long>(seconds - 60 * minutes);
}

// A step takes 32 frames of sliding (`game_speed`); the display counts 60 frames a second.
core::ShortText replay_clock(const core::Controller& g) {
  const auto& c = g.replay_database.counts;
  core::ShortText clock;
  write_clock_part(clock, std::floor(32 * c.dir_cursor / 60));
  clock << "/";
  write_clock_part(clock, std::floor(32 * c.dir_count / 60));
  return clock;
}

void draw_replay_viewer(core::Controller& g) {
  auto& d = g.draw();
  const auto& b = g.show_replay_box;
  d.stretch_pixel(Sprite::panel_pixel, 0, 10, 440, 340, 150, platform::white, 0.6);
  d.draw_sprite_part(Sprite::loading, b.state == playing ? 1 : 0, 0, 0, 44, 48, b.x, b.y);
  d.set_colour(platform::white);
  d.set_text_align(0, 0);
  d.draw_text(20, 457, replay_clock(g).view());
  d.stretch_pixel(Sprite::pixel, 1, 20, 450, 320, 5);
  // An empty journal (loaded length 0) shows an empty bar.
  const double fill = g.max_counter > 0 ? 320 / g.max_counter * g.replay_database.counts.dir_cursor : 0;
  d.stretch_pixel(Sprite::pixel, 2, 20, 450, fill, 5);
  core::draw_edge_fade(g);
  if (core::in_korean(g)) d.draw_text(0, 600, "메인메뉴로 가려면 뒤로 가기 버튼을 눌러주세요");
  if (core::in_japanese(g)) d.draw_text(0, 600, "プレスバックキー（メインメニューへ）");
}

}  // namespace

// Runs after the play screen's block, so what it decides reaches the round in the next frame.
void replay_viewer(core::Controller& g) {
  if (core::screen_starts(g, core::Screen::replay_viewer)) open_replay_viewer(g);
  const auto& in = g.input();
  auto& button = g.show_replay_box;
  if (in.touch_pressed() && button_contains(button, in.touch_x(), in.touch_y()))
    button.state = button.state == playing ? paused : playing;
  if (in.key_pressed(platform::key_back)) {
    core::switch_screen(g, core::Screen::replay_viewer, core::Screen::main_menu);
    assets::play_effect(g, platform::Sound::cancel_bgm);
  }
  // Set anew every frame: the viewer's button, not the round, decides the pause.
  g.pause = button.state == playing ? 0 : 1;
  draw_replay_viewer(g);
}

}  // namespace replay
