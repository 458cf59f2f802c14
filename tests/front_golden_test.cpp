// front_golden_test.cpp -- the front-door cases under tests/golden/front_*, run through the
// real headless binary.
//
// A case is a directory holding:
//   args        extra options on one line (--day, --seed, --frames, ...)
//   input.txt   the input script
//   data/       files copied into the fresh data directory before the run (optional)
//   expect.txt  one expectation a line ('#' starts a comment):
//     state F /json/pointer VALUE   the dump of frame F holds the JSON VALUE there
//     event F KIND [NAME]           an event of KIND happened in frame F (its sound name,
//                                   achievement id or message text being NAME)
//     no-event KIND [NAME]          no such event happened in the whole run
//     ini FILE SECTION KEY VALUE    after the run the key reads VALUE
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "binary_run.h"
#include "core/settings.h"
#include "game_fixture.h"
#include "platform/services.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::vector<std::string> front_cases() {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(SNAKE_GOLDEN))
    if (entry.is_directory() && entry.path().filename().string().rfind("front_", 0) == 0)
      out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

bool event_matches(const Json& e, const std::string& kind, const std::string& name) {
  if (e.value("event", "") != kind) return false;
  if (name.empty()) return true;
  for (const char* field : {"name", "id", "text"})
    if (e.contains(field) && e[field] == name) return true;
  return false;
}

std::string rest_of(std::istringstream& in) {
  std::string rest;
  std::getline(in >> std::ws, rest);
  return rest;
}

class FrontGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(FrontGolden, RunsAsExpected) {
  const fs::path dir = fs::path(SNAKE_GOLDEN) / GetParam();
  const std::string data = testing_support::fresh_dir("golden-" + GetParam());
  if (fs::exists(dir / "data"))
    for (const auto& f : fs::directory_iterator(dir / "data"))
      fs::copy_file(f.path(), fs::path(data) / f.path().filename());

  // Read the expectations first: their frames are the frames to dump.
  std::vector<std::string> lines;
  std::set<long long> dump_frames;
  {
    std::ifstream in(dir / "expect.txt");
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      lines.push_back(line);
      std::istringstream words(line);
      std::string kind;
      long long frame = 0;
      if (words >> kind && kind == "state" && words >> frame) dump_frames.insert(frame);
    }
  }
  ASSERT_FALSE(lines.empty());

  std::string args = testing_support::read_file(dir.string(), "args");
  std::replace(args.begin(), args.end(), '\n', ' ');
  auto run = testing_support::run_scripted(data, (dir / "input.txt").string(), args, dump_frames);
  ASSERT_EQ(run.status, 0) << run.command;
  auto& states = run.states;
  const auto& logged = run.events;

  for (const auto& line : lines) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "state") {
      long long frame = 0;
      std::string pointer;
      words >> frame >> pointer;
      const Json want = Json::parse(rest_of(words));
      ASSERT_TRUE(states.count(frame)) << line;
      const Json& state = states[frame];
      const Json::json_pointer at(pointer);
      ASSERT_TRUE(state.contains(at)) << line;
      EXPECT_EQ(state[at], want) << line;
    } else if (kind == "event" || kind == "no-event") {
      long long frame = -1;
      if (kind == "event") words >> frame;
      std::string what;
      words >> what;
      const std::string name = rest_of(words);
      int found = 0;
      for (const auto& e : logged)
        if ((frame < 0 || e["frame"] == frame) && event_matches(e, what, name)) ++found;
      if (kind == "event")
        EXPECT_GT(found, 0) << line;
      else
        EXPECT_EQ(found, 0) << line;
    } else if (kind == "ini") {
      std::string file, section, key;
      double want = 0;
      words >> file >> section >> key >> want;
      platform::DataDirectory files(data);
      EXPECT_EQ(core::settings::IniFile(files, file).read(section, key, -1), want) << line;
    } else {
      ADD_FAILURE() << "unknown expectation: " << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrontGolden, ::testing::ValuesIn(front_cases()),
                         [](const auto& info) { return info.param; });

}  // namespace
