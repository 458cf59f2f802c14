// binary_run.h -- runs the real binary and keeps its exit code and output.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_fixture.h"

namespace testing_support {

struct Exit {
  int code = -1;
  std::string out, err;
};

// Runs `snake <args>` (headless unless the arguments say otherwise) in a scratch directory;
// killed after `seconds` when given (a run that would never end).
inline Exit snake(const std::string& args, int seconds = 0) {
  const auto dir = fresh_dir("cli");
  const std::string within = seconds > 0 ? "timeout -k 5 " + std::to_string(seconds) + " " : "";
  const std::string command =
      within + std::string(SNAKE_BINARY) + " " + args + " >" + dir + "/out 2>" + dir + "/err";
  const int status = std::system(command.c_str());
  Exit e;
  e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  e.out = read_file(dir, "out");
  e.err = read_file(dir, "err");
  return e;
}

// Runs `snake <args>` on a full disk: a size limit of 0 on the files it writes (SIGXFSZ
// ignored, so each write fails with EFBIG). Its stderr comes through a pipe, which no size
// limit holds back; its output goes nowhere.
inline Exit snake_on_full_disk(const std::string& args) {
  const std::string command =
      "ulimit -f 0; trap '' XFSZ; exec " + std::string(SNAKE_BINARY) + " " + args + " 2>&1 >/dev/null";
  Exit e;
  FILE* run = ::popen(command.c_str(), "r");
  if (!run) return e;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, run)) > 0;) e.err.append(buffer, n);
  const int status = ::pclose(run);
  e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return e;
}

// The JSON objects of a file of JSON lines (--dump, --events), blank lines passed over.
inline std::vector<nlohmann::json> json_lines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

// A headless run without drawing on `data_dir`, steered by the input script `input`, with
// more options in `args`: its dumps by frame (of the frames in `dump_at`, or of the last one
// when none is listed) and its events.
struct ScriptedRun {
  std::string command;
  int status = -1;  // as std::system gives it
  std::map<long long, nlohmann::json> states;
  std::vector<nlohmann::json> events;
};
inline ScriptedRun run_scripted(const std::string& data_dir, const std::string& input,
                                const std::string& args, const std::set<long long>& dump_at) {
  const std::string out = fresh_dir("scripted-run");
  ScriptedRun run;
  run.command = std::string("'") + SNAKE_BINARY + "' --headless --nodraw --data-dir '" + data_dir +
                "' --input '" + input + "' --events '" + out + "/events.jsonl' --dump '" + out +
                "/dump.jsonl' " + args;
  std::string frames;
  for (long long f : dump_at) frames += (frames.empty() ? "" : ",") + std::to_string(f);
  if (!frames.empty()) run.command += " --dump-at " + frames;
  run.status = std::system(run.command.c_str());
  for (auto& s : json_lines(out + "/dump.jsonl")) run.states[s["frame"].get<long long>()] = s;
  run.events = json_lines(out + "/events.jsonl");
  return run;
}

}  // namespace testing_support
