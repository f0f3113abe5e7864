// The message queue: the desktop's input turned into messages, posting, peeking, waiting, dispatching.
#include "platform/user/message.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/kernel/trace.h"
#include "platform/sdl/event_trace.h"
#include "platform/sdl/video.h"
#include "platform/user/keyboard.h"
#include "platform/user/present.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

namespace brixel::user {
namespace {

// A queued message, and whether the desktop's input made it: only those move the keys GetKeyState reports.
struct Queued {
  MSG msg;
  bool from_desktop = false;
};

struct Queue {
  // PostMessageA may come from another thread; everything else runs on the main thread.
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<Queued> messages;
  bool quit = false;
  int quit_code = 0;
};

Queue& queue() {
  static Queue* q = new Queue;
  return *q;
}

std::vector<InputHandler>& modal_handlers() {
  static std::vector<InputHandler> handlers;
  return handlers;
}

// Buttons held, for the wParam of mouse messages.
WPARAM mouse_buttons = 0;

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool from_desktop = false) {
  MSG m{};
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  BRIXEL_TRACE(kMsg, "post to %p: %s", static_cast<void*>(window),
               trace::describe_message(message, wParam, lParam).c_str());
  {
    std::lock_guard lock(queue().mutex);
    auto& messages = queue().messages;
    // Only the latest position of a moving mouse matters; a moving mouse must not flood the queue.
    if (message == WM_MOUSEMOVE && !messages.empty() && messages.back().msg.message == WM_MOUSEMOVE &&
        messages.back().msg.hwnd == window) {
      messages.back() = {m, from_desktop};
    } else {
      messages.push_back({m, from_desktop});
    }
  }
  queue().posted.notify_all();
}

bool matches(const MSG& m, HWND window, UINT low, UINT high) {
  if (window == kThreadMessagesOnly ? m.hwnd != nullptr : (window != nullptr && m.hwnd != window)) {
    return false;
  }
  return (low == 0 && high == 0) || (m.message >= low && m.message <= high);
}

// What the desktop's mouse and keyboard put in the queue.
bool is_input(UINT message) {
  return message == WM_NCLBUTTONDOWN || (message >= WM_KEYDOWN && message <= WM_SYSCHAR) ||
         (message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP);
}

bool in_range(UINT message, UINT low, UINT high) {
  return (low == 0 && high == 0) || (message >= low && message <= high);
}

// The shown window that waits for WM_PAINT, if any (the oldest first).
HWND window_to_paint(HWND filter) {
  for (HWND handle : window_handles()) {
    const Window* w = find_window(handle);
    if (w->visible && w->invalid && (filter == nullptr || filter == handle)) {
      return handle;
    }
  }
  return nullptr;
}

bool anything_waiting() {
  {
    std::lock_guard lock(queue().mutex);
    if (!queue().messages.empty() || queue().quit) {
      return true;
    }
  }
  return window_to_paint(nullptr) != nullptr || due_timer([](HWND) { return true; });
}

void queue_mouse(const sdl::Event& event, Window& window) {
  const HWND handle = window.handle;
  const WPARAM bit = event.button == sdl::MouseButton::Left    ? MK_LBUTTON
                     : event.button == sdl::MouseButton::Right ? MK_RBUTTON
                                                               : 0;
  if (event.kind == sdl::EventKind::MouseDown) {
    mouse_buttons |= bit;
  } else if (event.kind == sdl::EventKind::MouseUp) {
    mouse_buttons &= ~bit;
  }
  if (event.y < window.menu_height) {
    // Only a left press does something on the menu bar; the position stays in window coordinates.
    if (event.kind == sdl::EventKind::MouseDown && bit == MK_LBUTTON) {
      post(handle, WM_NCLBUTTONDOWN, HTMENU,
           MAKELPARAM(static_cast<WORD>(event.x), static_cast<WORD>(event.y)));
    }
    return;
  }
  const LPARAM where =
      MAKELPARAM(static_cast<WORD>(event.x), static_cast<WORD>(event.y - window.menu_height));
  switch (event.kind) {
    case sdl::EventKind::MouseMove:
      post(handle, WM_MOUSEMOVE, mouse_buttons, where);
      break;
    case sdl::EventKind::MouseDown:
      if (bit != 0) {
        post(handle, bit == MK_LBUTTON ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, mouse_buttons, where);
      }
      break;
    case sdl::EventKind::MouseUp:
      if (bit != 0) {
        post(handle, bit == MK_LBUTTON ? WM_LBUTTONUP : WM_RBUTTONUP, mouse_buttons, where);
      }
      break;
    default:
      break;
  }
}

void queue_key(const sdl::Event& event, HWND handle) {
  // Alt, F10 and anything pressed with Alt are the menu bar's keys.
  const bool system = event.alt || event.vk == VK_MENU || event.vk == VK_F10;
  const bool down = event.kind == sdl::EventKind::KeyDown;
  const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  post(handle, message, event.vk, key_data(event), true);
}

void handle_event(const sdl::Event& event) {
  BRIXEL_TRACE(kMsg, "desktop event: %s", sdl::describe_event(event).c_str());
  Window* window = find_window_by_native_id(event.window_id);
  switch (event.kind) {
    case sdl::EventKind::Wake:
      return;
    case sdl::EventKind::Quit: {
      // SIGINT, SIGTERM or the session ending: the same close request the close button makes, to the main
      // window; with no window left there is nobody to ask, so the program is told to quit.
      const HWND main = main_window();
      if (main != nullptr) {
        post(main, WM_CLOSE, 0, 0);
      } else {
        PostQuitMessage(0);
      }
      return;
    }
    case sdl::EventKind::CloseWindow:
      if (window != nullptr) {
        post(window->handle, WM_CLOSE, 0, 0);
      }
      return;
    case sdl::EventKind::Exposed:
      if (window != nullptr) {
        invalidate(*window, nullptr, true);
        window->needs_present = true;
      }
      return;
    case sdl::EventKind::FocusLost:
    case sdl::EventKind::FocusGained:
      if (window != nullptr) {
        post(window->handle, WM_ACTIVATE, event.kind == sdl::EventKind::FocusLost ? WA_INACTIVE : WA_ACTIVE,
             0);
      }
      if (event.kind == sdl::EventKind::FocusLost) {
        forget_held_keys();
      }
      return;
    case sdl::EventKind::Minimized:
      if (window != nullptr) {
        post(window->handle, WM_SIZE, SIZE_MINIMIZED, 0);
      }
      return;
    case sdl::EventKind::Restored:
      if (window != nullptr) {
        RECT client;
        GetClientRect(window->handle, &client);
        post(window->handle, WM_SIZE, SIZE_RESTORED,
             MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
        invalidate(*window, nullptr, true);
        window->needs_present = true;
      }
      return;
    default:
      break;
  }
  const bool is_key = event.kind == sdl::EventKind::KeyDown || event.kind == sdl::EventKind::KeyUp;
  const bool is_text = event.kind == sdl::EventKind::TextInput;
  if (is_key || is_text) {
    // A key that names no window of ours goes to the main window, as keyboard focus would.
    if (window == nullptr) {
      window = find_window(main_window());
    }
  }
  if (!modal_handlers().empty()) {
    // Copy: the handler may end the modal loop, which pops itself.
    InputHandler handler = modal_handlers().back();
    note_key_event(event);
    handler(event, window != nullptr ? window->handle : nullptr);
    return;
  }
  // Typed text is for dialogs' edit boxes (a modal handler); the game's window makes characters from keys.
  if (window == nullptr || is_text) {
    return;
  }
  if (is_key) {
    queue_key(event, window->handle);
  } else {
    queue_mouse(event, *window);
  }
}

// For a process with no display yet: a post from another thread can still wake WaitMessage, and so can a
// timer.
void wait_for_post(std::optional<std::uint64_t> timeout_ms) {
  std::unique_lock lock(queue().mutex);
  const auto posted = [] { return !queue().messages.empty() || queue().quit; };
  if (timeout_ms) {
    queue().posted.wait_for(lock, std::chrono::milliseconds(*timeout_ms), posted);
  } else {
    queue().posted.wait(lock, posted);
  }
}

// How long WaitMessage may sleep: until the nearest timer is due, and no limit without one. One millisecond
// more than the timer asks, so that the wait's clock and the timers' rounding it differently never wake us
// just before the timer is due, to sleep again at once.
std::optional<std::uint64_t> sleep_limit() {
  std::optional<std::uint64_t> limit = time_to_next_timer();
  if (limit) {
    *limit += 1;
  }
  return limit;
}

}  // namespace

bool pump_events() {
  bool any = false;
  sdl::Event event;
  while (sdl::poll_event(event)) {
    handle_event(event);
    any = true;
  }
  return any;
}

void forget_messages(HWND window) {
  kill_window_timers(window);
  std::lock_guard lock(queue().mutex);
  auto& messages = queue().messages;
  messages.erase(std::remove_if(messages.begin(), messages.end(),
                                [window](const Queued& q) { return q.msg.hwnd == window; }),
                 messages.end());
}

ModalInput::ModalInput(InputHandler handler) {
  modal_handlers().push_back(std::move(handler));
}

ModalInput::~ModalInput() {
  modal_handlers().pop_back();
}

bool run_modal_loop(const std::function<bool()>& done, HWND disabled,
                    const std::function<bool(MSG&)>& take_first) {
  while (!done()) {
    MSG m;
    if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));
        return false;
      }
      if (disabled != nullptr && m.hwnd == disabled && is_input(m.message)) {
        continue;
      }
      if (take_first && take_first(m)) {
        continue;
      }
      TranslateMessage(&m);
      DispatchMessageA(&m);
      continue;
    }
    // The input just read may have been what ends the loop (a key for the box): no sleeping past it.
    if (done()) {
      break;
    }
    WaitMessage();
  }
  return true;
}

}  // namespace brixel::user

using brixel::user::queue;

// PeekMessageA: see the header for the order in which messages come.
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  brixel::user::present_windows();
  brixel::user::pump_events();
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  {
    std::lock_guard lock(queue().mutex);
    auto& messages = queue().messages;
    for (auto it = messages.begin(); it != messages.end(); ++it) {
      if (brixel::user::matches(it->msg, window, filterMin, filterMax)) {
        *message = it->msg;
        if (remove) {
          // The keyboard's state moves as the program reads the keys, as GetKeyState is documented.
          if (it->from_desktop) {
            brixel::user::note_key_message(message->message, message->wParam, message->lParam);
          }
          messages.erase(it);
        }
        return TRUE;
      }
    }
    if (queue().quit && brixel::user::in_range(WM_QUIT, filterMin, filterMax)) {
      *message = MSG{};
      message->message = WM_QUIT;
      message->wParam = static_cast<WPARAM>(queue().quit_code);
      message->time = GetTickCount();
      if (remove) {
        queue().quit = false;
      }
      return TRUE;
    }
  }
  if (window != brixel::user::kThreadMessagesOnly && brixel::user::in_range(WM_PAINT, filterMin, filterMax)) {
    const HWND to_paint = brixel::user::window_to_paint(window);
    if (to_paint != nullptr) {
      *message = MSG{};
      message->hwnd = to_paint;
      message->message = WM_PAINT;
      message->time = GetTickCount();
      return TRUE;
    }
  }
  // Last of all, a timer that is due: WM_TIMER never overtakes anything else that waits.
  if (brixel::user::in_range(WM_TIMER, filterMin, filterMax)) {
    const auto accepts = [window](HWND owner) {
      return window == brixel::user::kThreadMessagesOnly ? owner == nullptr
                                                         : window == nullptr || owner == window;
    };
    if (std::optional<MSG> timer = brixel::user::due_timer(accepts)) {
      *message = *timer;
      if (remove) {
        brixel::user::take_timer(*timer);
      }
      return TRUE;
    }
  }
  return FALSE;
}

// WaitMessage: see the header.
BOOL WaitMessage() {
  // New input counts even when a modal handler took it rather than the queue.
  if (brixel::user::pump_events() || brixel::user::anything_waiting()) {
    return TRUE;
  }
  brixel::user::present_windows();
  // One sleep for input, posts and timers alike: the wait's own timeout is the nearest timer, so an idle
  // program with no timer never wakes, and one with a timer wakes only when it is due.
  const std::optional<std::uint64_t> limit = brixel::user::sleep_limit();
  const int timeout_ms = limit ? static_cast<int>(std::min<std::uint64_t>(*limit, INT32_MAX)) : -1;
  brixel::sdl::Event event;
  if (brixel::sdl::video_started()) {
    if (brixel::sdl::wait_event(event, timeout_ms)) {
      brixel::user::handle_event(event);
    }
  } else {
    brixel::user::wait_for_post(limit);
  }
  return TRUE;
}

// PostMessageA: see the header.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    // Every window of ours is top-level.
    for (HWND each : brixel::user::window_handles()) {
      brixel::user::post(each, message, wParam, lParam);
    }
    brixel::sdl::wake();
    return TRUE;
  }
  if (window != nullptr && !brixel::user::window_exists(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  brixel::user::post(window, message, wParam, lParam);
  brixel::sdl::wake();
  return TRUE;
}

// SendMessageA: a direct call of the window procedure.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  brixel::user::Window* target = brixel::user::find_window(window);
  if (target == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  BRIXEL_TRACE(kMsg, "deliver to %p: %s", static_cast<void*>(window),
               brixel::trace::describe_message(message, wParam, lParam).c_str());
  return target->proc(window, message, wParam, lParam);
}

// TranslateMessage: see the header.
BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr) {
    return FALSE;
  }
  // A key message counts as translated whether it types anything or not; a release never types.
  if (message->message == WM_KEYUP || message->message == WM_SYSKEYUP) {
    return TRUE;
  }
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) {
    return FALSE;
  }
  // The character a US keyboard gives, by the Shift and Ctrl held when the key was read: Ctrl with a letter
  // is its control character, as Windows makes it.
  const WPARAM vk = message->wParam;
  const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
  const bool ctrl = GetKeyState(static_cast<int>(VK_CONTROL)) < 0;
  WPARAM character = 0;
  if (vk >= 'A' && vk <= 'Z') {
    character = ctrl ? vk - 'A' + 1 : shift ? vk : vk - 'A' + 'a';
  } else if (ctrl) {
    character = 0;
  } else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE ||
             vk == VK_BACK || vk == VK_TAB) {
    character = vk;
  }
  if (character == 0) {
    return TRUE;
  }
  // Ahead of the input already queued: the character belongs to the key press just taken, before its release.
  MSG typed = *message;
  typed.message = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  typed.wParam = character;
  {
    std::lock_guard lock(queue().mutex);
    queue().messages.push_front({typed, false});
  }
  return TRUE;
}

// DispatchMessageA: messages of the thread (no window) go nowhere and give 0; a WM_TIMER whose timer has a
// TIMERPROC goes to it.
LRESULT DispatchMessageA(const MSG* message) {
  if (message == nullptr) {
    return 0;
  }
  if (message->message == WM_TIMER) {
    // A timer set with a TIMERPROC calls it instead of the window's procedure (a thread's timer has no other
    // way to be heard); only a live timer's own proc is called, never an address a message merely carries.
    if (TIMERPROC proc = brixel::user::timer_proc(*message)) {
      proc(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
      return 0;
    }
  }
  if (message->hwnd == nullptr) {
    return 0;
  }
  return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

// PostQuitMessage: the quit is remembered apart from the queue and comes once the queue is empty.
void PostQuitMessage(int exitCode) {
  {
    std::lock_guard lock(queue().mutex);
    queue().quit = true;
    queue().quit_code = exitCode;
  }
  queue().posted.notify_all();
  brixel::sdl::wake();
}
