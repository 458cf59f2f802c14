// regression_test.cpp -- the recorded rounds under tests/regression/, played back through the
// real binary. Each is a live round recorded by the game itself (bench/floor/record_round, the
// greedy driver steering), kept with the settings it was played under and what its playback
// must show:
//
//   replay.txt, setting.ini   the data directory as the round left it
//   expect.txt                '#' starts a comment;
//     timedemo LINE           the --timedemo line without its frames per second
//     hash H                  the state hash (hex) of the frame the round comes to rest in,
//                             watched with --replay
//
// A change to any rule that alters a round's course fails here, naming the round; when the
// change is meant, the message gives the new expectation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/dump.h"
#include "game_fixture.h"

namespace fs = std::filesystem;
using testing_support::fresh_dir;
using testing_support::read_file;

namespace {

const fs::path regression_dir = fs::path(SNAKE_GOLDEN).parent_path() / "regression";

std::vector<std::string> recorded_rounds() {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(regression_dir))
    if (entry.is_directory() && fs::exists(entry.path() / "expect.txt"))
      out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

struct Expectation {
  std::string timedemo, hash;
};

Expectation read_expectation(const fs::path& file) {
  Expectation e;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string kind, rest;
    words >> kind;
    std::getline(words >> std::ws, rest);
    if (kind == "timedemo") e.timedemo = rest;
    if (kind == "hash") e.hash = rest;
  }
  return e;
}

// The output of `snake ARGS` with the assets, a fixed seed and no drawing; empty on failure.
std::string snake_output(const std::string& data_dir, const std::string& args) {
  const std::string out = fresh_dir("regression-out") + "/out";
  const std::string command = std::string("'") + SNAKE_BINARY + "' --assets '" + SNAKE_ASSETS +
                              "' --data-dir '" + data_dir + "' --seed 1 --nodraw " + args + " >'" +
                              out + "'";
  if (std::system(command.c_str()) != 0) return "";
  std::ifstream in(out);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string without_fps(std::string line) {
  if (const auto at = line.find(" fps="); at != std::string::npos) line.erase(at);
  return line;
}

long long frames_of(const std::string& timedemo) {
  long long frames = 0;
  std::sscanf(timedemo.c_str(), "frames=%lld", &frames);
  return frames;
}

// The hash of the state in a --dump line: the line is the state's dump with the frame first.
std::string hash_of_dump_line(const std::string& line) {
  const auto comma = line.find(',');
  if (comma == std::string::npos) return "";
  std::string dump = "{" + line.substr(comma + 1);
  while (!dump.empty() && dump.back() == '\n') dump.pop_back();
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(core::dump_hash(dump)));
  return hex;
}

class RecordedRound : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordedRound, PlaysBackAsRecorded) {
  const std::string name = GetParam();
  const fs::path source = regression_dir / name;
  const Expectation want = read_expectation(source / "expect.txt");
  ASSERT_FALSE(want.timedemo.empty()) << name << ": expect.txt has no timedemo line";
  ASSERT_FALSE(want.hash.empty()) << name << ": expect.txt has no hash line";
  const std::string data = fresh_dir("regression-" + name);
  for (const char* file : {"replay.txt", "setting.ini"}) fs::copy_file(source / file, fs::path(data) / file);

  std::string line = snake_output(data, "--timedemo");
  if (!line.empty() && line.back() == '\n') line.pop_back();
  const std::string timedemo = without_fps(line);
  EXPECT_EQ(timedemo, want.timedemo) << "the recorded round " << name
                                     << " plays back differently; if the change is meant, its "
                                        "expect.txt line becomes:\ntimedemo "
                                     << timedemo;

  // The frame after the viewer opens is the round's reset; the timedemo counts from there.
  const std::string at_rest = std::to_string(frames_of(want.timedemo) + 1);
  const std::string dump = fresh_dir("regression-dump") + "/dump.jsonl";
  snake_output(data, "--headless --replay '" + data + "/replay.txt' --frames " + at_rest +
                         " --dump '" + dump + "'");
  const std::string hash = hash_of_dump_line(read_file(fs::path(dump).parent_path().string(), "dump.jsonl"));
  EXPECT_EQ(hash, want.hash) << "the recorded round " << name
                             << " ends in another state; if the change is meant, its expect.txt "
                                "line becomes:\nhash "
                             << hash;

  // Watching a round writes nothing.
  for (const char* file : {"replay.txt", "setting.ini"})
    EXPECT_EQ(read_file(data, file), read_file(source.string(), file)) << name << ": " << file;
  EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 2) << name;
}

INSTANTIATE_TEST_SUITE_P(Rounds, RecordedRound, ::testing::ValuesIn(recorded_rounds()),
                         [](const auto& info) { return info.param; });

}  // namespace
