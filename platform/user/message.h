// The program's one message queue, the desktop's input as messages, and modal loops.
#pragma once

#include <functional>

#include "platform/sdl/events.h"
#include "platform/winapi.h"

namespace brixel::user {

// Reads every input event waiting on the desktop, without blocking, into the queue (or to a modal handler).
// True when there was any.
bool pump_events();

// Drops the messages queued for a window that is going away.
void forget_messages(HWND window);

// While a modal loop (a message box, an open menu) runs, the desktop's presses and keys go to its handler
// instead of the queue: the window below gets no input, but posted messages and WM_PAINT still reach it.
// The innermost handler gets everything; `window` is the window the event happened on (NULL for none).
using InputHandler = std::function<void(const sdl::Event& event, HWND window)>;

class ModalInput {
 public:
  explicit ModalInput(InputHandler handler);
  ~ModalInput();
  ModalInput(const ModalInput&) = delete;
  ModalInput& operator=(const ModalInput&) = delete;
};

// Dispatches messages, presents and sleeps without spinning until done() holds. A WM_QUIT met on the way ends
// the loop and is posted again for the loop outside; the result is then false. Mouse and key messages for
// `disabled` that were queued before the loop began are dropped, not dispatched: that window takes no input
// while the loop runs. `take_first`, when given, sees every other message before it is translated and
// dispatched, and takes it by returning true (a dialog's keyboard, as IsDialogMessage).
bool run_modal_loop(const std::function<bool()>& done, HWND disabled = nullptr,
                    const std::function<bool(MSG&)>& take_first = {});

}  // namespace brixel::user
