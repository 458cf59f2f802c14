// asset_catalogue.h -- the manifest of the art and sound, checked file by file at start-up.
#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <string>

#include "platform/manifest.h"
#include "platform/platform.h"

namespace platform {


struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Every sprite sheet decoded and every sound file checked; throws StartupError (naming the
// file) when one is missing, cannot be decoded, or does not have the manifest's geometry.
// Only for drawing are the decoded sheets kept.
struct AssetCatalogue {
  AssetCatalogue(const std::string& assets_dir, bool for_drawing);

  std::string dir;
  std::array<SpriteSheet, sprite_count> sprites;
  std::array<SurfacePtr, sprite_count> sheets;  // decoded, until a renderer takes them
  std::array<std::string, sound_count> sound_files;  // full paths

  const SpriteSheet& sheet(Sprite s) const { return sprites[static_cast<int>(s)]; }
};

}  // namespace platform
