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
  install_replay_file(platform_->files(), assets_dir_);
}

HeadlessSession::~HeadlessSession() {
  platform_.reset();  // its renderer goes before the canvas it draws on
  canvas_.reset();
}

void HeadlessSession::begin_frame(long long frame) {
  if (draw_list_) draw_list_->begin_frame(frame);
  if (canvas_) canvas_->renderer->begin_frame();
}

void HeadlessSession::end_frame() {
  if (!canvas_) return;
  canvas_->renderer->end_frame({0, 0, float(screen_width), float(screen_height)});
  SDL_RenderPresent(canvas_->sdl);
  if (draw_list_) draw_list_->present();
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

std::string dump_line(long long frame, const std::string& state) {
  const std::string head = "{\"frame\":" + std::to_string(frame);
  if (state.size() <= 2) return head + "}";
  return head + "," + state.substr(1);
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

void HeadlessSession::set_shortcuts(bool on) {
  if (canvas_) canvas_->renderer->set_shortcuts(on);
}

int run_headless(const RunOptions& options, const AppFactory& make_app) {
  InputScript script = options.input.empty() ? InputScript() : InputScript::from_file(options.input);
  HeadlessSession session(options);
  HeadlessPlatform& p = session.platform();
  p.logged_dialogs().answers = script.answers;
  std::ofstream dump;
  if (!options.dump.empty()) dump.open(options.dump, std::ios::trunc);
  std::ofstream frame_times;
  if (!options.frame_times.empty()) frame_times.open(options.frame_times, std::ios::trunc);

  auto app = make_app(p);
  app->start_up();
  int status = 0;
  bool shot_taken = false;
  bool input_taken = true;
  for (long long frame = 1;; ++frame) {
    // Input given while no frame runs (a slow replay) waits for the next frame that does.
    if (input_taken) p.scripted_input().begin_frame();
    script.apply(frame, p.scripted_input());
    p.events().frame = frame;
    const auto started = std::chrono::steady_clock::now();
    const int due = app->frames_due();
    input_taken = due > 0;
    if (due > 0) session.begin_frame(frame);
    for (int k = 0; k < due; ++k) {
      if (k > 0) p.scripted_input().begin_frame();  // the edges go to the first frame only
      app->frame();
    }
    if (due > 0) session.end_frame();
    if (frame_times.is_open())
      frame_times << frame << ' '
                  << std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count()
                  << '\n';
    p.virtual_audio().advance_frame();

    const bool last = p.end_requested || (options.frames && frame >= *options.frames);
    if (dump.is_open() && (options.dump_at.empty() ? last : options.dump_at.count(frame) != 0)) {
      dump << dump_line(frame, app->dump_state()) << '\n' << std::flush;
    }
    if (!options.screenshot.empty() && !shot_taken &&
        (options.screenshot_at ? frame == *options.screenshot_at : last)) {
      shot_taken = true;
      if (!session.save_screenshot(options.screenshot)) status = 1;
    }
    // A run that ends before the frame asked for still leaves a picture: its last frame.
    if (last && !options.screenshot.empty() && !shot_taken) {
      std::cerr << "snake: the run ended at frame " << frame << ", before frame "
                << *options.screenshot_at << "; the screenshot shows frame " << frame << "\n";
      shot_taken = true;
      if (!session.save_screenshot(options.screenshot)) status = 1;
    }
    if (last) break;
    if (p.restart_requested) {
      p.restart_requested = false;
      app.reset();
      install_replay_file(p.files(), session.assets_dir());
      app = make_app(p);
      app->start_up();
    }
  }
  return status;
}

}  // namespace platform
