// sdl_sheet_bands.cpp -- the sprite sheets' rows of frames (bands): decoded when a frame of
// one is first drawn, or a little each frame while a screen expects it, surveyed as they are
// decoded (which frames are opaque, the runs of visible pixels the direct drawing follows),
// and a large one let go again when no frame has drawn or expected it for a while.
#include <algorithm>
#include <iostream>

#include "platform/sdl_renderer.h"
#include "platform/sdl_renderer_pixels.h"

namespace platform {

SdlRenderer::Band* SdlRenderer::band(Sprite s, int frame) {
  const int row = frame_index(s, frame) / sheet(s).columns;
  Band& b = bands_[static_cast<int>(s)][row];
  if (!b.ready() && !b.broken) decode_band(s, row, b, sheet(s).frame_height);
  b.last_drawn = frames_begun_;
  return b.ready() ? &b : nullptr;
}

SDL_Texture* SdlRenderer::texture(Sprite s, int frame) {
  Band* b = band(s, frame);
  return b ? b->texture : nullptr;
}

void SdlRenderer::expect_sprite(Sprite s, int frame) {
  // A screen expects a few frames; the list is bounded all the same.
  constexpr std::size_t most = 64;
  const int row = frame_index(s, frame) / sheet(s).columns;
  Band& b = bands_[static_cast<int>(s)][row];
  b.last_drawn = frames_begun_;
  if (b.ready() || b.broken || expected_.size() >= most) return;
  if (std::find(expected_.begin(), expected_.end(), std::pair{s, row}) == expected_.end())
    expected_.push_back({s, row});
}

// One band a frame: its start (the picture's memory, which SDL clears: two milliseconds
// for a portrait's row of frames here), or about a megabyte of its pixels (half a
// millisecond). A portrait's row of frames is ready six frames after it is first expected.
void SdlRenderer::decode_expected_bands() {
  constexpr long long allowance = 1 << 20;
  for (const auto& [s, row] : expected_) {
    Band& b = bands_[static_cast<int>(s)][row];
    if (b.ready() || b.broken) continue;
    const int rows = static_cast<int>(std::clamp<long long>(allowance / (4LL * sheet(s).columns * sheet(s).frame_width), 1,
                                                            sheet(s).frame_height));
    decode_band(s, row, b, b.pending ? rows : 0);
    break;
  }
  expected_.clear();
}

void SdlRenderer::decode_band(Sprite s, int row, Band& b, int rows) {
  if (!b.pending && !start_band(s, row, b)) return;
  const int first = b.pending->done();
  bool read = false;
  if (direct_) {
    // The software renderer keeps a streaming texture's pixels where locking shows them: the
    // band is decoded straight into them, and SDL and our own blends both draw from there.
    void* pixels = nullptr;
    int pitch = 0;
    read = SDL_LockTexture(b.texture, nullptr, &pixels, &pitch) == 0 && b.pending->read(rows, pixels, pitch);
    SDL_UnlockTexture(b.texture);
  } else {
    read = b.pending->read(rows, b.picture->pixels, b.picture->pitch);
  }
  if (!read) return give_up_band(s, b, b.pending->error());
  for (int y = first; y < b.pending->done(); ++y) survey_row(s, row, b.coverage, b.picture.get(), y);
  if (!b.pending->finished()) return;
  if (!direct_) b.texture = SDL_CreateTextureFromSurface(sdl_, b.picture.get());
  if (!b.texture) return give_up_band(s, b, "");
  finish_band(b);
}

bool SdlRenderer::start_band(Sprite s, int row, Band& b) {
  const int i = static_cast<int>(s);
  const auto& sh = sheet(s);
  // As wide as the frames in this row: the last row may hold fewer.
  const int w = std::min(sh.columns, sh.frames - row * sh.columns) * sh.frame_width, h = sh.frame_height;
  if (direct_) {
    b.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (b.texture && SDL_LockTexture(b.texture, nullptr, &pixels, &pitch) == 0) {
      SDL_UnlockTexture(b.texture);
      b.picture.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888));
    }
  } else {
    b.picture.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  }
  if (!b.picture) {
    give_up_band(s, b, "");
    return false;
  }
  b.pending = std::make_unique<SheetRows>(files_[i], sizes_[i], row * h, h, w);
  Coverage& c = b.coverage;
  c.opaque_frames.assign(sh.frames, 0);
  c.hard_frames.assign(sh.frames, 0);
  for (int f = row * sh.columns; f < std::min(sh.frames, (row + 1) * sh.columns); ++f)
    c.opaque_frames[f] = c.hard_frames[f] = 1;
  if (direct_ && w <= 0xFFFF) c.row_first.assign(1, 0);
  return true;
}

void SdlRenderer::finish_band(Band& b) {
  b.pending.reset();
  SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(b.texture, SDL_ScaleModeNearest);
  if (direct_) {
    b.coverage.pixels = std::move(b.picture);
    pack_sparse(b.coverage);
  }
  b.picture.reset();
}

// A band with at most one pixel in 16 visible keeps those apart as well: the snow's 480 x 640
// sheet holds some 7,700 pixels of flakes in 4,800 runs of one to a few pixels, each a cache
// line of its own in the picture and more work to start and end than to blend.
void SdlRenderer::pack_sparse(Coverage& c) {
  constexpr std::size_t sparse = 16;
  if (c.row_first.size() < 2 || !c.pixels) return;
  std::size_t visible = 0;
  for (const VisibleRun& r : c.runs) visible += r.end - r.first;
  if (visible == 0 || visible * sparse > static_cast<std::size_t>(c.pixels->w) * c.pixels->h) return;
  PackedPixels& p = c.packed;
  p.pixels.reserve(visible);
  p.column.reserve(visible);
  p.run_start.reserve(c.runs.size());
  for (std::size_t y = 0; y + 1 < c.row_first.size(); ++y) {
    const Uint32* line = pixel_row(c.pixels.get(), static_cast<int>(y));
    p.row_start.push_back(static_cast<std::uint32_t>(p.pixels.size()));
    for (std::uint32_t k = c.row_first[y]; k < c.row_first[y + 1]; ++k) {
      p.run_start.push_back(static_cast<std::uint32_t>(p.pixels.size()));
      for (int x = c.runs[k].first; x < c.runs[k].end; ++x) {
        p.pixels.push_back(line[x]);
        p.column.push_back(static_cast<std::uint16_t>(x));
      }
    }
  }
  p.row_start.push_back(static_cast<std::uint32_t>(p.pixels.size()));
}

// A damaged sheet, or no texture memory: drawn as nothing rather than ending the game.
void SdlRenderer::give_up_band(Sprite s, Band& b, const std::string& error) {
  std::cerr << "snake: cannot load the sprite sheet " << sheet(s).file << " ("
            << (error.empty() ? SDL_GetError() : error.c_str()) << ")\n";
  if (b.texture) SDL_DestroyTexture(b.texture);
  b = Band{};
  b.broken = true;
}

// Bands of a megabyte or more that no frame has drawn or expected for two seconds (the
// portraits and the reveal art of screens left behind: the screens that show them expect
// them every frame) go; they are decoded again when next needed.
void SdlRenderer::release_idle_bands() {
  constexpr long long idle_frames = 120, check_every = 60;
  constexpr int large = 1 << 20;
  if (++frames_begun_ % check_every != 0) return;
  for (int i = 0; i < sprite_count; ++i) {
    const auto& sh = sheets_[i];
    if (std::min(sh.frames, sh.columns) * sh.frame_width * sh.frame_height * 4 < large) continue;
    for (Band& b : bands_[i])
      if ((b.texture || b.pending) && b.last_drawn + idle_frames < frames_begun_) {
        SDL_RenderFlush(sdl_);
        if (b.texture) SDL_DestroyTexture(b.texture);
        b = Band{};
      }
  }
}

// A row of a band, as it is decoded: whether each frame stays opaque, and the row's visible
// runs, each all opaque or all translucent.
void SdlRenderer::survey_row(Sprite s, int row, Coverage& c, SDL_Surface* picture, int y) {
  const auto& sh = sheet(s);
  const Uint32* line = pixel_row(picture, y);
  const auto alpha_at = [&](int x) { return line[x] >> 24; };
  for (int f = row * sh.columns; f < std::min(sh.frames, (row + 1) * sh.columns); ++f) {
    const int x0 = (f % sh.columns) * sh.frame_width;
    if (c.opaque_frames[f] && !std::all_of(line + x0, line + x0 + sh.frame_width, [](Uint32 p) { return p >> 24 == 255; }))
      c.opaque_frames[f] = 0;
    if (c.hard_frames[f] && !std::all_of(line + x0, line + x0 + sh.frame_width, [](Uint32 p) { return p >> 24 == 255 || p >> 24 == 0; }))
      c.hard_frames[f] = 0;
  }
  if (c.row_first.empty()) return;
  for (int x = 0; x < picture->w;) {
    if (alpha_at(x) == 0) {
      ++x;
      continue;
    }
    const int first = x;
    const bool solid = alpha_at(x) == 255;
    while (x < picture->w && alpha_at(x) != 0 && (alpha_at(x) == 255) == solid) ++x;
    c.runs.push_back({static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(x), solid});
  }
  // The first run of the row reaching into each frame's columns.
  std::uint32_t k = c.row_first.back();
  for (int x0 = 0; x0 < picture->w; x0 += sh.frame_width) {
    while (k < c.runs.size() && c.runs[k].end <= x0) ++k;
    c.frame_first.push_back(k);
  }
  c.row_first.push_back(static_cast<std::uint32_t>(c.runs.size()));
}

}  // namespace platform
