// watch.h -- the game opened straight on the replay viewer, for watching a saved round
// (the --replay option and the timedemo): no language screen and no menus until the back key.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/controller.h"

namespace replay {

// Run right after start-up: the settings the main menu would have read, in the viewer's
// mode, and the viewer opening in the next frame. Never developer mode, which plays no
// replay. `level`, when given, is written to setting.ini as the round's difficulty, so the
// viewer's reset reads it as it reads the saved one; the files should then keep writes in
// memory.
void open_viewer_alone(core::Controller& g, std::optional<int> level);

// The game whose start-up opens the viewer alone.
class Watcher : public platform::App {
 public:
  Watcher(platform::Platform& p, std::optional<int> level)
      : game_(std::make_unique<core::Controller>(p)), level_(level) {}
  void start_up() override {
    game_->start_up();
    open_viewer_alone(*game_, level_);
  }
  void frame() override { game_->frame(); }
  std::string dump_state() const override { return game_->dump_state(); }
  core::Controller& game() { return *game_; }

 private:
  std::unique_ptr<core::Controller> game_;
  std::optional<int> level_;
};

}  // namespace replay
