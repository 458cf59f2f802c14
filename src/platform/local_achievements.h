// local_achievements.h -- the achievements service kept on this machine.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/event_log.h"
#include "platform/platform.h"

namespace platform {

// What achievements.json holds: each achievement's progress (0 to 100) and each
// leaderboard's best score (0 or more, a whole number the file can hold exactly).
struct AchievementStore {
  std::map<std::string, double> achievements, scores;
  bool damaged = false;  // some of the text could not be used
};
// The store in `text`: every valid entry of a file that parses; nothing of one that does
// not. Entries of the wrong kind or out of range are left out and make the store damaged.
AchievementStore parse_achievement_store(std::string_view text);
std::string achievement_store_text(const AchievementStore& store);

// A local achievements service: its store is achievements.json in the data directory, its
// two screens are message boxes.
class LocalAchievements : public Achievements {
 public:
  LocalAchievements(Files& files, Dialogs& dialogs, const Config& config, EventLog& log);
  bool is_signed_in() const override { return signed_in_; }
  void sign_in() override;
  void show_achievements(const ServiceWords& words) override;
  void show_leaderboard(const ServiceWords& words) override;
  void post_achievement(std::string_view name, double value) override;
  void post_score(std::string_view board, double value) override;

 private:
  AchievementStore load() const;
  void store(const AchievementStore& s);
  Files& files_;
  Dialogs& dialogs_;
  const Config& config_;
  EventLog& log_;
  bool signed_in_ = false;
};

}  // namespace platform
