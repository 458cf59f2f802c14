// controller.h -- the one controller that owns all state, run by the platform frame by frame.
#pragma once

#include <string>
#include <string_view>

#include "core/screen_switch.h"
#include "core/state.h"
#include "platform/platform.h"

namespace core {

inline constexpr double room_width = 360;
inline constexpr double room_height = 640;

class Controller : public State, public platform::App {
 public:
  explicit Controller(platform::Platform& io) : io(io) {}

  void start_up() override;
  void frame() override;
  std::string dump_state() const override;
  bool steering_round() const override {
    return screen_on(*this, Screen::play) && live_play() && pause == 0;
  }
  // A round the player steered comes back paused, as the back key pauses it, so that the
  // player finds its pause menu instead of a snake already moving; so does one whose keys
  // went to another window. Menus, the demo and the viewer go on as they were.
  void back_in_sight() override { pause_steered_round(); }
  void lost_focus() override { pause_steered_round(); }
  void quit_requested() override;
  void pause_steered_round() {
    if (!steering_round()) return;
    pause = 1;
    append_log("pause");
  }

  platform::Platform& io;
  platform::Renderer& draw() { return io.renderer(); }
  platform::Audio& audio() { return io.audio(); }
  platform::Random& rng() { return io.random(); }
  const platform::Input& input() const { return io.input(); }

  // The three modes of the play screen (set_mode in screen_switch.h sets them).
  bool live_play() const { return background_process == 0 && replay == 0; }
  bool attract_demo() const { return background_process == 1; }
  bool viewer_mode() const { return background_process == 0 && replay == 1; }
  bool playback() const { return replay == 1; }  // the attract demo or the viewer

  // The shared step that appends to the twelve-line debug log.
  void append_log(std::string_view text);
};

}  // namespace core
