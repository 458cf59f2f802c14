// headless_runner.cpp -- runs the game without a window: frames back to back, scripted
// input, drawing (when asked for) on the drawing half's software canvas, dumps and
// screenshots of chosen frames.
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <sstream>

#include "platform/asset_catalogue.h"
#include "platform/drawing.h"
#include "platform/input_script.h"
#include "platform/runner.h"
#include "platform/services.h"
#include "platform/startup.h"

namespace platform {

namespace {
volatile std::sig_atomic_t end_signal_came = 0;

// SIGTERM and SIGINT end a headless run after the frame they come in, as if it were the
// run's last: its dump and its screenshot are written whole and the run exits as any other
// does. A second one ends it at once. A signal the run was started ignoring stays ignored
// (SIGINT in a background job).
class EndOnSignal {
 public:
  EndOnSignal() {
#ifndef __EMSCRIPTEN__
    struct sigaction on_end {};
    on_end.sa_handler = [](int) { end_signal_came = 1; };
    on_end.sa_flags = SA_RESETHAND;
    sigemptyset(&on_end.sa_mask);
    for (std::size_t i = 0; i < std::size(signals_); ++i) {
      sigaction(signals_[i], nullptr, &before_[i]);
      if (before_[i].sa_handler != SIG_IGN) sigaction(signals_[i], &on_end, nullptr);
    }
#endif
  }
  ~EndOnSignal() {
#ifndef __EMSCRIPTEN__
    for (std::size_t i = 0; i < std::size(signals_); ++i) sigaction(signals_[i], &before_[i], nullptr);
#endif
  }
  EndOnSignal(const EndOnSignal&) = delete;
  EndOnSignal& operator=(const EndOnSignal&) = delete;

 private:
#ifndef __EMSCRIPTEN__
  static constexpr int signals_[] = {SIGTERM, SIGINT};
  struct sigaction before_[std::size(signals_)] {};
#endif
};
}  // namespace

HeadlessSession::HeadlessSession(const RunOptions& options) {
  if (!options.watched_replay) lock_.emplace(find_data_dir(options.data_dir));
  assets_dir_ = find_assets_dir(options.assets_dir);
  AssetCatalogue assets(assets_dir_);
  const FontFaces fonts = find_fonts(AssetConfig(assets_dir_), assets_dir_);
  HeadlessOptions headless{find_data_dir(options.data_dir), assets_dir_, options.seed,
                           options.day, options.draw, options.events};
  platform_ = std::make_unique<HeadlessPlatform>(std::move(headless));
  if (options.watched_replay) platform_->data_directory().watch(*options.watched_replay);
  if (options.draw) canvas_ = drawing().open_canvas(options, assets, fonts, *platform_);
  if (!options.frame_times.empty()) frame_times_.open(options.frame_times);
}

HeadlessSession::~HeadlessSession() {
  platform_.reset();  // its renderer goes before the canvas it draws on
  canvas_.reset();
}

void HeadlessSession::take_input(const App& app, long long frame, bool new_edges) {
  platform_->take_input(app, frame, new_edges);
  frame_ = frame;
  if (frame_times_.is_open()) frame_started_ = std::chrono::steady_clock::now();
}

void HeadlessSession::clear_input_edges() { platform_->clear_input_edges(); }

void HeadlessSession::begin_picture() {
  if (canvas_ && !platform_->unseen()) canvas_->begin_picture(frame_);
}

void HeadlessSession::end_picture() {
  if (canvas_ && !platform_->unseen()) canvas_->end_picture();
}

void HeadlessSession::end_frame() {
  if (frame_times_.is_open()) {
    std::ostringstream line;
    line << frame_ << ' '
         << std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - frame_started_).count()
         << '\n';
    frame_times_.write(line.str());
  }
  platform_->end_frame();
}

bool HeadlessSession::end_requested() const { return platform_->end_requested || end_signal_came; }

bool HeadlessSession::save_screenshot(const std::string& path) {
  const int error =
      canvas_ ? write_run_output(path, [this](const std::string& file) { return canvas_->save_png(file); })
              : EIO;
  if (error != 0)
    std::cerr << "snake: cannot write the screenshot " << path << " (" << std::strerror(error) << ")\n";
  return error == 0;
}

Colour HeadlessSession::pixel(int x, int y) const { return canvas_ ? canvas_->pixel(x, y) : black; }

const std::uint8_t* HeadlessSession::picture(int& pitch) const {
  return canvas_ ? canvas_->picture(pitch) : nullptr;
}

void HeadlessSession::set_shortcuts(bool on) {
  if (canvas_) canvas_->set_shortcuts(on);
}

bool HeadlessSession::close_outputs() {
  const bool events = platform_->events().close(), times = frame_times_.close();
  return events && times && (!canvas_ || canvas_->close_outputs());
}

int run_headless(const RunOptions& options, const AppFactory& make_app) {
  const EndOnSignal end_on_signal;
  InputScript script = options.input.empty() ? InputScript() : InputScript::from_file(options.input);
  HeadlessSession session(options);
  HeadlessPlatform& p = session.platform();
  p.logged_dialogs().answers = script.answers;
  p.input_feed = [&script](long long frame, ScriptedInput& input) { script.apply(frame, input); };
  FrameLoop loop(session, make_app, options, session.assets_dir());
  while (loop.step()) {
  }
  // A file short of what the run wrote (a full disk) is no success.
  return session.close_outputs() ? loop.status() : 1;
}

}  // namespace platform
