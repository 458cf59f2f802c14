// memory_files.h -- a data directory in memory for the fuzz targets: what was read, what was
// reported damaged and what was written.
#pragma once

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "platform/platform.h"

namespace fuzzing {

inline void check(bool ok) {
  if (!ok) std::abort();
}

class MemoryFiles : public platform::Files {
 public:
  bool exists(const std::string& name) const override { return files.count(name) != 0; }
  std::optional<std::string> read(const std::string& name) const override {
    const auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  void report_damage(const std::string& name) override { damaged.insert(name); }
  bool write(const std::string& name, std::string_view content) override {
    files[name] = std::string(content);
    return true;
  }
  std::vector<platform::SetAside> take_set_aside() override { return {}; }
  std::optional<platform::SaveFailure> take_save_failure() override { return std::nullopt; }

  std::map<std::string, std::string> files;
  std::set<std::string> damaged;
};

}  // namespace fuzzing
