// Test support: desktop input pushed as SDL events, so tests drive windows without including SDL.
#include "testing/input/test_input.h"

#include <algorithm>

#include "platform/sdl/native.h"
#include "platform/user/window.h"

namespace brixel::sdl {
namespace {

// The SDL window id behind a handle. An unknown handle gives 0, and events are still pushed with
// that id rather than dropped.
std::uint32_t id_of(HWND window) {
  const user::Window* w = user::find_window(window);
  return w != nullptr ? w->native_id : 0;
}

// Builds one left-button event. The state follows the type: only SDL_MOUSEBUTTONDOWN is pressed,
// and any other type is released. Coordinates are used as given, so callers pass them already
// scaled.
void push_button(std::uint32_t id, Uint32 type, int x, int y) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  event.button.windowID = id;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

// Reports the motion with the left button held (SDL_BUTTON_LMASK), so the receiver sees a drag in
// progress. dx and dy become the relative move.
void push_motion(std::uint32_t id, int x, int y, int dx, int dy) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = id;
  event.motion.state = SDL_BUTTON_LMASK;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  SDL_PushEvent(&event);
}

// A scaled window is pressed where a person would: in the middle of the block that shows the pixel.
int on_screen(HWND window, int coordinate) {
  const user::Window* w = user::find_window(window);
  const int scale = w != nullptr ? window_scale(w->native) : 1;
  // For example, with scale 3 the coordinate 5 gives 5 * 3 + 1 = 16, the middle of screen pixels
  // 15 to 17. With scale 1 the coordinate is unchanged, since 1 / 2 is 0. An unknown window counts
  // as scale 1.
  return coordinate * scale + scale / 2;
}

// The scancode is derived from the keycode so that a receiver reading either field sees the same
// key. repeat is set only for auto-repeat of a key that is already down.
void push_key(std::uint32_t id, Uint32 type, SDL_Keycode key, Uint16 mod, bool repeat = false) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  event.key.windowID = id;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.mod = mod;
  event.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&event);
}

// Maps the virtual-key codes the tests use to SDL keycodes; anything not listed becomes
// SDLK_UNKNOWN and is still pushed. Letter codes are uppercase ASCII but map to SDL's lowercase
// keycodes, so 'C' gives SDLK_a + 2, which is SDLK_c.
SDL_Keycode keycode(unsigned vk) {
  if (vk >= 'A' && vk <= 'Z') {
    return SDLK_a + static_cast<SDL_Keycode>(vk - 'A');
  }
  if (vk >= '0' && vk <= '9') {
    return SDLK_0 + static_cast<SDL_Keycode>(vk - '0');
  }
  // Both function-key ranges run in order, so VK_F10 gives SDLK_F1 + 9.
  if (vk >= VK_F1 && vk <= VK_F12) {
    return SDLK_F1 + static_cast<SDL_Keycode>(vk - VK_F1);
  }
  switch (vk) {
    case VK_RETURN:
      return SDLK_RETURN;
    case VK_ESCAPE:
      return SDLK_ESCAPE;
    case VK_SPACE:
      return SDLK_SPACE;
    case VK_LEFT:
      return SDLK_LEFT;
    case VK_RIGHT:
      return SDLK_RIGHT;
    case VK_UP:
      return SDLK_UP;
    case VK_DOWN:
      return SDLK_DOWN;
    case VK_MENU:
      return SDLK_LALT;
    case VK_TAB:
      return SDLK_TAB;
    case VK_BACK:
      return SDLK_BACKSPACE;
    case VK_HOME:
      return SDLK_HOME;
    case VK_END:
      return SDLK_END;
    case VK_DELETE:
      return SDLK_DELETE;
    case VK_SHIFT:
      return SDLK_LSHIFT;
    case VK_CONTROL:
      return SDLK_LCTRL;
    default:
      return SDLK_UNKNOWN;
  }
}

}  // namespace

// Sends the press and the release at the same scaled point with no motion between them, so the
// receiver sees a click with no movement.
void inject_window_click(HWND window, int x, int y) {
  const std::uint32_t id = id_of(window);
  push_button(id, SDL_MOUSEBUTTONDOWN, on_screen(window, x), on_screen(window, y));
  push_button(id, SDL_MOUSEBUTTONUP, on_screen(window, x), on_screen(window, y));
}

// A drag as three events: a press at the start, one motion straight to the end carrying the whole
// offset as its relative move, then a release there. For example, at scale 2 from x 1 to x 4: x0
// is 3, x1 is 9, and the relative move is 6.
void inject_window_drag(HWND window, int from_x, int from_y, int to_x, int to_y) {
  const std::uint32_t id = id_of(window);
  const int x0 = on_screen(window, from_x), y0 = on_screen(window, from_y);
  const int x1 = on_screen(window, to_x), y1 = on_screen(window, to_y);
  push_button(id, SDL_MOUSEBUTTONDOWN, x0, y0);
  push_motion(id, x1, y1, x1 - x0, y1 - y0);
  push_button(id, SDL_MOUSEBUTTONUP, x1, y1);
}

// Client y is measured below the menu bar, so the window's menu_height is added before scaling.
// With menu_height 20, client y 5 becomes window y 25. An unknown window adds nothing.
void inject_click(HWND window, int client_x, int client_y) {
  const user::Window* w = user::find_window(window);
  inject_window_click(window, client_x, client_y + (w != nullptr ? w->menu_height : 0));
}

// VK_MENU alone is only a tap of left Alt, and the early return keeps it from also being sent as a
// plain key. With alt, the Alt press comes first and its release last, around the key's own down
// and up, which carry KMOD_LALT.
void inject_key(HWND window, unsigned vk, bool alt) {
  const std::uint32_t id = id_of(window);
  const SDL_Keycode key = keycode(vk);
  if (vk == VK_MENU) {
    push_key(id, SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
    push_key(id, SDL_KEYUP, SDLK_LALT, KMOD_NONE);
    return;
  }
  const Uint16 mod = alt ? KMOD_LALT : KMOD_NONE;
  if (alt) {
    push_key(id, SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
  }
  push_key(id, SDL_KEYDOWN, key, mod);
  push_key(id, SDL_KEYUP, key, mod);
  if (alt) {
    push_key(id, SDL_KEYUP, SDLK_LALT, KMOD_NONE);
  }
}

// Shift goes down before Ctrl and comes up after it. Each event's mod lists the modifiers held at
// that moment, so the Ctrl release still carries Shift and the final Shift release carries none.
void inject_key_with(HWND window, unsigned vk, bool shift, bool ctrl) {
  const std::uint32_t id = id_of(window);
  const Uint16 mod = static_cast<Uint16>((shift ? KMOD_LSHIFT : 0) | (ctrl ? KMOD_LCTRL : 0));
  if (shift) {
    push_key(id, SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT);
  }
  if (ctrl) {
    push_key(id, SDL_KEYDOWN, SDLK_LCTRL, mod);
  }
  push_key(id, SDL_KEYDOWN, keycode(vk), mod);
  push_key(id, SDL_KEYUP, keycode(vk), mod);
  if (ctrl) {
    push_key(id, SDL_KEYUP, SDLK_LCTRL, static_cast<Uint16>(shift ? KMOD_LSHIFT : 0));
  }
  if (shift) {
    push_key(id, SDL_KEYUP, SDLK_LSHIFT, KMOD_NONE);
  }
}

// Sends only a down event; any release is left to a later call. When the key is Ctrl or Shift
// itself, its own modifier flag is set, so the event reports it as held.
void inject_key_down(HWND window, unsigned vk, bool repeat) {
  const Uint16 mod = vk == VK_CONTROL ? KMOD_LCTRL : vk == VK_SHIFT ? KMOD_LSHIFT : KMOD_NONE;
  push_key(id_of(window), SDL_KEYDOWN, keycode(vk), mod, repeat);
}

void inject_text(HWND window, const char* utf8) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_TEXTINPUT;
  event.text.windowID = id_of(window);
  // SDL_strlcpy always terminates the buffer, so longer text keeps only the buffer's size minus
  // one byte. Longer text needs several calls.
  SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
  SDL_PushEvent(&event);
}

namespace {

// Combines on_screen's scaling with inject_click's menu offset. With scale 2 and menu_height 20,
// client (3, 4) gives x = 7 and y = 24 * 2 + 1 = 49. This motion leaves the relative move at 0, as
// SDL_zero set it.
void push_mouse(HWND window, Uint32 type, int client_x, int client_y) {
  const user::Window* w = user::find_window(window);
  const int scale = w != nullptr ? window_scale(w->native) : 1;
  const int x = client_x * scale + scale / 2;
  const int y = (client_y + (w != nullptr ? w->menu_height : 0)) * scale + scale / 2;
  if (type == SDL_MOUSEMOTION) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = id_of(window);
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
  } else {
    push_button(id_of(window), type, x, y);
  }
}

}  // namespace

void inject_mouse_down(HWND window, int client_x, int client_y) {
  push_mouse(window, SDL_MOUSEBUTTONDOWN, client_x, client_y);
}

void inject_mouse_move(HWND window, int client_x, int client_y) {
  push_mouse(window, SDL_MOUSEMOTION, client_x, client_y);
}

void inject_mouse_up(HWND window, int client_x, int client_y) {
  push_mouse(window, SDL_MOUSEBUTTONUP, client_x, client_y);
}

// Returns an empty 0 by 0 result when the window or its native part is unknown, or when the
// surface is not 4 bytes per pixel.
ScreenPixels screen_pixels(HWND window) {
  ScreenPixels out;
  const user::Window* w = user::find_window(window);
  if (w == nullptr || w->native == nullptr) {
    return out;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(w->native->window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) {
    return out;
  }
  out.width = surface->w;
  out.height = surface->h;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  // Each row is found through pitch, because the surface may pad a row beyond width * 4 bytes. The
  // output is packed, width pixels per row.
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch);
    std::copy(row, row + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
  }
  return out;
}

// Sends a close event for this one window, unlike inject_quit, which concerns the whole program.
void inject_close(HWND window) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  event.window.windowID = id_of(window);
  SDL_PushEvent(&event);
}

// Each WindowChange becomes exactly one SDL window event. The window id is set after the switch,
// so it applies to every case.
void inject_window_change(HWND window, WindowChange change) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_WINDOWEVENT;
  switch (change) {
    case WindowChange::FocusLost:
      event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      break;
    case WindowChange::FocusGained:
      event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
      break;
    case WindowChange::Minimized:
      event.window.event = SDL_WINDOWEVENT_MINIMIZED;
      break;
    case WindowChange::Restored:
      event.window.event = SDL_WINDOWEVENT_RESTORED;
      break;
  }
  event.window.windowID = id_of(window);
  SDL_PushEvent(&event);
}

// Carries no window id, so no particular window is targeted.
void inject_quit() {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

}  // namespace brixel::sdl
