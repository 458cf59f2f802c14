// palette.h -- the one palette every picture is painted from: cold blues and snow whites for
// the winter board, warm reds, golds and skin tones for the characters and items.
#pragma once

#include "image.h"

namespace assetgen::pal {

inline constexpr Rgba ink = hex(0x1a1c2c);      // darkest navy, outlines and dim layers
inline constexpr Rgba plum = hex(0x5d275d);
inline constexpr Rgba berry = hex(0xb13e53);
inline constexpr Rgba orange = hex(0xef7d57);
inline constexpr Rgba sand = hex(0xffcd75);
inline constexpr Rgba lime = hex(0xa7f070);
inline constexpr Rgba green = hex(0x38b764);
inline constexpr Rgba teal = hex(0x257179);
inline constexpr Rgba navy = hex(0x29366f);
inline constexpr Rgba blue = hex(0x3b5dc9);
inline constexpr Rgba sky = hex(0x41a6f6);
inline constexpr Rgba ice = hex(0x73eff7);
inline constexpr Rgba snow = hex(0xf4f4f4);
inline constexpr Rgba frost = hex(0x94b0c2);
inline constexpr Rgba slate = hex(0x566c86);
inline constexpr Rgba shadow = hex(0x333c57);
// Extra tones for faces, hair and festive details.
inline constexpr Rgba skin = hex(0xffd6b0);
inline constexpr Rgba skin_shade = hex(0xe8a98a);
inline constexpr Rgba blush = hex(0xf28b9b);
inline constexpr Rgba brown = hex(0xa0663c);
inline constexpr Rgba dark_brown = hex(0x5a3a2a);
inline constexpr Rgba gold = hex(0xf4b41b);
inline constexpr Rgba pink = hex(0xf5a3c7);
inline constexpr Rgba lavender = hex(0xb48ee0);
inline constexpr Rgba purple = hex(0x7b4fc9);
inline constexpr Rgba mint = hex(0x9be8c4);
inline constexpr Rgba cream = hex(0xfff3d6);
inline constexpr Rgba pale = hex(0xc8e4f5);
inline constexpr Rgba white = hex(0xffffff);
inline constexpr Rgba red = hex(0xe04050);

}  // namespace assetgen::pal
