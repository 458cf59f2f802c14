// platform.cpp -- the names of the sprites and sounds platform.h lists, as files and draw
// lists spell them.
#include "platform/platform.h"

namespace platform {

namespace {
constexpr const char* sprite_names[] = {
#define PLATFORM_NAME_ENTRY(name) #name,
    PLATFORM_SPRITES(PLATFORM_NAME_ENTRY)
#undef PLATFORM_NAME_ENTRY
};
constexpr const char* sound_names[] = {
#define PLATFORM_NAME_ENTRY(name) #name,
    PLATFORM_SOUNDS(PLATFORM_NAME_ENTRY)
#undef PLATFORM_NAME_ENTRY
};
}  // namespace

std::string_view sprite_name(Sprite s) { return sprite_names[static_cast<int>(s)]; }
std::string_view sound_name(Sound s) { return sound_names[static_cast<int>(s)]; }

std::optional<Sprite> sprite_by_name(std::string_view name) {
  for (int i = 0; i < sprite_count; ++i)
    if (name == sprite_names[i]) return static_cast<Sprite>(i);
  return std::nullopt;
}

}  // namespace platform
