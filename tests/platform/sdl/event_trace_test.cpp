// A desktop event in words, as the msg trace channel prints it: the button, the key and its modifiers, the
// window.
#include "platform/sdl/event_trace.h"

#include <gtest/gtest.h>

namespace {

using brixel::sdl::Event;
using brixel::sdl::EventKind;
using brixel::sdl::MouseButton;

// The expected text is the event kind, then the detail for that kind, then "of window N". Mouse
// events add the button and the position, with "-" when there is no button. Key events add the key
// as "vk" in two-digit lowercase hex, followed by each modifier that is set. Quit and Wake give no
// window, so they print window 0. Text input does not echo its text.
TEST(EventTrace, SaysWhatHappenedWhereAndWithWhat) {
  struct Case {
    Event event;
    const char* words;
  };
  const Case cases[] = {
      {{.kind = EventKind::MouseDown, .window_id = 1, .x = 100, .y = 150, .button = MouseButton::Left},
       "mouse-down left at (100, 150) of window 1"},
      {{.kind = EventKind::MouseUp, .window_id = 2, .x = -3, .y = 7, .button = MouseButton::Right},
       "mouse-up right at (-3, 7) of window 2"},
      {{.kind = EventKind::MouseMove, .window_id = 1, .x = 5, .y = 6}, "mouse-move - at (5, 6) of window 1"},
      {{.kind = EventKind::KeyDown, .window_id = 1, .vk = 'F', .alt = true},
       "key-down vk 0x46 alt of window 1"},
      {{.kind = EventKind::KeyUp, .window_id = 1, .vk = 0x0d, .alt = true, .shift = true},
       "key-up vk 0x0d alt shift of window 1"},
      {{.kind = EventKind::CloseWindow, .window_id = 3}, "close-window of window 3"},
      {{.kind = EventKind::Quit}, "quit of window 0"},
      {{.kind = EventKind::Exposed, .window_id = 1}, "exposed of window 1"},
      {{.kind = EventKind::Wake}, "wake of window 0"},
      {{.kind = EventKind::TextInput, .window_id = 1, .text = "e"}, "text of window 1"},
      {{.kind = EventKind::FocusLost, .window_id = 1}, "focus-lost of window 1"},
      {{.kind = EventKind::Minimized, .window_id = 2}, "minimized of window 2"},
  };
  // describe_event is compared with each row's words.
  for (const Case& c : cases) {
    EXPECT_EQ(brixel::sdl::describe_event(c.event), c.words);
  }
}

}  // namespace
