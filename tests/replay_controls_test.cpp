// replay_controls_test.cpp -- the replay viewer's speed, fast-forward, one frame on and
// seeking, driven through the real binary by input scripts. Whatever the controls do, the
// round must stand exactly where a plain playback stands after the same number of frames.
//
// Frame arithmetic: with --replay the viewer opens in frame 1 and its round resets in frame
// 2, so after shown frame s of a plain playback s - 1 frames of the round have been played.
// A key in shown frame s acts in that frame; a new speed sets how many frames the following
// shown frames run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game_fixture.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing_support::fresh_dir;
using testing_support::write_file;

namespace {

// A level-3 round of more than 9 minutes with hurdles: long enough for every seek.
const std::string recorded_round =
    (fs::path(SNAKE_GOLDEN).parent_path() / "regression" / "level3_full_journal").string();

struct Watched {
  std::map<long long, Json> dumps;  // by shown frame, without "frame"
  std::vector<Json> events;
};

std::vector<Json> json_lines(const std::string& path) {
  std::vector<Json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(Json::parse(line));
  return out;
}

// The binary watching the recorded round with `script`, dumping the listed shown frames.
Watched watch(const std::string& script, const std::set<long long>& frames,
          const std::string& extra = "", const std::string& settings = "") {
  const std::string dir = fresh_dir("controls");
  write_file(dir, "input.txt", script);
  fs::create_directories(dir + "/data");
  if (!settings.empty()) write_file(dir + "/data", "setting.ini", settings);
  std::string at;
  for (long long f : frames) at += (at.empty() ? "" : ",") + std::to_string(f);
  const std::string command =
      std::string("'") + SNAKE_BINARY + "' --headless " + (extra.empty() ? "--nodraw " : "") +
      "--assets '" + SNAKE_ASSETS +
      "' --data-dir '" + dir + "/data' --seed 1 --replay '" + recorded_round +
      "/replay.txt' --level 3 --input '" + dir + "/input.txt' --frames " +
      std::to_string(*frames.rbegin()) + " --dump '" + dir + "/dump.jsonl' --dump-at " + at +
      " --events '" + dir + "/events.jsonl' " + extra;
  Watched run;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  for (Json& d : json_lines(dir + "/dump.jsonl")) {
    const long long f = d["frame"];
    d.erase("frame");
    run.dumps[f] = std::move(d);
  }
  run.events = json_lines(dir + "/events.jsonl");
  return run;
}

// The fields where two states differ.
std::vector<std::string> differences(const Json& a, const Json& b) {
  std::vector<std::string> out;
  for (const auto& [key, value] : a.items())
    if (!b.contains(key) || b[key] != value) out.push_back(key);
  return out;
}

}  // namespace

TEST(ReplayControls, SpeedAndSeekLandOnThePlainPlaybacksState) {
  struct Case {
    const char* what;
    std::string script;
    long long shown;  // the frame of the controlled run
    long long plain;  // the frame of a plain playback it must equal
    bool paused;      // the viewer's button stands paused, and with it the round
  };
  const std::string pause = "600 press 180 520\n601 release 180 520\n";
  const Case cases[] = {
      {"2 times from frame 101", "100 key 221\n", 200, 100 + 100 * 2, false},
      {"up to 8 times, no further", "100 key 221\n102 key 221\n104 key 221\n106 key 221\n", 200,
       100 + 2 * 2 + 2 * 4 + 96 * 8, false},
      // 0.5 runs a frame every second shown frame and 0.25 every fourth: a key given while
      // no frame runs waits for the next one that does.
      {"down to 0.25 times", "100 key 219\n102 key 219\n", 200, 100 + 1 + 24, false},
      {"Tab held for 50 frames", "100 keydown 9\n150 keyup 9\n", 200, 100 + 50 * 8 + 50, false},
      {"5 seconds back", "1000 key 33\n", 1000, 1000 - 300, false},
      {"5 seconds back, then on", "1000 key 33\n", 1100, 1100 - 300, false},
      {"5 seconds back near the start", "200 key 33\n", 200, 2, false},
      {"5 seconds on", "1000 key 34\n", 1000, 1000 + 300, false},
      {"5 seconds on, then back", "1000 key 34\n1010 key 33\n", 1100, 1100, false},
      {"5 seconds on near the start", "10 key 34\n", 20, 20 + 300, false},
      // The round comes to rest 33214 frames after its reset (its timedemo line): a seek
      // past it lands there, and the viewer goes on from there as watching does.
      {"5 seconds on past the end", "33000 key 34\n", 33000, 33214 + 1, false},
      {"5 seconds on past the end, then on", "33000 key 34\n", 33010, 33214 + 1 + 10, false},
      {"5 seconds back long after the end", "34000 key 33\n", 34000, 33214 + 1 - 300, false},
      {"the start", "1000 key 36\n", 1000, 2, false},
      // At 2 times frame 400 would stand on plain frame 100 + 300 * 2: the seek goes back
      // from there.
      {"5 seconds back at 2 times", "100 key 221\n400 key 33\n", 400, 100 + 300 * 2 - 300,
       false},
      {"one frame on while playing does nothing", "500 key 190\n", 600, 600, false},
      {"one frame on while paused", pause + "700 key 190\n", 700, 601, true},
      {"two frames on while paused", pause + "700 key 190\n702 key 190\n", 702, 602, true},
      // Paused, the round stands on plain frame 600.
      {"5 seconds back while paused", pause + "700 key 33\n", 700, 600 - 300, true},
      {"5 seconds on while paused", pause + "700 key 34\n", 700, 600 + 300, true},
  };
  std::set<long long> plain_frames;
  for (const Case& c : cases) plain_frames.insert(c.plain);
  const Watched plain = watch("", plain_frames);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Watched run = watch(c.script, {c.shown});
    ASSERT_TRUE(run.dumps.count(c.shown));
    Json controlled = run.dumps.at(c.shown);
    const Json& want = plain.dumps.at(c.plain);
    EXPECT_EQ(controlled["show_replay_box"][6], c.paused ? 0 : 1);
    EXPECT_EQ(controlled["pause"], c.paused ? 1 : 0);
    if (c.paused)
      for (const char* field : {"show_replay_box", "pause"}) controlled[field] = want[field];
    EXPECT_EQ(differences(controlled, want), std::vector<std::string>{})
        << "shown frame " << c.shown << " against plain frame " << c.plain;
  }
}

TEST(ReplayControls, SeekingAndSteppingAreSilent) {
  // Paused in frame 600 (its sound in 601), then stepped and sought: none of it sounds,
  // and the pause it comes back to does not sound again.
  const Watched run = watch("600 press 180 520\n601 release 180 520\n700 key 190\n702 key 33\n704 key 36\n",
                        {800});
  std::vector<long long> pause_sounds, later_sounds;
  for (const Json& e : run.events) {
    if (e["event"] != "sound") continue;
    if (e["name"] == "pause_bgm") pause_sounds.push_back(e["frame"]);
    if (e["frame"] >= 700) later_sounds.push_back(e["frame"]);
  }
  EXPECT_EQ(pause_sounds, std::vector<long long>{601});
  EXPECT_EQ(later_sounds, std::vector<long long>{});
}

TEST(ReplayControls, TheSpeedShowsInTheChosenLanguageWhileNotOneTime) {
  struct Case {
    const char* settings;
    std::string script;
    const char* text;  // empty: no speed is shown
  };
  const Case cases[] = {
      {"[system]\nlanguage = 1\n", "100 key 221\n", "재생 속도 2×"},
      {"[system]\nlanguage = 2\n", "100 key 219\n", "再生速度 0.5×"},
      {"[system]\nlanguage = 2\n", "100 keydown 9\n", "再生速度 8×"},
      {"[system]\nlanguage = 1\n", "100 key 221\n120 key 219\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string out = fresh_dir("controls-draw");
    // Frame 150 runs a frame at every speed used here (0.5 times: every even frame).
    watch(c.script, {150}, "--draw-list '" + out + "/draw.jsonl' --draw-list-at 150", c.settings);
    std::vector<std::string> speeds;
    for (const Json& op : json_lines(out + "/draw.jsonl"))
      if (op.value("op", "") == "text" && op["text"].get<std::string>().find("×") != std::string::npos)
        speeds.push_back(op["text"]);
    EXPECT_EQ(speeds, *c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
  }
}

TEST(ReplayControls, TheDemoBehindTheMenusIgnoresThem) {
  // The main menu with a saved round playing behind it: the viewer's keys change nothing but
  // the idle clock, which any key sets back.
  auto run = [](const std::string& script) {
    const std::string dir = fresh_dir("controls-demo");
    fs::create_directories(dir + "/data");
    write_file(dir + "/data", "setting.ini",
               "[system]\nlanguage = 1\ntutorial = 1\n[game]\nreplay = 1\ndifficulty = 3\n");
    write_file(dir + "/data", "day_db.ini", "[system]\nday = 3\n");
    fs::copy_file(recorded_round + "/replay.txt", dir + "/data/replay.txt");
    write_file(dir, "input.txt", script);
    const std::string command = std::string("'") + SNAKE_BINARY + "' --headless --nodraw --assets '" +
                                SNAKE_ASSETS + "' --data-dir '" + dir + "/data' --seed 1 --day 3 --input '" +
                                dir + "/input.txt' --frames 600 --dump '" + dir + "/dump.jsonl'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Json state = json_lines(dir + "/dump.jsonl").at(0);
    state.erase("wake_up");
    return state;
  };
  const Json plain = run("");
  ASSERT_EQ(plain["menu"][2], 1) << "the main menu is open";
  ASSERT_EQ(plain["background_process"], 1) << "with the demo behind it";
  const Json keyed = run("100 key 221\n102 key 221\n200 keydown 9\n300 keyup 9\n400 key 33\n450 key 36\n500 key 190\n");
  EXPECT_EQ(differences(keyed, plain), std::vector<std::string>{});
}
