// The desktop's input as the window layer sees it: presses, keys, close requests, exposes, with no SDL type.
#pragma once

#include <cstdint>

namespace brixel::sdl {

enum class EventKind {
  MouseDown,
  MouseUp,
  MouseMove,
  KeyDown,
  KeyUp,
  CloseWindow,  // the desktop's close button on one window
  Quit,         // a close request for the whole program (SIGINT, SIGTERM, session end)
  Exposed,      // part of a window must be drawn again
  Wake,         // a message was posted from another thread
  TextInput,    // text typed, as UTF-8 (after the key press that made it)
  FocusLost,    // the window lost the keyboard focus to another window
  FocusGained,  // and got it back
  Minimized,    // the window was minimised
  Restored,     // and shown again
};

enum class MouseButton { Left, Right, Other };

struct Event {
  EventKind kind = EventKind::Wake;
  std::uint32_t window_id = 0;  // 0 when the event names no window
  int x = 0;                    // mouse events: window coordinates (menu bar included)
  int y = 0;
  MouseButton button = MouseButton::Other;
  unsigned vk = 0;      // key events: the virtual-key code (VK_*, 'A'..'Z', '0'..'9')
  bool alt = false;     // key events: Alt held
  bool shift = false;   // key events: Shift held
  bool ctrl = false;    // key events: Ctrl held
  bool repeat = false;  // key events: auto-repeat
  char text[32] = {};   // text input: NUL-terminated UTF-8
};

// Takes the next event of interest without waiting; false when none is there.
bool poll_event(Event& out);
// Sleeps until an event of interest arrives or timeout_ms have passed (-1: no limit). False when none came in
// that time, or the video side is not running.
bool wait_event(Event& out, int timeout_ms = -1);
// Wakes a wait_event sleeping on the main thread. Safe from any thread.
void wake();

}  // namespace brixel::sdl
