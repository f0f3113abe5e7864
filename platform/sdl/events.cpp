// SDL's events turned into the layer's: window coordinates, virtual-key codes, close requests, exposes.
#include "platform/sdl/events.h"

#include "platform/sdl/native.h"
#include "platform/sdl/video.h"
#include "platform/winapi_user.h"

namespace brixel::sdl {
namespace {

unsigned virtual_key(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) {
    return static_cast<unsigned>('A' + (key - SDLK_a));
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<unsigned>('0' + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    return static_cast<unsigned>(VK_F1 + (key - SDLK_F1));
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_END:
      return VK_END;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    default:
      return 0;
  }
}

MouseButton mouse_button(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    default:
      return MouseButton::Other;
  }
}

// Screen pixels to the scene's: less the margin the scene sits in, divided by the factor it is shown at,
// rounding down so a position left of or above the scene stays outside it.
int to_scene(int screen, int margin, int scale) {
  const int from_scene = screen - margin;
  return from_scene >= 0 ? from_scene / scale : -((-from_scene + scale - 1) / scale);
}

// A mouse event in the scene's pixels. False for a press or a move on the margin around a scene the desktop
// gave more room than asked: nothing of the window is there. A release always comes, so no button stays held.
bool place_mouse(int x, int y, Event& out) {
  const NativeWindow* native = native_window_from_id(out.window_id);
  if (native == nullptr) {
    out.x = x;
    out.y = y;
    return true;
  }
  const SceneLayout& at = native->layout;
  out.x = to_scene(x, at.left, at.scale);
  out.y = to_scene(y, at.top, at.scale);
  const bool margin =
      at.left + at.top > 0 && (out.x < 0 || out.y < 0 || out.x >= native->width || out.y >= native->height);
  return !margin || out.kind == EventKind::MouseUp;
}

// False for the events the window layer has no use for.
bool translate(const SDL_Event& in, Event& out) {
  out = Event{};
  switch (in.type) {
    case SDL_QUIT:
      out.kind = EventKind::Quit;
      return true;
    case SDL_WINDOWEVENT:
      out.window_id = in.window.windowID;
      if (in.window.event == SDL_WINDOWEVENT_CLOSE) {
        out.kind = EventKind::CloseWindow;
        return true;
      }
      switch (in.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.kind = EventKind::FocusLost;
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out.kind = EventKind::FocusGained;
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          out.kind = EventKind::Minimized;
          return true;
        case SDL_WINDOWEVENT_RESTORED:
          out.kind = EventKind::Restored;
          return true;
        default:
          break;
      }
      // A new size (a tiling manager's tile) moves the scene: all of it is drawn again, centred anew.
      if (in.window.event == SDL_WINDOWEVENT_EXPOSED || in.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        out.kind = EventKind::Exposed;
        return true;
      }
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.kind = in.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseDown : EventKind::MouseUp;
      out.window_id = in.button.windowID;
      out.button = mouse_button(in.button.button);
      return place_mouse(in.button.x, in.button.y, out);
    case SDL_MOUSEMOTION:
      out.kind = EventKind::MouseMove;
      out.window_id = in.motion.windowID;
      return place_mouse(in.motion.x, in.motion.y, out);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.kind = in.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
      out.window_id = in.key.windowID;
      out.vk = virtual_key(in.key.keysym.sym);
      out.alt = (in.key.keysym.mod & KMOD_ALT) != 0;
      out.shift = (in.key.keysym.mod & KMOD_SHIFT) != 0;
      out.ctrl = (in.key.keysym.mod & KMOD_CTRL) != 0;
      out.repeat = in.key.repeat != 0;
      return out.vk != 0;
    case SDL_TEXTINPUT:
      out.kind = EventKind::TextInput;
      out.window_id = in.text.windowID;
      static_assert(sizeof out.text == sizeof in.text.text);
      SDL_memcpy(out.text, in.text.text, sizeof out.text);
      out.text[sizeof out.text - 1] = '\0';
      return out.text[0] != '\0';
    default:
      if (in.type == wake_event_type() && wake_event_type() != 0) {
        out.kind = EventKind::Wake;
        return true;
      }
      return false;
  }
}

}  // namespace

bool poll_event(Event& out) {
  if (!video_started()) {
    return false;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (translate(event, out)) {
      return true;
    }
  }
  return false;
}

bool wait_event(Event& out, int timeout_ms) {
  if (!video_started()) {
    return false;
  }
  // SDL's own timeout is the sleep's limit (on X11 a poll of the display's connection with that timeout), so
  // a timer costs one wake-up when it is due and nothing before.
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(timeout_ms < 0 ? 0 : timeout_ms);
  SDL_Event event;
  for (;;) {
    int left = -1;
    if (timeout_ms >= 0) {
      const Uint64 now = SDL_GetTicks64();
      if (now >= deadline && timeout_ms > 0) {
        return false;
      }
      left = static_cast<int>(deadline > now ? deadline - now : 0);
    }
    if (SDL_WaitEventTimeout(&event, left) == 0) {
      return false;
    }
    if (translate(event, out)) {
      return true;
    }
  }
}

void wake() {
  if (wake_event_type() == 0) {
    return;
  }
  SDL_Event event;
  SDL_zero(event);
  event.type = wake_event_type();
  SDL_PushEvent(&event);
}

}  // namespace brixel::sdl
