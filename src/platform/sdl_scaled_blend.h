// sdl_scaled_blend.h -- a part of a sheet scaled and blended onto the output as SDL's software
// renderer draws it: an upright textured quad becomes a scaled copy there, and a scaled copy
// samples its texels at the nearest point and blends them pixel by pixel.
#pragma once

#include <SDL.h>

#include <optional>

namespace platform {

// An upright rectangle of one colour drawn as the triangles {0, 1, 2} and {0, 2, 3}, which
// SDL's software renderer draws as a copy of `src` (texels of the texture) onto `dst`, with
// `colour` as the texture's colour and alpha modulation. Nothing when SDL draws the triangles
// (a turned or many-coloured quad) or a mirrored copy, or a rectangle of no texels (which it
// fills with the colour).
struct QuadCopy {
  SDL_Rect src;
  SDL_FRect dst;
  SDL_Color colour;
};
std::optional<QuadCopy> quad_as_copy(const SDL_Vertex (&v)[4], int texture_w, int texture_h);

// What is known of the texels copied: every one opaque, every one opaque or clear, or any.
enum class Texels { opaque, hard, any };

// SDL_RenderCopyF of `src` of a texture whose pixels are `sheet`, blended with the colour and
// alpha modulation `mod`, onto `dst` of the software renderer's output `out`, where the copy
// is scaled: each pixel takes the texel SDL's nearest sampling picks, blended with SDL's
// arithmetic for that case (a copy reaching past the output's edges is scaled onto a picture
// of its own first, and that picture blended). False, with nothing drawn, for a copy that is
// not scaled, which SDL blends another way.
bool blend_scaled_copy(const SDL_Surface& sheet, Texels texels, SDL_Rect src, const SDL_FRect& dst,
                       SDL_Color mod, SDL_Surface& out);

}  // namespace platform
