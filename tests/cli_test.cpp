// cli_test.cpp -- the real binary run headless: exit codes, the launch counter, dumps,
// screenshots, the end by a signal and broken assets.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "binary_run.h"
#include "game_fixture.h"
#include "platform/services.h"

namespace fs = std::filesystem;
using testing_support::Exit;
using testing_support::fresh_dir;
using testing_support::snake;
using testing_support::snake_on_full_disk;
using testing_support::read_file;
using testing_support::write_file;

namespace {

std::string headless(const std::string& data_dir) {
  return std::string("--headless --assets ") + SNAKE_ASSETS + " --data-dir " + data_dir + " --seed 1 --day 1";
}

// A copy of the generated assets that a test may break.
std::string asset_copy() {
  const auto dir = fresh_dir("assets");
  fs::copy(SNAKE_ASSETS, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return dir;
}

}  // namespace

TEST(CliHeadless, TwoStartsInOneDataDirectoryCountTwoLaunches) {
  const auto data = fresh_dir("data");
  for (int i = 0; i < 2; ++i) ASSERT_EQ(snake(headless(data) + " --frames 3 --nodraw").code, 0);
  const std::string ini = read_file(data, "setting.ini");
  EXPECT_NE(ini.find("build = 2"), std::string::npos) << ini;
}

// Without --data-dir, a data folder that cannot be made is said once, on stderr and in a
// card, and the game plays on saving nothing anywhere (it used to save into the working
// directory without a word); without XDG_DATA_HOME and HOME the saves go to snake-data in the
// working directory, and that is said.
TEST(CliHeadless, WhereTheUsersDataFolderCannotBeTheGameSaysSo) {
  const auto home = fresh_dir("home"), out = fresh_dir("home-out");
  write_file(home, "plain", "");  // below a plain file no folder can be made, even by root
  const std::string folder = home + "/plain/.local/share/snake/";
  struct Case {
    std::string env, said, card, saves;  // saves: the folder in the working directory, if any
  };
  const Case cases[] = {
      {"HOME='" + home + "/plain'", "snake: cannot save " + folder,
       folder + "에 저장할 수 없어서", ""},
      {"", "snake: neither XDG_DATA_HOME nor HOME is set: the saves go to ", "", "snake-data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    const auto work = fresh_dir("work");  // the working directory
    const std::string command = "cd '" + work + "' && env -u XDG_DATA_HOME -u HOME " + c.env + " '" +
                                SNAKE_BINARY + "' --headless --nodraw --assets " + SNAKE_ASSETS +
                                " --seed 1 --day 1 --frames 3 --events '" + out + "/events.jsonl' 2>'" +
                                out + "/err'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string err = read_file(out, "err"), events = read_file(out, "events.jsonl");
    EXPECT_EQ(err.rfind(c.said, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "said once: " << err;
    if (c.saves.empty()) {
      EXPECT_TRUE(fs::is_empty(work)) << "nothing in the working directory";
      EXPECT_NE(err.find("(Not a directory); progress in " + folder + " will not be saved"), std::string::npos) << err;
    } else {
      EXPECT_TRUE(fs::exists(fs::path(work) / c.saves / "setting.ini"));
    }
    const auto card = events.find("\"event\":\"message\"");
    if (c.card.empty()) {
      EXPECT_EQ(card, std::string::npos) << events;
      continue;
    }
    ASSERT_NE(card, std::string::npos) << events;
    EXPECT_EQ(events.find("\"event\":\"message\"", card + 1), std::string::npos) << "one card: " << events;
    EXPECT_NE(events.find(c.card), std::string::npos) << events;
  }
}

// A file the run writes that cannot be written whole (a full disk: /dev/full here) is said
// with why, and the run ends with 1 instead of 0.
TEST(CliHeadless, OutputsThatCannotBeWrittenEndTheRunWithOne) {
  const auto data = fresh_dir("full-disk");
  const std::string full = "snake: cannot write /dev/full (No space left on device)\n";
  struct Case {
    std::string output, said;
  };
  const Case cases[] = {
      {"--events /dev/full", full},
      {"--dump /dev/full --dump-at 1,2", full},
      {"--frame-times /dev/full", full},
      {"--draw-list /dev/full", full},
      {"--dump /dev/full", "snake: cannot write the dump /dev/full (No space left on device)\n"},
      {"--screenshot /dev/full", "snake: cannot write the screenshot /dev/full (No space left on device)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const auto e = snake(headless(data) + " --frames 3 " + c.output);
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.err, c.said);
  }
  // The timedemo's outputs count as any run's do.
  const std::string round = std::string(SNAKE_GOLDEN) + "/../regression/level5_thefts/replay.txt";
  const auto timedemo =
      snake(headless(data) + " --nodraw --timedemo " + round + " --events /dev/full");
  EXPECT_EQ(timedemo.code, 1);
  EXPECT_EQ(timedemo.err, full);
  // On a disk full before their end, every output is written whole or not at all: the file
  // that was there stays as it was, or there is none, and no temporary file is left beside it.
  struct Whole {
    std::string option, file, said;
  };
  const Whole whole[] = {
      {"--events", "e.jsonl", "snake: cannot write "},
      {"--dump-at 1,2 --dump", "d.jsonl", "snake: cannot write "},
      {"--frame-times", "t.txt", "snake: cannot write "},
      {"--draw-list", "l.jsonl", "snake: cannot write "},
      {"--dump", "d.jsonl", "snake: cannot write the dump "},
      {"--screenshot", "s.png", "snake: cannot write the screenshot "},
  };
  for (const Whole& c : whole) {
    for (const bool old : {true, false}) {
      SCOPED_TRACE(c.option + (old ? " over an old file" : " where there was none"));
      const auto out = fresh_dir("full-disk-out");
      if (old) write_file(out, c.file, "old\n");
      const auto run = snake_on_full_disk(headless(data) + " --frames 3 " + c.option + " " + out +
                                          "/" + c.file);
      EXPECT_EQ(run.code, 1);
      EXPECT_NE(run.err.find(c.said + out + "/" + c.file + " (File too large)\n"), std::string::npos)
          << run.err;
      std::vector<std::string> left;
      for (const auto& f : fs::directory_iterator(out))
        left.push_back(f.path().filename().string());
      EXPECT_EQ(left, old ? std::vector<std::string>{c.file} : std::vector<std::string>{});
      if (old) EXPECT_EQ(read_file(out, c.file), "old\n");
    }
  }
}

TEST(CliHeadless, DumpsTheChosenFramesAsJsonWithTheFrameFirst) {
  const auto dir = fresh_dir("dump");
  const auto dump = dir + "/dump.txt";
  ASSERT_EQ(snake(headless(dir + "/data") + " --nodraw --frames 5 --dump " + dump + " --dump-at 4,2,9").code, 0);
  std::istringstream lines(read_file(dir, "dump.txt"));
  std::vector<long long> frames;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.rfind("{\"frame\":", 0), 0u) << line.substr(0, 40);
    const auto j = nlohmann::json::parse(line);
    EXPECT_TRUE(j.contains("menu"));
    frames.push_back(j["frame"]);
  }
  EXPECT_EQ(frames, (std::vector<long long>{2, 4}));
}

TEST(CliHeadless, WritesAScreenshotOfTheWholeScreen) {
  // The second case asks for a frame the run never reaches: its last frame is shown instead.
  for (const std::string extra : {"", " --screenshot-at 10"}) {
    SCOPED_TRACE(extra);
    const auto dir = fresh_dir("shot");
    ASSERT_EQ(snake(headless(dir + "/data") + " --frames 3 --screenshot " + dir + "/a.png" + extra).code, 0);
    std::ifstream png(dir + "/a.png", std::ios::binary);
    unsigned char head[24] = {};
    ASSERT_TRUE(png.read(reinterpret_cast<char*>(head), 24));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG");
    auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(be32(16), 360);
    EXPECT_EQ(be32(20), 640);
  }
}

// A frame asked for after the run's last is said once on stderr, for each option alike,
// and the run still ends with 0 with what it could write.
TEST(CliHeadless, FramesAskedForAfterTheRunsEndAreNotedOnStderr) {
  const auto dir = fresh_dir("late");
  const std::string dump = " --dump " + dir + "/d.txt --dump-at ";
  struct Case {
    std::string args, note;  // note: empty when every frame asked for is run
  };
  const Case cases[] = {
      {dump + "2,5", ""},
      {dump + "2,9", "snake: the run ended at frame 5, before frame 9 of --dump-at; it is not in the dump\n"},
      {dump + "12,2,9",
       "snake: the run ended at frame 5, before frames 9,12 of --dump-at; they are not in the dump\n"},
      {" --screenshot " + dir + "/s.png --screenshot-at 9",
       "snake: the run ended at frame 5, before frame 9; the screenshot shows frame 5\n"},
      {" --draw-list " + dir + "/l.jsonl --draw-list-at 3,6",
       "snake: the run ended at frame 5, before frame 6 of --draw-list-at; it is not in the draw list\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto e = snake(headless(dir + "/data") + " --frames 5" + c.args);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.err, c.note);
  }
}

// SIGTERM or SIGINT (Ctrl+C) ends a run after the frame it comes in, as its last: the dump
// and the screenshot of that frame are there, whole, and the run exits with 0.
TEST(CliHeadless, ASignalEndsTheRunWithItsLastFramesDumpAndScreenshot) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    const auto dir = fresh_dir("signal");
    const std::string command = std::string("exec ") + SNAKE_BINARY + " " + headless(dir + "/data") +
                                " --frames 100000000 --dump " + dir + "/dump.txt --screenshot " + dir +
                                "/shot.png --screenshot-at 99999999 2>" + dir + "/err";
    // As from a terminal, whatever the test was started with.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t both;
    sigemptyset(&both);
    sigaddset(&both, SIGTERM);
    sigaddset(&both, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &both);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, &attributes, const_cast<char**>(argv), environ), 0);
    posix_spawnattr_destroy(&attributes);
    // The game has started (it writes its settings at once) and runs its frames.
    for (int i = 0; i < 400 && !fs::exists(dir + "/data/setting.ini"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string dump = read_file(dir, "dump.txt");
    ASSERT_EQ(std::count(dump.begin(), dump.end(), '\n'), 1) << dump.substr(0, 80);
    const long long last = nlohmann::json::parse(dump)["frame"];
    EXPECT_GT(last, 1);
    EXPECT_EQ(read_file(dir, "err"), "snake: the run ended at frame " + std::to_string(last) +
                                         ", before frame 99999999; the screenshot shows frame " +
                                         std::to_string(last) + "\n");
    EXPECT_EQ(read_file(dir, "shot.png").substr(1, 3), "PNG");
    for (const auto& entry : fs::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// Each listed frame is framed by its number and a present; every drawing between names a
// sheet the manifest has, or is a clear, a fill, a text or a moved view.
TEST(CliHeadless, DrawListHoldsTheChosenFramesDrawingByDrawing) {
  const auto dir = fresh_dir("draws");
  ASSERT_EQ(snake(headless(dir + "/data") + " --frames 6 --draw-list " + dir + "/l.jsonl" +
                  " --draw-list-at 5,2,9 --frame-times " + dir + "/t.txt").code, 0);
  std::istringstream lines(read_file(dir, "l.jsonl"));
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  const auto header = nlohmann::json::parse(line);
  EXPECT_EQ(header["op"], "header");
  EXPECT_FALSE(header["font"].get<std::string>().empty());
  std::vector<long long> frames;
  int drawings = 0;
  bool open = false;
  for (; std::getline(lines, line);) {
    const auto j = nlohmann::json::parse(line);
    const std::string op = j["op"];
    if (op == "frame") {
      EXPECT_FALSE(open);
      open = true;
      frames.push_back(j["n"]);
    } else if (op == "present") {
      EXPECT_TRUE(open);
      open = false;
    } else {
      EXPECT_TRUE(open) << line;
      ++drawings;
      if (j.contains("sheet")) EXPECT_TRUE(platform::sprite_by_name(j["sheet"].get<std::string>())) << line;
      else EXPECT_TRUE(op == "clear" || op == "fill" || op == "text" || op == "view") << line;
    }
  }
  EXPECT_FALSE(open);
  EXPECT_EQ(frames, (std::vector<long long>{2, 5}));
  EXPECT_GT(drawings, 2);
  std::istringstream times(read_file(dir, "t.txt"));
  long long n = 0, expected = 1;
  for (double us; times >> n >> us; ++expected) EXPECT_EQ(n, expected);
  EXPECT_EQ(expected, 7);
}

// Runs side by side load the machine and start their threads at the same moments; the
// pictures must still depend on the seed and the input alone. The tutorial and the main
// menu with its texts, each run in its own data directory.
TEST(CliHeadless, RunsSideBySideDrawTheSamePixels) {
  constexpr int runs = 8;
  const auto dir = fresh_dir("side-by-side");
  std::string command;
  for (int i = 0; i < runs; ++i)
    command += std::string(SNAKE_BINARY) + " --headless --assets " + SNAKE_ASSETS + " --data-dir " + dir +
               "/data" + std::to_string(i) + " --seed 4 --day 2 --input " + SNAKE_GOLDEN +
               "/front_first_start/input.txt --frames 130 --screenshot " + dir + "/" + std::to_string(i) +
               ".png >/dev/null 2>&1 & ";
  ASSERT_EQ(std::system(("(" + command + "wait)").c_str()), 0);
  const std::string first = read_file(dir, "0.png");
  ASSERT_GT(first.size(), 1000u);
  for (int i = 1; i < runs; ++i) EXPECT_TRUE(read_file(dir, std::to_string(i) + ".png") == first) << i;
}

TEST(CliHeadless, BadArgumentsAndScriptsExitWithTwo) {
  const auto dir = fresh_dir("args");
  write_file(dir, "bad.txt", "1 press 10 20\n# fine\n3 press 10\n");
  write_file(dir, "late.txt", "5 press 10 20\n2 release 10 20\n");
  write_file(dir, "garbage.txt", "not a journal\n");
  const std::string base = headless(dir + "/data") + " --frames 2 ";
  struct Case {
    std::string args, message;
  };
  const Case cases[] = {
      {"--no-such-option", "no-such-option"},
      {"--frames many", "frames"},
      {"--frames 0", "frames"},
      {"--day 32", "day"},
      {"--dump-at 3,x --dump " + dir + "/d.txt", "dump-at"},
      {"--input " + dir + "/bad.txt", "bad.txt:3"},
      {"--input " + dir + "/late.txt", "late.txt:2"},
      {"--input " + dir + "/missing.txt", "missing.txt"},
      {"--nodraw --screenshot " + dir + "/a.png", "screenshot"},
      {"--nodraw --draw-list " + dir + "/l.jsonl", "draw-list"},
      {"--draw-list-at 2,,3 --draw-list " + dir + "/l.jsonl", "draw-list-at"},
      {"--replay " + dir + "/missing.txt", "missing.txt"},
      {"--replay " + dir + "/garbage.txt", "not a replay"},
      {"--level 3", "--level works only with"},
      {"--dump-at 1", "--dump-at works only with --dump"},
      {"--screenshot-at 1", "--screenshot-at works only with --screenshot"},
      {"--draw-list-at 1 --dump " + dir + "/d.txt", "--draw-list-at works only with --draw-list"},
      {"--level 6 --timedemo", "--level: must be 1 to 5"},
      {"--scale 17", "--scale: must be 1 to 16"},
      {"--screenshot-at 0", "--screenshot-at: must be 1 or more"},
      // An empty path would mean the default: for --data-dir the player's own saves.
      {"--data-dir ''", "--data-dir: empty"},
      {"--data-dir " + dir + "/bad.txt", "--data-dir: \"" + dir + "/bad.txt\" is not a directory"},
      {"--assets ''", "--assets: empty"},
      {"--input ''", "--input: empty"},
      {"--events ''", "--events: empty"},
      {"--dump ''", "--dump: empty"},
      {"--screenshot ''", "--screenshot: empty"},
      {"--draw-list ''", "--draw-list: empty"},
      {"--frame-times ''", "--frame-times: empty"},
      {"--replay ''", "--replay: empty"},
      {"--export ''", "--export: empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto e = snake(base + c.args);
    EXPECT_EQ(e.code, 2);
    EXPECT_NE(e.err.find(c.message), std::string::npos) << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
  }
}

// The timedemo plays a whole round from no script: a journal it cannot play, and the outputs
// and options of a headless run that would mean nothing there (a file left empty, a --frames
// not kept), are refused in one line with 2 before any file is made; a window's options too.
TEST(CliHeadless, TheTimedemoRefusesWhatItCannotDo) {
  const auto dir = fresh_dir("timedemo-args");
  write_file(dir, "garbage.txt", "not a journal\n");
  write_file(dir, "input.txt", "1 press 10 20\n");
  const std::string out = fresh_dir("timedemo-out");
  const std::string round = std::string(SNAKE_GOLDEN) + "/../regression/level1_cleared/replay.txt";
  const std::string base = headless(dir + "/data") + " --timedemo ";
  struct Case {
    std::string args, message;
  };
  const Case cases[] = {
      {dir + "/garbage.txt", "not a replay"},
      {dir + "/missing.txt", "cannot read the replay"},
      {round + " --export " + out + "/c.webp", "--export and --timedemo cannot go together"},
      {round + " --frames 5", "--frames works only without --timedemo"},
      {round + " --input " + dir + "/input.txt", "--input works only without --timedemo"},
      {round + " --dump " + out + "/d.jsonl", "--dump works only without --timedemo"},
      {round + " --screenshot " + out + "/s.png", "--screenshot works only without --timedemo"},
      {round + " --scale 2", "--scale works only in the window"},
      {round + " --fullscreen", "--fullscreen works only in the window"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto e = snake(base + c.args);
    EXPECT_EQ(e.code, 2);
    EXPECT_NE(e.err.find(c.message), std::string::npos) << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
    EXPECT_TRUE(e.out.empty()) << e.out;
  }
  EXPECT_TRUE(fs::is_empty(out)) << "no file is made";
}

// A file the command line reads (a journal to watch, an input script) is outside input: one
// that is no plain file is never read from (a pipe would wait for ever, a device could give
// without end) and one over the saves' 16 MiB is not read into memory; each is refused in
// one line with 2, before the game starts.
TEST(CliHeadless, FilesToReadMustBePlainAndWithinTheLimit) {
  const auto dir = fresh_dir("outside");
  fs::create_directory(dir + "/folder");
  ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
  // Whole files but for their size: a journal's length, a script's first line.
  write_file(dir, "huge_replay.txt", "0\n");
  write_file(dir, "huge_input.txt", "1 key back\n");
  for (const char* huge : {"huge_replay.txt", "huge_input.txt"})
    fs::resize_file(fs::path(dir) / huge, platform::largest_readable_file + 1);  // sparse
  struct Case {
    std::string reads, what, refused;  // the option reading FILE, "replay"/"input script"
  };
  const Case cases[] = {
      {"--replay FILE --frames 2", "replay", "huge_replay.txt"},
      {"--nodraw --timedemo FILE", "replay", "huge_replay.txt"},
      {"--replay FILE --export " + dir + "/clip.webp", "replay", "huge_replay.txt"},
      {"--frames 2 --input FILE", "input script", "huge_input.txt"},
  };
  struct File {
    std::string path, why;
  };
  for (const auto& c : cases) {
    for (const File& f :
         {File{dir + "/folder", "is not a plain file"}, File{dir + "/pipe", "is not a plain file"},
          File{"/dev/null", "is not a plain file"},
          File{dir + "/" + c.refused, "is larger than 16 MiB"}}) {
      std::string args = c.reads;
      args.replace(args.find("FILE"), 4, f.path);
      SCOPED_TRACE(args);
      const auto e = snake(headless(dir + "/data") + " " + args, 60);
      EXPECT_EQ(e.code, 2);
      EXPECT_EQ(e.err, "snake: cannot read the " + c.what + " " + f.path + ": it " + f.why + "\n");
    }
  }
  EXPECT_FALSE(fs::exists(dir + "/clip.webp"));
}

// Every numeric option takes the ends of its range and refuses the numbers just beyond them,
// and a number too large for 64 bits, which C's conversion would read as the largest one.
// The runs have no assets, so a value taken ends the run with 1 right after the command line
// (--to with 2 for --nodraw, as a clip running on past the round's end would take long).
TEST(CliHeadless, NumbersOutsideAnOptionsRangeAreBadArguments) {
  const auto dir = fresh_dir("ranges");
  const std::string base = "--headless --assets " + dir + "/none --data-dir " + dir + "/data ";
  const std::string clip =
      "--replay " + std::string(SNAKE_GOLDEN) + "/../regression/level1_cleared/replay.txt --export " + dir +
      "/c.webp ";
  const std::string huge = "99999999999999999999";
  struct Case {
    std::string option, before;  // `before`: other options it needs
    std::vector<std::string> taken, refused;
    int taken_code = 1;
  };
  const Case cases[] = {
      {"--seed",
       "",
       {"0", "18446744073709551615", "0x10", "-0"},
       {"-1", "18446744073709551616", huge}},
      {"--day", "", {"1", "31"}, {"0", "32", "-" + huge, huge}},
      {"--frames", "", {"1", "9223372036854775807"}, {"0", "9223372036854775808", huge}},
      {"--screenshot-at",
       "--screenshot " + dir + "/s.png ",
       {"1", "9223372036854775807"},
       {"0", "9223372036854775808", huge}},
      {"--dump-at",
       "--dump " + dir + "/d.jsonl ",
       {"1,9223372036854775807"},
       {"0", "9223372036854775808", "1," + huge}},
      {"--draw-list-at",
       "--draw-list " + dir + "/l.jsonl ",
       {"1,9223372036854775807"},
       {"0", "9223372036854775808", "1," + huge}},
      {"--scale", "", {"1", "16"}, {"0", "17", huge}},
      {"--level", "--timedemo ", {"1", "5"}, {"0", "6", huge}},
      {"--fps", clip, {"1", "60"}, {"0", "61", huge}},
      {"--from", clip, {"0", "1e15"}, {"-1", "1.1e15", "1e400", huge + "e300"}},
      {"--to", clip + "--nodraw ", {"1e15"}, {"-1", "1.1e15", "1e400", huge + "e300"}, 2},
  };
  for (const auto& c : cases) {
    for (const auto& value : c.taken) {
      SCOPED_TRACE(c.option + " " + value);
      const auto e = snake(base + c.before + c.option + " " + value);
      EXPECT_EQ(e.code, c.taken_code) << e.err;
      EXPECT_EQ(e.err.find(c.option + ":"), std::string::npos) << e.err;
    }
    for (const auto& value : c.refused) {
      SCOPED_TRACE(c.option + " " + value);
      const auto e = snake(base + c.before + c.option + " " + value);
      EXPECT_EQ(e.code, 2);
      EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
      EXPECT_EQ(e.err.rfind("snake: " + c.option + ":", 0), 0u) << e.err;
    }
  }
}

TEST(CliHeadless, MissingOrBrokenAssetsExitWithOneNamingTheFile) {
  const auto data = fresh_dir("data");
  const auto nowhere = fresh_dir("none") + "/assets";
  auto run_with = [&](const std::string& assets) {
    return snake("--headless --nodraw --frames 1 --data-dir " + data + " --assets " + assets);
  };
  auto e = run_with(nowhere);
  EXPECT_EQ(e.code, 1);
  EXPECT_NE(e.err.find("manifest.json"), std::string::npos) << e.err;

  struct Case {
    const char* file;
    const char* damage;  // empty: the file is removed
  };
  const Case cases[] = {{"skin_sheet.png", ""}, {"hurdle_sheet.png", "not a png"},
                        {"cancel_bgm.wav", ""}, {"vessa2.wav", "RIFF"},
                        {"manifest.json", "{\"sprites\": "}, {"replay.txt", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto assets = asset_copy();
    if (*c.damage)
      write_file(assets, c.file, c.damage);
    else
      fs::remove(fs::path(assets) / c.file);
    e = run_with(assets);
    EXPECT_EQ(e.code, 1);
    EXPECT_NE(e.err.find(c.file), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("rebuild"), std::string::npos) << e.err;
  }
}

// The drawing half is a module beside the binary: a run that draws nothing never loads it,
// and a run that draws without it stops with one line naming it.
TEST(CliHeadless, RunsWithoutDrawingNeedNoDrawingModule) {
  const auto dir = fresh_dir("alone");
  fs::copy_file(SNAKE_BINARY, dir + "/snake");
  auto run = [&](const std::string& args) {
    const std::string command = dir + "/snake " + args + " >" + dir + "/out 2>" + dir + "/err";
    const int status = std::system(command.c_str());
    return Exit{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir, "out"), read_file(dir, "err")};
  };
  Exit e = run(headless(dir + "/data") + " --nodraw --frames 3");
  EXPECT_EQ(e.code, 0) << e.err;
  e = run(std::string("--timedemo --nodraw --assets ") + SNAKE_ASSETS + " --data-dir " + dir + "/data");
  EXPECT_EQ(e.code, 0) << e.err;
  EXPECT_EQ(e.out.rfind("frames=", 0), 0u) << e.out;
  for (const std::string& args : {headless(dir + "/data") + " --frames 3",
                                 std::string("--export ") + dir + "/clip.webp --assets " + SNAKE_ASSETS +
                                     " --data-dir " + dir + "/data"}) {
    SCOPED_TRACE(args);
    e = run(args);
    EXPECT_EQ(e.code, 1);
    EXPECT_NE(e.err.find("snake_drawing.so"), std::string::npos) << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
  }
}

// A sheet whose header is sound but whose chunks are cut or damaged is refused at start-up,
// before anything is drawn, with the same single line as any other broken asset.
TEST(CliHeadless, SheetsWithDamagedChunksExitWithOneNamingTheFile) {
  const auto data = fresh_dir("data");
  const std::string file = "board.png";
  const std::string good = read_file(SNAKE_ASSETS, file);
  ASSERT_GT(good.size(), 33u + 12u + 12u) << "signature, IHDR, one more chunk and IEND";
  auto with_length = [](std::string png, std::size_t at, std::uint32_t length) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(length >> (24 - 8 * i));
    return png;
  };
  struct Case {
    const char* damage;
    std::string png;
    int code;
  };
  const Case cases[] = {
      {"whole", good, 0},
      {"cut in half", good.substr(0, good.size() / 2), 1},
      {"the chunk after IHDR runs past the end", with_length(good, 33, static_cast<std::uint32_t>(good.size())), 1},
      {"IEND missing", good.substr(0, good.size() - 12), 1},
      {"the band table after IHDR counts bands the picture has not", with_length(good, 33 + 12, 99), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    const auto assets = asset_copy();
    write_file(assets, file, c.png);
    const auto e = snake("--headless --nodraw --frames 1 --data-dir " + data + " --assets " + assets);
    EXPECT_EQ(e.code, c.code) << e.err;
    if (c.code == 0) continue;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
    EXPECT_NE(e.err.find(file), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("corrupt asset file"), std::string::npos) << e.err;
  }
}

// A recorded round of level 3 (see tests/regression/), watched from a data directory without
// settings, where the level would read as 1.
TEST(CliReplay, WatchesAnyFileAtTheLevelGivenAndWritesNothing) {
  const std::string round = std::string(SNAKE_GOLDEN) + "/../regression/level3_full_journal/replay.txt";
  const auto data = fresh_dir("watch-data");
  const auto out = fresh_dir("watch-out");
  struct Case {
    std::string level;
    double set_difficulty;
  };
  for (const Case& c : {Case{"", 1}, Case{"--level 3", 3}}) {
    SCOPED_TRACE(c.level);
    const auto e = snake(headless(data) + " --nodraw --replay " + round + " " + c.level +
                         " --frames 200 --dump " + out + "/dump.jsonl");
    ASSERT_EQ(e.code, 0) << e.err;
    const auto state = nlohmann::json::parse(read_file(out, "dump.jsonl"));
    EXPECT_EQ(state["menu"][8], 1) << "the viewer is open";
    EXPECT_EQ(state["replay"], 1);
    EXPECT_EQ(state["max_counter"], 999) << "the file's journal is loaded";
    EXPECT_EQ(state["set_difficulty"], c.set_difficulty);
    EXPECT_TRUE(fs::is_empty(data)) << "watching writes nothing, not even the launch counter";
  }

  // The timedemo takes the level too; the round follows its recorded course only at its own.
  auto timedemo = [&](const std::string& level) {
    const auto e = snake(headless(data) + " --nodraw --timedemo " + round + " " + level);
    EXPECT_EQ(e.code, 0) << e.err;
    return e.out.substr(0, e.out.find(" fps="));
  };
  EXPECT_EQ(timedemo("--level 3"), "frames=33214 length=51 score=38565 cleared=0");
  EXPECT_NE(timedemo(""), timedemo("--level 3"));
  EXPECT_TRUE(fs::is_empty(data));
}

// Without --data-dir the saves go to $XDG_DATA_HOME/snake/, or to ~/.local/share/snake/ where
// it is unset, empty or relative.
TEST(CliHeadless, SavesGoToTheUsersDataDirectoryWithoutADataDir) {
  const auto home = fresh_dir("home"), data_home = fresh_dir("data-home");
  struct Case {
    const char* xdg_data_home;  // null: unset
    std::string saves;
  };
  const Case cases[] = {
      {data_home.c_str(), data_home + "/snake"},
      {nullptr, home + "/.local/share/snake"},
      {"", home + "/.local/share/snake"},
      {"relative/data", home + "/.local/share/snake"},
  };
  // The test's own environment comes back after it.
  struct Kept {
    const char* name;
    std::optional<std::string> value;
    explicit Kept(const char* n) : name(n) {
      if (const char* v = std::getenv(n)) value = v;
    }
    ~Kept() {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  } kept_home("HOME"), kept_data_home("XDG_DATA_HOME");
  setenv("HOME", home.c_str(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg_data_home ? c.xdg_data_home : "unset");
    if (c.xdg_data_home) {
      setenv("XDG_DATA_HOME", c.xdg_data_home, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    fs::remove_all(c.saves);
    const auto e = snake(std::string("--headless --nodraw --assets ") + SNAKE_ASSETS + " --frames 3");
    EXPECT_EQ(e.code, 0) << e.err;
    EXPECT_TRUE(fs::exists(c.saves + "/setting.ini")) << c.saves;
  }
}

// The viewer of a file given on the command line is what was asked for: its back key ends the
// game there and then (after the cancel sound), rather than leading to menus whose rounds,
// high scores and achievements nothing could keep.
TEST(CliReplay, TheBackKeyEndsTheGameWatchingAFile) {
  const std::string round = std::string(SNAKE_GOLDEN) + "/../regression/level1_cleared/replay.txt";
  const auto data = fresh_dir("watch-back-data");
  const auto out = fresh_dir("watch-back-out");
  write_file(out, "input.txt", "300 key back\n");
  const auto e = snake(headless(data) + " --nodraw --replay " + round + " --input " + out +
                       "/input.txt --frames 2000 --events " + out + "/events.jsonl --dump " + out +
                       "/dump.jsonl");
  ASSERT_EQ(e.code, 0) << e.err;
  EXPECT_EQ(nlohmann::json::parse(read_file(out, "dump.jsonl"))["frame"], 300)
      << "the last frame run";
  const auto events = testing_support::json_lines(out + "/events.jsonl");
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), (nlohmann::json{{"frame", 300}, {"event", "exit"}}));
  EXPECT_EQ(events[events.size() - 2]["name"], "cancel_bgm");
  EXPECT_TRUE(fs::is_empty(data));
}

TEST(CliHeadless, HelpAndVersionExitWithZero) {
  auto e = snake("--help");
  EXPECT_EQ(e.code, 0);
  EXPECT_NE(e.out.find("--screenshot-at"), std::string::npos);
  e = snake("--version");
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(e.out.rfind("snake ", 0), 0u);
}
