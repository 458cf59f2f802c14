// binary_run.h -- runs the real binary and keeps its exit code and output.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "game_fixture.h"

namespace testing_support {

struct Exit {
  int code = -1;
  std::string out, err;
};

// Runs `snake <args>` (headless unless the arguments say otherwise) in a scratch directory.
inline Exit snake(const std::string& args) {
  const auto dir = fresh_dir("cli");
  const std::string command = std::string(SNAKE_BINARY) + " " + args + " >" + dir + "/out 2>" + dir + "/err";
  const int status = std::system(command.c_str());
  Exit e;
  e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  e.out = read_file(dir, "out");
  e.err = read_file(dir, "err");
  return e;
}

}  // namespace testing_support
