// headless_canvas.cpp -- the drawn headless session's picture: the software renderer on a
// 360 x 640 surface, its screenshots, and the draw list of chosen frames.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>

#include "platform/asset_catalogue.h"
#include "platform/draw_list.h"
#include "platform/drawing.h"
#include "platform/sdl_renderer.h"

namespace platform {

namespace {

// The surface and SDL's software renderer on it, let go of however the canvas is left.
struct Surface {
  SDL_Surface* screen = nullptr;
  SDL_Renderer* sdl = nullptr;
  ~Surface() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (screen) SDL_FreeSurface(screen);
  }
};

class SoftwareCanvas : public Canvas {
 public:
  SoftwareCanvas(const RunOptions& options, AssetCatalogue& assets, const FontFaces& fonts,
                 HeadlessPlatform& platform) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
      throw StartupError(std::string("snake: cannot start the font renderer (") + TTF_GetError() +
                         ")");
    s_.screen = SDL_CreateRGBSurfaceWithFormat(0, screen_width, screen_height, 32,
                                               SDL_PIXELFORMAT_ARGB8888);
    if (s_.screen) s_.sdl = SDL_CreateSoftwareRenderer(s_.screen);
    if (!s_.sdl)
      throw StartupError(std::string("snake: cannot create the software renderer (") +
                         SDL_GetError() + ")");
    auto renderer = std::make_unique<SdlRenderer>(s_.sdl, assets, fonts, s_.screen);
    renderer_ = renderer.get();
    if (!options.draw_list.empty()) {
      // A bare program draws every text in one face: the Korean one, which the benchmarks use.
      const FontChoice& face = fonts[static_cast<int>(TextFace::korean)];
      draw_list_ = std::make_unique<DrawList>(options.draw_list, options.draw_list_at, face.file,
                                              face.index, options.input);
      renderer->record_to(draw_list_.get());
    }
    platform.set_renderer(std::move(renderer));
  }
  void begin_picture(long long frame) override {
    if (draw_list_) draw_list_->begin_frame(frame);
    renderer_->begin_frame();
  }

  void end_picture() override {
    renderer_->end_frame({0, 0, float(screen_width), float(screen_height)});
    SDL_RenderPresent(s_.sdl);
    if (draw_list_) draw_list_->present();
  }

  bool save_png(const std::string& path) override {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s_.screen, SDL_PIXELFORMAT_RGB24, 0);
    SDL_RWops* out = rgb ? SDL_RWFromFile(path.c_str(), "wb") : nullptr;
    bool ok = out && IMG_SavePNG_RW(rgb, out, 0) == 0;
    // A full disk may show only when the file's last bytes are written, at its close.
    if (out && SDL_RWclose(out) != 0) ok = false;
    SDL_FreeSurface(rgb);
    return ok;
  }

  Colour pixel(int x, int y) const override {
    if (x < 0 || y < 0 || x >= screen_width || y >= screen_height) return black;
    Uint32 value;
    std::memcpy(&value, static_cast<const Uint8*>(s_.screen->pixels) + y * s_.screen->pitch + x * 4,
                4);
    Colour c;
    SDL_GetRGB(value, s_.screen->format, &c.r, &c.g, &c.b);
    return c;
  }

  const std::uint8_t* picture(int& pitch) const override {
    pitch = s_.screen->pitch;
    return static_cast<const std::uint8_t*>(s_.screen->pixels);
  }

  void set_shortcuts(bool on) override { renderer_->set_shortcuts(on); }
  bool close_outputs() override { return !draw_list_ || draw_list_->close(); }

 private:
  Surface s_;
  SdlRenderer* renderer_ = nullptr;  // owned by the platform, which goes first
  std::unique_ptr<DrawList> draw_list_;
};

}  // namespace

std::unique_ptr<Canvas> open_software_canvas(const RunOptions& options, AssetCatalogue& assets,
                                             const FontFaces& fonts, HeadlessPlatform& platform) {
  settle_processor_features();
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // no sound device is ever opened
  return std::make_unique<SoftwareCanvas>(options, assets, fonts, platform);
}

}  // namespace platform
