// sdl_renderer.cpp -- the renderer's start and end, its frames, and the game's drawings:
// each recorded for the kept opening and the draw list, then drawn directly where it can
// (sdl_direct_blend.cpp) or through SDL. The sheets' bands, the text, the kept opening and
// the camera view each have a file of their own.
#include "platform/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl_renderer_pixels.h"

namespace platform {

namespace {

SDL_Color vertex_colour(Colour c, Uint8 a) { return {c.r, c.g, c.b, a}; }

}  // namespace

// Borrows the SDL renderer and the optional direct surface: neither is destroyed by this class. A
// missing render target or font throws StartupError, so a renderer that exists has its room and
// its faces.
SdlRenderer::SdlRenderer(SDL_Renderer* sdl, AssetCatalogue& assets, const FontFaces& fonts,
                         SDL_Surface* direct)
    : sdl_(sdl), direct_(direct), own_pixels_(direct ? direct->pixels : nullptr), font_faces_(fonts) {
  // SDL reads this hint when a texture is created, so it has to be set before the first one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  for (int i = 0; i < sprite_count; ++i) {
    sheets_[i] = assets.sprites[i];
    files_[i] = assets.sheet_files[i];
    sizes_[i] = assets.sheet_sizes[i];
    const auto& sh = sheets_[i];
    // One band for each row of frames, rounded up: 10 frames in 4 columns give (10 + 3) / 4 = 3
    // bands, the last partly filled. A sheet must have at least one column.
    bands_[i].resize((sh.frames + sh.columns - 1) / sh.columns);
  }
  room_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, screen_width,
                            screen_height);
  if (!room_) throw StartupError(std::string("snake: cannot draw off-screen (") + SDL_GetError() + ")");
  SDL_SetTextureScaleMode(room_, SDL_ScaleModeNearest);
  SDL_RendererInfo info{};
  // Stays false when SDL cannot describe the renderer, since the call returns 0 only on success.
  software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  // Opening each face once here makes a missing font stop the start instead of surfacing at the
  // first text drawn.
  for (int i = 0; i < text_face_count; ++i)
    if (!font(static_cast<TextFace>(i), default_text_size))
      throw StartupError("snake: cannot open the font " + fonts[i].file + " (" + TTF_GetError() +
                         "; install fonts-noto-cjk)");
  continue_frame();
}

// Has to run while the SDL renderer and SDL_ttf are still up, because the textures and fonts
// released here belong to them.
SdlRenderer::~SdlRenderer() {
  // The surface's pixels may have been exchanged for another buffer since the constructor noted
  // its own in own_pixels_. The copy counts whole rows of pitch / 4 four-byte pixels, padding
  // included.
  if (direct_ && direct_->pixels != own_pixels_) {
    // The output's own pixels go back to it, with the last picture.
    std::copy_n(static_cast<const Uint32*>(direct_->pixels), std::size_t(direct_->pitch / 4) * direct_->h,
                static_cast<Uint32*>(own_pixels_));
    // The exchanged buffer becomes the spare, so that the free below releases it and leaves the
    // output's own pixels alone.
    spare_pixels_ = static_cast<Uint32*>(direct_->pixels);
    direct_->pixels = own_pixels_;
  }
  // Does nothing when there is no spare buffer, as SDL accepts null here.
  SDL_SIMDFree(spare_pixels_);
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  for (OpenFace& f : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  for (auto& sheet_bands : bands_)
    for (Band& b : sheet_bands)
      if (b.texture) SDL_DestroyTexture(b.texture);
  if (room_) SDL_DestroyTexture(room_);
  if (turned_room_) SDL_DestroyTexture(turned_room_);
}

// Resets what is tracked per frame but draws nothing: fresh_ only marks the clear as due, and
// start_drawing carries it out.
void SdlRenderer::begin_frame() {
  continue_frame();
  fresh_ = true;
  release_idle_bands();
  decode_expected_bands();
  this_frame_.clear();
  like_last_ = true;
  holding_ = keeps_openings() && !opening_.drawings.empty();
  laid_opening_ = opaque_since_opening_ = false;
  // The reset leaves candidate_ empty whatever the move left in it.
  last_candidate_ = std::move(candidate_);
  candidate_.reset();
}

// The room is cleared at the frame's first drawing, so that a message box shown before it
// (the idle message) still stands over the last frame.
void SdlRenderer::start_drawing() {
  // Every drawing method calls this, but only the first call after begin_frame clears; the others
  // would wipe what the frame already holds.
  if (!fresh_) return;
  fresh_ = false;
  // The list is emptied together with the screen, so it describes just what has been drawn since
  // the clear.
  if (list_) list_->clear();
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
}

// Settles the held drawings first, then makes sure the clear has happened, and only then shows the
// room. With a direct surface there are three ways out: the picture is already in place,
// turned_view_here puts it there, or it travels through the room texture.
void SdlRenderer::end_frame(const SDL_FRect& out) {
  if (keeps_openings()) {
    if (like_last_) parted_from_last(this_frame_.size());
    draw_held(this_frame_.size());
    last_alike_ = alike_now_;
    // This frame's record becomes the last one, and the older record is emptied for reuse.
    std::swap(last_frame_, this_frame_);
    this_frame_.clear();
  }
  start_drawing();  // a frame that drew nothing shows black
  if (direct_) {
    // Drawn in place: the room only goes through the camera view when the view moves.
    const bool whole_room = view_x_ == 0 && view_y_ == 0 && view_w_ == screen_width &&
                            view_h_ == screen_height && view_angle_ == 0;
    // An unmoved view that fills the surface exactly needs no copy, and no view is added to the
    // list either.
    if (whole_room && out.x == 0 && out.y == 0 && out.w == direct_->w && out.h == direct_->h) return;
    if (list_) list_->view(view_x_, view_y_, view_w_, view_h_, view_angle_, out);
    // SDL may still be queueing drawings; they must reach the surface before its pixels are read
    // below.
    SDL_RenderFlush(sdl_);
    if (turned_view_here(out)) return;
    SDL_UpdateTexture(room_, nullptr, direct_->pixels, direct_->pitch);
  }
  show_frame(out);
}

// The rectangle lies within one band's texture, which is why y is 0: with 4 columns of 32 pixels,
// frame 5 starts at x = (5 % 4) * 32 = 32.
SDL_Rect SdlRenderer::frame_rect(Sprite s, int frame) const {
  const auto& sh = sheet(s);
  const int f = frame_index(s, frame);
  return {(f % sh.columns) * sh.frame_width, 0, sh.frame_width, sh.frame_height};
}

// Turns a rectangle in a band into one in the whole sheet by adding the rows above. The integer
// division comes first: frame 5 of 4 columns, 32 high, gives 5 / 4 = 1 row, so y grows by 32.
SDL_Rect SdlRenderer::in_sheet(Sprite s, int frame, SDL_Rect r) const {
  r.y += frame_index(s, frame) / sheet(s).columns * sheet(s).frame_height;
  return r;
}

// The caller checks list_ first. The last argument asks for blending, which an untinted, fully
// opaque frame does not need.
void SdlRenderer::list_copy(Sprite s, int frame, const SDL_Rect& src, const SDL_FRect& dst,
                            Colour blend, Uint8 alpha) {
  const bool opaque = is_white(blend) && alpha == 255 &&
                      coverage(s, frame).opaque_frames[frame_index(s, frame)];
  list_->copy(sprite_name(s), in_sheet(s, frame, src), dst, blend, alpha, !opaque);
}

// The SDL way of drawing, used when no direct path took the frame. Blend mode and modulation stay
// on the texture between drawings, so all three are set each time.
void SdlRenderer::copy(Sprite s, int frame, const SDL_Rect& src, const SDL_FRect& dst,
                       Colour blend, Uint8 alpha) {
  SDL_Texture* t = texture(s, frame);
  if (!t) return;
  const bool opaque = is_white(blend) && alpha == 255 && shortcuts_ &&
                      coverage(s, frame).opaque_frames[frame_index(s, frame)];
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, blend.r, blend.g, blend.b);
  SDL_SetTextureAlphaMod(t, alpha);
  SDL_RenderCopyF(sdl_, t, &src, &dst);
}

void SdlRenderer::draw_sprite(Sprite s, int frame, double x, double y, double xscale,
                              double yscale, double angle, Colour blend, double alpha) {
  // When held keeps the drawing for later, nothing may be drawn now.
  if (held({.kind = Drawing::Kind::sprite, .sprite = static_cast<int>(s), .frame = frame,
            .numbers = {x, y, xscale, yscale, angle, alpha}, .colours = {blend}, .text = {}}))
    return;
  const Uint8 a = alpha_byte(alpha);
  SDL_Texture* t = xscale == 0 || yscale == 0 || a == 0 ? nullptr : texture(s, frame);
  // An invisible sprite still counts as the frame's first drawing, so the clear happens.
  if (!t) {
    start_drawing();
    return;
  }
  const auto& sh = sheet(s);
  const SDL_Rect src = frame_rect(s, frame);
  const double ax = std::abs(xscale), ay = std::abs(yscale);
  // A negative scale mirrors the frame about its origin.
  const double ox = xscale < 0 ? sh.frame_width - sh.origin_x : sh.origin_x;
  const double oy = yscale < 0 ? sh.frame_height - sh.origin_y : sh.origin_y;
  // Sizes use the absolute scales, and the flip does the mirroring. A frame 16 wide with origin 4,
  // at x = 100 and xscale -2, has ox = 12, so it starts at 100 - 12 * 2 = 76 and is 32 wide.
  const SDL_FRect dst{static_cast<float>(x - ox * ax), static_cast<float>(y - oy * ay),
                      static_cast<float>(sh.frame_width * ax), static_cast<float>(sh.frame_height * ay)};
  const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  if (angle == 0 && flip == 0) {
    const SDL_Rect at = cut(dst);
    // An opaque frame over the whole output replaces every pixel: the clear can go.
    if (direct_ && shortcuts_ && is_white(blend) && a == 255 && xscale == 1 && yscale == 1 &&
        coverage(s, frame).opaque_frames[frame_index(s, frame)] && at.x <= 0 &&
        at.y <= 0 && at.x + at.w >= direct_->w && at.y + at.h >= direct_->h) {
      // start_drawing will now return early, so the list's share of the clear is done here.
      if (fresh_ && list_) list_->clear();
      fresh_ = false;
    }
    start_drawing();
    if (list_) list_copy(s, frame, src, dst, blend, a);
    // The direct paths return true once they have drawn; otherwise the next one is tried, with SDL
    // last. The list entry comes before them all, so it is recorded whichever path draws.
    if (xscale == 1 && yscale == 1 && blend_here(s, frame, src, at.x, at.y, blend, a)) return;
    if (src.w == 1 && src.h == 1 && fill_here(s, frame, src, at, blend, a)) return;
    copy(s, frame, src, dst, blend, a);
    return;
  }
  start_drawing();
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, blend.r, blend.g, blend.b);
  SDL_SetTextureAlphaMod(t, a);
  // Measured from dst's corner, so the pivot falls on (x, y). SDL turns clockwise, hence the
  // negated angle below.
  const SDL_FPoint centre{static_cast<float>(ox * ax), static_cast<float>(oy * ay)};
  if (list_) list_->copy_turned(sprite_name(s), in_sheet(s, frame, src), dst, blend, a, -angle, centre, flip);
  if (src.w == 1 && src.h == 1 && turned_fill_here(s, frame, src, dst, -angle, centre, flip, blend, a))
    return;
  SDL_RenderCopyExF(sdl_, t, &src, &dst, -angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::draw_sprite_part(Sprite s, int frame, double left, double top, double width,
                                   double height, double x, double y, Colour blend, double alpha) {
  if (held({.kind = Drawing::Kind::part, .sprite = static_cast<int>(s), .frame = frame,
            .numbers = {left, top, width, height, x, y, alpha}, .colours = {blend}, .text = {}}))
    return;
  start_drawing();
  const auto& sh = sheet(s);
  // Only the part inside the frame is drawn, where it would have been.
  const int l = static_cast<int>(std::max(std::floor(left), 0.0));
  const int t = static_cast<int>(std::max(std::floor(top), 0.0));
  const int r = static_cast<int>(std::min(std::floor(left + width), double(sh.frame_width)));
  const int b = static_cast<int>(std::min(std::floor(top + height), double(sh.frame_height)));
  const Uint8 a = alpha_byte(alpha);
  if (r <= l || b <= t || a == 0 || !texture(s, frame)) return;
  const SDL_Rect f = frame_rect(s, frame);
  const SDL_Rect src{f.x + l, f.y + t, r - l, b - t};
  // Clipping moves the corner by as much as it cut off: left = -3 and width = 10 at x = 50 give l
  // = 0 and r = 7, drawn from 53, 7 wide.
  const SDL_FRect dst{static_cast<float>(x + l - left), static_cast<float>(y + t - top),
                      static_cast<float>(r - l), static_cast<float>(b - t)};
  const SDL_Rect at = cut(dst);
  if (list_) list_copy(s, frame, src, dst, blend, a);
  if (!blend_here(s, frame, src, at.x, at.y, blend, a)) copy(s, frame, src, dst, blend, a);
}

// The part's top-left corner sits at (x, y); it is scaled and turned about that corner.
// Corner colours run clockwise from the top-left.
void SdlRenderer::draw_sprite_general(Sprite s, int frame, double left, double top, double width,
                                      double height, double x, double y, double xscale,
                                      double yscale, double angle, Colour c1, Colour c2,
                                      Colour c3, Colour c4, double alpha) {
  if (held({.kind = Drawing::Kind::general, .sprite = static_cast<int>(s), .frame = frame,
            .numbers = {left, top, width, height, x, y, xscale, yscale, angle, alpha},
            .colours = {c1, c2, c3, c4}, .text = {}}))
    return;
  start_drawing();
  const auto& sh = sheet(s);
  // Unlike draw_sprite_part, the edges keep their fractions, since they become vertex positions
  // and texture coordinates.
  const double l = std::max(left, 0.0), t = std::max(top, 0.0);
  const double r = std::min(left + width, double(sh.frame_width));
  const double b = std::min(top + height, double(sh.frame_height));
  const Uint8 a = alpha_byte(alpha);
  if (r <= l || b <= t || a == 0 || xscale == 0 || yscale == 0) return;
  SDL_Texture* tex = texture(s, frame);
  if (!tex) return;
  // Colour and alpha come from the vertices here; modulation left by an earlier copy would
  // multiply into them.
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const SDL_Rect f = frame_rect(s, frame);
  const double c = std::cos(radians(angle)), sn = std::sin(radians(angle));
  const double local[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
  const Colour colours[4] = {c1, c2, c3, c4};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    // Measured from the requested corner, not the clipped one, so a part reaching outside the
    // frame keeps its place. At 90 degrees a point 10 to the right of the corner lands 10 above
    // it.
    const double px = (local[i][0] - left) * xscale, py = (local[i][1] - top) * yscale;
    // Counter-clockwise on screen, where y points down.
    v[i].position = {static_cast<float>(x + px * c + py * sn), static_cast<float>(y - px * sn + py * c)};
    v[i].color = vertex_colour(colours[i], a);
    v[i].tex_coord = {static_cast<float>((f.x + local[i][0]) / tw),
                      static_cast<float>((f.y + local[i][1]) / th)};
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  if (list_) {
    // A bare program draws from the whole sheet.
    SDL_Vertex whole[4];
    const SDL_Rect in = in_sheet(s, frame, f);
    for (int i = 0; i < 4; ++i) {
      whole[i] = v[i];
      // Divided by the whole sheet's size, where the vertices for SDL use the band texture's size.
      whole[i].tex_coord = {static_cast<float>((in.x + local[i][0]) / sizes_[static_cast<int>(s)].width),
                            static_cast<float>((in.y + local[i][1]) / sizes_[static_cast<int>(s)].height)};
    }
    list_->geometry(sprite_name(s), whole);
  }
  if (general_here(s, frame, v, tw, th)) return;
  SDL_RenderGeometry(sdl_, tex, v, 4, indices, 6);
}

// Replaces the pixels without blending. The corners may come in either order: x1 = 10 and x2 = 4
// fill from 4, 6 wide.
void SdlRenderer::fill_rect(double x1, double y1, double x2, double y2, Colour c) {
  if (held({.kind = Drawing::Kind::fill, .numbers = {x1, y1, x2, y2}, .colours = {c}, .text = {}})) return;
  start_drawing();
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, 255);
  const SDL_FRect r{static_cast<float>(std::min(x1, x2)), static_cast<float>(std::min(y1, y2)),
                    static_cast<float>(std::abs(x2 - x1)), static_cast<float>(std::abs(y2 - y1))};
  if (list_) list_->fill(r, c);
  SDL_RenderFillRectF(sdl_, &r);
}

}  // namespace platform
