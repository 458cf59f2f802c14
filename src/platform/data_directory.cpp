// data_directory.cpp -- the saves' folder: outside files read with care, damaged ones set
// aside, every save written whole; and the lock that keeps a second game off the folder.
#include "platform/data_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <utility>

#include "platform/file_io.h"
#include "platform/startup.h"

namespace platform {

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
  // A damaged original is set aside only once what replaces it is whole: on a full disk it
  // stays in its place, and still reads as far as it can.
  if (error == 0)
    error = replace_file(target, content, [&] {
      return damaged_.count(name) == 0 || set_aside(name, target) ? 0 : errno;
    });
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
  // A lock that is a link (a dotfiles setup) is taken where it points, as the saves are.
  const std::string file = link_target((std::filesystem::path(dir) / "snake.lock").string());
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  const int error = errno;
  if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) {
    // A directory that cannot be written saves nothing anyway, as its first save says; a lock
    // that cannot be made where it could (a link to nowhere, a loop of links) is said, since a
    // second game on the directory would then go unnoticed.
    if (::access(dir.c_str(), W_OK) == 0)
      std::cerr << "snake: cannot take the lock " << file << " (" << std::strerror(error)
                << "); a second game on " << dir
                << " would not be stopped from writing over this one's saves\n";
    return;
  }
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

}  // namespace platform
