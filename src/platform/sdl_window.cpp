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
#include <vector>

#include "platform/asset_catalogue.h"
#include "platform/input_script.h"
#include "platform/runner.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_gamepad.h"
#include "platform/sdl_renderer.h"
#include "platform/services.h"
#include "platform/startup.h"
#include "platform/window_geometry.h"

namespace platform {

namespace {

// Where the screen sits in the window as it is now. Asked of the window, not the renderer:
// while the room picture is the render target the renderer reports the picture's size.
WindowPlacement placement_of(SDL_Window* window) {
  int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window, &points_w, &points_h);
  SDL_GetWindowSizeInPixels(window, &pixels_w, &pixels_h);
  return WindowPlacement::of(points_w, points_h, pixels_w, pixels_h);
}

SDL_FRect output_rect(const WindowPlacement& p) {
  return {float(p.box.x), float(p.box.y), float(p.box.width), float(p.box.height)};
}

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

// The labels of a box in the language of its text (the platform does not know the setting).
struct BoxLabels {
  const char* ok;
  const char* yes;
  const char* no;
};
BoxLabels labels_for(std::string_view text) {
  bool kana = false;
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(text[i]), b1 = static_cast<unsigned char>(text[i + 1]);
    if (b0 == 0xE3 && (b1 == 0x81 || b1 == 0x82 || b1 == 0x83)) kana = true;  // U+3040..U+30FF
    if (b0 >= 0xEA && b0 <= 0xED) return {"확인", "예", "아니오"};            // Hangul syllables
  }
  if (kana) return {"OK", "はい", "いいえ"};
  return {"OK", "Yes", "No"};
}

class SdlWindowPlatform;

// Message and question boxes: the system's message box, or when that fails our own box
// drawn in the window, so that a question is always put to the player.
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
  // The index of the button chosen; the last button is the one for "back".
  int ask(std::string_view text, const std::vector<const char*>& buttons);
  int own_box(const std::string& text, const std::vector<const char*>& buttons);
  SdlWindowPlatform& p_;
  EventLog& log_;
};

class SdlWindowPlatform : public Platform {
 public:
  SdlWindowPlatform(const RunOptions& options, SDL_Window* window, SDL_Renderer* sdl,
                    AssetCatalogue& assets, const FontFaces& fonts, const std::string& data_dir)
      : window(window),
        audio_(assets, log_,
               [] {
                 SDL_Delay(static_cast<Uint32>(frame_seconds * 1000));
                 SDL_PumpEvents();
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
    end_requested = true;
    log_.add({{"event", "exit"}});
  }
  void restart_application() override {
    restart_requested = true;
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
  // belong to the window and never reach the game; true for such a key.
  bool window_key(const SDL_KeyboardEvent& key) {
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

  // Runs one frame of the game with the input gathered since the last one.
  void run_frame(App& app, long long frame) {
    input_.begin_frame();
    gamepad_.advance_frame(app.steering_round(), pending_);
    for (const auto& e : pending_) apply_event(e, input_);
    pending_.clear();
    log_.frame = frame;
    renderer_.begin_frame();
    app.frame();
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
  WindowPlacement placement() const { return placement_of(window); }

  SDL_Window* window;
  bool end_requested = false, restart_requested = false, closed = false;

 private:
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

int SdlDialogs::ask(std::string_view text, const std::vector<const char*>& buttons) {
  const std::string body(text);
  std::vector<SDL_MessageBoxButtonData> data;
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    Uint32 flags = 0;
    if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (i + 1 == static_cast<int>(buttons.size())) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back({flags, i, buttons[i]});
  }
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, p_.window, "Snowfield Snake", body.c_str(),
                               static_cast<int>(data.size()), data.data(), nullptr};
  int chosen = -1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) return own_box(body, buttons);
  // Closing the box without a button counts as the "back" button.
  return chosen < 0 ? static_cast<int>(buttons.size()) - 1 : chosen;
}

// Our own box over the frame drawn so far: a panel with the text and a row of buttons;
// a click on a button, Return (first button) or the back key (last button) closes it.
int SdlDialogs::own_box(const std::string& text, const std::vector<const char*>& buttons) {
  auto& r = p_.sdl_renderer();
  SDL_Renderer* sdl = r.sdl();
  const int count = static_cast<int>(buttons.size());
  constexpr float panel_x = 30, panel_w = 300, button_h = 36, button_gap = 10;
  auto button_rect = [&](int i, float panel_bottom) {
    const float w = (panel_w - button_gap * (count + 1)) / count;
    return SDL_FRect{panel_x + button_gap + i * (w + button_gap), panel_bottom - button_gap - button_h, w,
                     button_h};
  };
  constexpr float panel_y = 220, panel_h = 200;
  int chosen = -1;
  while (chosen < 0) {
    const auto l = p_.placement();
    r.show_frame(output_rect(l));
    // Draw in screen coordinates scaled into the letterbox.
    const SDL_Rect viewport{int(l.box.x), int(l.box.y), int(l.box.width), int(l.box.height)};
    SDL_RenderSetViewport(sdl, &viewport);
    SDL_RenderSetScale(sdl, float(l.box.width / screen_width), float(l.box.height / screen_height));
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 160);
    const SDL_FRect dim{0, 0, screen_width, screen_height};
    SDL_RenderFillRectF(sdl, &dim);
    SDL_SetRenderDrawColor(sdl, 40, 40, 56, 255);
    const SDL_FRect panel{panel_x, panel_y, panel_w, panel_h};
    SDL_RenderFillRectF(sdl, &panel);
    r.draw_box_text(screen_width / 2.0, panel_y + 16, text, white, 1, 0, int(panel_w) - 24);
    for (int i = 0; i < count; ++i) {
      const SDL_FRect b = button_rect(i, panel_y + panel_h);
      SDL_SetRenderDrawColor(sdl, 90, 90, 120, 255);
      SDL_RenderFillRectF(sdl, &b);
      r.draw_box_text(b.x + b.w / 2, b.y + b.h / 2, buttons[i], white, 1, 1, 0);
    }
    SDL_RenderSetScale(sdl, 1, 1);
    SDL_RenderSetViewport(sdl, nullptr);
    SDL_RenderPresent(sdl);

    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, 100)) continue;
    if (e.type == SDL_QUIT) {
      p_.closed = true;
      chosen = count - 1;
    } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) chosen = 0;
      if (key_code(e.key.keysym) == key_back) chosen = count - 1;
    } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
      const SDL_FPoint at{float(l.screen_x(e.button.x)), float(l.screen_y(e.button.y))};
      for (int i = 0; i < count; ++i) {
        const SDL_FRect b = button_rect(i, panel_y + panel_h);
        if (at.x >= b.x && at.x < b.x + b.w && at.y >= b.y && at.y < b.y + b.h) chosen = i;
      }
    }
  }
  r.continue_frame();
  return chosen;
}

int default_scale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return largest_window_scale(usable.w, usable.h);
}

}  // namespace

int run_window(const RunOptions& options, const AppFactory& make_app) {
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

  std::ofstream dump;
  if (!options.dump.empty()) dump.open(options.dump, std::ios::trunc);
  auto p = std::make_unique<SdlWindowPlatform>(options, window, owned.r, assets, fonts, data_dir);
  install_replay_file(p->files(), assets_dir);
  auto app = make_app(*p);
  app->start_up();

  const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 before = SDL_GetPerformanceCounter();
  FrameClock clock;
  long long frame = 0;
  bool running = true;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) p->take_event(e);
    if (p->closed) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    const int due = clock.advance((now - before) / ticks_per_second);
    before = now;
    // Each shown frame runs as many of the game's frames as it asks for (the replay
    // viewer's speed); the input waits for the next shown frame that runs one.
    for (int k = 0; k < due && running; ++k) {
      const int frames = app->frames_due();
      for (int f = 0; f < frames && running; ++f) {
        p->run_frame(*app, ++frame);
        const bool last = p->end_requested || p->closed || (options.frames && frame >= *options.frames);
        if (dump.is_open() && (options.dump_at.empty() ? last : options.dump_at.count(frame) != 0))
          dump << dump_line(frame, app->dump_state()) << '\n' << std::flush;
        if (last) {
          running = false;
        } else if (p->restart_requested) {
          p->restart_requested = false;
          app.reset();
          install_replay_file(p->files(), assets_dir);
          app = make_app(*p);
          app->start_up();
        }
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
  app.reset();
  p.reset();
  return 0;
}

}  // namespace platform
