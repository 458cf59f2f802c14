// headless_runner.cpp -- runs the game without a window: frames back to back, scripted
// input, drawing on a software renderer, dumps and screenshots of chosen frames.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>

#include "platform/asset_catalogue.h"
#include "platform/draw_list.h"
#include "platform/input_script.h"
#include "platform/runner.h"
#include "platform/sdl_renderer.h"
#include "platform/startup.h"

namespace platform {

// The 360 x 640 picture the software renderer draws on.
struct HeadlessSession::Canvas {
  SDL_Surface* screen = nullptr;
  SDL_Renderer* sdl = nullptr;
  SdlRenderer* renderer = nullptr;  // owned by the platform
  ~Canvas() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (screen) SDL_FreeSurface(screen);
  }
};

HeadlessSession::HeadlessSession(const RunOptions& options) {
  settle_processor_features();
  if (!options.watched_replay) lock_.emplace(find_data_dir(options.data_dir));
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // no sound device is ever opened
  assets_dir_ = find_assets_dir(options.assets_dir);
  AssetCatalogue assets(assets_dir_);
  const FontFaces fonts = find_fonts(AssetConfig(assets_dir_), assets_dir_);
  HeadlessOptions headless{find_data_dir(options.data_dir), assets_dir_, options.seed,
                           options.day, options.draw, options.events};
  platform_ = std::make_unique<HeadlessPlatform>(std::move(headless));
  if (options.watched_replay) platform_->data_directory().watch(*options.watched_replay);
  if (options.draw) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
      throw StartupError(std::string("snake: cannot start the font renderer (") + TTF_GetError() + ")");
    canvas_ = std::make_unique<Canvas>();
    canvas_->screen = SDL_CreateRGBSurfaceWithFormat(0, screen_width, screen_height, 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
    if (canvas_->screen) canvas_->sdl = SDL_CreateSoftwareRenderer(canvas_->screen);
    if (!canvas_->sdl)
      throw StartupError(std::string("snake: cannot create the software renderer (") +
                         SDL_GetError() + ")");
    auto renderer = std::make_unique<SdlRenderer>(canvas_->sdl, assets, fonts, canvas_->screen);
    canvas_->renderer = renderer.get();
    if (!options.draw_list.empty()) {
      // A bare program draws every text in one face: the Korean one, which the benchmarks use.
      const FontChoice& face = fonts[static_cast<int>(TextFace::korean)];
      draw_list_ = std::make_unique<DrawList>(options.draw_list, options.draw_list_at, face.file,
                                              face.index, options.input);
      renderer->record_to(draw_list_.get());
    }
    platform_->set_renderer(std::move(renderer));
  }
  if (!options.frame_times.empty()) frame_times_.open(options.frame_times, std::ios::trunc);
}

HeadlessSession::~HeadlessSession() {
  platform_.reset();  // its renderer goes before the canvas it draws on
  canvas_.reset();
}

void HeadlessSession::take_input(const App& app, long long frame, bool new_edges) {
  platform_->take_input(app, frame, new_edges);
  frame_ = frame;
  if (frame_times_.is_open()) frame_started_ = std::chrono::steady_clock::now();
}

void HeadlessSession::clear_input_edges() { platform_->clear_input_edges(); }

void HeadlessSession::begin_picture() {
  if (draw_list_) draw_list_->begin_frame(frame_);
  if (canvas_) canvas_->renderer->begin_frame();
}

void HeadlessSession::end_picture() {
  if (!canvas_) return;
  canvas_->renderer->end_frame({0, 0, float(screen_width), float(screen_height)});
  SDL_RenderPresent(canvas_->sdl);
  if (draw_list_) draw_list_->present();
}

void HeadlessSession::end_frame() {
  if (frame_times_.is_open())
    frame_times_ << frame_ << ' '
                 << std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - frame_started_).count()
                 << '\n';
  platform_->end_frame();
}

bool HeadlessSession::save_screenshot(const std::string& path) {
  bool ok = false;
  if (canvas_) {
    // Without its alpha channel: the picture as the window shows it.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(canvas_->screen, SDL_PIXELFORMAT_RGB24, 0);
    ok = rgb && IMG_SavePNG(rgb, path.c_str()) == 0;
    SDL_FreeSurface(rgb);
  }
  if (!ok) std::cerr << "snake: cannot write the screenshot " << path << "\n";
  return ok;
}

Colour HeadlessSession::pixel(int x, int y) const {
  if (!canvas_ || x < 0 || y < 0 || x >= screen_width || y >= screen_height) return black;
  SDL_Surface* s = canvas_->screen;
  Uint32 value;
  std::memcpy(&value, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
  Colour c;
  SDL_GetRGB(value, s->format, &c.r, &c.g, &c.b);
  return c;
}

const std::uint8_t* HeadlessSession::picture(int& pitch) const {
  if (!canvas_) return nullptr;
  pitch = canvas_->screen->pitch;
  return static_cast<const std::uint8_t*>(canvas_->screen->pixels);
}

void HeadlessSession::set_shortcuts(bool on) {
  if (canvas_) canvas_->renderer->set_shortcuts(on);
}

int run_headless(const RunOptions& options, const AppFactory& make_app) {
  InputScript script = options.input.empty() ? InputScript() : InputScript::from_file(options.input);
  HeadlessSession session(options);
  HeadlessPlatform& p = session.platform();
  p.logged_dialogs().answers = script.answers;
  p.input_feed = [&script](long long frame, ScriptedInput& input) { script.apply(frame, input); };
  FrameLoop loop(session, make_app, options, session.assets_dir());
  while (loop.step()) {
  }
  return loop.status();
}

}  // namespace platform
