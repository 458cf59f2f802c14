// game_fixture.h -- a controller on the headless platform in a fresh data directory, with
// helpers to script input and run frames. Shared by the tests and the benchmarks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/controller.h"
#include "platform/headless_platform.h"

namespace testing_support {

// One folder in the temporary directory per test process, holding every folder the process
// makes; it goes, with all in it, when the process ends.
inline const std::filesystem::path& scratch_root() {
  struct Root {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("snake-tests-" + std::to_string(::getpid()));
    Root() {
      std::filesystem::remove_all(path);
      std::filesystem::create_directories(path);
    }
    ~Root() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Root root;
  return root.path;
}

inline std::string fresh_dir(const std::string& tag) {
  static int counter = 0;
  const auto dir = scratch_root() / (tag + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// A screen's flag in `menu`, by the screen's name.
inline double& screen_flag(core::State& g, core::Screen s) { return g.menu[static_cast<int>(s)]; }
inline double screen_flag(const core::State& g, core::Screen s) {
  return g.menu[static_cast<int>(s)];
}

inline void write_file(const std::string& dir, const std::string& name, const std::string& text) {
  std::ofstream(std::filesystem::path(dir) / name, std::ios::binary) << text;
}

inline std::string read_file(const std::string& dir, const std::string& name) {
  std::ifstream in(std::filesystem::path(dir) / name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A game on the headless platform. Frames are counted from 1 like the runner's.
class Game {
 public:
  explicit Game(std::uint64_t seed = 1, std::optional<int> day = 1, std::string data_dir = "")
      : platform_(platform::HeadlessOptions{
            data_dir.empty() ? fresh_dir("game") : data_dir, SNAKE_ASSETS, seed, day, false, ""}),
        game_(std::make_unique<core::Controller>(platform_)) {}

  core::Controller& g() { return *game_; }
  platform::HeadlessPlatform& platform() { return platform_; }
  platform::ScriptedInput& in() { return platform_.scripted_input(); }
  const std::string& data_dir() const { return platform_.options().data_dir; }

  void start() { game_->start_up(); }

  // Runs one frame as the runner does; `script` is applied to the input after the edges of
  // the last frame are cleared, so a press given here is "pressed" in this frame.
  template <class Script>
  void frame(Script&& script) {
    platform_.input_feed = [&script](long long, platform::ScriptedInput& in) { script(in); };
    platform::step(platform_, *game_, platform_.events().frame + 1);
    platform_.input_feed = nullptr;
  }
  void frame() {
    frame([](platform::ScriptedInput&) {});
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  // Events of a given kind ("sound", "message", ...), in order.
  std::vector<nlohmann::ordered_json> events(const std::string& kind) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : const_cast<platform::HeadlessPlatform&>(platform_).events().events)
      if (e["event"] == kind) out.push_back(e);
    return out;
  }
  bool sound_played(const std::string& name) const {
    for (const auto& e : events("sound"))
      if (e["name"] == name) return true;
    return false;
  }
  void clear_events() { platform_.events().events.clear(); }

 private:
  platform::HeadlessPlatform platform_;
  std::unique_ptr<core::Controller> game_;
};

}  // namespace testing_support
