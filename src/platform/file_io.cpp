// file_io.cpp -- the file handling the services share: outside files read with a limit, saves
// and run outputs written whole by way of a temporary file, and the run's streamed outputs.
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <utility>

namespace platform {

namespace {
// Below, with the saves' temporary files.
bool replaced_whole(const std::string& path);
int create_temporary(const std::string& target, std::string& temp);
int replace_by_temporary(int fd, const std::string& temp, const std::string& target, int error,
                         const std::function<int()>& before_rename = {});
}  // namespace

// A whole output the run did not close (it ended on an error) is left out: the old file stays.
RunOutput::~RunOutput() {
  if (temp_.empty()) {
    close();
    return;
  }
  ::close(fd_);
  ::unlink(temp_.c_str());
}

bool RunOutput::open(const std::string& path, Writing writing) {
  path_ = path;
  if (writing == Writing::whole && replaced_whole(path)) {
    fd_ = create_temporary(path, temp_);
  } else {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  }
  if (fd_ < 0) {
    error_ = errno;
    temp_.clear();  // never made: nothing to remove
  }
  return fd_ >= 0;
}

void RunOutput::write(std::string_view text, bool now) {
  if (fd_ < 0 || error_ != 0) return;
  pending_ += text;
  if ((now && temp_.empty()) || pending_.size() >= 64 * 1024) write_pending();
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
    if (temp_.empty()) {
      if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    } else {
      error_ = replace_by_temporary(fd_, std::exchange(temp_, {}), path_, error_);
    }
    fd_ = -1;
  }
  if (error_ == 0) return true;
  std::cerr << "snake: cannot write " << path_ << " (" << std::strerror(std::exchange(error_, 0)) << ")\n";
  return false;
}

namespace {

struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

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

// The temporary file `temp`, open as `fd` and written with `error` (0: whole), takes the
// place of `target`: flushed, readied by `before_rename` where given, and renamed over it,
// or on any error removed, the old file left as it was. 0 or the error.
int replace_by_temporary(int fd, const std::string& temp, const std::string& target, int error,
                         const std::function<int()>& before_rename) {
  if (error == 0 && flush_to_disk(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && before_rename) error = before_rename();
  if (error == 0 && std::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
  } else {
    sync_directory_of(target);
  }
  return error;
}

// Whether a file the run writes goes to a temporary file that replaces it: not where it is
// no plain file (a link, a pipe, /dev/stdout), which is written straight, as it is.
bool replaced_whole(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

}  // namespace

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

int replace_file_by(const std::string& target,
                    const std::function<int(int fd, const std::string& temp)>& fill,
                    const std::function<int()>& before_rename) {
  std::string temp;
  const int fd = create_temporary(target, temp);
  if (fd < 0) return errno;
  return replace_by_temporary(fd, temp, target, fill(fd, temp), before_rename);
}

int replace_file(const std::string& target, std::string_view content,
                 const std::function<int()>& before_rename) {
  return replace_file_by(
      target,
      [content](int fd, const std::string&) {
        for (std::size_t done = 0; done < content.size();) {
          const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
          if (n <= 0) return n < 0 ? errno : EIO;
          done += static_cast<std::size_t>(n);
        }
        return 0;
      },
      before_rename);
}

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

std::string why_unread(OutsideFile::Status status) {
  if (status == OutsideFile::Status::not_plain) return "is not a plain file";
  if (status == OutsideFile::Status::too_large)
    return "is larger than " + std::to_string(largest_readable_file >> 20) + " MiB";
  return {};
}

std::string cannot_read_message(const std::string& what, const std::string& file,
                                OutsideFile::Status status) {
  const std::string why = why_unread(status);
  return "cannot read the " + what + " " + file + (why.empty() ? "" : ": it " + why);
}

int write_run_output(const std::string& path, const std::function<bool(const std::string& file)>& write) {
  // The reason a failed write leaves in errno (a full disk's ENOSPC at the file's close).
  auto written = [&](const std::string& file) {
    errno = 0;
    if (write(file)) return 0;
    return errno != 0 ? errno : EIO;
  };
  if (!replaced_whole(path)) return written(path);
  return replace_file_by(path, [&](int, const std::string& temp) { return written(temp); });
}

}  // namespace platform
