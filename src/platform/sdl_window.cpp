// sdl_window.cpp -- the game in a resizable window: 60 frames a second on a fixed clock,
// mouse as touch, keys, sound, message boxes, letterboxed camera view.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/asset_catalogue.h"
#include "platform/input_script.h"
#include "platform/runner.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_gamepad.h"
#include "platform/sdl_message_box.h"
#include "platform/sdl_placement.h"
#include "platform/sdl_renderer.h"
#include "platform/sdl_window_manager.h"
#include "platform/services.h"
#include "platform/startup.h"
#include "platform/frame_clock.h"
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

#ifdef __EMSCRIPTEN__
// The page's data directory lies on the browser's IndexedDB: every save is written through
// to it at once (page.js), so a closed tab or a reload loses nothing saved. The browser may
// refuse it (its storage full, or denied to the page): the game plays on, and the player is
// told once, when the browser has answered, that progress is not kept on this browser.
class WindowFiles : public DataDirectory {
 public:
  using DataDirectory::DataDirectory;
  bool write(const std::string& name, std::string_view content) override {
    if (quit_store_ && !quit_store_->contains(name))
      quit_store_->emplace(name, DataDirectory::read(name));
    const bool written = DataDirectory::write(name, content);
    if (written && !quit_store_) EM_ASM(Module.storeSavedData());
    return written;
  }
  // The page hidden or left, where the browser may end it unseen: the files `store` writes go
  // to IndexedDB each in a write begun before the page's handler returns (page.js), for the
  // browser runs no more of a closed page's code. What they held is kept meanwhile. Once for
  // each time the page goes out of sight.
  void store_at_quit(const std::function<void()>& store) {
    if (quit_store_) return;
    quit_store_.emplace();
    store();
    for (const auto& file : *quit_store_)
      EM_ASM(Module.storeFileNow(UTF8ToString($0)), (dir() + "/" + file.first).c_str());
  }
  // The page shown again was not ended: the files go back to what they held, so that the game
  // reads later what it would have read had the page never been hidden (the main menu's swipe
  // hint, which leaving the game marks as seen).
  void take_back_quit_store() {
    const auto kept = std::exchange(quit_store_, std::nullopt);
    if (!kept || kept->empty()) return;
    for (const auto& [name, before] : *kept) {
      if (before) {
        DataDirectory::write(name, *before);
      } else {
        std::remove((dir() + "/" + name).c_str());
      }
    }
    EM_ASM(Module.storeSavedData());
  }
  std::optional<SaveFailure> take_save_failure() override {
    if (told_) return std::nullopt;
    const bool failed =
        DataDirectory::take_save_failure().has_value() || EM_ASM_INT(return Module.savesRefused);
    if (!failed) return std::nullopt;
    told_ = true;
    return SaveFailure{dir(), true};
  }
  // A file set aside stays in the browser's storage too, where the player cannot look.
  std::vector<SetAside> take_set_aside() override {
    auto set_aside = DataDirectory::take_set_aside();
    for (auto& file : set_aside) file.browser = true;
    return set_aside;
  }

 private:
  bool told_ = false;
  // While a quit's store stands: each file it wrote, with what the file held before (none
  // when there was none).
  std::optional<std::map<std::string, std::optional<std::string>>> quit_store_;
};
// Below: the canvas sized to the page, at every frame and while a box waits.
void fit_canvas(SDL_Window* window);
#else
using WindowFiles = DataDirectory;
#endif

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
    const std::chrono::duration<double> now = std::chrono::steady_clock::now().time_since_epoch();
    if (!openings_.opens(address, now.count())) return;
    if (SDL_OpenURL(std::string(address).c_str()) != 0)
      std::cerr << "snake: cannot open " << address << " (" << SDL_GetError() << ")\n";
  }

 private:
  int ask(std::string_view text, const std::vector<std::string>& buttons);
  SdlWindowPlatform& p_;
  EventLog& log_;
  AddressOpenings openings_;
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
    if (!log_.open(options.events, Writing::as_it_goes))
      throw StartupError("snake: cannot write the event log " + options.events);
    log_.keep_in_memory = false;  // a long session would hold every event it ever had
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
  // The --events log closed; false, after a line on stderr, when some of it could not be written.
  bool close_outputs() { return log_.close(); }

  // Turns the window's events into input for the next frame.
  void take_event(const SDL_Event& e) {
    if (gamepad_.take_event(e, pending_)) return;
    const auto l = placement_of(window);
    ScriptEvent s;
    switch (e.type) {
      case SDL_QUIT: closed = true; return;
#ifndef __EMSCRIPTEN__
      case SDL_WINDOWEVENT:  // the page's own focus is left to the page
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focus_lost_ = away_ = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && std::exchange(away_, false))
          back_at_ = e.window.timestamp;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
          resized_ = true;
        return;
#endif
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || focusing_click(e.button)) return;
        s.kind = e.type == SDL_MOUSEBUTTONDOWN ? ScriptEvent::Kind::press : ScriptEvent::Kind::release;
        s.x = l.screen_x(e.button.x);
        s.y = l.screen_y(e.button.y);
        break;
      case SDL_MOUSEMOTION:
        gamepad_.hide_pointer();  // the mouse is the pointer again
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

  // The click that brings the window back from another one is the player's way back, not a
  // touch: on a round paused by the focus loss it would press the pause card's button under
  // it. A press while the window is away, or within a tenth of a second after the focus came
  // back (the window manager hands it over as it passes the click on), is passed over with
  // its release.
  bool focusing_click(const SDL_MouseButtonEvent& b) {
    if (b.type == SDL_MOUSEBUTTONUP) return std::exchange(passed_over_press_, false);
    passed_over_press_ = away_ || (back_at_ && b.timestamp - *back_at_ < 100);
    return passed_over_press_;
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
  // Back from the full screen, the window is as it was: one maximised before is maximised
  // again (SDL 2.26 brings it back at its size before it was maximised, and the window manager
  // forgets that it was). With no window manager to ask, the window takes the display's bounds
  // itself, and gives them back.
  void toggle_fullscreen() {
    if (!managed) {
      toggle_own_fullscreen();
      return;
    }
    const Uint32 flags = SDL_GetWindowFlags(window);
    const bool full = flags & SDL_WINDOW_FULLSCREEN;
    if (!full) maximised_before_full_ = flags & SDL_WINDOW_MAXIMIZED;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      std::cerr << "snake: cannot switch the full screen (" << SDL_GetError() << ")\n";
      return;
    }
    if (full && maximised_before_full_) SDL_MaximizeWindow(window);
  }
  void toggle_own_fullscreen() {
    if (own_full_) {
      SDL_SetWindowSize(window, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
      own_full_ = false;
      return;
    }
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) != 0) {
      std::cerr << "snake: cannot switch the full screen (" << SDL_GetError() << ")\n";
      return;
    }
    SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    own_full_ = true;
  }

  // A display that changes under the window (another resolution, a laptop's own panel after a
  // larger display, the window taken to a smaller one) would leave it running off the screen,
  // its title bar out of reach: it then takes the largest size that fits, centred. Only when
  // the display's area changed, so that a window the player sized or moved stays as it is; a
  // full screen or maximised window is the window manager's to fit, and is looked at again
  // once it is neither.
  void keep_on_display() {
    const int index = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(index, &usable) != 0 || SDL_RectEquals(&usable, &kept_on_)) return;
    if (own_full_) {
      SDL_Rect display{};
      if (SDL_GetDisplayBounds(index, &display) != 0) return;
      SDL_SetWindowPosition(window, display.x, display.y);
      SDL_SetWindowSize(window, display.w, display.h);
      kept_on_ = usable;
      return;
    }
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return;
    kept_on_ = usable;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (window_fits(w, h, usable.w, usable.h)) return;
    const WindowSize size = first_window_size(usable.w, usable.h);
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
    SDL_SetWindowSize(window, size.width, size.height);
    SDL_SetWindowPosition(window, usable.x + left + std::max(0, (usable.w - size.width - left - right) / 2),
                          usable.y + top + std::max(0, (usable.h - size.height - top - bottom) / 2));
  }

  // The window opened in this usable area of its display.
  void opened_on(const SDL_Rect& usable) { kept_on_ = usable; }

  // The input gathered since the last shown frame that ran a game frame; the picture is
  // presented once the frames due have run.
  void take_input(const App& app, long long frame, bool new_edges) override {
    if (new_edges) input_.begin_frame();
    gamepad_.advance_frame(app.steering_round(), pending_);
    take_events_of_one_frame(pending_, input_);
    log_.frame = frame;
  }
  void clear_input_edges() override { input_.begin_frame(); }
  void begin_picture() override { renderer_.begin_frame(); }
  void end_picture() override {}
  void end_frame() override {}
  Platform& platform() override { return *this; }
  bool end_requested() const override { return end_requested_ || closed; }
  bool take_restart_request() override { return std::exchange(restart_requested_, false); }
  // The window's --events and --dump of listed frames are read while the game runs.
  Writing output_writing() const override { return Writing::as_it_goes; }
  bool save_screenshot(const std::string&) override {
    std::cerr << "snake: screenshots are taken headless only\n";
    return false;
  }

  void show() { present(true); }
  // The last picture again, at once, where the window was resized or uncovered: until the next
  // frame it would show the old size's picture in a corner, and black or nothing beside it.
  void show_again() { present(false); }
  void present(bool frame_ends) {
    const auto l = placement_of(window);
    frame_ends ? room_.end_frame(renderer_, l) : room_.show_frame(renderer_, l);
    if (gamepad_.pointer_shown()) draw_pointer(l);
    SDL_RenderPresent(renderer_.sdl());
  }
  // True once for each time the window was resized or uncovered since last asked.
  bool take_resized() { return std::exchange(resized_, false); }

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

  // A mouse button let go while a box had the events still holds the game's touch: it is
  // let go in the next frame.
  void release_lost_touch() {
    int x = 0, y = 0;
    if (!input_.touch_held() || (SDL_GetMouseState(&x, &y) & SDL_BUTTON_LMASK)) return;
    const auto l = placement_of(window);
    ScriptEvent s;
    s.kind = ScriptEvent::Kind::release;
    s.x = l.screen_x(x);
    s.y = l.screen_y(y);
    pending_.push_back(s);
  }

  // A window out of sight (minimised, hidden) runs no frames, as a page's hidden tab runs
  // none: nothing may happen unseen (a round would run on and its snake die). Its sound
  // waits with it, and the loop sleeps on the window's events until it is shown or closed.
  bool out_of_sight() const {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
  }
  void wait_until_in_sight() {
    went_out_of_sight();
    SDL_Event e;
    while (out_of_sight() && !closed)
      if (SDL_WaitEventTimeout(&e, 250)) take_event(e);
    came_back_in_sight();
  }
  // The window or the page out of sight and back: the sounds that were playing wait where
  // they are and go on from there.
  void went_out_of_sight() {
    if (std::exchange(hidden_, true)) return;
    log_.add({{"event", "window_hidden"}});
    audio_.pause();
  }
  void came_back_in_sight() {
    if (!std::exchange(hidden_, false)) return;
    audio_.resume();
    log_.add({{"event", "window_shown"}});
  }

  // The box's own loop took the window's events meanwhile, the focus's comings and goings too.
  void look_at_focus() { away_ = SDL_GetKeyboardFocus() != window; }

  // True once for each time the window lost the keyboard focus since last asked.
  bool take_focus_lost() { return std::exchange(focus_lost_, false); }

  SdlRenderer& sdl_renderer() { return renderer_; }
  WindowFiles& window_files() { return files_; }
  GamepadInput& gamepad() { return gamepad_; }

  SDL_Window* window;
  bool closed = false;
  bool managed = true;  // a window manager looks after the window (sdl_window_manager.h)

 private:
  bool end_requested_ = false, restart_requested_ = false;
  bool hidden_ = false;  // out of sight, its sound paused
  bool focus_lost_ = false;  // the keyboard's focus went to another window
  bool away_ = false;        // ... and has not come back yet
  std::optional<Uint32> back_at_;   // when it last came back (SDL's event time, ms)
  bool passed_over_press_ = false;  // the press that brought it back, its release still to come
  bool resized_ = false;     // the window was resized or uncovered
  EventLog log_;
  ScriptedInput input_;
  std::vector<ScriptEvent> pending_;
  std::set<SDL_Scancode> window_keys_held_;  // F11 or Alt+Enter, down
  bool maximised_before_full_ = false;       // the window was maximised when it went full screen
  bool own_full_ = false;  // no window manager: the window has taken the display's bounds itself
  SDL_Rect windowed_{};    // ... and was here before
  SDL_Rect kept_on_{};     // the display's usable area the window last fitted
  GamepadInput gamepad_;
  SdlAudio audio_;
  WindowFiles files_;
  SeededRandom random_;
  SdlDialogs dialogs_;
  AssetConfig config_;
  LocalAchievements achievements_;
  SdlRenderer renderer_;
  RoomOnWindow room_;  // declared after the renderer: its picture goes before the renderer does
  std::optional<int> day_;
};

int SdlDialogs::ask(std::string_view text, const std::vector<std::string>& buttons) {
  BoxHost host{p_.window, p_.sdl_renderer(), p_.gamepad(),
               [this](const SDL_KeyboardEvent& key) { return p_.window_key(key); }};
#ifdef __EMSCRIPTEN__
  host.follow_page = [this] { fit_canvas(p_.window); };
#endif
  const int chosen = show_box(host, text, buttons);
  p_.release_lost_touch();
  p_.look_at_focus();
  return chosen;
}

#ifndef __EMSCRIPTEN__
// Where the first window opens: its size, and the place of its frame's top left corner, which
// is where the window manager puts a new window's frame. The page sizes its canvas to the
// browser instead.
struct OpeningWindow {
  WindowSize size;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  SDL_Rect usable{};  // the display's usable area it was fitted to
};

// The first window in the display's usable area (less a task bar or a panel): as large as
// that allows, or at --scale K where that fits it, else (and said so) as large as it allows;
// its frame, title bar included, centred in that area: centred on the whole display it would
// run under a task bar at the bottom.
OpeningWindow opening_window(std::optional<int> scale) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
    return {{screen_width * scale.value_or(1), screen_height * scale.value_or(1)}};
  OpeningWindow w;
  w.usable = usable;
  w.size = scale ? scaled_window_size(*scale, usable.w, usable.h)
                 : first_window_size(usable.w, usable.h);
  if (scale && w.size != WindowSize{screen_width * *scale, screen_height * *scale})
    std::cerr << "snake: a window at --scale " << *scale << " would not fit the display (" << usable.w << " x "
              << usable.h << " usable); it opens at " << w.size.width << " x " << w.size.height << "\n";
  w.x = usable.x + std::max(0, (usable.w - w.size.width) / 2);
  w.y = usable.y + std::max(0, (usable.h - w.size.height - window_decorations) / 2);
  return w;
}
#endif

// One pass of the window's loop: its events taken, the frames that `seconds` of real time
// make due run on the frame step, and the last one shown. The number of frames shown (0 when
// none was due yet), or nothing once the run is over.
std::optional<int> run_due_frames(SdlWindowPlatform& p, FrameLoop& loop, FrameClock& clock,
                                  double seconds) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) p.take_event(e);
  if (p.closed) {
    loop.app().quit_requested();
    return std::nullopt;
  }
  if (p.take_focus_lost()) loop.app().lost_focus();
  const int due = clock.advance(seconds);
  for (int k = 0; k < due; ++k) {
    try {
      if (!loop.step()) return std::nullopt;
    } catch (const WindowClosed&) {
      // Closed while the frame waited (a box, a sound): every file the game writes is
      // replaced whole, so ending here leaves none torn.
      loop.app().quit_requested();
      return std::nullopt;
    }
  }
  const bool resized = p.take_resized();
  if (due > 0) {
    p.show();
  } else if (resized) {
    p.show_again();
  }
  return due;
}

#ifdef __EMSCRIPTEN__
// The window as large as the canvas is on the page, in the device's pixels, so that the
// screen is drawn crisp at any pixel density (SDL's own high-density mode draws at the
// page's lower resolution). Followed at every frame: a phone turns, its toolbars come and go.
void fit_canvas(SDL_Window* window) {
  double css_w = 0, css_h = 0;
  emscripten_get_element_css_size("#canvas", &css_w, &css_h);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = static_cast<int>(std::lround(css_w * ratio));
  const int h = static_cast<int>(std::lround(css_h * ratio));
  int now_w = 0, now_h = 0;
  SDL_GetWindowSize(window, &now_w, &now_h);
  if (w <= 0 || h <= 0 || (w == now_w && h == now_h)) return;
  SDL_SetWindowSize(window, w, h);
  // The renderer would go on drawing into the old size's corner.
  SDL_RenderSetViewport(SDL_GetRenderer(window), nullptr);
}

// The time of the animation frame the browser is running, in milliseconds: its own
// timestamp (the one requestAnimationFrame hands its callbacks, which document.timeline
// holds during the frame), paced by the display. performance.now() in the callback wanders
// with how late the callback starts, by more than the frame clock takes for one frame.
double animation_frame_time() {
  return EM_ASM_DOUBLE({
    const t = document.timeline ? document.timeline.currentTime : null;
    return typeof t === 'number' ? t : performance.now();
  });
}

// The page's run of the game. It lives on after run_window has returned to the browser,
// which then calls pass() at every animation frame.
struct PageRun {
  RunOptions options;
  SDL_Window* window = nullptr;
  std::unique_ptr<SdlWindowPlatform> platform;
  std::unique_ptr<FrameLoop> loop;
  FrameClock clock;
  double before = 0;  // the animation frame's time at the last pass, in milliseconds

  bool pass() {
    fit_canvas(window);
    const double now = animation_frame_time();
    const auto shown = run_due_frames(*platform, *loop, clock, (now - before) / 1000);
    before = now;
    return shown.has_value();
  }
};
std::unique_ptr<PageRun> page_run;
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {
int start_page_run(const RunOptions& options, const AppFactory& make_app) {
  settle_processor_features();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0)
    throw StartupError(std::string("snake: cannot draw on the page (") + SDL_GetError() + ")");
  auto run = std::make_unique<PageRun>();
  run->options = options;
  const std::string assets_dir = find_assets_dir(options.assets_dir);
  AssetCatalogue assets(assets_dir);
  const FontFaces fonts = find_fonts(AssetConfig(assets_dir), assets_dir);
  // Sized to the page's canvas by fit_canvas.
  run->window = SDL_CreateWindow("Snowfield Snake", 0, 0, screen_width, screen_height, SDL_WINDOW_RESIZABLE);
  // Drawn by SDL itself where the browser gives the page no WebGL (turned off, or its GPU
  // refused), as the window falls back to drawing without a GPU.
  SDL_Renderer* sdl = nullptr;
  for (const Uint32 kind : {SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE})
    if (run->window && !sdl) sdl = SDL_CreateRenderer(run->window, -1, kind | SDL_RENDERER_TARGETTEXTURE);
  if (!sdl) throw StartupError(std::string("snake: cannot draw on the page (") + SDL_GetError() + ")");
  run->platform = std::make_unique<SdlWindowPlatform>(run->options, run->window, sdl, assets, fonts,
                                                      find_data_dir(options.data_dir));
  run->loop = std::make_unique<FrameLoop>(*run->platform, make_app, run->options, assets_dir);
  run->before = animation_frame_time();
  // A page opened behind another tab starts out of sight.
  if (EM_ASM_INT(return document.hidden ? 1 : 0)) run->platform->went_out_of_sight();
  page_run = std::move(run);
  // At every animation frame; when the game ends the page goes back in the browser's history.
  emscripten_set_main_loop(
      [] {
        if (page_run->pass()) return;
        emscripten_cancel_main_loop();
        EM_ASM(Module.leavePage());
      },
      0, false);
  return 0;
}
}  // namespace

// A page that cannot start says so on the page, where a player looks, not only on the console.
int run_window(const RunOptions& options, const AppFactory& make_app) {
  try {
    return start_page_run(options, make_app);
  } catch (const std::exception& e) {
    EM_ASM(Module.sayCannotStart(UTF8ToString($0)), e.what());
    throw;
  }
}
#else
int run_window(const RunOptions& options, const AppFactory& make_app) {
#ifdef __GLIBC__
  // Every block of a megabyte or more (a band of a sheet and its texture in the driver, a
  // picture of the window) is mapped on its own and goes back to the system when let go. By
  // default glibc raises that threshold to the size of the first such block freed and keeps
  // the later ones in its heap, where the portraits and the reveal's art let go two seconds
  // after their screens close stayed, and a long session's memory only grew. The heap's top
  // is still kept up to 8 MB, as that moving threshold kept it: the driver takes and lets go a
  // picture of the room (0.9 MB) in some frames, and the heap was cut back and grown again for
  // it, a thousand times a second, each page of it faulted in anew.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  mallopt(M_TRIM_THRESHOLD, 8 << 20);
#endif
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
  std::optional<DataDirectoryLock> lock;  // before the window opens, held until it closes
  if (!options.watched_replay) lock.emplace(data_dir);

  const OpeningWindow opening = opening_window(options.scale);
  // Shown once it is known whether it opens on the full screen, and how it takes it.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  SDL_Window* window = SDL_CreateWindow("Snowfield Snake", opening.x, opening.y, opening.size.width,
                                        opening.size.height, flags);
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
  p->managed = window_manager_runs(window);
  p->opened_on(opening.usable);
  if (options.fullscreen) p->toggle_fullscreen();
  SDL_ShowWindow(window);
  FrameLoop loop(*p, make_app, options, assets_dir);

  const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 before = SDL_GetPerformanceCounter(), display_looked_at = before;
  FrameClock clock;
  while (true) {
    if (before - display_looked_at > SDL_GetPerformanceFrequency()) {  // once a second
      p->keep_on_display();
      display_looked_at = before;
    }
    if (p->out_of_sight()) {
      p->wait_until_in_sight();
      loop.app().back_in_sight();
      before = SDL_GetPerformanceCounter();  // the time out of sight is no game time
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const auto shown = run_due_frames(*p, loop, clock, (now - before) / ticks_per_second);
    before = now;
    if (!shown) {
      loop.end_from_outside();  // closed: the dump holds the last frame that ran
      break;
    }
    if (*shown == 0) {
      // Asleep until the next frame is due (vsync paces the presents where it is on). The
      // whole wait: where presents do not wait for a display (an X server without one), the
      // last milliseconds spent polling for events took a tenth of a core.
      const double wait = clock.until_next_frame();
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
  // An event log short of what the game wrote (a full disk) is no success, as headless.
  return p->close_outputs() ? loop.status() : 1;
}
#endif

}  // namespace platform

#ifdef __EMSCRIPTEN__
// The page's back gesture and the phone's back button (page.js): the back key, down and up,
// to the frame or to the box that waits for an answer.
extern "C" EMSCRIPTEN_KEEPALIVE void snake_page_back() {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
  }
}

// The page is hidden or left (page.js): the browser runs no frame until it is shown again, but
// would go on playing the sound, as the window's does not; and it may end the page meanwhile
// without a word, as a phone does to a page behind others, so the game stores what a quit
// stores, unless it has ended itself.
extern "C" EMSCRIPTEN_KEEPALIVE void snake_page_hidden() {
  auto& run = platform::page_run;
  if (!run) return;
  run->platform->went_out_of_sight();
  if (!run->platform->end_requested())
    run->platform->window_files().store_at_quit([&] { run->loop->app().quit_requested(); });
}

// The page is shown again after it was hidden, while the browser ran no frame.
extern "C" EMSCRIPTEN_KEEPALIVE void snake_page_shown() {
  auto& run = platform::page_run;
  if (!run) return;
  run->platform->window_files().take_back_quit_store();
  run->platform->came_back_in_sight();
  run->loop->app().back_in_sight();
}

// The phone turned on its side (page.js): a round being steered pauses, as when the window
// loses the keyboard's focus.
extern "C" EMSCRIPTEN_KEEPALIVE void snake_page_turned() {
  if (platform::page_run) platform::page_run->loop->app().lost_focus();
}

// The game's state as --dump writes it, read by the page's tests (page.js: snakeState()).
extern "C" EMSCRIPTEN_KEEPALIVE const char* snake_page_state() {
  static std::string state;
  state = platform::page_run ? platform::page_run->loop->app().dump_state() : "{}";
  return state.c_str();
}
#endif
