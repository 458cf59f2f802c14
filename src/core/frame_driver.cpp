// frame_driver.cpp -- start-up, the per-frame prologue, the screen blocks in their fixed
// order and the footer line.
#include "core/controller.h"
#include "core/dump.h"
#include "core/settings.h"
#include "core/screen_blocks.h"

namespace core {

namespace {

// Prepares the controller and runs one frame at a time. `start_up` resets the state before
// anything is filled in. `frame` then works from back to front: the shaken view is set first, the
// backdrop is drawn in it, the screen blocks follow, and the footer comes last so that it lies on
// top.
constexpr double shown_build = 1077;

void create_help_panel(Controller& g) {
  auto& panel = g.help_box[1];
  panel = {};
  panel.x = panel.target_x = room_width / 2 - 80;
  panel.y = panel.target_y = room_height / 2 - 208;
  panel.width = panel.target_width = 160;
  panel.height = panel.target_height = 416;
  panel.target_alpha = 1;
  for (int k = 2; k <= 14; ++k) {
    auto& strip = g.help_box[k];
    strip = {};
    strip.x = strip.target_x = 100;
    // Thirteen strips of 32 fill the panel's 416 exactly: the first starts at 112, the last at 496
    // and ends at 528.
    strip.y = strip.target_y = 112 + 32 * (k - 2);
    strip.width = strip.target_width = 160;
    strip.height = strip.target_height = 32;
    strip.target_alpha = 1;
  }
  auto& button = g.help_box[15];
  button = {};
  button.x = room_width / 4 * 3;
  button.y = 110;
  button.width = room_width / 4;
  button.height = 20;
  button.alpha = 1;
  g.help_box[0].x = 0;  // the panel starts closed
}

void run_idle_message(Controller& g) {
  const auto& in = g.input();
  if (in.touch_held() || in.key_pressed(platform::key_back) || in.any_key_pressed() ||
      screen_on(g, Screen::replay_viewer)) {
    g.wake_up = g.wake_up_temp;
  } else if (g.wake_up > 0) {
    // Counts frames without input; the message comes on the first such frame that finds 0.
    g.wake_up -= 1;
  } else {
    if (in_korean(g)) g.io.dialogs().message("소년 소녀 자는 중...");
    if (in_japanese(g)) g.io.dialogs().message("ZZZ...");
    g.wake_up = 1800;
  }
}

// The camera view: shrunk by the shake on both axes, jittered and turned; x is drawn first.
void run_screen_shake(Controller& g) {
  // This copy serves the whole frame, and the decay at the end counts from the next one. A shake
  // of 8 gives a view of 344 by 624 and leaves 7.6.
  const double s = g.shake;
  const double left = g.rng().real(2 * s);
  const double top = g.rng().real(2 * s);
  const double angle = g.rng().real(s / 2) - s / 4;
  g.draw().set_view(left, top, room_width - 2 * s, room_height - 2 * s, angle);
  if (s > 0) g.shake -= s / 20;
}

// The night sky behind every screen, so that black silhouettes and the menus stand out.
void draw_backdrop(Controller& g) { g.draw().draw_sprite(platform::Sprite::backdrop, 0, 0, 0); }

void draw_footer(Controller& g) {
  auto& d = g.draw();
  d.set_colour(platform::white);
  d.set_text_align(0, 0);
  // `build` goes through an integer because `to_string` on a double would print 1077.000000.
  const std::string number = std::to_string(static_cast<long long>(g.build));
  if (in_korean(g)) d.draw_text(0, room_height - 20, "빌드 " + number + " 버전.안정적");
  if (in_japanese(g))
    d.draw_text(0, room_height - 20, "ビルド " + number + " バージョン.安定しました");
}

}  // namespace

void Controller::start_up() {
  // Assigns only the `State` part, so `io` stays bound. It must run first, or it would wipe what
  // the next steps set.
  static_cast<State&>(*this) = State{};
  create_help_panel(*this);
  settings::advance_launch_counter(*this);
  build = shown_build;
}

void Controller::frame() {
  // A pause stops only this timer here; the rest of the frame still runs.
  if (pause == 0) timer += 1;
  run_idle_message(*this);
  run_screen_shake(*this);
  draw_backdrop(*this);
  run_screen_blocks(*this);
  settings::tell_file_troubles(*this);
  draw_footer(*this);
}

void Controller::quit_requested() { settings::store_at_quit(*this); }

std::string Controller::dump_state() const { return dump_text(*this); }

void Controller::append_log(std::string_view text) {
  // Shifts upward from the oldest line, so each entry is copied before it is overwritten. Entry 1
  // drops out and entry 0 is not used.
  for (int i = 1; i <= 11; ++i) log[i] = log[i + 1];
  log[12] = std::string(text);
}

}  // namespace core
