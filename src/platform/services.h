// services.h -- the parts of the platform that need no window: the event log, the data
// directory, seeded random numbers, the local achievements service and the asset settings.
// Both the SDL window and the headless runner are built from these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/platform.h"
#include "platform/startup.h"

namespace platform {

// A file the run writes as it goes (--events, the --dump of listed frames, --frame-times,
// --draw-list). A write that fails (a full disk) is kept with its reason and said when the
// file is closed, so that a run can end with 1 rather than leave a short file behind a
// success.
class RunOutput {
 public:
  RunOutput() = default;
  RunOutput(const RunOutput&) = delete;
  RunOutput& operator=(const RunOutput&) = delete;
  ~RunOutput() { close(); }
  // False when the file cannot be made.
  bool open(const std::string& path);
  bool is_open() const { return fd_ >= 0; }
  // `text` appended to the file; written through at once where `now` (a log read while the
  // run goes on).
  void write(std::string_view text, bool now = false);
  // The rest written and the file closed; false, after one line on stderr naming the file
  // and why, when any of it could not be written.
  bool close();

 private:
  void write_pending();
  std::string path_, pending_;
  int fd_ = -1, error_ = 0;
};

// The window opens an address at most once in a while: the game asks for its page at every
// tap (the maker's picture), and a double click would start the browser twice.
class AddressOpenings {
 public:
  static constexpr double quiet_seconds = 2;
  // Whether `address`, asked for at `now` (seconds), is opened: not when it was opened less
  // than `quiet_seconds` before.
  bool opens(std::string_view address, double now) {
    if (address == last_ && now - opened_at_ < quiet_seconds) return false;
    last_ = address;
    opened_at_ = now;
    return true;
  }

 private:
  std::string last_;
  double opened_at_ = 0;
};

// JSON lines, one per platform event, each with the frame it happened in.
class EventLog {
 public:
  // Empty path: events are kept in memory only. False when the file cannot be written.
  bool open(const std::string& path);
  void add(nlohmann::ordered_json event);
  // False, after a line on stderr, when some of the file could not be written.
  bool close() { return out_.close(); }
  long long frame = 0;
  // Off (the window without --events): events go only to the file, when there is one.
  bool keep_in_memory = true;
  std::vector<nlohmann::ordered_json> events;  // every event so far (tests read these)

 private:
  RunOutput out_;
};

// The largest file Files::read accepts.
inline constexpr std::size_t largest_readable_file = std::size_t{16} << 20;

// An outside file (a save, a journal, an input script) read whole, or why it was not.
struct OutsideFile {
  enum class Status { read, missing, not_plain, too_large, unreadable };
  Status status = Status::missing;
  std::string text;  // the file's bytes when read
};
// Reads `file` only when it is a plain file of at most largest_readable_file bytes: anything
// else (a device, a pipe, a directory, a loop of links) is never read from, and the limit
// holds while reading, so a file that grows cannot get past it either.
OutsideFile read_outside_file(const std::string& file);
// "cannot read the WHAT FILE", and why where it is more than a file not there or unreadable.
std::string cannot_read_message(const std::string& what, const std::string& file,
                                OutsideFile::Status status);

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

// Writes `target` by way of a new temporary file beside it, which `fill` writes (through its
// descriptor or its name) and which is then flushed and renamed over `target`, so that a
// failure leaves the old file or none, never a torn one; 0 or the error.
int replace_file_by(const std::string& target, const std::function<int(int fd, const std::string& temp)>& fill);

// A file the run was asked for (--dump, --screenshot), written whole as the saves are, so
// that a run ended at any moment leaves the old file or the new one: `write` makes it under
// the name it is given, a temporary file beside `path` that then replaces it. Where `path`
// is no plain file (a link, a pipe, /dev/stdout) `write` writes it straight, as it is. 0, or
// why it could not be written (an errno value).
int write_run_output(const std::string& path, const std::function<bool(const std::string& file)>& write);

// With a seed every draw and every reseed is reproducible; without, seeded from the clock.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::optional<std::uint64_t> seed, EventLog* log = nullptr);
  double whole(double n) override;
  double real(double x) override;
  void reseed() override;
  std::string saved_state() const override;
  void restore_state(const std::string& state) override;

 private:
  double unit();
  std::optional<std::uint64_t> seed_;
  std::uint64_t reseeds_ = 0;
  std::mt19937_64 engine_;
  EventLog* log_;
};

using Settings = std::map<std::string, std::string, std::less<>>;

// The `name = value` lines of services.ini (`file` names it in messages). Throws
// StartupError naming the file and the key when a name or value is not UTF-8 text without
// control characters, or a value is longer than any identifier (255 bytes).
Settings parse_services(std::string_view text, const std::string& file);

class AssetConfig : public Config {
 public:
  // Reads and checks services.ini when present; throws StartupError when it is unusable.
  explicit AssetConfig(const std::string& assets_dir);
  std::string setting(std::string_view key, std::string_view fallback) const override;

 private:
  Settings values_;
};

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
