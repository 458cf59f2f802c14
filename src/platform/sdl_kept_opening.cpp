// sdl_kept_opening.cpp -- a frame that opens with the same drawings as the two frames before
// it (the backdrop and the board, a screen's gradient) starts from a kept copy of the room
// they left: its drawings are held while they match, and drawn only when the frame goes its
// own way before the end of the opening.
#include <algorithm>

#include "platform/sdl_renderer.h"
#include "platform/sdl_renderer_pixels.h"

namespace platform {

bool SdlRenderer::held(Drawing d) {
  if (!keeps_openings()) return false;
  const std::size_t n = this_frame_.size();
  // A frame that draws without end (a benchmark's) keeps no more than its start.
  constexpr std::size_t most_drawings_kept = 4096;
  if (n >= most_drawings_kept) {
    leave_opening();
    return false;
  }
  if (like_last_ && (n >= last_frame_.size() || !(last_frame_[n] == d))) parted_from_last(n);
  const bool in_opening = holding_ && n < opening_.drawings.size() && opening_.drawings[n] == d;
  if (!in_opening && under_kept_layer(d, n)) {
    this_frame_.push_back(std::move(d));
    return true;
  }
  if (!in_opening) draw_held(n);
  // A held sheet counts as drawn, so that its band is not let go under the opening.
  if (in_opening && d.kind != Drawing::Kind::fill && d.kind != Drawing::Kind::text)
    band(static_cast<Sprite>(d.sprite), d.frame);
  this_frame_.push_back(std::move(d));
  return in_opening;
}

void SdlRenderer::parted_from_last(std::size_t n) {
  like_last_ = false;
  alike_now_ = n;
  // Three frames in a row have opened with the same n drawings: those are kept, unless they
  // are the opening already.
  if (n == 0 || n != last_alike_ || (holding_ && n == opening_.drawings.size())) return;
  draw_held(n);
  SDL_RenderFlush(sdl_);
  opening_.drawings.assign(this_frame_.begin(), this_frame_.begin() + static_cast<std::ptrdiff_t>(n));
  ++openings_kept_;
  const Uint32* pixels = static_cast<const Uint32*>(direct_->pixels);
  opening_.picture.assign(pixels, pixels + static_cast<std::size_t>(direct_->pitch / 4) * direct_->h);
}

void SdlRenderer::leave_opening() {
  if (!keeps_openings()) return;
  if (like_last_) {
    like_last_ = false;
    alike_now_ = this_frame_.size();
  }
  draw_held(this_frame_.size());
}

void SdlRenderer::draw_held(std::size_t n) {
  if (!holding_) return;
  holding_ = false;
  // Past the opening, the drawings that waited beneath the kept layer follow it.
  const std::size_t opening = opening_.drawings.size(), first = n >= opening ? opening : 0;
  if (n >= opening) {
    std::copy(opening_.picture.begin(), opening_.picture.end(), static_cast<Uint32*>(direct_->pixels));
    fresh_ = false;
    laid_opening_ = opaque_since_opening_ = true;
  }
  redrawing_ = true;
  for (std::size_t i = first; i < n; ++i) redraw(this_frame_[i]);
  redrawing_ = false;
}

void SdlRenderer::redraw(const Drawing& d) {
  const auto s = static_cast<Sprite>(d.sprite);
  const auto& v = d.numbers;
  const auto& c = d.colours;
  switch (d.kind) {
    case Drawing::Kind::sprite:
      draw_sprite(s, d.frame, v[0], v[1], v[2], v[3], v[4], c[0], v[5]);
      break;
    case Drawing::Kind::part:
      draw_sprite_part(s, d.frame, v[0], v[1], v[2], v[3], v[4], v[5], c[0], v[6]);
      break;
    case Drawing::Kind::general:
      draw_sprite_general(s, d.frame, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], c[0],
                          c[1], c[2], c[3], v[9]);
      break;
    case Drawing::Kind::fill:
      fill_rect(v[0], v[1], v[2], v[3], c[0]);
      break;
    case Drawing::Kind::text:
      start_drawing();
      put_text(v[0], v[1], d.text, c[0], alpha_byte(v[2]), d.size, d.halign, d.valign, 0);
      break;
  }
}

}  // namespace platform
