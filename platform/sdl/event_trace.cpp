// A desktop event in words, for the msg trace channel.
#include "platform/sdl/event_trace.h"

#include <cstdio>

namespace brixel::sdl {
namespace {

// Each EventKind gets a short lowercase name; the switch has no default, so a kind missing a case
// here falls through to the "?" below.
const char* event_name(EventKind kind) {
  switch (kind) {
    case EventKind::MouseDown:
      return "mouse-down";
    case EventKind::MouseUp:
      return "mouse-up";
    case EventKind::MouseMove:
      return "mouse-move";
    case EventKind::KeyDown:
      return "key-down";
    case EventKind::KeyUp:
      return "key-up";
    case EventKind::CloseWindow:
      return "close-window";
    case EventKind::Quit:
      return "quit";
    case EventKind::Exposed:
      return "exposed";
    case EventKind::Wake:
      return "wake";
    case EventKind::TextInput:
      return "text";
    case EventKind::FocusLost:
      return "focus-lost";
    case EventKind::FocusGained:
      return "focus-gained";
    case EventKind::Minimized:
      return "minimized";
    case EventKind::Restored:
      return "restored";
  }
  // Reached only for a value outside the listed kinds, such as one cast from an integer.
  return "?";
}

}  // namespace

std::string describe_event(const Event& event) {
  // snprintf cuts a line longer than this buffer and still ends it with NUL.
  char text[160];
  const char* name = event_name(event.kind);
  switch (event.kind) {
    case EventKind::MouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseMove:
      // A move carries no button, so it prints "-", as does any button other than left or right.
      std::snprintf(text, sizeof text, "%s %s at (%d, %d) of window %u", name,
                    event.button == MouseButton::Left    ? "left"
                    : event.button == MouseButton::Right ? "right"
                                                         : "-",
                    event.x, event.y, static_cast<unsigned>(event.window_id));
      break;
    case EventKind::KeyDown:
    case EventKind::KeyUp:
      // The code prints as at least two hex digits: F with Alt gives "key-down vk 0x46 alt of
      // window 1". Ctrl and auto-repeat are left out.
      std::snprintf(text, sizeof text, "%s vk 0x%02x%s%s of window %u", name, event.vk,
                    event.alt ? " alt" : "", event.shift ? " shift" : "",
                    static_cast<unsigned>(event.window_id));
      break;
    default:
      // Every other kind, text input included, names only its window; 0 means none, as for quit.
      std::snprintf(text, sizeof text, "%s of window %u", name, static_cast<unsigned>(event.window_id));
      break;
  }
  return text;
}

}  // namespace brixel::sdl
