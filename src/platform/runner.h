// runner.h -- the ways to run the game: in a window, headless for tests and benchmarks, and
// as a timedemo. Free of SDL, so the command line can use it.
#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/frame_loop.h"
#include "platform/headless_platform.h"
#include "platform/platform.h"

namespace platform {

class Canvas;

struct RunOptions {
  std::string data_dir;    // empty: the user's data directory
  std::string assets_dir;  // empty: beside the binary, or installed
  std::optional<std::uint64_t> seed;
  std::optional<int> day;
  std::optional<long long> frames;  // stop after this frame
  std::string input;                // input script (headless)
  std::string events;               // JSON lines of platform events
  std::string dump;                 // JSON lines of the state
  std::set<long long> dump_at;      // empty: the last frame run
  std::string screenshot;           // PNG (headless)
  std::optional<long long> screenshot_at;  // default: the last frame run
  bool draw = true;                 // false: --nodraw (headless)
  std::string draw_list;            // JSON lines of every drawing of chosen frames (headless)
  std::set<long long> draw_list_at;
  std::string frame_times;          // microseconds each frame took, one line per frame (headless)
  bool fullscreen = false;
  std::optional<int> scale;         // window scale; default: the largest that fits
  // --replay: the journal watched instead of the data directory's replay.txt; the data
  // directory is then only read, never written.
  std::optional<std::string> watched_replay;
};

// Both runners throw StartupError (exit code 1) and ScriptError (exit code 2); otherwise
// they return the process's exit code. The window is the drawing half's (drawing.h): the
// command line reaches it as drawing().run_window.
int run_headless(const RunOptions& options, const AppFactory& make_app);
int run_window(const RunOptions& options, const AppFactory& make_app);

// Makes the game for a timedemo.
using TimedemoFactory = std::function<std::unique_ptr<TimedemoApp>(Platform&)>;

struct TimedemoResult {
  long long frames = 0;  // from the round's reset to its end
  std::string report;    // the game's words on the round: "length=N score=N cleared=0|1"
  double frames_per_second = 0;
  std::string error;  // the round did not end
};

// --timedemo: plays the journal of options.watched_replay headless as fast as possible and
// prints frames, the round's report and frames per second.
int run_timedemo(const RunOptions& options, const TimedemoFactory& make);

// A headless platform ready to run: assets checked and, when drawing, the software renderer
// on a 360 x 640 picture in place. Around each frame it clears the room before and shows it
// through the camera view after, besides the platform's own side of the frame.
class HeadlessSession : public RunHost {
 public:
  explicit HeadlessSession(const RunOptions& options);
  ~HeadlessSession() override;
  HeadlessPlatform& platform() override { return *platform_; }
  const std::string& assets_dir() const { return assets_dir_; }
  // Besides the platform's own side of the frame: the draw list writes the frames it was
  // asked for, and --frame-times the time from the input taken to the frame's end.
  void take_input(const App& app, long long frame, bool new_edges) override;
  void clear_input_edges() override;
  // The picture alone (also for drawing without a game): cleared, then shown through the view.
  void begin_picture() override;
  void end_picture() override;
  void end_frame() override;
  // The game ended the application, or a headless run was told to end (SIGTERM, SIGINT).
  bool end_requested() const override;
  bool take_restart_request() override { return std::exchange(platform_->restart_requested, false); }
  bool save_screenshot(const std::string& path) override;
  // One pixel of the frame as shown (black without drawing).
  Colour pixel(int x, int y) const;
  // The frame as shown, rows of `pitch` bytes of B, G, R and an unused byte; null without
  // drawing.
  const std::uint8_t* picture(int& pitch) const;
  // Off: the drawing takes SDL's own paths only (to compare the renderer's shortcuts with).
  void set_shortcuts(bool on);
  // The files the run wrote as it went (--events, --frame-times, --draw-list) closed at its
  // end; false, after a line on stderr for each, when some of one could not be written.
  bool close_outputs();

 private:
  // First: nothing is read or written before it is held. A session that only watches the
  // directory (--replay, the timedemo) writes nothing and takes no lock.
  std::optional<DataDirectoryLock> lock_;
  std::string assets_dir_;
  std::unique_ptr<Canvas> canvas_;  // null with --nodraw
  RunOutput frame_times_;
  long long frame_ = 0;
  std::chrono::steady_clock::time_point frame_started_;
  std::unique_ptr<HeadlessPlatform> platform_;
};

// The timedemo on a session: `replay_text` played from the round's reset to its end, at most
// a million frames, on the session's platform with its data directory only watched.
TimedemoResult play_timedemo(HeadlessSession& session, std::string replay_text, const TimedemoFactory& make);

}  // namespace platform
