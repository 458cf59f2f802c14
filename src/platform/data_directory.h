// data_directory.h -- the game's saves: the data directory as the game's Files, and the lock
// that keeps one game on it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace platform {

class DataDirectory : public Files {
 public:
  explicit DataDirectory(std::string dir);
  // From now on the directory is only looked at, for watching a round from another file:
  // replay.txt reads as `replay_text`, and every write is kept in memory (later reads see
  // it), so nothing on disk changes.
  void watch(std::string replay_text);
  bool exists(const std::string& name) const override;
  std::optional<std::string> read(const std::string& name) const override;
  void report_damage(const std::string& name) override { damaged_.emplace(name, not_whole); }
  bool write(const std::string& name, std::string_view content) override;
  std::vector<SetAside> take_set_aside() override;
  std::optional<SaveFailure> take_save_failure() override {
    return std::exchange(save_failure_, {});
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string path(const std::string& name) const;
  bool set_aside(const std::string& name, const std::string& target);
  void leave_alone(const std::string& name, const std::string& file) const;
  std::string dir_;
  // Files not to be written over before they are set aside, each with why, as said then.
  static constexpr const char* not_whole = "could not be read whole";
  mutable std::map<std::string, std::string> damaged_;
  mutable std::set<std::string> left_alone_;  // no plain file: never read, never replaced
  std::vector<SetAside> set_aside_;
  int folder_error_ = 0;  // why the directory could not be made, when it could not
  bool warned_ = false;  // the directory has been reported as unwritable
  std::optional<SaveFailure> save_failure_;  // reported on stderr, not yet to the player
  std::optional<std::map<std::string, std::string>> kept_;  // watching: what was written
};

// Holds the data directory for one running game: a second game on the same directory
// would overwrite the first one's saves with its own. Throws StartupError when another
// game holds it. A directory where the lock cannot even be made (one that cannot be
// written) is used unlocked: nothing can be saved there anyway. Once held, the temporary
// files of saves that a game ended mid-save left beside them are removed.
class DataDirectoryLock {
 public:
  explicit DataDirectoryLock(const std::string& dir);
  ~DataDirectoryLock();
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace platform
