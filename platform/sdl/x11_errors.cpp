// X errors that a closed window leaves behind: a wake-up SDL sent it just before it went.
//
// SDL wakes a thread sleeping in SDL_WaitEvent by sending an X client message to the window it waits on, over
// a second connection to the X server, whenever an event is pushed during the wait (the window manager's own
// close request among them). The window is destroyed over the first connection. The server takes requests of
// the two connections in no fixed order, so now and then the wake-up reaches a window already gone; the
// BadWindow error then waits in the second connection until SDL closes it at exit, where Xlib's default
// handler prints "X Error of failed request" and ends the process with status 1. Such a wake-up was for a
// window nobody waits on any more: it alone is let pass. Every other error goes on to the handler before
// ours.
#include "platform/sdl/x11_errors.h"

#if defined(BRIXEL_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <algorithm>
#include <mutex>
#include <vector>
#endif

namespace brixel::sdl {

#if defined(BRIXEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct Watch {
  std::mutex mutex;  // the handler runs on whichever thread reads the error
  std::vector<unsigned long> gone;
  XErrorHandler previous = nullptr;
  bool installed = false;
};

Watch& watch() {
  static Watch* w = new Watch;  // never destroyed: SDL may read an error while static objects go
  return *w;
}

bool is_late_wake_up(const XErrorEvent& error) {
  if (error.error_code != BadWindow || error.request_code != X_SendEvent) {
    return false;
  }
  std::lock_guard lock(watch().mutex);
  const auto& gone = watch().gone;
  return std::find(gone.begin(), gone.end(), error.resourceid) != gone.end();
}

int on_x11_error(Display* display, XErrorEvent* error) {
  if (error != nullptr && is_late_wake_up(*error)) {
    return 0;
  }
  XErrorHandler previous = nullptr;
  {
    std::lock_guard lock(watch().mutex);
    previous = watch().previous;
  }
  return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

void watch_x11_errors() {
  std::lock_guard lock(watch().mutex);
  if (!watch().installed) {
    watch().installed = true;
    // Xlib hands back its default handler (print and exit) when no other was set, so nothing is lost.
    watch().previous = XSetErrorHandler(on_x11_error);
  }
}

void forget_x11_window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  std::lock_guard lock(watch().mutex);
  watch().gone.push_back(info.info.x11.window);
}

#else

void watch_x11_errors() {}
void forget_x11_window(SDL_Window*) {}

#endif

}  // namespace brixel::sdl
