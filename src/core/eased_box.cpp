// eased_box.cpp -- easing, hit test and edge fade.
#include "core/eased_box.h"

#include "core/controller.h"

namespace core {

namespace {
// Moves boxes toward their targets, tests points against them and draws the edge fade. Both
// `ease_box` overloads hand each field and its target to this one helper, which closes 1/divisor
// of the gap: with divisor 4, a field at 0 bound for 100 goes to 25, then 43.75. The divisor must
// not be zero.
void ease_field(double& field, double target, double divisor) {
  if (field != target) field += (target - field) / divisor;
}
}  // namespace

void ease_box(EasedBox& b, double divisor) {
  ease_field(b.x, b.target_x, divisor);
  ease_field(b.y, b.target_y, divisor);
  ease_field(b.width, b.target_width, divisor);
  ease_field(b.height, b.target_height, divisor);
  ease_field(b.alpha, b.target_alpha, divisor);
}

void ease_box(ConsoleRow& r, double divisor) {
  ease_field(r.panel_x, r.target_panel_x, divisor);
  ease_field(r.panel_y, r.target_panel_y, divisor);
  ease_field(r.panel_width, r.target_panel_width, divisor);
  ease_field(r.panel_height, r.target_panel_height, divisor);
  ease_field(r.panel_alpha, r.target_panel_alpha, divisor);
  ease_field(r.button_x, r.target_button_x, divisor);
  ease_field(r.button_y, r.target_button_y, divisor);
  ease_field(r.button_width, r.target_button_width, divisor);
  ease_field(r.button_height, r.target_button_height, divisor);
  ease_field(r.button_alpha, r.target_button_alpha, divisor);
}

namespace {
// A box of zero size still contains its own corner point; a negative width or height contains
// nothing.
bool rect_contains(double x, double y, double w, double h, double px, double py) {
  return x <= px && px <= x + w && y <= py && py <= y + h;
}
}  // namespace

bool box_contains(const EasedBox& b, double px, double py) {
  return rect_contains(b.x, b.y, b.width, b.height, px, py);
}

bool box_contains(const ConsoleRow& r, double px, double py) {
  return rect_contains(r.button_x, r.button_y, r.button_width, r.button_height, px, py);
}

void draw_edge_fade(Controller& g) {
  const double n = g.gradation;
  // With `n` at 0 the loop does not run, so the division below never sees zero.
  for (int i = 1; i <= n; ++i) {
    // For n = 4 the lines get 0.75, 0.5, 0.25 and 0, from the edge inward.
    const double alpha = (n - i) / n;
    g.draw().stretch_pixel(platform::Sprite::pixel, 0, 0, i - 1, room_width, 1, platform::white,
                           alpha);
    g.draw().stretch_pixel(platform::Sprite::pixel, 0, 0, room_height - i, room_width, 1,
                           platform::white, alpha);
  }
}

}  // namespace core
