// runner.h -- the two ways to run the game: in a window, or headless for tests and
// benchmarks. Free of SDL, so the command line can use it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/headless_platform.h"
#include "platform/platform.h"

namespace platform {

class DrawList;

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

// Makes the game for a platform: called at start and again at every restart.
using AppFactory = std::function<std::unique_ptr<App>(Platform&)>;

// One line of --dump: the frame first, then the state object's fields.
std::string dump_line(long long frame, const std::string& state);

// Both runners throw StartupError (exit code 1) and ScriptError (exit code 2); otherwise
// they return the process's exit code.
int run_headless(const RunOptions& options, const AppFactory& make_app);
int run_window(const RunOptions& options, const AppFactory& make_app);

// A headless platform ready to run: assets checked, the replay file installed and, when
// drawing, the software renderer on a 360 x 640 picture in place.
class HeadlessSession {
 public:
  explicit HeadlessSession(const RunOptions& options);
  ~HeadlessSession();
  HeadlessPlatform& platform() { return *platform_; }
  const std::string& assets_dir() const { return assets_dir_; }
  // Around the game's frame: clears the room before, shows it through the camera view after.
  // `frame` counts the run's frames; the draw list writes those it was asked for.
  void begin_frame(long long frame = 0);
  void end_frame();
  // The frame as shown; false (with a message on stderr) when it cannot be written.
  bool save_screenshot(const std::string& path);
  // One pixel of the frame as shown (black without drawing).
  Colour pixel(int x, int y) const;
  // Off: the drawing takes SDL's own paths only (to compare the renderer's shortcuts with).
  void set_shortcuts(bool on);

 private:
  struct Canvas;
  // First: nothing is read or written before it is held. A session that only watches the
  // directory (--replay, the timedemo) writes nothing and takes no lock.
  std::optional<DataDirectoryLock> lock_;
  std::string assets_dir_;
  std::unique_ptr<Canvas> canvas_;  // null with --nodraw
  std::unique_ptr<DrawList> draw_list_;
  std::unique_ptr<HeadlessPlatform> platform_;
};

}  // namespace platform
