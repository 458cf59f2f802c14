// frame_loop.h -- the one frame step every way of running the game takes, and the run of
// frames around it: numbering, dumps, the screenshot, restarts and the end of the run.
// Free of SDL, so the command line, the tests and the browser build can use it.
//
// A shown frame n, whoever runs it (step below):
//   host.take_input(app, n, ...)  this frame's input added to what is held, the touch and
//                                 key edges of the last frame that ran cleared first; events
//                                 logged under frame n
//   app.frames_due()              how many game frames this shown frame runs: 1, more when the
//                                 replay viewer runs fast, 0 when it runs slow
//   host.begin_picture()          the picture cleared             } only when a game
//   app.frame() x due             the game advances and draws     } frame runs; the input's
//   host.end_picture()            the picture shown through the   } edges go to the first
//                                 camera view                     }
//   host.end_frame()              the sound clock and frame timing on
// The window runs as many shown frames as its 60-a-second clock says are due and presents
// the last picture; the headless runner runs them back to back; a browser calls
// FrameLoop::step() once per animation frame.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/platform.h"
#include "platform/services.h"

namespace platform {

struct RunOptions;

// What a runner does around each frame of the game.
class FrameHost {
 public:
  virtual ~FrameHost() = default;
  // `frame` counts shown frames from 1 over the whole run, across restarts; `app` is the game
  // about to run it (the window asks it whether a round is being steered, which decides what
  // a gamepad's stick is). `new_edges` is false after a shown frame that ran no game frame:
  // the input given then is still to be taken.
  virtual void take_input(const App& app, long long frame, bool new_edges) = 0;
  // Between two game frames of one shown frame: the edges went to the first.
  virtual void clear_input_edges() = 0;
  virtual void begin_picture() = 0;
  virtual void end_picture() = 0;
  virtual void end_frame() = 0;

  // Whether the last shown frame ran a game frame (step keeps it).
  bool input_taken = true;
};

// One shown frame of the game on its host; returns the game frames it ran.
int step(FrameHost& host, App& app, long long frame);

// A host that carries a whole run: the platform the game is made on, and what the game
// asked of the application.
class RunHost : public FrameHost {
 public:
  virtual Platform& platform() = 0;
  // The game ended the application (or the player closed the window).
  virtual bool end_requested() const = 0;
  // The game asked for a restart from start-up; asking clears the request.
  virtual bool take_restart_request() = 0;
  // The last frame as shown; false (after a message on stderr) when it cannot be written.
  virtual bool save_screenshot(const std::string& path) = 0;
  // How the files written as the run goes (the --dump of listed frames) reach their place.
  virtual Writing output_writing() const { return Writing::whole; }
};

// Makes the game for a platform: called at start and again at every restart.
using AppFactory = std::function<std::unique_ptr<App>(Platform&)>;

// One line of --dump: the frame first, then the state object's fields.
std::string dump_line(long long frame, const std::string& state);

// A run of frames as the options ask for it: the game started at construction (the empty
// journal installed first where there is none), then frame after frame with --dump lines,
// the --screenshot and restarts after each, until the game ends or --frames is reached.
class FrameLoop {
 public:
  FrameLoop(RunHost& host, AppFactory make_app, const RunOptions& options, std::string assets_dir);
  ~FrameLoop();

  // Runs the next frame and what follows it; false once that frame was the run's last.
  bool step();
  // The run was ended from outside before a frame was its last (the window closed, also
  // while a frame waited for a box's answer): the last frame that ran, or the one that was
  // running, is its last, and what the run writes of it is written.
  void end_from_outside();
  // The exit code so far: 1 once the dump or the screenshot could not be written whole, else 0.
  int status() const { return status_; }
  long long frame() const { return frame_; }
  App& app() { return *app_; }

 private:
  void start_game();
  void finish();
  void take_screenshot(bool last);
  bool dump_last_frame();
  void note_frames_not_reached(const char* option, const std::set<long long>& frames,
                               const char* what) const;

  RunHost& host_;
  AppFactory make_app_;
  const RunOptions& options_;
  std::string assets_dir_;
  RunOutput dump_;
  std::unique_ptr<App> app_;
  long long frame_ = 0;
  bool shot_taken_ = false;
  bool finished_ = false;  // the run's last frame has been written out
  int status_ = 0;
};

}  // namespace platform
