// sdl_message_box.cpp -- a cream card with a gold rim over the dimmed frame, its text in ink
// and a row of buttons, like the game's own panels.
#include "platform/sdl_message_box.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/sdl_placement.h"
#include "platform/text_faces.h"

namespace platform {

namespace {

constexpr SDL_Colour ink{26, 28, 44, 255}, gold{244, 180, 27, 255}, cream{255, 243, 214, 255},
    navy{41, 54, 111, 255}, frost{148, 176, 194, 255}, shade{0, 0, 0, 150};
constexpr Colour ink_text{26, 28, 44};
constexpr int text_size = 15, button_text_size = 14;
// The card is wide enough for the game's one-sentence messages on one line (the Japanese "no
// replay yet", 254 pixels, left its last character alone on a second line in a card of 288).
constexpr float panel_x = 28, panel_w = screen_width - 2 * panel_x, margin = 20, button_h = 34,
                button_gap = 12;

// Filled row by row in screen pixels, so that the corners step like the game's pixel art.
void fill_round_rect(SDL_Renderer* sdl, SDL_FRect r, float radius, SDL_Colour c) {
  SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
  for (float y = 0; y < r.h; ++y) {
    const float from_edge = std::min(y + 0.5f, r.h - y - 0.5f);
    float inset = 0;
    if (from_edge < radius) {
      const float d = radius - from_edge;
      inset = std::round(radius - std::sqrt(std::max(0.f, radius * radius - d * d)));
    }
    const SDL_FRect row{r.x + inset, r.y + y, r.w - 2 * inset, 1};
    SDL_RenderFillRectF(sdl, &row);
  }
}

struct Layout {
  SDL_FRect panel;
  std::vector<SDL_FRect> buttons;
  float text_y;
};

Layout layout(float text_height, int count) {
  Layout l;
  const float h = margin + text_height + margin + button_h + margin;
  l.panel = {panel_x, std::round((screen_height - h) / 2), panel_w, h};
  l.text_y = l.panel.y + margin;
  const float w = (panel_w - 2 * margin - button_gap * (count - 1)) / count;
  for (int i = 0; i < count; ++i)
    l.buttons.push_back({panel_x + margin + i * (w + button_gap), l.panel.y + h - margin - button_h, w, button_h});
  return l;
}

int button_at(const Layout& l, double x, double y) {
  for (int i = 0; i < static_cast<int>(l.buttons.size()); ++i) {
    const SDL_FRect& b = l.buttons[i];
    if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return i;
  }
  return -1;
}

void draw(BoxHost& host, const std::string& text, const std::vector<std::string>& buttons, const Layout& l,
          int highlighted) {
  SdlRenderer& r = host.renderer;
  SDL_Renderer* sdl = r.sdl();
  const auto place = placement_of(host.window);
  host.room.show_frame(r, place);
  // From here on in screen coordinates, scaled into the letterbox.
  const SDL_Rect viewport{int(place.box.x), int(place.box.y), int(place.box.width), int(place.box.height)};
  SDL_RenderSetViewport(sdl, &viewport);
  SDL_RenderSetScale(sdl, float(place.box.width / screen_width), float(place.box.height / screen_height));
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl, shade.r, shade.g, shade.b, shade.a);
  const SDL_FRect all{0, 0, screen_width, screen_height};
  SDL_RenderFillRectF(sdl, &all);
  const SDL_FRect p = l.panel;
  fill_round_rect(sdl, p, 10, ink);
  fill_round_rect(sdl, {p.x + 1, p.y + 1, p.w - 2, p.h - 2}, 9, gold);
  fill_round_rect(sdl, {p.x + 4, p.y + 4, p.w - 8, p.h - 8}, 7, cream);
  r.draw_box_text(screen_width / 2.0, l.text_y, text, ink_text, 1, 0, int(panel_w - 2 * margin), text_size);
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    const SDL_FRect& b = l.buttons[i];
    const bool lit = i == highlighted;
    fill_round_rect(sdl, b, 6, ink);
    if (lit) fill_round_rect(sdl, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 5, gold);
    fill_round_rect(sdl, {b.x + 3, b.y + 3, b.w - 6, b.h - 6}, 4, lit ? navy : frost);
    r.draw_box_text(b.x + b.w / 2, b.y + b.h / 2, buttons[i], lit ? white : ink_text, 1, 1, 0, button_text_size);
  }
  SDL_RenderSetScale(sdl, 1, 1);
  SDL_RenderSetViewport(sdl, nullptr);
  SDL_RenderPresent(sdl);
}

// Where a box stands while it waits for its answer.
struct Choice {
  int last;  // the last button: no, or close
  int chosen = -1, highlighted = 0, pressed = -1;
  void move(int step) { highlighted = std::clamp(highlighted + step, 0, last); }
};

void take_key(Choice& c, SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: c.chosen = c.highlighted; break;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: c.chosen = c.last; break;
    case SDLK_LEFT:
    case SDLK_UP: c.move(-1); break;
    case SDLK_RIGHT:
    case SDLK_DOWN:
    case SDLK_TAB: c.move(1); break;
    default: break;
  }
}

void take_controller_button(Choice& c, Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: c.chosen = c.highlighted; break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START: c.chosen = c.last; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_UP: c.move(-1); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: c.move(1); break;
    default: break;
  }
}

// The pointer highlights the button under it; a click chooses a button pressed and released
// on it.
void take_pointer(BoxHost& host, const Layout& l, Choice& c, const SDL_Event& e) {
  const auto at_pointer = [&](int x, int y) {
    const auto place = placement_of(host.window);
    return button_at(l, place.screen_x(x), place.screen_y(y));
  };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (const int b = at_pointer(e.motion.x, e.motion.y); b >= 0) c.highlighted = b;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) c.pressed = at_pointer(e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && c.pressed >= 0 &&
          at_pointer(e.button.x, e.button.y) == c.pressed)
        c.chosen = c.pressed;
      c.pressed = -1;
      break;
  }
}

void take_box_event(BoxHost& host, const Layout& l, Choice& c, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: throw WindowClosed();
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!host.window_key(e.key) && e.type == SDL_KEYDOWN && !e.key.repeat)
        take_key(c, e.key.keysym.sym);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: take_pointer(host, l, c, e); break;
    case SDL_CONTROLLERBUTTONDOWN: take_controller_button(c, e.cbutton.button); break;
    default: {
      std::vector<ScriptEvent> ignored;
      host.gamepad.take_event(e, ignored);  // plugged in or out meanwhile
      break;
    }
  }
}

// The next event, or false after a while without one (the box is then drawn again).
bool wait_for_event(SDL_Event& e) {
#ifdef __EMSCRIPTEN__
  // The page goes on meanwhile (the frame waits without holding the browser up).
  emscripten_sleep(50);
  return SDL_PollEvent(&e);
#else
  // Asleep until something happens.
  return SDL_WaitEventTimeout(&e, 500);
#endif
}

}  // namespace

BoxLabels labels_for(std::string_view text) {
  if (holds_hangul(text)) return {"확인", "예", "아니오"};
  if (holds_kana(text)) return {"OK", "はい", "いいえ"};
  return {"OK", "Yes", "No"};
}

int show_box(BoxHost& host, std::string_view shown, const std::vector<std::string>& buttons) {
  std::string text(shown);
  std::erase(text, '\r');
  const Layout l =
      layout(float(host.renderer.box_text_height(text, int(panel_w - 2 * margin), text_size)),
             static_cast<int>(buttons.size()));
  Choice c{static_cast<int>(buttons.size()) - 1};
  while (c.chosen < 0) {
    host.follow_page();
    draw(host, text, buttons, l, c.highlighted);
    SDL_Event e;
    if (!wait_for_event(e)) continue;
    // Everything that came meanwhile is taken before the next drawing.
    take_box_event(host, l, c, e);
    while (c.chosen < 0 && SDL_PollEvent(&e)) take_box_event(host, l, c, e);
  }
  host.renderer.continue_frame();
  return c.chosen;
}

}  // namespace platform
