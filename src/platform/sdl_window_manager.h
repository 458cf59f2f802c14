// sdl_window_manager.h -- whether a window manager looks after the game's window, which decides
// how the window takes the full screen.
#pragma once

#include <SDL.h>

namespace platform {

// False on an X server that runs no window manager (a kiosk, a bare xinit, some VNC sessions):
// nothing there answers SDL's request for the full screen, and SDL, taking it as granted, would
// draw for the whole display into the window as it was. True anywhere else.
bool window_manager_runs(SDL_Window* window);

}  // namespace platform
