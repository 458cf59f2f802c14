// sheet.h -- a sprite as the generator builds it: equal frames packed row-major in a grid
// that never exceeds the largest texture the game may load.
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace assetgen {

inline constexpr int max_texture = 4096;

struct Sheet {
  std::string name;
  int frame_width = 0, frame_height = 0;
  std::vector<Image> frames;
  int origin_x = 0, origin_y = 0;

  // Frames per row: close to a square grid, and within max_texture both ways.
  int columns() const;
  Image packed() const;
};

// A sheet of equal frames; the frames must already have the given size.
Sheet make_sheet(std::string name, std::vector<Image> frames);

// Families of sprites, one file each.
std::vector<Sheet> hud_sheets();        // play screen: pixels, banners, digits, pause boxes
std::vector<Sheet> menu_sheets();       // front-end: labels, strips, titles, buttons, cards
std::vector<Sheet> board_sheets();      // snow, items, hurdles
std::vector<Sheet> skin_sheets();       // the 137 snake skins
std::vector<Sheet> character_sheets();  // portraits, reveal art, rivals
std::vector<Sheet> tutorial_sheets();   // the three tutorial pages
std::vector<Sheet> maker_sheets();      // the maker's picture
std::vector<Sheet> scenery_sheets();    // the night backdrop and the board panel

// The review picture of every sheet with its frames and labels.
Image contact_sheet(const std::vector<Sheet>& sheets);

}  // namespace assetgen
