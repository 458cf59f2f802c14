// timedemo.cpp -- plays a saved round in the viewer's mode as fast as possible and reports.
// The round runs on a view of the given platform whose data directory is only watched: it
// serves the chosen replay as replay.txt and keeps every write in memory.
#include "replay/timedemo.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/controller.h"
#include "core/settings.h"
#include "platform/headless_platform.h"
#include "platform/services.h"
#include "replay/replay_file.h"
#include "replay/watch.h"

namespace replay {
namespace {

// Long enough for any round a journal of 999 steps can describe, many times over.
constexpr long long frame_limit = 1000000;

class TimedemoPlatform : public platform::Platform {
 public:
  TimedemoPlatform(platform::HeadlessPlatform& p, std::string replay_text, bool draw)
      : p_(p), files_(p.options().data_dir) {
    files_.watch(std::move(replay_text));
    if (!draw) null_renderer_ = std::make_unique<platform::NullRenderer>(p.options().assets_dir);
  }
  const platform::Input& input() const override { return p_.input(); }
  platform::Renderer& renderer() override {
    return null_renderer_ ? *null_renderer_ : p_.renderer();
  }
  platform::Audio& audio() override { return p_.audio(); }
  platform::Files& files() override { return files_; }
  platform::Random& random() override { return p_.random(); }
  platform::Dialogs& dialogs() override { return p_.dialogs(); }
  platform::Achievements& achievements() override { return p_.achievements(); }
  const platform::Config& config() const override { return p_.config(); }
  int day_of_month() const override { return p_.day_of_month(); }
  void end_application() override {}
  void restart_application() override {}

 private:
  platform::HeadlessPlatform& p_;
  platform::DataDirectory files_;
  std::unique_ptr<platform::NullRenderer> null_renderer_;
};

std::optional<std::string> read_replay(platform::HeadlessPlatform& p, const std::string& path) {
  if (path.empty()) return p.files().read(replay_txt);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool round_finished(const core::Controller& g) {
  const auto& head = g.character_database[1];
  return g.r_flag == 0 && g.game_count_down == 0 && g.game_over == 1 && head.offset_x == 0 &&
         head.offset_y == 0;
}

}  // namespace

TimedemoResult run_timedemo(platform::HeadlessPlatform& p, const std::string& replay_file, bool draw,
                            std::optional<int> level) {
  TimedemoResult result;
  const std::string shown = replay_file.empty() ? std::string(replay_txt) : replay_file;
  auto text = read_replay(p, replay_file);
  if (!text) {
    result.error = "cannot read the replay " + shown;
    return result;
  }
  core::ReplayDatabase probe;
  if (!load_journal_text(*text, probe).header_read) {
    result.error = "not a replay: " + shown + " does not start with its length";
    return result;
  }
  result.loaded = true;

  TimedemoPlatform view(p, std::move(*text), draw);
  auto g = std::make_unique<core::Controller>(view);
  g->start_up();
  open_viewer_alone(*g, level);
  auto run_frame = [&] {
    p.scripted_input().begin_frame();
    ++p.events().frame;
    g->frame();
    p.virtual_audio().advance_frame();
  };
  run_frame();  // the viewer opens; the round resets in the next frame

  const auto start = std::chrono::steady_clock::now();
  // The round's last frame is the one whose step finds the snake at rest after the end.
  bool at_rest = false;
  while (!at_rest && result.frames < frame_limit) {
    at_rest = round_finished(*g);
    run_frame();
    ++result.frames;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  if (!at_rest) result.error = "the round did not end within " + std::to_string(frame_limit) + " frames";
  result.final_length = g->tail_long;
  result.score = g->n_score;
  result.cleared = g->game_clear == 1;
  result.frames_per_second = elapsed.count() > 0 ? static_cast<double>(result.frames) / elapsed.count() : 0;
  return result;
}

}  // namespace replay
