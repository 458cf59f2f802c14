// headless_platform.h -- the platform without a window: scripted input, a virtual sound
// clock, logged dialogs. Used by the headless runner and, in-process, by the tests.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/frame_loop.h"
#include "platform/platform.h"
#include "platform/services.h"

namespace platform {

struct HeadlessOptions {
  std::string data_dir;
  std::string assets_dir;                 // sprite sizes and sound lengths come from here
  std::optional<std::uint64_t> seed;
  std::optional<int> day;
  bool draw = false;                      // false: drawing calls do nothing
  std::string events_path;                // JSON lines; empty: kept in memory
};

// Input whose state a script (or a test) sets frame by frame.
class ScriptedInput : public Input {
 public:
  bool touch_held() const override { return held_; }
  bool touch_pressed() const override { return pressed_; }
  bool touch_released() const override { return released_; }
  double touch_x() const override { return x_; }
  double touch_y() const override { return y_; }
  bool key_pressed(int code) const override { return keys_pressed_.count(code) != 0; }
  bool key_released(int code) const override { return keys_released_.count(code) != 0; }
  bool any_key_pressed() const override { return !keys_pressed_.empty(); }

  // Called before the events of a new frame: this-frame edges are cleared.
  void begin_frame();
  void press(double x, double y);
  void move(double x, double y);
  void release(double x, double y);
  void key_down(int code);
  void key_up(int code);

 private:
  bool held_ = false, pressed_ = false, released_ = false;
  double x_ = 0, y_ = 0;
  std::set<int> keys_held_, keys_pressed_, keys_released_;
};

// Sounds play for their recorded length counted in frames.
class VirtualAudio : public Audio {
 public:
  VirtualAudio(const std::string& assets_dir, EventLog& log);
  void play(Sound s, bool loop) override;
  void stop(Sound s) override;
  bool is_playing(Sound s) const override;
  void idle_one_frame() override { ++now_; }
  void advance_frame() { ++now_; }
  long long length(Sound s) const { return lengths_[static_cast<int>(s)]; }

 private:
  std::array<long long, sound_count> lengths_{};
  std::array<long long, sound_count> until_{};
  std::array<bool, sound_count> looping_{};
  long long now_ = 0;
  EventLog& log_;
};

class LoggedDialogs : public Dialogs {
 public:
  explicit LoggedDialogs(EventLog& log) : log_(log) {}
  void message(std::string_view text) override;
  bool question(std::string_view text) override;
  void open_url(std::string_view address) override;
  std::deque<bool> answers;  // question boxes take these in order; no when none is left

 private:
  EventLog& log_;
};

// The platform's side of a frame: `input_feed` asked for the frame's input first, the virtual
// sound clock one frame on after.
// Final, so that the views that wrap it (the timedemo's) reach its parts without a second
// virtual call on every drawing.
class HeadlessPlatform final : public Platform, public FrameHost {
 public:
  explicit HeadlessPlatform(HeadlessOptions options);
  ~HeadlessPlatform() override;

  const Input& input() const override { return input_; }
  Renderer& renderer() override { return unseen_ ? *unseen_ : *renderer_; }
  Audio& audio() override { return audio_; }
  Files& files() override { return files_; }
  DataDirectory& data_directory() { return files_; }
  Random& random() override { return random_; }
  Dialogs& dialogs() override { return dialogs_; }
  Achievements& achievements() override { return achievements_; }
  const Config& config() const override { return config_; }
  int day_of_month() const override;
  void end_application() override;
  void restart_application() override;
  void take_input(const App& app, long long frame, bool new_edges) override;
  void clear_input_edges() override { input_.begin_frame(); }
  void begin_picture() override {}
  void end_picture() override {}
  void end_frame() override { audio_.advance_frame(); }

  // Gives the input of a frame (the runner's input script, a test's touches); may be empty.
  std::function<void(long long frame, ScriptedInput&)> input_feed;

  ScriptedInput& scripted_input() { return input_; }
  LoggedDialogs& logged_dialogs() { return dialogs_; }
  VirtualAudio& virtual_audio() { return audio_; }
  EventLog& events() { return log_; }
  const HeadlessOptions& options() const { return options_; }
  // Replaces the renderer (the runner installs the software renderer when it draws).
  void set_renderer(std::unique_ptr<Renderer> r) { renderer_ = std::move(r); }
  // While on, the game's frames draw nothing (a clip's frames between its pictures).
  void set_unseen(bool on) {
    if (on != unseen()) unseen_ = on ? std::make_unique<BlindRenderer>(*renderer_) : nullptr;
  }
  bool unseen() const { return unseen_ != nullptr; }

  // What the application asked for at the end of the last frame.
  bool end_requested = false;
  bool restart_requested = false;

 private:
  HeadlessOptions options_;
  EventLog log_;
  ScriptedInput input_;
  VirtualAudio audio_;
  DataDirectory files_;
  SeededRandom random_;
  LoggedDialogs dialogs_;
  AssetConfig config_;
  LocalAchievements achievements_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<BlindRenderer> unseen_;
};

// Draws nothing; knows the sprites' frame sizes from the manifest when there is one.
class NullRenderer : public DrawsNothing {
 public:
  explicit NullRenderer(const std::string& assets_dir);
  void set_colour(Colour c) override { colour_ = c; }
  Colour colour() const override { return colour_; }
  void set_text_align(int, int) override {}
  void set_text_alpha(double alpha) override { text_alpha_ = alpha; }
  void set_text_size(int pixels) override { text_size_ = pixels; }
  double text_alpha() const { return text_alpha_; }
  int text_size() const { return text_size_; }
  int sprite_width(Sprite s) const override { return sizes_[static_cast<int>(s)][0]; }
  int sprite_height(Sprite s) const override { return sizes_[static_cast<int>(s)][1]; }
  int sprite_frames(Sprite s) const override { return sizes_[static_cast<int>(s)][2]; }

 private:
  Colour colour_ = white;
  double text_alpha_ = 1;
  int text_size_ = default_text_size;
  std::array<std::array<int, 3>, sprite_count> sizes_{};
};

}  // namespace platform
