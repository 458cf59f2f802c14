// clip_export.cpp -- a saved round rendered into a clip file.
#include "platform/clip_export.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "platform/clip_writer.h"
#include "platform/frame_loop.h"
#include "platform/sdl_renderer.h"

namespace platform {
namespace {

// The viewer opens in the run's frame 1 and resets its round in frame 2: the round's time 0.
constexpr long long reset_frame = 2;
// More than any round a journal of 999 steps describes, many times over.
constexpr long long frame_limit = 1000000;

long long frame_at(double seconds) { return reset_frame + std::llround(seconds * 60); }

// One line on stderr, rewritten in place as the share done grows.
class ProgressBar {
 public:
  explicit ProgressBar(std::string name) : name_(std::move(name)) {}
  void show(double done) {
    const int percent = static_cast<int>(std::clamp(done, 0.0, 1.0) * 100);
    if (percent == shown_) return;
    shown_ = percent;
    constexpr int width = 30;
    const int filled = percent * width / 100;
    std::cerr << "\rsnake: " << name_ << " [" << std::string(filled, '#')
              << std::string(width - filled, '-') << "] " << percent << "%" << std::flush;
  }
  void end() { std::cerr << "\n"; }

 private:
  std::string name_;
  int shown_ = -1;
};

}  // namespace

int run_export(const RunOptions& options, const ClipOptions& clip, const TimedemoFactory& make_app) {
  const auto started = std::chrono::steady_clock::now();
  HeadlessSession session(options);
  std::string why;
  auto writer = open_clip_writer(clip.path, screen_width, screen_height, clip.fps, why);
  if (!writer) {
    std::cerr << "snake: " << why << "\n";
    return 1;
  }
  auto app = make_app(session.platform());
  app->start_up();

  const long long first = frame_at(clip.from);
  const long long end = clip.to ? frame_at(*clip.to) : frame_limit;  // the first frame left out
  ProgressBar bar(std::filesystem::path(clip.path).filename().string());
  long long kept = 0;
  long long next = first;  // the run's frame of the clip's next picture
  bool at_rest = false;
  for (long long frame = 1; frame < end && frame < frame_limit && !(at_rest && !clip.to); ++frame) {
    step(session, *app, frame);
    at_rest = app->round_over();
    if (frame != next) continue;
    int pitch = 0;
    const std::uint8_t* picture = session.picture(pitch);
    if (!picture || !writer->add(picture, pitch)) return 1;
    ++kept;
    next = first + kept * 60 / clip.fps;
    bar.show(clip.to ? double(frame - first) / double(end - first) : app->round_progress());
  }
  bar.show(1);
  bar.end();
  if (!writer->finish()) return 1;

  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(clip.path, ec);
  std::fprintf(stderr, "snake: %s: %lld pictures, %.1f s of the round, %.2f MB, made in %.1f s\n",
               clip.path.c_str(), kept, double(kept) / clip.fps, double(bytes) / (1 << 20),
               took.count());
  return 0;
}

}  // namespace platform
