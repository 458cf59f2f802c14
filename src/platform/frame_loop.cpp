// frame_loop.cpp -- the frame step and the run of frames around it.
#include "platform/frame_loop.h"

#include <cstring>
#include <fstream>
#include <iostream>

#include "platform/runner.h"
#include "platform/services.h"
#include "platform/startup.h"

namespace platform {

int step(FrameHost& host, App& app, long long frame) {
  host.take_input(app, frame, host.input_taken);
  const int due = app.frames_due();
  host.input_taken = due > 0;
  if (due > 0) {
    host.begin_picture();
    for (int k = 0; k < due; ++k) {
      if (k > 0) host.clear_input_edges();
      app.frame();
    }
    host.end_picture();
  }
  host.end_frame();
  return due;
}

std::string dump_line(long long frame, const std::string& state) {
  const std::string head = "{\"frame\":" + std::to_string(frame);
  if (state.size() <= 2) return head + "}";
  return head + "," + state.substr(1);
}

FrameLoop::FrameLoop(RunHost& host, AppFactory make_app, const RunOptions& options,
                     std::string assets_dir)
    : host_(host),
      make_app_(std::move(make_app)),
      options_(options),
      assets_dir_(std::move(assets_dir)) {
  // The frames listed go in as they run; the default, the last frame, replaces the file at
  // the end.
  if (!options_.dump.empty() && !options_.dump_at.empty())
    dump_.open(options_.dump, host_.output_writing());
  start_game();
}

FrameLoop::~FrameLoop() = default;

// At start and at every restart: the old game goes before the new one is made.
void FrameLoop::start_game() {
  app_.reset();
  install_replay_file(host_.platform().files(), assets_dir_);
  app_ = make_app_(host_.platform());
  app_->start_up();
}

bool FrameLoop::step() {
  platform::step(host_, *app_, ++frame_);
  const bool last = host_.end_requested() || (options_.frames && frame_ >= *options_.frames);
  if (dump_.is_open() && options_.dump_at.count(frame_) != 0)
    dump_.write(dump_line(frame_, app_->dump_state()) + '\n', true);
  if (!options_.screenshot.empty() && !shot_taken_) take_screenshot(last);
  if (last) {
    finish();
    return false;
  }
  if (host_.take_restart_request()) start_game();
  return true;
}

void FrameLoop::end_from_outside() {
  if (frame_ == 0 || finished_) return;
  if (!options_.screenshot.empty() && !shot_taken_) take_screenshot(true);
  finish();
}

// After the run's last frame: the dump of that frame when no frames were listed, and the
// listed frames the run never reached said on stderr.
void FrameLoop::finish() {
  finished_ = true;
  if (dump_.is_open()) note_frames_not_reached("--dump-at", options_.dump_at, "the dump");
  if (!dump_.close()) status_ = 1;
  if (!options_.dump.empty() && options_.dump_at.empty() && !dump_last_frame()) status_ = 1;
  if (!options_.draw_list.empty())
    note_frames_not_reached("--draw-list-at", options_.draw_list_at, "the draw list");
}

// Written whole: a run ended by a signal or a crash never leaves a torn or an empty dump.
// False, after saying why, when it could not be written.
bool FrameLoop::dump_last_frame() {
  const std::string line = dump_line(frame_, app_->dump_state()) + '\n';
  const int error = write_run_output(options_.dump, [&line](const std::string& file) {
    std::ofstream out(file, std::ios::trunc | std::ios::binary);
    out << line;
    out.close();
    return !out.fail();
  });
  if (error != 0)
    std::cerr << "snake: cannot write the dump " << options_.dump << " (" << std::strerror(error) << ")\n";
  return error == 0;
}

// In the frame asked for; a run that ends before it still leaves a picture: its last frame.
void FrameLoop::take_screenshot(bool last) {
  const bool asked = options_.screenshot_at ? frame_ == *options_.screenshot_at : last;
  if (!asked && !last) return;
  if (!asked)
    std::cerr << "snake: the run ended at frame " << frame_ << ", before frame "
              << *options_.screenshot_at << "; the screenshot shows frame " << frame_ << "\n";
  shot_taken_ = true;
  if (!host_.save_screenshot(options_.screenshot)) status_ = 1;
}

// Listed frames after the run's last one are left out of `what`; the run says so on
// stderr, as it does for a screenshot asked for too late.
void FrameLoop::note_frames_not_reached(const char* option, const std::set<long long>& frames,
                                        const char* what) const {
  std::string late;
  int count = 0;
  for (auto f = frames.upper_bound(frame_); f != frames.end(); ++f, ++count)
    late += (count ? "," : "") + std::to_string(*f);
  if (count == 0) return;
  std::cerr << "snake: the run ended at frame " << frame_ << ", before frame"
            << (count > 1 ? "s " : " ") << late << " of " << option << "; "
            << (count > 1 ? "they are" : "it is") << " not in " << what << "\n";
}

}  // namespace platform
