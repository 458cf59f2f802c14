// eased_box.h -- boxes that glide a fixed share of the way to their targets each frame,
// the inclusive hit test and the edge fade.
#pragma once

#include <array>

#include "core/tables.h"

namespace core {
class Controller;

// One easing step of the position, size and opacity toward their targets (exact
// comparisons, no snapping).
void ease_box(EasedBox& box, double divisor);
// The console variant: the panel's and the button's fields toward theirs.
void ease_box(ConsoleRow& row, double divisor);

template <class Row, std::size_t N>
void ease_boxes(std::array<Row, N>& table, int first, int last, double divisor) {
  for (int r = first; r <= last; ++r) ease_box(table[r], divisor);
}

// Inclusive on all four edges, on the current fields; a console row is hit on its button.
bool box_contains(const EasedBox& box, double px, double py);
bool box_contains(const ConsoleRow& row, double px, double py);

// Two bands of `gradation` one-pixel lines at the top and bottom, fading inward.
void draw_edge_fade(Controller& g);

}  // namespace core
