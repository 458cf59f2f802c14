// sdl_text.cpp -- the game's texts and the platform's boxes' texts in the CJK font: each face
// opened once, each text rendered white once and kept, tinted when drawn, and blended
// directly with SDL's arithmetic on the software renderer.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "platform/sdl_renderer.h"
#include "platform/sdl_renderer_pixels.h"

namespace platform {

namespace {

constexpr std::size_t most_cached_texts = 512;
constexpr int smallest_text = 4, largest_text = 96;

void plain_blend_rect(const Uint32* from, int from_pitch, Uint32* to, int to_pitch, int w, int h) {
  for (int y = 0; y < h; ++y, from += from_pitch, to += to_pitch) plain_blend_row(from, to, to, w);
}

}  // namespace

// The face at `size` pixels. Each face is opened once and set to the size a text asks for:
// a face of the CJK font opened again for each size held its tables again, some 4 MB a size.
// A size that cannot be set draws at the default size.
TTF_Font* SdlRenderer::font(TextFace face, int size) {
  size = std::clamp(size, smallest_text, largest_text);
  OpenFace& open = fonts_[static_cast<int>(face)];
  if (!open.font) {
    const FontChoice& file = font_faces_[static_cast<int>(face)];
    open.font = TTF_OpenFontIndex(file.file.c_str(), default_text_size, file.index);
    open.size = default_text_size;
    if (!open.font) return nullptr;
  }
  if (open.size == size) return open.font;
  if (TTF_SetFontSize(open.font, size) == 0) {
    open.size = size;
  } else {
    if (open.refused.insert(size).second)
      std::cerr << "snake: cannot set the font to " << size << " pixels (" << TTF_GetError() << ")\n";
    if (open.size != default_text_size && TTF_SetFontSize(open.font, default_text_size) == 0)
      open.size = default_text_size;
  }
  return open.font;
}

const SdlRenderer::Text& SdlRenderer::text(std::string_view utf8, int size, int halign,
                                           int wrap_width) {
  std::string key = std::to_string(size) + ',' + std::to_string(wrap_width) +
                    static_cast<char>('0' + halign) + '|';
  key += utf8;
  if (auto it = texts_.find(key); it != texts_.end()) return it->second;
  if (texts_.size() >= most_cached_texts) {
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
  }
  // Rendered white once and tinted when drawn; lines of a multi-line text share the alignment.
  TTF_Font* f = font(face_of_text(utf8), size);
  TTF_SetFontWrappedAlign(f, halign == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                 : halign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_LEFT);
  Text out;
  const std::string line(utf8);
  if (SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, line.c_str(), {255, 255, 255, 255},
                                                             static_cast<Uint32>(wrap_width))) {
    out.texture = SDL_CreateTextureFromSurface(sdl_, surface);
    out.width = surface->w;
    out.height = surface->h;
    // Drawn directly, the text is blended from its own pixels as SDL blends its texture.
    if (direct_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888) out.pixels.reset(surface);
    else SDL_FreeSurface(surface);
    if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  }
  return texts_.emplace(std::move(key), std::move(out)).first->second;
}

void SdlRenderer::put_text(double x, double y, std::string_view utf8, Colour c, Uint8 alpha,
                           int size, int halign, int valign, int wrap_width) {
  if (utf8.empty() || alpha == 0) return;
  const Text& t = text(utf8, size, halign, wrap_width);
  if (!t.texture) return;
  SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t.texture, alpha);
  // Whole pixels keep the glyphs sharp.
  const SDL_FRect dst{static_cast<float>(std::round(x - t.width * halign / 2.0)),
                      static_cast<float>(std::round(y - t.height * valign / 2.0)),
                      static_cast<float>(t.width), static_cast<float>(t.height)};
  if (list_) list_->text(utf8, size, wrap_width, halign, dst, c, alpha);
  if (text_here(t, cut(dst), c, alpha)) return;
  SDL_RenderCopyF(sdl_, t.texture, nullptr, &dst);
}

// A text at whole pixels, clipped to the output, blended with the arithmetic SDL's copy of
// its texture uses for this colour and alpha.
bool SdlRenderer::text_here(const Text& t, const SDL_Rect& at, Colour c, Uint8 alpha) {
  if (!direct_ || !shortcuts_ || !t.pixels) return false;
  const int left = std::max(0, -at.x), top = std::max(0, -at.y);
  const int right = std::min(t.width, direct_->w - at.x), bottom = std::min(t.height, direct_->h - at.y);
  if (right <= left || bottom <= top) return true;
  SDL_RenderFlush(sdl_);
  const Uint32* from = pixel_row(t.pixels.get(), top) + left;
  Uint32* to = pixel_row(direct_, at.y + top) + at.x + left;
  const int from_pitch = t.pixels->pitch / 4, to_pitch = direct_->pitch / 4, w = right - left, h = bottom - top;
  if (is_white(c) && alpha == 255) plain_blend_rect(from, from_pitch, to, to_pitch, w, h);
  else if (is_white(c)) fade_rect(from, from_pitch, to, to_pitch, w, h, alpha);
  else blend_rect(from, from_pitch, to, to_pitch, w, h, c.r, c.g, c.b, alpha);
  return true;
}

void SdlRenderer::draw_text(double x, double y, std::string_view utf8) {
  if (held({.kind = Drawing::Kind::text, .size = text_size_, .halign = halign_, .valign = valign_,
            .numbers = {x, y, text_alpha_}, .colours = {colour_}, .text = std::string(utf8)}))
    return;
  start_drawing();
  put_text(x, y, utf8, colour_, alpha_byte(text_alpha_), text_size_, halign_, valign_, 0);
}

void SdlRenderer::draw_box_text(double x, double y, std::string_view utf8, Colour c, int halign,
                                int valign, int wrap_width, int size) {
  leave_opening();
  put_text(x, y, utf8, c, 255, size, halign, valign, wrap_width);
}

int SdlRenderer::box_text_height(std::string_view utf8, int wrap_width, int size) {
  return utf8.empty() ? 0 : text(utf8, size, 1, wrap_width).height;
}

}  // namespace platform
