// sdl_kept_layer.cpp -- the board kept drawn over the kept opening: a frame that draws opaque
// pictures beneath it (the bonus reveal's art sliding in under the board) starts from that
// picture and draws the pictures with the board's pixels blended over them, instead of
// blending all of the board every frame.
#include <algorithm>
#include <array>

#include "platform/pixel_blend.h"
#include "platform/sdl_renderer.h"
#include "platform/sdl_renderer_pixels.h"

namespace platform {

const SdlRenderer::Band* SdlRenderer::plain_copy_band(const Drawing& d) {
  if (d.kind != Drawing::Kind::sprite && d.kind != Drawing::Kind::part) return nullptr;
  const auto& v = d.numbers;
  const bool plain = d.colours[0] == white && (d.kind == Drawing::Kind::sprite ? v[5] : v[6]) == 1;
  const bool upright = d.kind == Drawing::Kind::part || (v[2] == 1 && v[3] == 1 && v[4] == 0);
  const Band* b = plain && upright ? band(static_cast<Sprite>(d.sprite), d.frame) : nullptr;
  return b && !b->coverage.row_first.empty() ? b : nullptr;
}

// Such a copy of an opaque frame hides all beneath it; one of a frame with translucent pixels
// may be kept as a layer.
bool SdlRenderer::opaque_copy(const Drawing& d) {
  const Band* b = plain_copy_band(d);
  return b && b->coverage.opaque_frames[frame_index(static_cast<Sprite>(d.sprite), d.frame)];
}

bool SdlRenderer::layer_candidate(const Drawing& d) {
  const Band* b = plain_copy_band(d);
  return b && !b->coverage.opaque_frames[frame_index(static_cast<Sprite>(d.sprite), d.frame)];
}

bool SdlRenderer::under_kept_layer(const Drawing& d, std::size_t n) {
  const std::size_t opening = opening_.drawings.size();
  if (opening == 0 || n < opening) return false;
  if (holding_) {
    // The opening is not laid yet: opaque copies wait for the kept layer, which lays them.
    if (layer_.opening == openings_kept_) {
      if (d == layer_.drawing) {
        lay_layer(n);
        return true;
      }
      if (opaque_copy(d)) return true;
    }
    draw_held(n);
  }
  // A layer drawn over the laid opening and opaque copies only, in this frame and the last, is
  // kept for the frames after.
  if (!laid_opening_ || !opaque_since_opening_ || opaque_copy(d)) return false;
  opaque_since_opening_ = false;
  if (!layer_candidate(d)) return false;
  if (last_candidate_ == d && !(layer_.opening == openings_kept_ && layer_.drawing == d)) keep_layer(d);
  candidate_ = d;
  return false;
}

// The opening's picture with the layer drawn over it, drawn on a picture of its own.
void SdlRenderer::keep_layer(const Drawing& d) {
  SDL_RenderFlush(sdl_);
  layer_.picture = opening_.picture;
  void* own = direct_->pixels;
  direct_->pixels = layer_.picture.data();
  std::vector<Blended> drawn;
  blended_ = &drawn;
  redrawing_ = true;
  redraw(d);
  redrawing_ = false;
  blended_ = nullptr;
  SDL_RenderFlush(sdl_);  // whatever SDL drew goes on the layer's picture, which is then not kept
  direct_->pixels = own;
  layer_.opening = drawn.size() == 1 ? openings_kept_ : -1;
  if (drawn.size() != 1) return;  // drawn by SDL, or nowhere
  layer_.drawing = d;
  layer_.box = drawn[0].at;
  layer_.texel = drawn[0].texel;
}

// The opaque copies since the opening drawn, the layer's own pixels blended over them where
// it lies, and the layer's picture copied around them.
void SdlRenderer::lay_layer(std::size_t n) {
  holding_ = false;
  fresh_ = false;
  laid_opening_ = true;
  opaque_since_opening_ = false;
  std::vector<Blended> drawn;
  blended_ = &drawn;
  beneath_layer_ = coverage(static_cast<Sprite>(layer_.drawing.sprite), layer_.drawing.frame).pixels.get();
  redrawing_ = true;
  for (std::size_t i = opening_.drawings.size(); i < n; ++i) redraw(this_frame_[i]);
  redrawing_ = false;
  beneath_layer_ = nullptr;
  blended_ = nullptr;
  const int w = direct_->w, pitch = direct_->pitch / 4;
  std::vector<std::array<int, 2>> spans;
  for (int y = 0; y < direct_->h; ++y) {
    spans.clear();
    for (const Blended& b : drawn)
      if (y >= b.at.y && y < b.at.y + b.at.h) spans.push_back({b.at.x, b.at.x + b.at.w});
    std::sort(spans.begin(), spans.end());
    const Uint32* from = layer_.picture.data() + static_cast<std::ptrdiff_t>(y) * pitch;
    Uint32* to = pixel_row(direct_, y);
    int x = 0;
    for (const auto& [first, end] : spans) {
      if (first > x) std::copy(from + x, from + first, to + x);
      x = std::max(x, end);
    }
    std::copy(from + x, from + w, to + x);
  }
}

void SdlRenderer::copy_beneath_layer(const Uint32* from, int x, int y, int w) {
  Uint32* to = pixel_row(direct_, y);
  const SDL_Rect& box = layer_.box;
  const int first = y >= box.y && y < box.y + box.h ? std::clamp(box.x, x, x + w) : x + w;
  const int end = std::clamp(box.x + box.w, first, x + w);
  std::copy(from, from + (first - x), to + x);
  const Uint32* layer = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(beneath_layer_->pixels) +
                                                        (layer_.texel.y + y - box.y) * beneath_layer_->pitch) +
                        layer_.texel.x - box.x;
  plain_blend_row(layer + first, from + (first - x), to + first, end - first);
  std::copy(from + (end - x), from + w, to + end);
}

}  // namespace platform
