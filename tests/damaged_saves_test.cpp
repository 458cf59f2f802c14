// damaged_saves_test.cpp -- the real binary on damaged, hostile and shared data directories:
// what it reads must survive the next save, what it cannot read must be moved aside whole,
// and outside files it cannot use must stop it at start-up with one line.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "binary_run.h"
#include "core/ini_file.h"
#include "game_fixture.h"
#include "platform/services.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing_support::fresh_dir;
using testing_support::read_file;
using testing_support::snake;
using testing_support::snake_on_full_disk;
using testing_support::write_file;

namespace {

std::string headless(const std::string& data_dir, int frames) {
  return std::string("--headless --nodraw --assets ") + SNAKE_ASSETS + " --data-dir " + data_dir +
         " --seed 1 --day 1 --frames " + std::to_string(frames);
}

int lines_with(const std::string& text, const std::string& part) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
  return n;
}

std::string utf16le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) out += {c, '\0'};
  return out;
}

// A value that must be in a file after the run: an INI key ("section/key") or an entry of
// achievements.json ("achievements/ID", "scores/ID").
struct Kept {
  const char* file;
  const char* where;
  double value;
};

struct DamagedCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // the data directory before the run
  int frames;
  std::string input;  // the input script, when the case needs one
  std::vector<Kept> kept;
  std::vector<std::string> moved_aside;  // each kept whole as NAME.damaged
  std::string aside_holds = "";           // else: what the copy moved aside must hold
  std::string why = "could not be read whole";  // what the line on stderr says of the file
};

double value_in(const std::string& dir, const Kept& k) {
  const std::string where = k.where;
  const auto slash = where.find('/');
  const std::string first = where.substr(0, slash), second = where.substr(slash + 1);
  if (std::string(k.file) == "achievements.json") {
    const auto j = nlohmann::json::parse(read_file(dir, k.file), nullptr, false);
    if (!j.is_object() || !j.contains(first) || !j[first].contains(second)) return -1;
    return j[first][second].get<double>();
  }
  platform::DataDirectory files(dir);
  return core::settings::IniFile(files, k.file).read(first, second, -1);
}

const std::string menu_ready = "[system]\nlanguage = 1\ntutorial = 1\n";  // opens on the main menu
const std::string today = "[system]\nday = 1\n";                           // no lottery on day 1

const DamagedCase damaged_cases[] = {
    {"a NUL byte after the first section",
     {{"setting.ini",
       "[system]\0\nlanguage = 1\ntutorial = 1\n[game]\nhigh_score = 4321\nreplay = 1\n"s}},
     1, "",
     {{"setting.ini", "system/language", 1}, {"setting.ini", "system/tutorial", 1},
      {"setting.ini", "game/high_score", 4321}, {"setting.ini", "game/replay", 1},
      {"setting.ini", "system/build", 1}},
     {"setting.ini"}},
    {"a line that is not UTF-8 among good ones",
     {{"setting.ini", "[system]\nbuild = 6\nlanguage\xC3\x28 = 2\n[game]\nhigh_score = 55\n"}},
     1, "",
     {{"setting.ini", "system/build", 7}, {"setting.ini", "game/high_score", 55}},
     {"setting.ini"}},
    {"a file an editor saved as UTF-16",
     {{"setting.ini", utf16le("[system]\r\nbuild = 4\r\nlanguage = 2\r\n[game]\r\nhigh_score = 77\r\n")}},
     1, "",
     {{"setting.ini", "system/build", 5}, {"setting.ini", "system/language", 2},
      {"setting.ini", "game/high_score", 77}},
     {}},
    {"comments and keys the game does not know",
     {{"setting.ini", "; mine\n[system]\nbuild = 2\n[extra]\nnote = 9\n[game]\nhigh_score = 10\n"}},
     1, "",
     {{"setting.ini", "extra/note", 9}, {"setting.ini", "game/high_score", 10}, {"setting.ini", "system/build", 3}},
     {}},
    {"a settings file too large to read",
     {{"setting.ini", "[game]\nhigh_score = 8\n" + std::string(17 << 20, ';')}},
     1, "",
     {{"setting.ini", "system/build", 1}},
     {"setting.ini"}, "", "is larger than 16 MiB and was not read"},
    {"achievements that do not parse",
     {{"setting.ini", menu_ready},
      {"day_db.ini", today},
      {"achievements.json", "{\"achievements\": {\"ach_clear\": 100}, \"scores\": {\"board_high_score\": 900}"}},
     5, "",
     {{"achievements.json", "achievements/ach_main_menu", 100}},
     {"achievements.json"}},
    {"achievements with numbers out of range",
     {{"setting.ini", menu_ready},
      {"day_db.ini", today},
      {"achievements.json",
       "{\"achievements\": {\"ach_clear\": 100, \"ach_low\": -5, \"ach_huge\": 1e300, \"ach_text\": \"x\"},"
       " \"scores\": {\"board_high_score\": 900, \"board_far\": 1e300, \"board_below\": -1}}"}},
     5, "",
     {{"achievements.json", "achievements/ach_clear", 100},
      {"achievements.json", "achievements/ach_main_menu", 100},
      {"achievements.json", "scores/board_high_score", 900},
      {"achievements.json", "achievements/ach_low", -1},
      {"achievements.json", "scores/board_far", -1}},
     {"achievements.json"}},
    {"achievements that are whole",
     {{"setting.ini", menu_ready},
      {"day_db.ini", today},
      {"achievements.json", "{\"achievements\": {\"ach_clear\": 100}, \"scores\": {\"board_high_score\": 900}}"}},
     5, "",
     {{"achievements.json", "achievements/ach_clear", 100},
      {"achievements.json", "achievements/ach_main_menu", 100},
      {"achievements.json", "scores/board_high_score", 900}},
     {}},
    {"a key that holds no number, read and then saved over",
     {{"setting.ini", menu_ready + "build = 2\n[game]\nhigh_score = 43 21\n"}, {"day_db.ini", today}},
     20, "10 key back\n",
     {{"setting.ini", "system/build", 3}, {"setting.ini", "system/guesture_tutorial", 1},
      {"setting.ini", "system/tutorial", 1}},
     {"setting.ini"},
     "high_score = 43 21"},  // the launch counter saved the file before the key was read
};

}  // namespace

TEST(DamagedSaves, WhatIsReadSurvivesAndWhatIsNotIsMovedAsideWhole) {
  for (const auto& c : damaged_cases) {
    SCOPED_TRACE(c.name);
    const auto dir = fresh_dir("damaged");
    for (const auto& [name, text] : c.files) write_file(dir, name, text);
    const auto events = fresh_dir("damaged-events") + "/events.jsonl";
    std::string input;
    if (!c.input.empty()) {
      write_file(fs::path(events).parent_path(), "input.txt", c.input);
      input = " --input " + (fs::path(events).parent_path() / "input.txt").string();
    }
    const auto run = snake(headless(dir, c.frames) + " --events " + events + input);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), std::ssize(c.moved_aside)) << run.err;
    for (const auto& k : c.kept) EXPECT_EQ(value_in(dir, k), k.value) << k.file << " " << k.where;
    for (const auto& [name, text] : c.files) {
      const bool aside = std::find(c.moved_aside.begin(), c.moved_aside.end(), name) != c.moved_aside.end();
      EXPECT_EQ(fs::exists(fs::path(dir) / (name + ".damaged")), aside) << name;
      if (!aside) continue;
      const std::string copy = read_file(dir, name + ".damaged");
      if (c.aside_holds.empty()) {
        EXPECT_TRUE(copy == text) << name << " is not kept whole";
      } else {
        EXPECT_NE(copy.find(c.aside_holds), std::string::npos) << copy;
      }
      // One line naming both files and why, and the same in a message box.
      EXPECT_EQ(lines_with(run.err, name + ".damaged"), 1) << run.err;
      EXPECT_EQ(lines_with(run.err, name + " " + c.why + "; the original is kept as "), 1) << run.err;
      EXPECT_EQ(lines_with(read_file(fs::path(events).parent_path(), "events.jsonl"), name + ".damaged"), 1);
    }
  }
}

// On a full disk a damaged save stays in its place: what would replace it cannot be written,
// so nothing is moved aside, only the failure to save is said, and the next start reads it
// again as far as it can. With room again, it is moved aside and what it held is kept.
TEST(DamagedSaves, ADamagedSaveStaysInItsPlaceWhileNothingCanReplaceIt) {
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"setting.ini", menu_ready + "bad = \x01\n[game]\nhigh_score = 5000\n"},
      {"achievements.json", "{\"scores\": {\"board_high_score\": 7000}, \"far\": 1e400}"}};
  const auto dir = fresh_dir("damaged-full");
  write_file(dir, "day_db.ini", today);
  for (const auto& [name, text] : damaged) write_file(dir, name, text);
  const auto full = snake_on_full_disk(headless(dir, 5));
  EXPECT_EQ(full.code, 0);
  EXPECT_EQ(lines_with(full.err, "cannot save"), 1) << full.err;
  EXPECT_EQ(lines_with(full.err, "the original is kept"), 0) << full.err;
  std::vector<std::string> left;
  for (const auto& f : fs::directory_iterator(dir)) left.push_back(f.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"achievements.json", "day_db.ini", "setting.ini", "snake.lock"}));
  for (const auto& [name, text] : damaged) EXPECT_EQ(read_file(dir, name), text) << name;

  const auto room = snake(headless(dir, 5));
  EXPECT_EQ(room.code, 0);
  EXPECT_EQ(lines_with(room.err, "the original is kept"), 2) << room.err;
  for (const auto& [name, text] : damaged) EXPECT_EQ(read_file(dir, name + ".damaged"), text) << name;
  EXPECT_EQ(value_in(dir, {"setting.ini", "game/high_score", 0}), 5000);
}

TEST(DamagedSaves, OlderDamagedOriginalsAreKeptAsANumberedSet) {
  const auto dir = fresh_dir("damaged-again");
  for (int run = 1; run <= 4; ++run) {
    write_file(dir, "setting.ini", "[system]\nbuild = " + std::to_string(run) + "\n\x01\n");
    ASSERT_EQ(snake(headless(dir, 1)).code, 0);
  }
  EXPECT_NE(read_file(dir, "setting.ini.damaged").find("build = 4"), std::string::npos);
  EXPECT_NE(read_file(dir, "setting.ini.damaged.1").find("build = 3"), std::string::npos);
  EXPECT_NE(read_file(dir, "setting.ini.damaged.2").find("build = 2"), std::string::npos);
  EXPECT_FALSE(fs::exists(fs::path(dir) / "setting.ini.damaged.3"));
}

TEST(DamagedSaves, LinksAreWrittenThroughOnlyWhereTheyAreTheDataFile) {
  const auto dir = fresh_dir("links"), elsewhere = fresh_dir("links-target");
  write_file(elsewhere, "dotfile.ini", "[system]\nbuild = 3\n");
  write_file(elsewhere, "victim", "keep me");
  fs::create_symlink(fs::path(elsewhere) / "dotfile.ini", fs::path(dir) / "setting.ini");
  // A link planted where the old temporary file used to be made.
  fs::create_symlink(fs::path(elsewhere) / "victim", fs::path(dir) / "setting.ini.tmp");
  ASSERT_EQ(snake(headless(dir, 1)).code, 0);
  EXPECT_TRUE(fs::is_symlink(fs::path(dir) / "setting.ini"));
  EXPECT_NE(read_file(elsewhere, "dotfile.ini").find("build = 4"), std::string::npos);
  EXPECT_EQ(read_file(elsewhere, "victim"), "keep me");
  int temporaries = 0;  // the planted link only: none of the game's is left behind
  for (const auto& entry : fs::directory_iterator(dir))
    temporaries += entry.path().filename().string().starts_with("setting.ini.tmp");
  EXPECT_EQ(temporaries, 1);
}

TEST(DamagedSaves, WhatIsNoPlainFileIsNeitherReadNorReplaced) {
  // A link to a device would be as dangerous: a rename over it takes it from the system.
  const auto dir = fresh_dir("not-plain"), elsewhere = fresh_dir("not-plain-target");
  write_file(dir, "setting.ini", menu_ready);  // the main menu reads the day and saves an achievement
  ASSERT_EQ(::mkfifo((fs::path(dir) / "achievements.json").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((fs::path(elsewhere) / "pipe").c_str(), 0644), 0);
  fs::create_symlink(fs::path(elsewhere) / "pipe", fs::path(dir) / "replay.txt");
  fs::create_symlink("day_db.ini", fs::path(dir) / "day_db.ini");  // a loop
  const auto run = snake(headless(dir, 5));
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fs::is_fifo(fs::path(dir) / "achievements.json"));
  EXPECT_TRUE(fs::is_fifo(fs::path(elsewhere) / "pipe"));
  EXPECT_TRUE(fs::is_symlink(fs::path(dir) / "replay.txt"));
  EXPECT_TRUE(fs::is_symlink(fs::path(dir) / "day_db.ini"));
  for (const char* name : {"achievements.json", "replay.txt", "day_db.ini"}) {
    EXPECT_EQ(lines_with(run.err, std::string(" ") + name + " is not saved"), 1) << run.err;
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(dir) / (std::string(name) + ".damaged")))) << name;
  }
  EXPECT_EQ(lines_with(run.err, "cannot save"), 0) << run.err;
  EXPECT_EQ(value_in(dir, {"setting.ini", "system/build", 1}), 1);  // the plain file is still saved
  for (const auto& entry : fs::directory_iterator(elsewhere)) EXPECT_EQ(entry.path().filename(), "pipe");
}

// File names are bytes: a folder copied from an old system can have a name that is no UTF-8.
// The message that names it (here: the damaged settings set aside) is logged with those bytes
// replaced, and the run goes on.
TEST(DamagedSaves, AFolderNameThatIsNoUtf8IsLoggedReplaced) {
  const auto dir = fresh_dir("names") + "/bad_\xFF\xFE_dir";
  fs::create_directory(dir);
  write_file(dir, "setting.ini", "[system]\nlanguage = 1\nbuild = 3\x01\xFF\n");
  const auto events = fresh_dir("names-events") + "/events.jsonl";
  const auto run = snake(headless(dir, 30) + " --events " + events);
  ASSERT_EQ(run.code, 0) << run.err;
  int named = 0;
  for (const auto& e : testing_support::json_lines(events))  // every line parses
    named +=
        e.value("text", "").find("bad_\uFFFD\uFFFD_dir/setting.ini.damaged") != std::string::npos;
  EXPECT_EQ(named, 1);
  EXPECT_EQ(value_in(dir, {"setting.ini", "system/language", 1}), 1) << "the run went on and saved";
}

TEST(DamagedSaves, ASecondGameOnTheSameDataDirectoryStopsWithoutTouchingIt) {
  const auto dir = fresh_dir("shared");
  ASSERT_EQ(snake(headless(dir, 1)).code, 0);
  const std::string before = read_file(dir, "setting.ini");
  const auto files_before = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
  // The first game, as far as the second can tell.
  const int held = ::open((fs::path(dir) / "snake.lock").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const auto second = snake(headless(dir, 1));
  ::close(held);
  EXPECT_EQ(second.code, 1);
  EXPECT_EQ(lines_with(second.err, ""), 1) << second.err;
  EXPECT_NE(second.err.find(dir), std::string::npos) << second.err;
  EXPECT_EQ(read_file(dir, "setting.ini"), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), files_before);
}

// A lock that is a link (a dotfiles setup) is taken where it points, so that a second game is
// still stopped; one that cannot be made there (a link to nowhere, a loop of links) is said,
// and the game plays on.
TEST(DamagedSaves, ALockThatIsALinkIsTakenWhereItPoints) {
  const auto dir = fresh_dir("lock-link"), elsewhere = fresh_dir("lock-target");
  const auto target = fs::path(elsewhere) / "snake.lock";
  fs::create_symlink(target, fs::path(dir) / "snake.lock");
  const int held = ::open(target.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const auto second = snake(headless(dir, 1));
  ::close(held);
  EXPECT_EQ(second.code, 1);
  EXPECT_NE(second.err.find("another game is running"), std::string::npos) << second.err;
  EXPECT_TRUE(fs::is_symlink(fs::path(dir) / "snake.lock"));
  for (const std::string to : {"/nowhere-for-the-lock/snake.lock", "snake.lock"}) {
    SCOPED_TRACE(to);
    const auto unguarded = fresh_dir("lock-nowhere");
    fs::create_symlink(to, fs::path(unguarded) / "snake.lock");
    const auto run = snake(headless(unguarded, 1));
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(lines_with(run.err, "cannot take the lock"), 1) << run.err;
  }
}

// A game ended mid-save (killed, a power cut) leaves the save's temporary file beside it; the
// next game to hold the data directory removes it. Only those: other names, a link or a
// folder by such a name stay, and a game that watches another round or finds the directory
// held by another game touches nothing.
TEST(DamagedSaves, TemporariesOfSavesLeftBehindAreRemovedAtTheNextStart) {
  const std::vector<std::string> left = {
      "achievements.json.tmp21cfc65148970a6e", "setting.ini.tmp0123456789abcdef",
      "day_db.ini.tmpffffffffffffffff", "replay.txt.tmp00000000000000aa"};
  const std::vector<std::string> others = {"notes.txt.tmp0123456789abcdef", "setting.ini.tmp",
                                           "setting.ini.tmp0123456789abcdef0",
                                           "replay.txt.tmp0123456789ABCDEF"};
  const std::string round = std::string(SNAKE_GOLDEN) + "/../regression/level1_cleared/replay.txt";
  struct Case {
    const char* name;
    std::string args;
    bool held, removed;
  };
  for (const Case& c : {Case{"a game of its own", "", false, true},
                        Case{"a game watching another round", "--replay " + round, false, false},
                        Case{"a second game", "", true, false}}) {
    SCOPED_TRACE(c.name);
    const auto dir = fresh_dir("left");
    for (const auto& name : left) write_file(dir, name, "torn");
    for (const auto& name : others) write_file(dir, name, "mine");
    fs::create_directory(fs::path(dir) / "day_db.ini.tmp0000000000000000");
    fs::create_symlink(fs::path(dir) / "notes.txt.tmp0123456789abcdef",
                       fs::path(dir) / "replay.txt.tmp1111111111111111");
    const int lock =
        c.held ? ::open((fs::path(dir) / "snake.lock").c_str(), O_RDWR | O_CREAT, 0644) : -1;
    if (c.held) {
      ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    }
    const auto run = snake(headless(dir, 1) + " " + c.args);
    if (c.held) ::close(lock);
    EXPECT_EQ(run.code, c.held ? 1 : 0) << run.err;
    for (const auto& name : left) EXPECT_EQ(fs::exists(fs::path(dir) / name), !c.removed) << name;
    for (const auto& name : others) EXPECT_EQ(read_file(dir, name), "mine") << name;
    EXPECT_TRUE(fs::is_directory(fs::path(dir) / "day_db.ini.tmp0000000000000000"));
    EXPECT_TRUE(fs::is_symlink(fs::path(dir) / "replay.txt.tmp1111111111111111"));
  }
}

TEST(DamagedSaves, AnUnwritableDataDirectoryIsReportedOnce) {
  // A directory below a regular file can be neither created nor written, even by root.
  const auto parent = fresh_dir("unwritable");
  write_file(parent, "blocker", "");
  // The launch counter, the first journal and the achievement of the main menu all fail.
  const auto events = fresh_dir("unwritable-events") + "/events.jsonl";
  const auto run = snake(headless(parent + "/blocker/data", 5) + " --events " + events);
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(lines_with(run.err, "cannot save"), 1) << run.err;
  // The player is told too, in a box, once (both languages: none is chosen yet).
  const std::string log = read_file(fs::path(events).parent_path(), "events.jsonl");
  EXPECT_EQ(lines_with(log, "\"message\""), 1) << log;
  EXPECT_EQ(lines_with(log, "저장할 수 없어서"), 1) << log;
  EXPECT_EQ(lines_with(log, "保存できない"), 1) << log;
}

TEST(DamagedSaves, OutsideFilesThatCannotBeUsedStopTheStartWithOneLine) {
  struct Case {
    const char* name;
    const char* file;      // in a copy of the assets
    std::string text;      // appended to it, or its whole new content
    bool append;
    const char* message;   // part of the one line
  };
  const std::string long_name(300, 'a');
  const std::string latin_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const Case cases[] = {
      {"an identifier that is not UTF-8", "services.ini", "ach_clear = \xFF\xFE\n", true, "ach_clear"},
      {"an identifier with a control character", "services.ini", "ach_level_1 = a\x01z\n", true,
       "ach_level_1"},
      {"a font file that is no font", "services.ini", "font_file = manifest.json\n", true, "font"},
      {"a font file without the game's letters", "services.ini", "font_file = " + latin_font + "\n", true,
       "letters"},
      {"a sound file name longer than a name can be", "manifest.json", long_name, false, "bad file name"},
      {"a sprite file outside the assets", "manifest.json", "../manifest.json", false, "bad file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text.find(latin_font) != std::string::npos && !fs::exists(latin_font)) continue;
    const auto assets = fresh_dir("assets");
    fs::copy(SNAKE_ASSETS, assets, fs::copy_options::recursive);
    if (c.append) {
      write_file(assets, c.file, read_file(assets, c.file) + c.text);
    } else {
      auto manifest = nlohmann::json::parse(read_file(assets, c.file));
      (c.text == long_name ? manifest["sounds"]["bgm"] : manifest["sprites"]["pixel"])["file"] = c.text;
      write_file(assets, c.file, manifest.dump());
    }
    // The timedemo reports nothing of its round then.
    for (const char* mode : {"--headless --nodraw --frames 1", "--headless --frames 1", "--timedemo --nodraw"}) {
      SCOPED_TRACE(mode);
      const auto run = snake(std::string(mode) + " --assets " + assets + " --data-dir " + fresh_dir("data"));
      EXPECT_EQ(run.code, 1);
      EXPECT_EQ(lines_with(run.err, ""), 1) << run.err;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
}

// Where fontconfig knows no font with the game's letters, every run stops with the one line
// saying what to install, the timedemo's too, though none of them draws.
TEST(DamagedSaves, NoCjkFontStopsEveryRun) {
  const auto dir = fresh_dir("nofonts");
  write_file(dir, "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + dir +
                                    "/cache</cachedir></fontconfig>\n");
  ASSERT_EQ(setenv("FONTCONFIG_FILE", (dir + "/fonts.conf").c_str(), 1), 0);
  for (const char* mode : {"--headless --nodraw --frames 1", "--timedemo --nodraw"}) {
    SCOPED_TRACE(mode);
    const auto run =
        snake(std::string(mode) + " --assets " + SNAKE_ASSETS + " --data-dir " + fresh_dir("data"));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(lines_with(run.err, "install fonts-noto-cjk"), 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
  unsetenv("FONTCONFIG_FILE");
}
