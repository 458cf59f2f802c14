// viewer_controls.h -- the replay viewer's transport, on top of its play/pause button, clock
// and progress bar: speed, fast-forward, one frame on and seeking. It stands between the
// platform and the game. The speed is the number of frames the platform runs for each shown
// frame (App::frames_due), and a seek runs the round again from its reset to the chosen
// frame without drawing, sound or input, so the game's rules never see either. Everywhere
// but in the viewer it passes every frame straight through.
//
// Keys (platform.h): key_slower and key_faster step the speed through 0.25, 0.5, 1, 2, 4
// and 8 times; key_tab held runs at 8 times; key_period, while paused, goes one frame on;
// key_page_up and key_page_down seek 5 seconds back and on; key_home goes back to the start.
#pragma once

#include <memory>
#include <string>

#include "core/controller.h"

namespace replay {

// The timedemo runs it too: it tells when the viewer's round has come to rest and what it
// came to.
class ViewerControls : public platform::TimedemoApp {
 public:
  explicit ViewerControls(platform::Platform& p);
  ~ViewerControls() override;
  void start_up() override;
  void frame() override;
  int frames_due() override;
  std::string dump_state() const override;
  bool steering_round() const override { return game_->steering_round(); }
  void back_in_sight() override { game_->back_in_sight(); }
  void lost_focus() override { game_->lost_focus(); }
  void quit_requested() override { game_->quit_requested(); }
  bool round_over() const override;
  std::string round_report() const override;
  double round_progress() const override;
  core::Controller& game() { return *game_; }

  // The speed the viewer runs at now (1 outside the viewer).
  double speed() const;
  // Frames of the viewer's round played since its reset (paused frames do not count).
  long long played() const { return played_; }

 private:
  struct View;
  struct Start;
  bool viewer_open() const;
  void take_round_start();
  void take_keys();
  void seek(long long target);
  void draw_speed();

  std::unique_ptr<View> view_;
  std::unique_ptr<core::Controller> game_;
  std::unique_ptr<Start> start_;  // the viewer's round just before its reset
  long long played_ = 0;
  int speed_step_ = 2;             // into the table of speeds: 1 time
  bool fast_forward_ = false;      // key_tab is held
  double owed_ = 0;                // frames due but not yet run, below 1
  int left_in_shown_frame_ = 0;    // frames still to run for the current shown frame
  bool hush_ = false;              // the next frame plays no sound
};

}  // namespace replay
