// menu_art.h -- art shared by the menu screens: the character portrait with its pose re-roll,
// the label cells of the menu buttons, and texts chosen by the language in use.
#pragma once

#include <string_view>

#include "core/tables.h"

namespace core {
class Controller;
}

namespace screens {

struct Point {
  double x = 0, y = 0;
};

// Where character c's portrait (and art) is drawn; an unknown character stands where 0 does.
Point character_anchor(double character);

// `version_select` = r + 7 x `__main_character`, r from 0 to `version_temp`.
void reroll_pose(core::Controller& g);
// The same in every frame in which `timer` is a multiple of `version_buffer`.
void reroll_pose_on_timer(core::Controller& g);
// Frame `version_select` of `version` at the current character's anchor, unscaled and opaque;
// black in umbrel mode.
void draw_portrait(core::Controller& g);
// The seven poses of character `character` may be drawn soon (a re-roll, a swipe): asked of
// the renderer every frame they may, so that none waits for its pixels when it comes.
void expect_poses(core::Controller& g, double character);

// The button's cell (`label_column`, `label_row`) of the label sheet at its current (x, y).
void draw_label_cell(core::Controller& g, const core::EasedBox& box);

// The Japanese text when Japanese is in use, the Korean one otherwise.
std::string_view in_language(const core::Controller& g, std::string_view korean,
                             std::string_view japanese);

// A frame number for the renderer from a table value that may come from a file.
int frame_index(double value);

}  // namespace screens
