// recording_renderer.h -- a renderer that remembers the calls the game made in a frame.
#pragma once

#include <string>
#include <vector>

#include "platform/headless_platform.h"

namespace testing_support {

// One flat record serves all kinds of call, and what tells which fields count. The renderer below
// fills it by position, so a moved or inserted member shifts values between neighbouring doubles
// with no compile error.
struct DrawCall {
  std::string what;  // "sprite", "part", "general", "text", "fill", "view"
  platform::Sprite sprite = platform::Sprite::pixel;
  int frame = 0;
  // A view keeps its width and height in a and b, a fill its second corner; a part uses all four
  // for the source rectangle.
  double x = 0, y = 0, a = 0, b = 0, c = 0, d = 0;  // scales or rectangle, by kind
  double alpha = 1, angle = 0;
  platform::Colour blend = platform::white;
  std::string text;
  int text_size = 13;  // texts only
};

class RecordingRenderer : public platform::NullRenderer {
 public:
  using NullRenderer::NullRenderer;
  void set_view(double x, double y, double w, double h, double angle) override {
    calls.push_back({"view", {}, 0, x, y, w, h, 0, 0, 1, angle, platform::white, ""});
  }
  void draw_sprite(platform::Sprite s, int frame, double x, double y, double xs, double ys,
                   double angle, platform::Colour blend, double alpha) override {
    calls.push_back({"sprite", s, frame, x, y, xs, ys, 0, 0, alpha, angle, blend, ""});
  }
  void draw_sprite_part(platform::Sprite s, int frame, double l, double t, double w, double h,
                        double x, double y, platform::Colour blend, double alpha) override {
    calls.push_back({"part", s, frame, x, y, l, t, w, h, alpha, 0, blend, ""});
  }
  void draw_sprite_general(platform::Sprite s, int frame, double l, double t, double w, double h,
                           double x, double y, double xs, double ys, double angle,
                           platform::Colour c1, platform::Colour, platform::Colour,
                           platform::Colour, double alpha) override {
    // c and d hold the scaled size: w = 10 at xs = 2 records c = 20. Of the four corner colours
    // only the first is kept.
    calls.push_back({"general", s, frame, x, y, l, t, w * xs, h * ys, alpha, angle, c1, ""});
  }
  void fill_rect(double x1, double y1, double x2, double y2, platform::Colour c) override {
    calls.push_back({"fill", {}, 0, x1, y1, x2, y2, 0, 0, 1, 0, c, ""});
  }
  void draw_text(double x, double y, std::string_view text) override {
    // Alpha, colour and size are renderer state that later calls may change, so their values are
    // taken now. The text is copied because a string_view does not own its characters.
    calls.push_back({"text", {}, 0, x, y, 0, 0, 0, 0, text_alpha(), 0, colour(), std::string(text),
                     text_size()});
  }

  std::vector<DrawCall> of(const std::string& what) const {
    std::vector<DrawCall> out;
    for (const auto& c : calls)
      if (c.what == what) out.push_back(c);
    return out;
  }
  bool has_text(const std::string& text) const {
    for (const auto& c : calls)
      if (c.what == "text" && c.text == text) return true;
    return false;
  }
  // In call order. Nothing in this class empties it, so calls add up until a test clears it.
  std::vector<DrawCall> calls;
};

// Installs a recording renderer on the game's platform and returns it.
inline RecordingRenderer& record_drawing(platform::HeadlessPlatform& p) {
  auto r = std::make_unique<RecordingRenderer>(p.options().assets_dir);
  // Taken before the move, which leaves r null. The platform then owns the renderer, and the
  // reference is good only while it keeps it.
  auto* raw = r.get();
  p.set_renderer(std::move(r));
  return *raw;
}

}  // namespace testing_support
