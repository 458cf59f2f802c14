// icon.h -- the application icon for the window and the desktop's menus.
#pragma once

#include <filesystem>

namespace assetgen {

inline constexpr int icon_sizes[] = {16, 24, 32, 48, 64, 128, 256};

// Writes icons/<size>.png for every size into `dir`.
void write_icons(const std::filesystem::path& dir);

}  // namespace assetgen
