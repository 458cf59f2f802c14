// achievements_fuzz.cpp -- libFuzzer target: any achievements.json loads without fault,
// keeps only valid entries, saves them so that they load back the same and undamaged, and
// the service's posts and screens work over it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "memory_files.h"
#include "platform/services.h"

namespace {

using fuzzing::check;

// Shows nothing and answers no to every question, so the service's screens can run with nobody
// there to respond.
class NoDialogs : public platform::Dialogs {
 public:
  void message(std::string_view) override {}
  bool question(std::string_view) override { return false; }
  void open_url(std::string_view) override {}
};

// Ignores the key and returns the caller's own fallback, so no configured value can redirect a
// post; the entry point later looks entries up by the names it posted.
class NamesAsIdentifiers : public platform::Config {
 public:
  std::string setting(std::string_view, std::string_view fallback) const override {
    return std::string(fallback);
  }
};

platform::ServiceWords words() {
  platform::ServiceWords w;
  w.achievements = {{"ach_clear", "clear"}, {"ach_main_menu", "main menu"}};
  w.earned_count = [](int earned, int all) { return std::to_string(earned) + "/" + std::to_string(all); };
  w.board = "board_high_score";
  w.score = [](long long score) { return std::to_string(score); };
  return w;
}

void check_valid(const platform::AchievementStore& s) {
  for (const auto& [id, v] : s.achievements) check(!id.empty() && std::isfinite(v) && v >= 0 && v <= 100);
  // The upper bound lies just under 2^53 (about 9.007e15), so a double holds every whole score in
  // range exactly.
  for (const auto& [id, v] : s.scores) check(!id.empty() && std::isfinite(v) && v >= 0 && v <= 9.0e15);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto store = platform::parse_achievement_store(text);
  check_valid(store);
  const auto saved = platform::achievement_store_text(store);
  const auto again = platform::parse_achievement_store(saved);
  // Equality is exact, so each number must survive the trip through text unchanged. Damage in the
  // fuzzed input is allowed; damage in the saved text is not.
  check(!again.damaged && again.achievements == store.achievements && again.scores == store.scores);

  fuzzing::MemoryFiles files;
  files.files["achievements.json"] = std::string(text);
  NoDialogs dialogs;
  NamesAsIdentifiers config;
  platform::EventLog log;
  log.keep_in_memory = false;
  platform::LocalAchievements service(files, dialogs, config, log);
  service.show_leaderboard(words());
  service.show_achievements(words());
  // Checked both ways: damage must be reported when the parser finds it, and not otherwise.
  check((files.damaged.count("achievements.json") != 0) == store.damaged);
  service.post_score("board_high_score", 1234);
  service.post_achievement("ach_clear", 100);
  const auto after = platform::parse_achievement_store(files.files["achievements.json"]);
  check(!after.damaged && after.achievements.at("ach_clear") == 100);
  // The input may already hold a higher score: 5000 may stay, while 900 must rise to at least
  // 1234. A missing entry makes at() throw, which also ends the run.
  check(after.scores.at("board_high_score") >= 1234);
  for (const auto& [id, v] : store.achievements) check(after.achievements.count(id) != 0);
  for (const auto& [id, v] : store.scores) check(after.scores.at(id) >= v);
  return 0;
}
