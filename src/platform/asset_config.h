// asset_config.h -- the asset settings: services.ini's identifiers for the achievements and
// boards.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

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

}  // namespace platform
