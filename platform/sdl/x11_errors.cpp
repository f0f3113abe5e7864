// X errors that a closed window leaves behind: a wake-up SDL sent it just before it went.
//
// SDL wakes a thread sleeping in SDL_WaitEvent by sending an X client message to the window it waits on, over
// a second connection to the X server, whenever an event is pushed during the wait (the window manager's own
// close request among them). The window is destroyed over the first connection. The server takes requests of
// the two connections in no fixed order, so now and then the wake-up reaches a window already gone; the
// BadWindow error then waits in the second connection until SDL closes it at exit, where Xlib's default
// handler prints "X Error of failed request" and ends the process with status 1. Such a wake-up was for a
// window nobody waits on any more: it alone is let pass.
//
// Another client may destroy the game's window outright (xdotool windowclose, a session's clean-up). The next
// frame sent to it then fails with BadDrawable on X_ShmPutImage, and every later request naming it with
// BadWindow or BadDrawable. The window is gone for good, so the first such error for one of our windows asks
// it to close through SDL's own close event (the game ends as it ends on the close button, its files intact)
// and from then on BadWindow and BadDrawable errors pass, for that window or any other SDL names while it
// catches up. Every other error goes on to the handler before ours.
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

// An X window of ours and the SDL window that shows through it.
struct Owned {
  unsigned long xid;
  Uint32 sdl_id;
  bool taken;  // destroyed by another client
};

struct Watch {
  std::mutex mutex;  // the handler runs on whichever thread reads the error
  std::vector<unsigned long> gone;
  std::vector<Owned> owned;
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

// An error naming one of our windows as missing: true when it is to pass. The first one for a window asks
// for its close; SDL's event queue takes pushes from any thread, and no Xlib call is made here.
bool is_taken_window(const XErrorEvent& error) {
  if (error.error_code != BadWindow && error.error_code != BadDrawable) {
    return false;
  }
  Uint32 close_id = 0;
  {
    std::lock_guard lock(watch().mutex);
    auto& owned = watch().owned;
    const auto it =
        std::find_if(owned.begin(), owned.end(), [&](const Owned& o) { return o.xid == error.resourceid; });
    if (it == owned.end()) {
      // SDL goes on asking about a window it still believes in, and some of its requests name windows taken
      // from replies the server refused (a root or parent of 0x2): once one of ours is gone, these pass too.
      return std::any_of(owned.begin(), owned.end(), [](const Owned& o) { return o.taken; });
    }
    if (!it->taken) {
      it->taken = true;
      close_id = it->sdl_id;
    }
  }
  if (close_id != 0) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = close_id;
    SDL_PushEvent(&close);
  }
  return true;
}

int on_x11_error(Display* display, XErrorEvent* error) {
  if (error != nullptr && (is_late_wake_up(*error) || is_taken_window(*error))) {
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

void own_x11_window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  std::lock_guard lock(watch().mutex);
  watch().owned.push_back({info.info.x11.window, SDL_GetWindowID(window), false});
}

void forget_x11_window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  bool taken = false;
  {
    std::lock_guard lock(watch().mutex);
    watch().gone.push_back(info.info.x11.window);
    // From now on it is a window we destroyed: only its late wake-ups pass, as above. One another client
    // destroyed first stays taken: our own requests naming it fail too, and pass.
    auto& owned = watch().owned;
    for (const Owned& o : owned) {
      taken = taken || (o.xid == info.info.x11.window && o.taken);
    }
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [&](const Owned& o) { return o.xid == info.info.x11.window && !o.taken; }),
                owned.end());
  }
  if (taken) {
    // SDL hides a window before destroying it and waits for the server's word that it is unmapped, which
    // never comes for a window that no longer exists: that word is put first in the queue for it.
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = info.info.x11.display;
    unmapped.xunmap.event = info.info.x11.window;
    unmapped.xunmap.window = info.info.x11.window;
    XPutBackEvent(info.info.x11.display, &unmapped);
  }
}

#else

void watch_x11_errors() {}
void own_x11_window(SDL_Window*) {}
void forget_x11_window(SDL_Window*) {}

#endif

}  // namespace brixel::sdl
