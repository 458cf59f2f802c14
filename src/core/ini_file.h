// ini_file.h -- one INI file of the data directory: read line by line as far as it can be
// read, and written back whole with every readable key it held.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Files;
}

namespace core::settings {

// A file's text reduced to the lines that can be read: blank lines, comments, `[section]`
// and `key = value` lines of valid UTF-8 without control characters. A UTF-16 file (with
// its byte-order mark) is read as the same text in UTF-8. Every other line is damage to
// that line only.
struct IniText {
  std::string text;
  int damaged_lines = 0;
};
IniText readable_ini_text(std::string_view raw);

// One INI file, loaded at open and written (atomically) by save(). A key that is missing
// or does not hold a number reads as the caller's default. A file with damaged lines, or
// with a key read that holds something other than a number, is reported to the data
// directory, which keeps the original aside before the first save over it.
class IniFile {
 public:
  IniFile(platform::Files& files, std::string name);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;
  bool existed() const;
  double read(std::string_view section, std::string_view key, double fallback) const;
  void write(std::string_view section, std::string_view key, double value);
  bool save();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace core::settings
