// platform_runner_test.cpp -- the headless runner's frame loop around a probe application:
// frame numbers across a restart, the end of a run, dumps, events and the replay file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game_fixture.h"
#include "platform/runner.h"

namespace fs = std::filesystem;
using testing_support::fresh_dir;
using testing_support::read_file;
using testing_support::write_file;

namespace {

// Restarts after its third frame (the first life) and ends after its second (the second).
class ProbeApp : public platform::App {
 public:
  // Both references must outlive the probe. The log belongs to the caller, so the entries of the
  // first life are still there when the second one writes its own.
  ProbeApp(platform::Platform& p, int life, std::vector<std::string>& seen)
      : p_(p), life_(life), seen_(seen) {}
  void start_up() override { seen_.push_back("start " + std::to_string(life_)); }
  void frame() override {
    ++frames_;
    const auto& in = p_.input();
    // The entry is written before the restart or the end is asked for, so the frame that asks is
    // logged too: "1.3" comes before "start 2".
    seen_.push_back(std::to_string(life_) + "." + std::to_string(frames_) +
                    (in.touch_pressed() ? " pressed" : "") + (in.key_pressed(8) ? " back" : ""));
    if (life_ == 1 && frames_ == 3) p_.restart_application();
    if (life_ == 2 && frames_ == 2) p_.end_application();
  }
  // nlohmann::json keeps its keys sorted, so "frames" comes before "life" whatever the order here,
  // and the tests can compare dumps as plain text.
  std::string dump_state() const override {
    return nlohmann::json{{"life", life_}, {"frames", frames_}}.dump();
  }

 private:
  platform::Platform& p_;
  int life_, frames_ = 0;
  std::vector<std::string>& seen_;
};

struct ProbeRun {
  std::vector<std::string> seen;
  // Not 0, so that a status never filled in cannot pass for a successful run.
  int status = -1;
  std::vector<std::string> dumps;  // as written
  std::vector<nlohmann::json> events;
};

// The options come by value: the paths set here do not reach the caller, who can pass the same
// options to a second run.
ProbeRun run_probe(platform::RunOptions o) {
  ProbeRun run;
  const auto dir = fresh_dir("runner");
  o.assets_dir = SNAKE_ASSETS;
  // A caller's own data directory is kept, which lets the journal test look into it afterwards and
  // run on it twice.
  if (o.data_dir.empty()) o.data_dir = (fs::path(dir) / "data").string();
  o.draw = false;
  o.dump = (fs::path(dir) / "dump.txt").string();
  o.events = (fs::path(dir) / "events.txt").string();
  int lives = 0;
  // The factory is called once for each life, so ++lives numbers them from 1, and that number
  // picks when the probe restarts or ends.
  run.status = platform::run_headless(o, [&](platform::Platform& p) {
    return std::make_unique<ProbeApp>(p, ++lives, run.seen);
  });
  std::istringstream dumps(read_file(dir, "dump.txt")), events(read_file(dir, "events.txt"));
  for (std::string line; std::getline(dumps, line);) run.dumps.push_back(line);
  for (std::string line; std::getline(events, line);) run.events.push_back(nlohmann::json::parse(line));
  return run;
}

}  // namespace

TEST(PlatformRunner, CountsFramesAcrossARestartAndEndsWithTheApplication) {
  const auto dir = fresh_dir("script");
  // The leading 4 counts frames over the whole run. The first life takes frames 1 to 3, so both
  // inputs fall on the first frame of the second life, logged as "2.1".
  write_file(dir, "input.txt", "4 press 5 6\n4 key back\n");
  platform::RunOptions o;
  o.input = (fs::path(dir) / "input.txt").string();
  // Far above the five frames the probe takes, so it is the application's own end that stops the
  // run.
  o.frames = 100;
  const auto run = run_probe(o);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.seen, (std::vector<std::string>{"start 1", "1.1", "1.2", "1.3", "start 2",
                                                "2.1 pressed back", "2.2"}));
  // Without --dump-at the last frame run is dumped, "frame" first.
  ASSERT_EQ(run.dumps.size(), 1u);
  // Frame 5 of the run is frame 2 of the second life: 3 + 2.
  EXPECT_EQ(run.dumps[0], R"({"frame":5,"frames":2,"life":2})");
  ASSERT_EQ(run.events.size(), 2u);
  EXPECT_EQ(run.events[0].dump(), R"({"event":"restart","frame":3})");
  EXPECT_EQ(run.events[1].dump(), R"({"event":"exit","frame":5})");
}

TEST(PlatformRunner, StopsAfterItsFramesAndDumpsOnlyTheFramesAsked) {
  platform::RunOptions o;
  o.frames = 2;
  // Frame 9 lies past the end of the run and must give no line; frame 2 is both asked for and the
  // last, and is dumped once.
  o.dump_at = {1, 2, 9};
  const auto run = run_probe(o);
  EXPECT_EQ(run.seen, (std::vector<std::string>{"start 1", "1.1", "1.2"}));
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(run.dumps[0], R"({"frame":1,"frames":1,"life":1})");
  EXPECT_EQ(run.dumps[1], R"({"frame":2,"frames":2,"life":1})");
}

TEST(PlatformRunner, InstallsTheEmptyJournalOnlyWhereThereIsNone) {
  const auto data = fresh_dir("journal");
  platform::RunOptions o;
  o.data_dir = data;
  o.frames = 1;
  run_probe(o);
  EXPECT_EQ(read_file(data, "replay.txt"), read_file(SNAKE_ASSETS, "replay.txt"));
  // The second run finds a journal already there and must leave it byte for byte as it is.
  write_file(data, "replay.txt", "3\n1 2 3 4 5 6 7 8\n");
  run_probe(o);
  EXPECT_EQ(read_file(data, "replay.txt"), "3\n1 2 3 4 5 6 7 8\n");
}

TEST(PlatformRunner, DumpLinePutsTheFrameFirst) {
  EXPECT_EQ(platform::dump_line(7, R"({"a":1})"), R"({"frame":7,"a":1})");
  // With no members to follow, there must be no comma after the frame number.
  EXPECT_EQ(platform::dump_line(7, "{}"), R"({"frame":7})");
}
