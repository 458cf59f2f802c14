// local_achievements.cpp -- the achievements and the leaderboard kept in achievements.json,
// shown in message boxes.
#include "platform/local_achievements.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Keeps achievement progress and best scores in one JSON file, with no copy held in memory between
// calls. Both screens read the file afresh, and each post loads it, changes one entry and writes
// the whole text back. The configuration turns the game's names into the identifiers used as keys,
// with the name itself as the fallback. The four services passed in are held by reference, so they
// must outlive this object.
LocalAchievements::LocalAchievements(Files& files, Dialogs& dialogs, const Config& config,
                                     EventLog& log)
    : files_(files), dialogs_(dialogs), config_(config), log_(log) {}

namespace {

constexpr const char* achievement_file = "achievements.json";
constexpr double largest_score = 9.0e15;  // every whole number up to here is exact

// The entries of `member` whose values pass `valid`; false when anything had to be left out.
bool valid_entries(const nlohmann::json& j, const char* member, double low, double high,
                   std::map<std::string, double>& out) {
  const auto it = j.find(member);
  // A missing member is no damage: a file with scores alone gives an empty achievements map.
  if (it == j.end()) return true;
  if (!it->is_object()) return false;
  bool whole = true;
  for (const auto& [id, v] : it->items()) {
    // A value that is no number becomes NaN, so the isfinite test below turns away wrong kinds
    // along with bad ranges.
    const double value = v.is_number() ? v.get<double>() : std::nan("");
    if (std::isfinite(value) && value >= low && value <= high && !id.empty()) {
      out[id] = value;
    } else {
      whole = false;
    }
  }
  return whole;
}

}  // namespace

AchievementStore parse_achievement_store(std::string_view text) {
  AchievementStore store;
  // With exceptions off, text that does not parse gives a discarded value, which is no object and
  // so ends in the branch below.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    store.damaged = true;
    return store;
  }
  // An unknown member counts as damage because achievement_store_text writes only these two, so
  // the next save would drop it.
  for (const auto& [member, value] : j.items())
    if (member != "achievements" && member != "scores") store.damaged = true;
  if (!valid_entries(j, "achievements", 0, 100, store.achievements)) store.damaged = true;
  if (!valid_entries(j, "scores", 0, largest_score, store.scores)) store.damaged = true;
  return store;
}

std::string achievement_store_text(const AchievementStore& store) {
  nlohmann::json j = nlohmann::json::object();
  j["achievements"] = store.achievements;
  j["scores"] = store.scores;
  return j.dump(1);
}

AchievementStore LocalAchievements::load() const {
  const auto text = files_.read(achievement_file);
  if (!text) return {};
  auto store = parse_achievement_store(*text);
  // Reported before any caller can write, so that the next write moves the original aside instead
  // of replacing it.
  if (store.damaged) files_.report_damage(achievement_file);
  return store;
}

void LocalAchievements::store(const AchievementStore& s) {
  files_.write(achievement_file, achievement_store_text(s));
}

void LocalAchievements::sign_in() {
  signed_in_ = true;
  log_.add({{"event", "signin"}});
}

// One line for each of the game's achievements, a star for those earned (the percentage of
// one under way), and how many are earned: what the store holds under other identifiers is
// no achievement of this game.
void LocalAchievements::show_achievements(const ServiceWords& words) {
  log_.add({{"event", "show_achievements"}});
  const auto store = load();
  std::string lines;
  int earned = 0;
  for (const auto& [name, shown] : words.achievements) {
    if (!lines.empty()) lines += "\n";
    const auto it = store.achievements.find(config_.setting(name, name));
    const double progress = it == store.achievements.end() ? 0 : it->second;
    earned += progress >= 100;
    lines += (progress >= 100 ? "★ " : "☆ ") + shown;
    // The cast cuts the fraction off: 99.9 reads 99%, so an achievement without its star never
    // shows 100%.
    if (progress > 0 && progress < 100) lines += " (" + std::to_string(int(progress)) + "%)";
  }
  const int all = static_cast<int>(words.achievements.size());
  dialogs_.message(words.achievements_title + "\n" + words.earned_count(earned, all) + "\n\n" + lines);
}

void LocalAchievements::show_leaderboard(const ServiceWords& words) {
  log_.add({{"event", "show_leaderboard"}});
  const auto store = load();
  const auto it = store.scores.find(config_.setting(words.board, words.board));
  const double best = it == store.scores.end() ? 0 : it->second;
  dialogs_.message(words.board_title + "\n\n" + words.score(static_cast<long long>(best)));
}

void LocalAchievements::post_achievement(std::string_view name, double value) {
  const std::string id = config_.setting(name, name);
  log_.add({{"event", "achievement"}, {"id", id}, {"value", value}});
  auto s = load();
  // Clamped to the range the parser accepts: 120 is stored as 100, and the next load does not take
  // it for damage.
  s.achievements[id] = std::clamp(value, 0.0, 100.0);
  store(s);
}

void LocalAchievements::post_score(std::string_view board, double value) {
  const std::string id = config_.setting(board, board);
  log_.add({{"event", "score"}, {"id", id}, {"value", value}});
  auto s = load();
  const double best = s.scores.count(id) != 0 ? s.scores[id] : 0;
  // A lower score leaves the best as it was: 250 posted over 300 keeps 300.
  s.scores[id] = std::clamp(std::max(best, value), 0.0, largest_score);
  store(s);
}

}  // namespace platform
