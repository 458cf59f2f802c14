// watch.h -- the game opened straight on the replay viewer, for watching a saved round
// (the --replay option and the timedemo): no language screen and no menus until the back key.
#pragma once

#include <optional>
#include <string>

#include "core/controller.h"
#include "replay/viewer_controls.h"

namespace replay {

// Run right after start-up: the settings the main menu would have read, in the viewer's
// mode, and the viewer opening in the next frame. Never developer mode, which plays no
// replay. `level`, when given, is written to setting.ini as the round's difficulty, so the
// viewer's reset reads it as it reads the saved one; the files should then keep writes in
// memory.
void open_viewer_alone(core::Controller& g, std::optional<int> level);

// The game, with the viewer's controls, whose start-up opens the viewer alone. The back key
// that leaves the viewer ends the game: the round asked for has been watched, and the
// menus it would lead to play rounds that nothing could keep, as the data directory is only
// watched.
class Watcher : public ViewerControls {
 public:
  Watcher(platform::Platform& p, std::optional<int> level) : ViewerControls(p), level_(level) {}
  void start_up() override {
    ViewerControls::start_up();
    open_viewer_alone(game(), level_);
  }
  void frame() override;

 private:
  std::optional<int> level_;
};

}  // namespace replay
