// asset_catalogue.h -- the manifest of the art and sound, checked file by file at start-up.
#pragma once

#include <array>
#include <string>

#include "platform/manifest.h"
#include "platform/platform.h"
#include "platform/sheet_pixels.h"

namespace platform {

// Every sprite sheet's size read from its PNG header and every sound file checked; throws
// StartupError (naming the file) when one is missing, is no PNG or WAV, or is smaller than
// the manifest's geometry. Pixels are decoded only where they are drawn.
struct AssetCatalogue {
  explicit AssetCatalogue(const std::string& assets_dir);

  std::string dir;
  std::array<SpriteSheet, sprite_count> sprites;
  std::array<std::string, sprite_count> sheet_files;  // full paths
  std::array<PictureSize, sprite_count> sheet_sizes;  // from the PNG headers
  std::array<std::string, sound_count> sound_files;  // full paths

  const SpriteSheet& sheet(Sprite s) const { return sprites[static_cast<int>(s)]; }
};

}  // namespace platform
