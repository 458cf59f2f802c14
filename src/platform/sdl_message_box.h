// sdl_message_box.h -- the game's message and question boxes, drawn inside the window over the
// frame that opened them. The frame waits for the answer while the window goes on taking its
// events: it can be resized, switched to the full screen, closed or told to end meanwhile.
#pragma once

#include <SDL.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl_gamepad.h"
#include "platform/sdl_placement.h"
#include "platform/sdl_renderer.h"

namespace platform {

// The window was closed, or the process was told to end (SIGTERM, SIGINT), while the game
// waited inside a frame: the frame is abandoned and the application ends.
class WindowClosed : public std::runtime_error {
 public:
  WindowClosed() : std::runtime_error("the window was closed") {}
};

// What a box needs of the window.
struct BoxHost {
  SDL_Window* window;
  SdlRenderer& renderer;
  GamepadInput& gamepad;
  std::function<bool(const SDL_KeyboardEvent&)> window_key;  // F11 and Alt+Enter
  // On the page, before each drawing: the canvas follows the page as at every frame (a phone
  // turned while the box is up), in the device's pixels.
  std::function<void()> follow_page = [] {};
  RoomOnWindow room{};  // the room shown beneath the box
};

// The button labels in the language of the box's text: Korean, Japanese, or English.
struct BoxLabels {
  std::string ok, yes, no;
};
BoxLabels labels_for(std::string_view text);

// Shows `text` with `buttons` (the first is OK or yes, the last is no or close) until one is
// chosen, and returns its index. Return chooses the highlighted button (the first at the
// start), the back keys the last; arrows and the d-pad move the highlight, A and a click
// choose. Throws WindowClosed.
int show_box(BoxHost& host, std::string_view text, const std::vector<std::string>& buttons);

}  // namespace platform
