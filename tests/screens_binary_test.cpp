// screens_binary_test.cpp -- flows of the other screens through the real headless binary:
// the high score counting beneath a main menu, the full data reset across the restart,
// the lottery's timeline and the once-a-day rule over several runs.
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "binary_run.h"
#include "core/settings.h"
#include "game_fixture.h"
#include "platform/services.h"

namespace {

using Json = nlohmann::json;

// Result of one finished run of the binary, filled by run_game: the state dumps by frame, the
// logged events, and the data directory the run left behind. Tests read memory through at(),
// timing through frames_of() and saved files through ini().
struct GameRun {
  std::map<long long, Json> states;  // by frame
  std::vector<Json> events;
  std::string data_dir;

  // A frame that was not dumped is recorded as a test failure, and a null value is returned. That
  // value is static so that the returned reference stays valid after the call.
  const Json& at(long long frame) const {
    static const Json missing;
    const auto it = states.find(frame);
    if (it != states.end()) return it->second;
    ADD_FAILURE() << "no dump of frame " << frame;
    return missing;
  }
  // Matches the name against either the "name" or the "id" field. A missing field reads as empty,
  // so an empty name finds events that lack one of the two, such as "restart". Frames come back in
  // log order, and repeats are kept.
  std::vector<long long> frames_of(const std::string& kind, const std::string& name) const {
    std::vector<long long> out;
    for (const auto& e : events)
      if (e["event"] == kind && (e.value("name", "") == name || e.value("id", "") == name))
        out.push_back(e["frame"].get<long long>());
    return out;
  }
  // Reads the file as it stands on disk after the run. The fallback -1 marks a key that was not
  // written.
  double ini(const char* file, const char* section, const char* key) const {
    platform::DataDirectory files(data_dir);
    return core::settings::IniFile(files, file).read(section, key, -1);
  }
};

// Runs the binary on `data_dir` with an input script and dumps the frames asked for.
GameRun run_game(const std::string& data_dir, const std::string& script, const std::string& args,
                 const std::set<long long>& dump_at) {
  // The script lives in a directory separate from the game's data, so it does not mix with the
  // files under test.
  const std::string in = testing_support::fresh_dir("screens-binary-input");
  testing_support::write_file(in, "input.txt", script);
  auto scripted = testing_support::run_scripted(
      data_dir, in + "/input.txt", std::string("--seed 7 --assets '") + SNAKE_ASSETS + "' " + args,
      dump_at);
  // A bad exit status fails the test and prints the command, but what was collected is still
  // returned.
  EXPECT_EQ(scripted.status, 0) << scripted.command;
  return {std::move(scripted.states), std::move(scripted.events), data_dir};
}

// An empty day_db writes no day_db.ini at all, so the run starts as if no lottery had been drawn.
std::string data_with(const std::string& setting_ini, const std::string& day_db = "") {
  const std::string dir = testing_support::fresh_dir("screens-binary-data");
  testing_support::write_file(dir, "setting.ini", setting_ini);
  if (!day_db.empty()) testing_support::write_file(dir, "day_db.ini", day_db);
  return dir;
}

// With the language and tutorial set, a start passes both first-start screens. The score and
// replay give the reset something to clear.
constexpr const char* returning_player =
    "[system]\nlanguage = 1\ntutorial = 1\n[game]\nhigh_score = 305\nreplay = 1\n";
// Day 5 equals the --day 5 of the runs that use it, which keeps the lottery closed.
constexpr const char* drawn_on_the_5th = "[system]\nday = 5\ncharacter_num = 9\n";

}  // namespace

// The attract demo beneath the menus splits the high score into its digits; button 4 opens
// the high score screen in frame 100.
TEST(ScreensBinary, HighScoreCounts305InEightFrames) {
  const GameRun run = run_game(data_with(returning_player, drawn_on_the_5th),
                               "100 press 64 306\n101 release 64 306\n", "--day 5 --frames 110",
                               {99, 100, 104, 106, 107});
  EXPECT_EQ(run.at(99)["menu"][6], 0);
  EXPECT_EQ(run.at(100)["menu"][6], 1);
  // Row 3 holds the digits on show; places 7, 8 and 9 are hundreds, tens and units.
  const auto shown = [&](long long f) {
    const auto& row = run.at(f)["score_box"][3];
    return std::vector<int>{row[7], row[8], row[9]};
  };
  // The press frame already counts. Units take frames 100 to 104, the zero in the tens takes none,
  // and the hundreds take 105 to 107: 5 + 3 = 8 frames.
  EXPECT_EQ(shown(100), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(shown(104), (std::vector<int>{0, 0, 5}));
  EXPECT_EQ(shown(106), (std::vector<int>{2, 0, 5}));
  EXPECT_EQ(shown(107), (std::vector<int>{3, 0, 5}));
}

// Options (button 6), system console (row 5), the reset switch (row 2), back: the answer
// decides between the full data reset with a restart and nothing written at all.
TEST(ScreensBinary, FullDataResetConfirmedOrDeclined) {
  // The press at 300 comes about 100 frames after the console opens. Rows need 27 frames each, so
  // row 2 is at rest by then, with its button centred on (300, 110).
  const std::string path =
      "100 press 64 426\n101 release 64 426\n"
      "200 press 64 366\n201 release 64 366\n"
      "300 press 300 110\n301 release 300 110\n"
      "310 key back\n";
  {
    SCOPED_TRACE("confirmed");
    const std::string dir = data_with(returning_player, drawn_on_the_5th);
    // Frame numbers run on across the restart, so one script can also answer the language screen
    // at 380, and the dumps at 311 and 383 show the restarted game.
    const GameRun run = run_game(dir, path + "answer yes\n380 press 180 95\n381 release 180 95\n",
                                 "--day 5 --frames 385", {300, 310, 311, 383});
    // Slot 12 is the pending reset; it is set in the frame of the press, before any question is
    // asked.
    EXPECT_EQ(run.at(300)["option_database"][12], 1);
    EXPECT_EQ(run.frames_of("restart", ""), std::vector<long long>{310});
    EXPECT_EQ(run.at(311)["menu"][0], 1);  // the language screen asks again
    EXPECT_EQ(run.at(311)["language_tmp"], 0);
    EXPECT_EQ(run.at(383)["menu"][1], 1);  // the tutorial follows
    EXPECT_EQ(run.at(383)["menu"][3], 0);  // no attract demo
    EXPECT_EQ(run.at(383)["h_score"], 0);
    EXPECT_EQ(run.ini("setting.ini", "game", "replay"), 0);
    EXPECT_EQ(run.ini("setting.ini", "game", "high_score"), 0);
    // The reset leaves day_db.ini alone, so it does not grant a second draw on the same day.
    EXPECT_EQ(run.ini("day_db.ini", "system", "day"), 5);
    EXPECT_EQ(run.ini("day_db.ini", "system", "character_num"), 9);
  }
  {
    SCOPED_TRACE("declined");
    const std::string dir = data_with(returning_player, drawn_on_the_5th);
    const GameRun run = run_game(dir, path + "answer no\n", "--day 5 --frames 320", {311});
    EXPECT_TRUE(run.frames_of("restart", "").empty());
    EXPECT_EQ(run.at(311)["menu"][7], 1);  // back on the options
    // Only the launch counter moved.
    EXPECT_EQ(run.ini("setting.ini", "system", "build"), 1);
    EXPECT_EQ(run.ini("setting.ini", "game", "high_score"), 305);
    // -1 means the key is absent: declining the question leaves the console without storing its
    // switches.
    EXPECT_EQ(run.ini("setting.ini", "system", "dev"), -1);
    EXPECT_EQ(run.ini("setting.ini", "system", "language"), 1);
  }
}

TEST(ScreensBinary, LotteryTimelineAndItsBackKey) {
  {
    SCOPED_TRACE("tap at frame 50");
    const std::string dir = data_with("[system]\nlanguage = 1\ntutorial = 1\n");
    const GameRun run = run_game(dir,
                                 "49 press 180 320\n50 release 180 320\n"
                                 "520 press 180 320\n521 release 180 320\n",
                                 "--day 5 --frames 700", {1, 515, 516, 700});
    EXPECT_EQ(run.at(1)["menu"][15], 1);
    std::vector<long long> draws;
    // The first draw comes 4 frames after the release at 50, and the later gaps are 7, 11, 15 and
    // so on, each 4 longer. That gives 54, 61, 72 and onward, with the fourteenth draw at 457.
    for (long long at = 50, draw = 0; draw < 14; ++draw)
      draws.push_back(at += draw == 0 ? 4 : 4 * draw + 3);
    EXPECT_EQ(run.frames_of("sound", "select_bgm"), draws);
    // The result sounds once, in the frame where suffle_timer goes from 60 to 61.
    EXPECT_EQ(run.frames_of("sound", "get_bgm"), std::vector<long long>{516});
    EXPECT_EQ(run.at(515)["suffle_timer"], 60);
    EXPECT_EQ(run.at(516)["suffle_timer"], 61);
    // Both taps sound on the release, not on the press a frame earlier.
    EXPECT_EQ(run.frames_of("sound", "ok_bgm"), (std::vector<long long>{50, 521}));
    EXPECT_EQ(run.ini("day_db.ini", "system", "day"), 5);
    // The stored character must be the one in memory when the result sounds, and it must still be
    // the same at frame 700, after the main menu has opened.
    EXPECT_EQ(run.ini("day_db.ini", "system", "character_num"), run.at(516)["character_num"]);
    EXPECT_EQ(run.at(700)["menu"][15], 0);
    EXPECT_EQ(run.at(700)["menu"][2], 1);
    EXPECT_EQ(run.at(700)["character_num"], run.at(516)["character_num"]);
  }
  {
    SCOPED_TRACE("back key during the shuffle");
    // The stored day 4 differs from --day 5, so the lottery opens although a result exists.
    const std::string dir = data_with("[system]\nlanguage = 1\ntutorial = 1\n",
                                      "[system]\nday = 4\ncharacter_num = 9\n");
    const GameRun run = run_game(dir, "49 press 180 320\n50 release 180 320\n200 key back\n",
                                 "--day 5 --frames 400", {200});
    EXPECT_EQ(run.at(200)["start_suffle"], 1);
    // The game exits one frame after the key, well before the last draw would come at 457. The old
    // day and character therefore stay in the file.
    EXPECT_EQ(run.frames_of("exit", ""), std::vector<long long>{201});
    EXPECT_EQ(run.ini("day_db.ini", "system", "day"), 4);
    EXPECT_EQ(run.ini("day_db.ini", "system", "character_num"), 9);
  }
}

TEST(ScreensBinary, ALotteryOnTheFifthDoesNotComeBackOnAnotherFifth) {
  const std::string dir = data_with("[system]\nlanguage = 1\ntutorial = 1\n");
  // With the release at 11 the result is due at 477, the same 466 frames later as in the timeline
  // test, so the tap at 500 falls after it.
  run_game(dir, "10 press 180 320\n11 release 180 320\n500 press 180 320\n501 release 180 320\n",
           "--day 5 --frames 650", {650});
  // Without a stored draw the cases below would prove nothing, so the test stops here.
  ASSERT_EQ(testing_support::read_file(dir, "day_db.ini").empty(), false);
  struct Case {
    int day;
    int lottery;
  };
  // Only the day number is compared: a later run with --day 5 counts as already drawn, while 6
  // opens the lottery. Both runs reuse the first run's directory and end after 3 frames, too soon
  // for a new draw.
  for (const Case c : {Case{5, 0}, Case{6, 1}}) {
    SCOPED_TRACE(c.day);
    const GameRun run = run_game(dir, "", "--day " + std::to_string(c.day) + " --frames 3", {1});
    EXPECT_EQ(run.at(1)["menu"][15], c.lottery);
    // One of the two screens must be open, never both: the main menu appears exactly when the
    // lottery does not.
    EXPECT_EQ(run.at(1)["menu"][2], 1 - c.lottery);
  }
}
