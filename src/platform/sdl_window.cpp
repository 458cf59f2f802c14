// sdl_window.cpp -- the game in a resizable window: 60 frames a second on a fixed clock,
// mouse as touch, keys, sound, message boxes, letterboxed camera view.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iostream>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/asset_catalogue.h"
#include "platform/input_script.h"
#include "platform/runner.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_gamepad.h"
#include "platform/sdl_message_box.h"
#include "platform/sdl_placement.h"
#include "platform/sdl_renderer.h"
#include "platform/services.h"
#include "platform/startup.h"
#include "platform/window_geometry.h"

namespace platform {

namespace {

int key_code(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_BACKSPACE:
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return key_back;
    case SDLK_LEFT: return key_left;
    case SDLK_UP: return key_up;
    case SDLK_RIGHT: return key_right;
    case SDLK_DOWN: return key_down;
    case SDLK_RETURN: return 13;
    case SDLK_SPACE: return 32;
    case SDLK_TAB: return key_tab;
    case SDLK_PAGEUP: return key_page_up;
    case SDLK_PAGEDOWN: return key_page_down;
    case SDLK_HOME: return key_home;
    case SDLK_PERIOD: return key_period;
    case SDLK_LEFTBRACKET: return key_slower;
    case SDLK_RIGHTBRACKET: return key_faster;
    default: break;
  }
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return '0' + (key.sym - SDLK_0);
  return 1000 + key.scancode;  // any other key: counts only as "a key was pressed"
}

class SdlWindowPlatform;

// Message and question boxes, drawn in the window over the frame that opens them.
class SdlDialogs : public Dialogs {
 public:
  SdlDialogs(SdlWindowPlatform& p, EventLog& log) : p_(p), log_(log) {}
  void message(std::string_view text) override {
    log_.add({{"event", "message"}, {"text", text}});
    ask(text, {labels_for(text).ok});
  }
  bool question(std::string_view text) override {
    const auto l = labels_for(text);
    const bool yes = ask(text, {l.yes, l.no}) == 0;
    log_.add({{"event", "question"}, {"text", text}, {"answer", yes ? "yes" : "no"}});
    return yes;
  }
  void open_url(std::string_view address) override {
    log_.add({{"event", "url"}, {"address", address}});
    if (SDL_OpenURL(std::string(address).c_str()) != 0)
      std::cerr << "snake: cannot open " << address << " (" << SDL_GetError() << ")\n";
  }

 private:
  int ask(std::string_view text, const std::vector<std::string>& buttons);
  SdlWindowPlatform& p_;
  EventLog& log_;
};

class SdlWindowPlatform : public Platform, public RunHost {
 public:
  SdlWindowPlatform(const RunOptions& options, SDL_Window* window, SDL_Renderer* sdl,
                    AssetCatalogue& assets, const FontFaces& fonts, const std::string& data_dir)
      : window(window),
        audio_(assets, log_,
               [] {
                 // While a sound is waited for, the window can still be closed.
                 SDL_Delay(static_cast<Uint32>(frame_seconds * 1000));
                 SDL_PumpEvents();
                 if (SDL_HasEvent(SDL_QUIT)) throw WindowClosed();
               }),
        files_(data_dir),
        random_(options.seed, &log_),
        dialogs_(*this, log_),
        config_(assets.dir),
        achievements_(files_, dialogs_, config_, log_),
        renderer_(sdl, assets, fonts),
        day_(options.day) {
    if (!log_.open(options.events))
      throw StartupError("snake: cannot write the event log " + options.events);
    if (options.watched_replay) files_.watch(*options.watched_replay);
  }

  const Input& input() const override { return input_; }
  Renderer& renderer() override { return renderer_; }
  Audio& audio() override { return audio_; }
  Files& files() override { return files_; }
  Random& random() override { return random_; }
  Dialogs& dialogs() override { return dialogs_; }
  Achievements& achievements() override { return achievements_; }
  const Config& config() const override { return config_; }
  int day_of_month() const override {
    if (day_) return *day_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
  }
  void end_application() override {
    end_requested_ = true;
    log_.add({{"event", "exit"}});
  }
  void restart_application() override {
    restart_requested_ = true;
    log_.add({{"event", "restart"}});
  }

  // Turns the window's events into input for the next frame.
  void take_event(const SDL_Event& e) {
    if (gamepad_.take_event(e, pending_)) return;
    const auto l = placement_of(window);
    ScriptEvent s;
    switch (e.type) {
      case SDL_QUIT: closed = true; return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) return;
        s.kind = e.type == SDL_MOUSEBUTTONDOWN ? ScriptEvent::Kind::press : ScriptEvent::Kind::release;
        s.x = l.screen_x(e.button.x);
        s.y = l.screen_y(e.button.y);
        break;
      case SDL_MOUSEMOTION:
        s.kind = ScriptEvent::Kind::move;
        s.x = l.screen_x(e.motion.x);
        s.y = l.screen_y(e.motion.y);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat || window_key(e.key)) return;
        s.kind = e.type == SDL_KEYDOWN ? ScriptEvent::Kind::key_down : ScriptEvent::Kind::key_up;
        s.code = key_code(e.key.keysym);
        break;
      default: return;
    }
    pending_.push_back(s);
  }

  // F11 and Alt+Enter switch between the window and the full screen. They and their release
  // belong to the window and never reach the game; true for such a key. Alt itself is the
  // window's too: pressing it for Alt+Enter is no key press for the game.
  bool window_key(const SDL_KeyboardEvent& key) {
    if (key.keysym.sym == SDLK_LALT || key.keysym.sym == SDLK_RALT) return true;
    const SDL_Scancode code = key.keysym.scancode;
    if (key.type == SDL_KEYUP) return window_keys_held_.erase(code) != 0;
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    if (key.keysym.sym != SDLK_F11 && !(enter && (key.keysym.mod & KMOD_ALT))) return false;
    window_keys_held_.insert(code);
    toggle_fullscreen();
    return true;
  }
  void toggle_fullscreen() {
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      std::cerr << "snake: cannot switch the full screen (" << SDL_GetError() << ")\n";
  }

  // The input gathered since the last shown frame that ran a game frame; the picture is
  // presented once the frames due have run.
  void take_input(const App& app, long long frame, bool new_edges) override {
    if (new_edges) input_.begin_frame();
    gamepad_.advance_frame(app.steering_round(), pending_);
    for (const auto& e : pending_) apply_event(e, input_);
    pending_.clear();
    log_.frame = frame;
  }
  void clear_input_edges() override { input_.begin_frame(); }
  void begin_picture() override { renderer_.begin_frame(); }
  void end_picture() override {}
  void end_frame() override {}
  Platform& platform() override { return *this; }
  bool end_requested() const override { return end_requested_ || closed; }
  bool take_restart_request() override { return std::exchange(restart_requested_, false); }
  bool save_screenshot(const std::string&) override {
    std::cerr << "snake: screenshots are taken headless only\n";
    return false;
  }

  void show() {
    const auto l = placement_of(window);
    renderer_.end_frame(output_rect(l));
    if (gamepad_.pointer_shown()) draw_pointer(l);
    SDL_RenderPresent(renderer_.sdl());
  }

  // The gamepad's pointer: a ring with a dot, dark-edged so that it shows on snow and night.
  void draw_pointer(const WindowPlacement& l) {
    SDL_Renderer* sdl = renderer_.sdl();
    const float cx = float(l.box.output_x(gamepad_.pointer_x()));
    const float cy = float(l.box.output_y(gamepad_.pointer_y()));
    const float unit = float(l.box.width / screen_width);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    for (const auto& [radius, inner, c] : {std::tuple{9.f, 6.f, SDL_Colour{26, 28, 44, 220}},
                                           {8.f, 7.f, SDL_Colour{255, 255, 255, 255}},
                                           {2.5f, 0.f, SDL_Colour{255, 255, 255, 255}}}) {
      constexpr int steps = 24;
      std::vector<SDL_Vertex> v;
      for (int i = 0; i < steps; ++i) {
        for (const float a : {float(i), float(i + 1)}) {
          const float dx = std::cos(a * 2 * float(M_PI) / steps), dy = std::sin(a * 2 * float(M_PI) / steps);
          v.push_back({{cx + dx * radius * unit, cy + dy * radius * unit}, c, {0, 0}});
          v.push_back({{cx + dx * inner * unit, cy + dy * inner * unit}, c, {0, 0}});
        }
      }
      std::vector<int> indices;
      for (int i = 0; i < steps; ++i)
        for (int k : {0, 1, 2, 1, 3, 2}) indices.push_back(i * 4 + k);
      SDL_RenderGeometry(sdl, nullptr, v.data(), int(v.size()), indices.data(), int(indices.size()));
    }
  }

  SdlRenderer& sdl_renderer() { return renderer_; }
  GamepadInput& gamepad() { return gamepad_; }

  SDL_Window* window;
  bool closed = false;

 private:
  bool end_requested_ = false, restart_requested_ = false;
  EventLog log_;
  ScriptedInput input_;
  std::vector<ScriptEvent> pending_;
  std::set<SDL_Scancode> window_keys_held_;  // F11 or Alt+Enter, down
  GamepadInput gamepad_;
  SdlAudio audio_;
  DataDirectory files_;
  SeededRandom random_;
  SdlDialogs dialogs_;
  AssetConfig config_;
  LocalAchievements achievements_;
  SdlRenderer renderer_;
  std::optional<int> day_;
};

int SdlDialogs::ask(std::string_view text, const std::vector<std::string>& buttons) {
  BoxHost host{p_.window, p_.sdl_renderer(), p_.gamepad(),
               [this](const SDL_KeyboardEvent& key) { return p_.window_key(key); }};
  return show_box(host, text, buttons);
}

int default_scale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return largest_window_scale(usable.w, usable.h);
}

}  // namespace

int run_window(const RunOptions& options, const AppFactory& make_app) {
  settle_processor_features();
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the first tap on the window counts
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the phone's back key is the game's
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw StartupError(std::string("snake: cannot open a window (") + SDL_GetError() +
                       "); run with --headless where there is no display");
  struct Quit {
    ~Quit() {
      TTF_Quit();
      SDL_Quit();
    }
  } quit;
  if (TTF_Init() != 0)
    throw StartupError(std::string("snake: cannot start the font renderer (") + TTF_GetError() + ")");
  const std::string assets_dir = find_assets_dir(options.assets_dir);
  AssetCatalogue assets(assets_dir);
  const FontFaces fonts = find_fonts(AssetConfig(assets_dir), assets_dir);
  const std::string data_dir = find_data_dir(options.data_dir);

  const int scale = options.scale.value_or(default_scale());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("Snowfield Snake", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        screen_width * scale, screen_height * scale, flags);
  if (!window)
    throw StartupError(std::string("snake: cannot open a window (") + SDL_GetError() + ")");
  SDL_SetWindowMinimumSize(window, screen_width / 2, screen_height / 2);
  if (SDL_Surface* icon = IMG_Load((assets_dir + "/icons/128.png").c_str())) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  struct Window {
    SDL_Window* w;
    SDL_Renderer* r = nullptr;
    ~Window() {
      if (r) SDL_DestroyRenderer(r);
      SDL_DestroyWindow(w);
    }
  } owned{window};
  owned.r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                               SDL_RENDERER_TARGETTEXTURE);
  if (!owned.r) owned.r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!owned.r)
    throw StartupError(std::string("snake: cannot draw in the window (") + SDL_GetError() + ")");

  auto p = std::make_unique<SdlWindowPlatform>(options, window, owned.r, assets, fonts, data_dir);
  FrameLoop loop(*p, make_app, options, assets_dir);

  const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 before = SDL_GetPerformanceCounter();
  FrameClock clock;
  bool running = true;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) p->take_event(e);
    if (p->closed) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    const int due = clock.advance((now - before) / ticks_per_second);
    before = now;
    for (int k = 0; k < due && running; ++k) {
      try {
        running = loop.step();
      } catch (const WindowClosed&) {
        // Closed while the frame waited (a box, a sound): every file the game writes is
        // replaced whole, so ending here leaves none torn.
        running = false;
      }
    }
    if (due > 0) {
      p->show();
    } else {
      // Sleep until the next frame is due (vsync paces the presents where it is on).
      const double wait = clock.until_next_frame();
      if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000));
    }
  }
  return loop.status();
}

}  // namespace platform
