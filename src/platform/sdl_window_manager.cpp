// sdl_window_manager.cpp -- whether a window manager looks after the game's window, asked of
// the X server the way window managers declare themselves.
#include "platform/sdl_window_manager.h"

#include <SDL_syswm.h>

namespace platform {

#ifdef SDL_VIDEO_DRIVER_X11
namespace {

// A window left named on the root by a window manager that has since ended is gone: asking
// about it is an error, which must not end the game.
int pass_over_error(Display*, XErrorEvent*) { return 0; }

// The window that `w`'s _NET_SUPPORTING_WM_CHECK names, or None.
Window checked_window(Display* display, Window w, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (XGetWindowProperty(display, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    named = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return named;
}

}  // namespace
#endif

bool window_manager_runs(SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  // A running window manager names a window of its own on the root, and that window names
  // itself (a name left behind by one that ended points to nothing, or elsewhere).
  XSync(display, False);
  auto* before = XSetErrorHandler(pass_over_error);
  const Window manager = checked_window(display, DefaultRootWindow(display), check);
  const bool runs = manager != None && checked_window(display, manager, check) == manager;
  XSync(display, False);
  XSetErrorHandler(before);
  return runs;
#else
  (void)window;
  return true;
#endif
}

}  // namespace platform
