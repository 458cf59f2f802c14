// settings_reader_fuzz.cpp -- libFuzzer target: any text as setting.ini or day_db.ini reads
// without fault, is reported damaged at once exactly when a line could not be read, and a
// save of one key keeps every other key that could be read.
#include <strings.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/ini_file.h"
#include "core/settings.h"
#include "memory_files.h"

namespace {

using fuzzing::check;
namespace settings = core::settings;
using Entries = std::map<std::pair<std::string, std::string>, double>;

// Every key of the readable text with the number it reads as (NaN when none), as an
// independent reading of the same lines: `[section]` opens a section, `key = value` sets it.
Entries readable_keys(const settings::IniFile& ini, std::string_view text) {
  Entries out;
  std::string section;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.starts_with("[")) {
      section = std::string(line.substr(1, line.size() - 2));
    } else if (const auto eq = line.find(" = "); eq != std::string_view::npos && line[0] != ';' &&
                                                  line[0] != '#') {
      const std::string key(line.substr(0, eq));
      out[{section, key}] = ini.read(section, key, std::nan(""));
    }
  }
  return out;
}

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the file and the key the save writes.
  const auto& written = settings::all_keys[data[0] % std::size(settings::all_keys)];
  const std::string_view raw(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto readable = settings::readable_ini_text(raw);

  fuzzing::MemoryFiles files;
  files.files[written.file] = std::string(raw);
  Entries before;
  {
    settings::IniFile ini(files, written.file);
    check(ini.existed());
    // Damaged lines are reported at once; a key that holds no number when it is read.
    check((files.damaged.count(written.file) != 0) == (readable.damaged_lines > 0));
    before = readable_keys(ini, readable.text);
    for (const auto& k : settings::all_keys) settings::read(ini, k.id);
    settings::write(ini, written.id, 42);
    check(ini.save());
  }

  // What the save wrote reads whole, holds the new value and every other key as it was.
  files.damaged.clear();
  settings::IniFile again(files, written.file);
  check(files.damaged.empty());
  check(settings::read(again, written.id) == 42);
  for (const auto& [at, value] : before) {
    // Names are matched without regard to case, as the reader matches them.
    if (strcasecmp(at.first.c_str(), written.section) == 0 && strcasecmp(at.second.c_str(), written.key) == 0)
      continue;
    check(same(again.read(at.first, at.second, std::nan("")), value));
  }
  return 0;
}
