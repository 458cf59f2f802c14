// timedemo.cpp -- plays a saved round in the viewer's mode as fast as possible and reports.
// The round runs on a view of the session's platform whose data directory is only watched:
// it serves the chosen journal as replay.txt and keeps every write in memory.
#include <chrono>
#include <cstdio>
#include <iostream>

#include "platform/runner.h"

namespace platform {
namespace {

// Long enough for any round a journal of 999 steps can describe, many times over.
constexpr long long frame_limit = 1000000;

class TimedemoPlatform : public Platform {
 public:
  TimedemoPlatform(HeadlessPlatform& p, std::string replay_text)
      : p_(p), files_(p.options().data_dir) {
    files_.watch(std::move(replay_text));
  }
  const Input& input() const override { return p_.input(); }
  Renderer& renderer() override { return p_.renderer(); }
  Audio& audio() override { return p_.audio(); }
  Files& files() override { return files_; }
  Random& random() override { return p_.random(); }
  Dialogs& dialogs() override { return p_.dialogs(); }
  Achievements& achievements() override { return p_.achievements(); }
  const Config& config() const override { return p_.config(); }
  int day_of_month() const override { return p_.day_of_month(); }
  void end_application() override {}
  void restart_application() override {}

 private:
  HeadlessPlatform& p_;
  DataDirectory files_;
};

}  // namespace

TimedemoResult play_timedemo(HeadlessSession& session, std::string replay_text,
                             const TimedemoFactory& make) {
  TimedemoResult result;
  TimedemoPlatform view(session.platform(), std::move(replay_text));
  const auto game = make(view);
  game->start_up();
  long long frame = 0;
  step(session, *game, ++frame);  // the viewer opens; the round resets in the next frame

  const auto start = std::chrono::steady_clock::now();
  // The round's last frame is the one whose step finds the snake at rest after the end.
  bool at_rest = false;
  while (!at_rest && result.frames < frame_limit) {
    at_rest = game->round_over();
    step(session, *game, ++frame);
    ++result.frames;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  if (!at_rest)
    result.error = "the round did not end within " + std::to_string(frame_limit) + " frames";
  result.report = game->round_report();
  result.frames_per_second =
      elapsed.count() > 0 ? static_cast<double>(result.frames) / elapsed.count() : 0;
  return result;
}

int run_timedemo(const RunOptions& options, const TimedemoFactory& make) {
  HeadlessSession session(options);
  const TimedemoResult result = play_timedemo(session, options.watched_replay.value_or(""), make);
  if (!result.error.empty()) std::cerr << "snake: " << result.error << "\n";
  std::printf("frames=%lld %s fps=%.1f\n", result.frames, result.report.c_str(),
              result.frames_per_second);
  return session.close_outputs() ? 0 : 1;
}

}  // namespace platform
