// menu_art.cpp -- portrait, label cells and language choice of the menu screens.
#include "screens/menu_art.h"

#include <algorithm>
#include <cmath>

#include "core/controller.h"
#include "core/multiple.h"

namespace screens {

using platform::Sprite;

Point character_anchor(double character) {
  if (character == 1) return {0, 0};
  if (character == 2) return {core::room_width - 396, core::room_height - 579};
  return {core::room_width - 347, core::room_height - 479};
}

void reroll_pose(core::Controller& g) {
  // The 7 matches `poses` in `expect_poses`: with `version_temp` at 6, character 2 gets frames 14
  // to 20. A larger `version_temp` would run into the next character's frames.
  g.version_select = g.rng().whole(g.version_temp) + 7 * g.__main_character;
}

void reroll_pose_on_timer(core::Controller& g) {
  // Before the main menu has set the interval there is no re-roll (and no division by 0).
  if (g.version_buffer > 0 && core::is_multiple(g.timer, g.version_buffer)) reroll_pose(g);
}

void expect_poses(core::Controller& g, double character) {
  constexpr int poses = 7;
  const int first = frame_index(character) * poses;
  for (int f = first; f < first + poses; ++f) g.draw().expect_sprite(Sprite::version, f);
}

void draw_portrait(core::Controller& g) {
  expect_poses(g, g.__main_character);
  const Point at = character_anchor(g.__main_character);
  const auto blend = g.option_database.umbrel == 1 ? platform::black : platform::white;
  g.draw().draw_sprite(Sprite::version, frame_index(g.version_select), at.x, at.y, 1, 1, 0, blend,
                       1);
}

void draw_label_cell(core::Controller& g, const core::EasedBox& box) {
  // Cells lie 128 x 32 apart, so column 2, row 5 is read from (256, 160). The size comes from the
  // box's target, so only the position follows the easing.
  g.draw().draw_sprite_part(Sprite::belk_font, 0, 128 * box.label_column, 32 * box.label_row,
                            box.target_width, box.target_height, box.x, box.y);
}

std::string_view in_language(const core::Controller& g, std::string_view korean,
                             std::string_view japanese) {
  return core::in_japanese(g) ? japanese : korean;
}

int frame_index(double value) {
  // NaN would pass through `clamp`, and casting it to int is undefined. Infinity also gives 0
  // here, not the upper bound.
  if (!std::isfinite(value)) return 0;
  // Clamped before the cast, which then drops the fraction: 2.9 gives 2, -3 gives 0. The cap keeps
  // seven times the result within int for `expect_poses`.
  return static_cast<int>(std::clamp(value, 0.0, 1.0e6));
}

}  // namespace screens
