// viewer_controls.cpp -- the replay viewer's speed, fast-forward, one frame on and seeking.
#include "replay/viewer_controls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace replay {
namespace {

using platform::Sound;

constexpr std::array<double, 6> speeds = {0.25, 0.5, 1, 2, 4, 8};
constexpr int normal_speed = 2;
constexpr double fast_forward = 8;
constexpr long long seek_frames = 5 * 60;  // 5 seconds
constexpr double playing = 1, paused = 0;

class SilentAudio : public platform::Audio {
 public:
  explicit SilentAudio(platform::Audio& a) : a_(a) {}
  void play(Sound, bool) override {}
  void stop(Sound) override {}
  bool is_playing(Sound s) const override { return a_.is_playing(s); }
  void idle_one_frame() override {}

 private:
  platform::Audio& a_;
};

class NoInput : public platform::Input {
 public:
  bool touch_held() const override { return false; }
  bool touch_pressed() const override { return false; }
  bool touch_released() const override { return false; }
  double touch_x() const override { return 0; }
  double touch_y() const override { return 0; }
  bool key_pressed(int) const override { return false; }
  bool key_released(int) const override { return false; }
  bool any_key_pressed() const override { return false; }
};

bool round_at_rest(const core::Controller& g) {
  const auto& head = g.character_database[1];
  return !core::screen_about_to_start(g, core::Screen::play) && g.game_count_down == 0 && g.game_over == 1 && head.offset_x == 0 &&
         head.offset_y == 0;
}

// Whole numbers without a decimal point, others as a stream prints them.
std::string number_text(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string speed_text(double speed) {
  char text[16];
  std::snprintf(text, sizeof text, "%g×", speed);
  return text;
}

}  // namespace

// The platform as the game sees it: the real one, or blind, silent and without input while
// frames run that are not to be seen or heard.
struct ViewerControls::View : platform::Platform {
  explicit View(platform::Platform& p)
      : base(p), blind_renderer(p.renderer()), silent_audio(p.audio()) {}
  const platform::Input& input() const override { return deaf ? no_input : base.input(); }
  platform::Renderer& renderer() override { return blind ? blind_renderer : base.renderer(); }
  platform::Audio& audio() override { return quiet ? silent_audio : base.audio(); }
  platform::Files& files() override { return base.files(); }
  platform::Random& random() override { return base.random(); }
  platform::Dialogs& dialogs() override { return base.dialogs(); }
  platform::Achievements& achievements() override { return base.achievements(); }
  const platform::Config& config() const override { return base.config(); }
  int day_of_month() const override { return base.day_of_month(); }
  void end_application() override { base.end_application(); }
  void restart_application() override { base.restart_application(); }

  platform::Platform& base;
  platform::BlindRenderer blind_renderer;
  SilentAudio silent_audio;
  NoInput no_input;
  bool blind = false, quiet = false, deaf = false;
};

struct ViewerControls::Start {
  core::State state;
  std::string random;
};

ViewerControls::ViewerControls(platform::Platform& p)
    : view_(std::make_unique<View>(p)), game_(std::make_unique<core::Controller>(*view_)) {}

ViewerControls::~ViewerControls() = default;

void ViewerControls::start_up() { game_->start_up(); }

std::string ViewerControls::dump_state() const { return game_->dump_state(); }

bool ViewerControls::round_over() const { return round_at_rest(*game_); }

std::string ViewerControls::round_report() const {
  const auto& g = *game_;
  return "length=" + number_text(g.tail_long) + " score=" + number_text(g.n_score) +
         " cleared=" + (g.game_clear == 1 ? "1" : "0");
}

double ViewerControls::round_progress() const {
  const auto& c = game_->replay_database.counts;
  return c.dir_count > 0 ? c.dir_cursor / c.dir_count : 0;
}

bool ViewerControls::viewer_open() const {
  const auto& g = *game_;
  return start_ && core::screen_on(g, core::Screen::replay_viewer) && g.viewer_mode();
}

double ViewerControls::speed() const {
  if (!viewer_open()) return 1;
  return fast_forward_ ? fast_forward : speeds[speed_step_];
}

int ViewerControls::frames_due() {
  owed_ += speed();
  const double due = std::floor(owed_);
  owed_ -= due;
  left_in_shown_frame_ = static_cast<int>(due);
  return left_in_shown_frame_;
}

// The moment a seek goes back to: the viewer's round about to be reset, with the random
// generator as it stands then.
void ViewerControls::take_round_start() {
  const auto& g = *game_;
  if (core::screen_on(g, core::Screen::replay_viewer) && g.viewer_mode() &&
      core::screen_on(g, core::Screen::play) && core::screen_about_to_start(g, core::Screen::play)) {
    start_ = std::make_unique<Start>(Start{g, view_->base.random().saved_state()});
    played_ = 0;
  } else if (start_ && !viewer_open()) {
    start_.reset();
    speed_step_ = normal_speed;
    fast_forward_ = false;
    owed_ = 0;
  }
}

void ViewerControls::take_keys() {
  const auto& in = view_->base.input();
  if (in.key_pressed(platform::key_tab)) fast_forward_ = true;
  if (in.key_released(platform::key_tab)) fast_forward_ = false;
  if (in.key_pressed(platform::key_slower)) speed_step_ = std::max(speed_step_ - 1, 0);
  if (in.key_pressed(platform::key_faster))
    speed_step_ = std::min(speed_step_ + 1, static_cast<int>(speeds.size()) - 1);
}

// Runs the round again from its reset until `target` frames have been played (fewer when it
// comes to rest first), seen only in its last frame and heard in none. The viewer stays
// paused or playing as it was; a paused viewer's next frame is silent too, so that the pause
// it comes back to does not sound again.
void ViewerControls::seek(long long target) {
  auto& g = *game_;
  const double button = g.show_replay_box.state;
  static_cast<core::State&>(g) = start_->state;
  view_->base.random().restore_state(start_->random);
  played_ = 0;
  view_->deaf = view_->quiet = true;
  const bool shown = left_in_shown_frame_ == 0;
  for (; played_ + 1 < std::max(target, 1LL) && !round_at_rest(g); ++played_) {
    view_->blind = true;
    g.frame();
  }
  view_->blind = !shown;
  g.frame();
  ++played_;
  view_->deaf = view_->quiet = view_->blind = false;
  // As the viewer sets the round's pause from its button at the end of every frame.
  g.show_replay_box.state = button;
  g.pause = button == playing ? 0 : 1;
  hush_ = button == paused;
}

void ViewerControls::draw_speed() {
  const double s = speed();
  if (s == 1) return;
  auto& d = view_->base.renderer();
  d.set_colour(platform::white);
  d.set_text_align(0, 0);
  const std::string label = core::in_japanese(*game_) ? "再生速度 " : "재생 속도 ";
  d.draw_text(240, 457, label + speed_text(s));
}

void ViewerControls::frame() {
  if (left_in_shown_frame_ > 0) --left_in_shown_frame_;
  const bool shown = left_in_shown_frame_ == 0;
  take_round_start();
  bool done = false;
  if (viewer_open()) {
    take_keys();
    const auto& in = view_->base.input();
    const bool is_paused = game_->show_replay_box.state == paused;
    // Where this frame would leave the round without the key: a seek moves from there, so
    // that a seek on and one back come to the frame a plain playback stands on.
    const long long reached = played_ + (is_paused ? 0 : 1);
    long long target = -1;
    if (in.key_pressed(platform::key_home)) target = 1;
    if (in.key_pressed(platform::key_page_up)) target = std::max(reached - seek_frames, 1LL);
    if (in.key_pressed(platform::key_page_down)) target = reached + seek_frames;
    if (in.key_pressed(platform::key_period) && is_paused) target = played_ + 1;
    if (target > 0) {
      seek(target);
      done = true;
    }
  }
  if (!done) {
    // A round at rest stays on its last frame, so a seek back counts from there.
    const bool counts = viewer_open() && game_->show_replay_box.state == playing && !round_at_rest(*game_);
    view_->blind = !shown;
    view_->quiet = hush_;
    hush_ = false;
    game_->frame();
    view_->blind = view_->quiet = false;
    if (counts) ++played_;
  }
  if (shown && viewer_open()) draw_speed();
}

}  // namespace replay
