// services.cpp -- event log, data directory, random numbers, achievements, asset settings.
#include "platform/services.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/plain_text.h"

namespace platform {

namespace {
constexpr const char* sprite_names[] = {
#define PLATFORM_NAME_ENTRY(name) #name,
    PLATFORM_SPRITES(PLATFORM_NAME_ENTRY)
#undef PLATFORM_NAME_ENTRY
};
constexpr const char* sound_names[] = {
#define PLATFORM_NAME_ENTRY(name) #name,
    PLATFORM_SOUNDS(PLATFORM_NAME_ENTRY)
#undef PLATFORM_NAME_ENTRY
};
}  // namespace

std::string_view sprite_name(Sprite s) { return sprite_names[static_cast<int>(s)]; }
std::string_view sound_name(Sound s) { return sound_names[static_cast<int>(s)]; }

std::optional<Sprite> sprite_by_name(std::string_view name) {
  for (int i = 0; i < sprite_count; ++i)
    if (name == sprite_names[i]) return static_cast<Sprite>(i);
  return std::nullopt;
}

// ---- event log

bool RunOutput::open(const std::string& path) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) error_ = errno;
  return fd_ >= 0;
}

void RunOutput::write(std::string_view text, bool now) {
  if (fd_ < 0 || error_ != 0) return;
  pending_ += text;
  if (now || pending_.size() >= 64 * 1024) write_pending();
}

void RunOutput::write_pending() {
  for (std::size_t done = 0; done < pending_.size();) {
    const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
}

bool RunOutput::close() {
  if (fd_ >= 0) {
    if (error_ == 0) write_pending();
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
  }
  if (error_ == 0) return true;
  std::cerr << "snake: cannot write " << path_ << " (" << std::strerror(std::exchange(error_, 0)) << ")\n";
  return false;
}

bool EventLog::open(const std::string& path) {
  if (path.empty()) return true;
  return out_.open(path);
}

void EventLog::add(nlohmann::ordered_json event) {
  if (!out_.is_open() && !keep_in_memory) return;
  nlohmann::ordered_json line = {{"frame", frame}};
  for (auto& [k, v] : event.items()) line[k] = v;
  // A text may carry bytes from outside that are no UTF-8 (a folder's name from an old
  // system): they are written replaced, and the run goes on.
  if (out_.is_open())
    out_.write(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n', true);
  if (keep_in_memory) events.push_back(std::move(line));
}

// ---- data directory

DataDirectory::DataDirectory(std::string dir) : dir_(std::move(dir)) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  folder_error_ = ec.value();
}

void DataDirectory::watch(std::string replay_text) {
  kept_.emplace();
  (*kept_)["replay.txt"] = std::move(replay_text);
}

std::string DataDirectory::path(const std::string& name) const {
  return (std::filesystem::path(dir_) / name).string();
}

bool DataDirectory::exists(const std::string& name) const {
  if (kept_ && kept_->count(name)) return true;
  std::error_code ec;
  return std::filesystem::is_regular_file(path(name), ec);
}

namespace {

struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Where a write of `file` lands: through any symbolic links to the file they point to, so
// that a link (a dotfiles setup) stays a link. A loop of links is left as it is.
std::string link_target(std::string file) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
    std::error_code ec;
    const auto to = std::filesystem::read_symlink(file, ec);
    if (ec) return file;
    file = (to.is_absolute() ? to : std::filesystem::path(file).parent_path() / to).string();
  }
  return file;
}

// A temporary file is named after its target, ".tmp" and sixteen hexadecimal digits.
constexpr std::string_view temporary_mark = ".tmp";
constexpr std::size_t temporary_digits = 16;

// A new file beside `target`, created exclusively under a name no one could have planted,
// so that neither a leftover file nor a link in its place is ever written through.
int create_temporary(const std::string& target, std::string& temp) {
  static std::mt19937_64 names{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "%s%0*llx", temporary_mark.data(),
                  static_cast<int>(temporary_digits), static_cast<unsigned long long>(names()));
    temp = target + suffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// What was written to `fd` reaches the disk; 0 or -1 with errno. The browser's build has no
// disk below its files: on the page's IndexedDB an fsync writes the whole folder out and
// suspends the game until the browser answers, which it never does once the browser's
// storage is full. The page writes the folder out after every save itself (page.js).
int flush_to_disk([[maybe_unused]] int fd) {
#ifdef __EMSCRIPTEN__
  return 0;
#else
  return ::fsync(fd);
#endif
}

// The directory entry of a rename reaches the disk too, not only the file's content.
void sync_directory_of(const std::string& file) {
  const auto dir = std::filesystem::path(file).parent_path();
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  flush_to_disk(fd);
  ::close(fd);
}

}  // namespace

int replace_file_by(const std::string& target, const std::function<int(int fd, const std::string& temp)>& fill) {
  std::string temp;
  const int fd = create_temporary(target, temp);
  if (fd < 0) return errno;
  int error = fill(fd, temp);
  if (error == 0 && flush_to_disk(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
  } else {
    sync_directory_of(target);
  }
  return error;
}

namespace {

int replace_file(const std::string& target, std::string_view content) {
  return replace_file_by(target, [content](int fd, const std::string&) {
    for (std::size_t done = 0; done < content.size();) {
      const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
      if (n <= 0) return n < 0 ? errno : EIO;
      done += static_cast<std::size_t>(n);
    }
    return 0;
  });
}

}  // namespace

OutsideFile read_outside_file(const std::string& file) {
  using Status = OutsideFile::Status;
  struct stat st;
  if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return {Status::not_plain, {}};
  const FileCloser opened{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (opened.fd < 0) {
    if (errno == ELOOP) return {Status::not_plain, {}};
    return {errno == ENOENT || errno == ENOTDIR ? Status::missing : Status::unreadable, {}};
  }
  if (::fstat(opened.fd, &st) != 0 || !S_ISREG(st.st_mode)) return {Status::not_plain, {}};
  if (static_cast<std::uintmax_t>(st.st_size) > largest_readable_file)
    return {Status::too_large, {}};
  OutsideFile out{Status::read, {}};
  out.text.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(opened.fd, chunk, sizeof chunk);
    if (n == 0) return out;
    if (n < 0) {
      if (errno == EINTR) continue;
      return {Status::unreadable, {}};
    }
    if (out.text.size() + static_cast<std::size_t>(n) > largest_readable_file)
      return {Status::too_large, {}};
    out.text.append(chunk, static_cast<std::size_t>(n));
  }
}

namespace {
// Why a file was not read, where that is more than its not being there or being unreadable.
std::string why_unread(OutsideFile::Status status) {
  if (status == OutsideFile::Status::not_plain) return "is not a plain file";
  if (status == OutsideFile::Status::too_large)
    return "is larger than " + std::to_string(largest_readable_file >> 20) + " MiB";
  return {};
}
}  // namespace

std::string cannot_read_message(const std::string& what, const std::string& file,
                                OutsideFile::Status status) {
  const std::string why = why_unread(status);
  return "cannot read the " + what + " " + file + (why.empty() ? "" : ": it " + why);
}

// A replay or settings file is outside input: one larger than any the game writes is refused
// rather than read into memory whole (and said so when it is set aside). A plain file that is
// there but cannot be read is kept from being written over; anything that is no plain file
// is neither read nor ever replaced.
std::optional<std::string> DataDirectory::read(const std::string& name) const {
  if (kept_)
    if (auto it = kept_->find(name); it != kept_->end()) return it->second;
  if (left_alone_.count(name) != 0) return std::nullopt;
  const std::string file = path(name);
  auto got = read_outside_file(file);
  switch (got.status) {
    case OutsideFile::Status::read: return std::move(got.text);
    case OutsideFile::Status::missing: break;
    case OutsideFile::Status::not_plain: leave_alone(name, file); break;
    case OutsideFile::Status::too_large:
      damaged_[name] = why_unread(got.status) + " and was not read";
      break;
    case OutsideFile::Status::unreadable: damaged_.emplace(name, not_whole); break;
  }
  return std::nullopt;
}

void DataDirectory::leave_alone(const std::string& name, const std::string& file) const {
  if (!left_alone_.insert(name).second) return;
  std::cerr << "snake: " << file << " is not a plain file; it is left as it is and " << name
            << " is not saved\n";
}

// NAME.damaged holds the newest original set aside, NAME.damaged.1 and .2 the two before.
bool DataDirectory::set_aside(const std::string& name, const std::string& target) {
  const std::string kept = target + ".damaged";
  std::rename((kept + ".1").c_str(), (kept + ".2").c_str());
  std::rename(kept.c_str(), (kept + ".1").c_str());
  if (std::rename(target.c_str(), kept.c_str()) != 0 && errno != ENOENT) return false;
  std::cerr << "snake: " << target << " " << damaged_[name] << "; the original is kept as " << kept
            << "\n";
  damaged_.erase(name);
  set_aside_.push_back({name, kept});
  return true;
}

bool DataDirectory::write(const std::string& name, std::string_view content) {
  if (kept_) {
    (*kept_)[name] = std::string(content);
    return true;
  }
  if (left_alone_.count(name) != 0) return false;
  const std::string target = link_target(path(name));
  // Only a plain file (or none yet) is ever moved aside or replaced: a rename over a
  // device or a pipe that a link points to would take it away from the whole system.
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    leave_alone(name, target);
    return false;
  }
  int error = folder_error_;  // a folder that could not be made says why, not that a file is missing
  if (error == 0 && damaged_.count(name) != 0 && !set_aside(name, target)) error = errno;
  if (error == 0) error = replace_file(target, content);
  // One message for the directory, however many of its files fail.
  if (error != 0 && !warned_) {
    warned_ = true;
    save_failure_ = SaveFailure{dir_};
    std::cerr << "snake: cannot save " << target << " (" << std::strerror(error)
              << "); progress in " << dir_ << " will not be saved\n";
  }
  return error == 0;
}

std::vector<SetAside> DataDirectory::take_set_aside() { return std::exchange(set_aside_, {}); }

int write_run_output(const std::string& path, const std::function<bool(const std::string& file)>& write) {
  // The reason a failed write leaves in errno (a full disk's ENOSPC at the file's close).
  auto written = [&](const std::string& file) {
    errno = 0;
    if (write(file)) return 0;
    return errno != 0 ? errno : EIO;
  };
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return written(path);
  return replace_file_by(path, [&](int, const std::string& temp) { return written(temp); });
}

// ---- data directory lock

namespace {

// The files the game saves in its data directory.
constexpr std::string_view save_names[] = {"setting.ini", "day_db.ini", "replay.txt",
                                           "achievements.json"};

// Whether `name` is one of the temporary files a save is written to.
bool is_temporary_of_a_save(std::string_view name) {
  for (const std::string_view save : save_names) {
    if (name.size() != save.size() + temporary_mark.size() + temporary_digits ||
        !name.starts_with(save) ||
        name.substr(save.size(), temporary_mark.size()) != temporary_mark)
      continue;
    const auto digits = name.substr(save.size() + temporary_mark.size());
    if (std::all_of(digits.begin(), digits.end(),
                    [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
      return true;
  }
  return false;
}

// A game ended in the middle of a save (killed, a crash, a power cut) leaves the save's
// temporary file behind; once the lock is held no other game can be writing one.
void remove_left_temporaries(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (is_temporary_of_a_save(it->path().filename().string()) &&
        it->symlink_status(kind).type() == fs::file_type::regular)
      fs::remove(it->path(), kind);
  }
}

}  // namespace

DataDirectoryLock::DataDirectoryLock(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string file = (std::filesystem::path(dir) / "snake.lock").string();
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) return;
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    remove_left_temporaries(dir);
  } else if (errno == EWOULDBLOCK) {
    ::close(fd_);
    fd_ = -1;
    throw StartupError("snake: another game is running on the data directory " + dir +
                       " (close it first, or give another --data-dir)");
  }
}

DataDirectoryLock::~DataDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

// ---- random numbers

namespace {
std::uint64_t mix(std::uint64_t x) {  // splitmix64
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}
std::uint64_t clock_seed() {
  return static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
}  // namespace

SeededRandom::SeededRandom(std::optional<std::uint64_t> seed, EventLog* log)
    : seed_(seed), engine_(mix(seed.value_or(clock_seed()))), log_(log) {}

double SeededRandom::unit() {
  return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

double SeededRandom::whole(double n) {
  if (!(n > 0)) return 0;
  const double r = std::floor(unit() * (std::floor(n) + 1));
  return std::min(r, std::floor(n));
}

double SeededRandom::real(double x) { return unit() * x; }

void SeededRandom::reseed() {
  ++reseeds_;
  const std::uint64_t base = seed_ ? *seed_ : clock_seed();
  engine_.seed(mix(base ^ mix(reseeds_)));
  if (log_) log_->add({{"event", "reseed"}});
}

std::string SeededRandom::saved_state() const {
  std::ostringstream out;
  out << reseeds_ << ' ' << engine_;
  return out.str();
}

void SeededRandom::restore_state(const std::string& state) {
  std::istringstream in(state);
  std::uint64_t reseeds = 0;
  std::mt19937_64 engine;
  if (in >> reseeds >> engine) {
    reseeds_ = reseeds;
    engine_ = engine;
  }
}

// ---- asset settings

Settings parse_services(std::string_view text, const std::string& file) {
  constexpr std::size_t longest_value = 255;
  auto trim = [](std::string_view t) {
    const auto b = t.find_first_not_of(" \t\r");
    return b == std::string_view::npos ? std::string_view()
                                       : t.substr(b, t.find_last_not_of(" \t\r") - b + 1);
  };
  Settings out;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const auto line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const auto eq = line.find('=');
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[' ||
        eq == std::string_view::npos)
      continue;
    const auto key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
    if (!is_plain_text(key) || !is_plain_text(value) || value.size() > longest_value)
      throw StartupError("snake: bad value of " + shown(key) + " in " + shown(file) +
                         " (it must be UTF-8 text without control characters, up to " +
                         std::to_string(longest_value) + " bytes; fix it or rebuild the game)");
    out[std::string(key)] = std::string(value);
  }
  return out;
}

AssetConfig::AssetConfig(const std::string& assets_dir) {
  const auto file = (std::filesystem::path(assets_dir) / "services.ini").string();
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  // Far larger than any list of identifiers; a larger file is not read whole.
  constexpr std::size_t largest = std::size_t{1} << 20;
  std::string text(largest + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > largest)
    throw StartupError("snake: " + shown(file) + " is larger than 1 MiB (fix it or rebuild the game)");
  values_ = parse_services(text, file);
}

std::string AssetConfig::setting(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() || it->second.empty() ? std::string(fallback) : it->second;
}

// ---- achievements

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
  if (it == j.end()) return true;
  if (!it->is_object()) return false;
  bool whole = true;
  for (const auto& [id, v] : it->items()) {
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
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    store.damaged = true;
    return store;
  }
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
  s.achievements[id] = std::clamp(value, 0.0, 100.0);
  store(s);
}

void LocalAchievements::post_score(std::string_view board, double value) {
  const std::string id = config_.setting(board, board);
  log_.add({{"event", "score"}, {"id", id}, {"value", value}});
  auto s = load();
  const double best = s.scores.count(id) != 0 ? s.scores[id] : 0;
  s.scores[id] = std::clamp(std::max(best, value), 0.0, largest_score);
  store(s);
}

}  // namespace platform
