// manifest.h -- assets/manifest.json: the file and the frame geometry of every sprite sheet
// and the file of every sound, checked as the outside input it is.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

struct SpriteSheet {
  std::string file;
  int frame_width = 0, frame_height = 0, frames = 0, columns = 0;
  int origin_x = 0, origin_y = 0;
};

struct Manifest {
  std::array<SpriteSheet, sprite_count> sprites;
  std::array<std::string, sound_count> sound_files;  // plain file names in the assets folder
};

// The manifest in `text` (`path` names it in messages). Throws StartupError, one line that
// names the manifest and what is wrong, for text that is not a manifest, a sprite or sound
// missing from it, a field out of range, or a file name that is no plain name of at most
// 255 bytes in the assets folder.
Manifest parse_manifest(std::string_view text, const std::string& path);

// The words every asset message ends with.
inline constexpr const char* asset_fix = "rebuild the game to regenerate the assets";

}  // namespace platform
