// file_io.h -- the file handling the services share: an outside file read whole within a
// limit, a file replaced whole by way of a temporary file beside it, and the files a run
// writes as it goes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// How a file the run writes as it goes reaches its place. Whole (a headless run's): by way of
// a temporary file beside it that replaces it when it is closed, as the saves are, so that a
// run that cannot write all of it (a full disk) leaves the file that was there or none. As it
// goes (the window's, read while the game runs): straight into the file.
enum class Writing { whole, as_it_goes };

// A file the run writes as it goes (--events, the --dump of listed frames, --frame-times,
// --draw-list). A write that fails (a full disk) is kept with its reason and said when the
// file is closed, so that a run can end with 1 rather than leave a short file behind a
// success.
class RunOutput {
 public:
  RunOutput() = default;
  RunOutput(const RunOutput&) = delete;
  RunOutput& operator=(const RunOutput&) = delete;
  ~RunOutput();
  // False when the file cannot be made. Where `path` is no plain file (a link, a pipe,
  // /dev/stdout) it is written straight, as it is.
  bool open(const std::string& path, Writing writing = Writing::whole);
  bool is_open() const { return fd_ >= 0; }
  // `text` appended to the file; written through at once where `now` and the file is
  // written as it goes (a log read while the run goes on).
  void write(std::string_view text, bool now = false);
  // The rest written and the file closed (a whole one in its place); false, after one line
  // on stderr naming the file and why, when any of it could not be written.
  bool close();

 private:
  void write_pending();
  std::string path_, pending_;
  std::string temp_;  // the temporary file a whole output goes to; empty: straight
  int fd_ = -1, error_ = 0;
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

// Why a file was not read, where that is more than its not being there or being unreadable.
std::string why_unread(OutsideFile::Status status);

// Writes `target` by way of a new temporary file beside it, which `fill` writes (through its
// descriptor or its name) and which is then flushed and renamed over `target`, so that a
// failure leaves the old file or none, never a torn one; 0 or the error. `before_rename`,
// where given, is the last step once the new file is whole: 0, or an error that leaves the
// old file as well.
int replace_file_by(const std::string& target,
                    const std::function<int(int fd, const std::string& temp)>& fill,
                    const std::function<int()>& before_rename = {});

// A file the run was asked for (--dump, --screenshot), written whole as the saves are, so
// that a run ended at any moment leaves the old file or the new one: `write` makes it under
// the name it is given, a temporary file beside `path` that then replaces it. Where `path`
// is no plain file (a link, a pipe, /dev/stdout) `write` writes it straight, as it is. 0, or
// why it could not be written (an errno value).
int write_run_output(const std::string& path, const std::function<bool(const std::string& file)>& write);

// Where a write of `file` lands: through any symbolic links to the file they point to, so
// that a link (a dotfiles setup) stays a link. A loop of links is left as it is.
std::string link_target(std::string file);

// A temporary file is named after its target, ".tmp" and sixteen hexadecimal digits.
inline constexpr std::string_view temporary_mark = ".tmp";
inline constexpr std::size_t temporary_digits = 16;

// replace_file_by with `content` as the new file's bytes.
int replace_file(const std::string& target, std::string_view content,
                 const std::function<int()>& before_rename = {});

}  // namespace platform
