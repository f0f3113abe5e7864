// SetTimer and KillTimer: the table of timers that PeekMessageA turns into WM_TIMER and WaitMessage sleeps
// on.
#include "platform/user/timer.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/kernel/last_error.h"
#include "platform/kernel/trace.h"
#include "platform/user/window.h"

namespace brixel::user {
namespace {

// One entry per window and id pair: find_timer matches both, so two windows may each hold a timer
// with the same id.
struct Timer {
  HWND window = nullptr;  // NULL for a timer of the thread
  UINT_PTR id = 0;
  // In milliseconds, as SetTimer clamped it; due is the absolute time of the next firing on
  // now()'s clock.
  std::uint64_t period = 0;
  std::uint64_t due = 0;  // on the timer clock
  TIMERPROC proc = nullptr;
};

// Timers belong to the thread that runs the windows, the main thread: no lock.
struct Timers {
  // The order breaks ties: due_timer keeps the first of several equally due timers, so the one set
  // earliest wins.
  std::vector<Timer> list;  // in the order they were set
  UINT_PTR next_thread_id = 1;
  TimerClock clock;
};

Timers& timers() {
  static Timers* t = new Timers;
  return *t;
}

std::uint64_t monotonic_ms() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::uint64_t now() {
  // An empty TimerClock converts to false, so clearing the clock falls back to the steady clock.
  return timers().clock ? timers().clock() : monotonic_ms();
}

Timer* find_timer(HWND window, UINT_PTR id) {
  for (Timer& t : timers().list) {
    if (t.window == window && t.id == id) {
      return &t;
    }
  }
  return nullptr;
}

UINT_PTR new_thread_timer_id() {
  Timers& all = timers();
  // Skips 0, which SetTimer returns on failure, and any id a thread timer still holds: with 1 and
  // 2 in use and next at 1, this returns 3 and leaves next at 4.
  while (all.next_thread_id == 0 || find_timer(nullptr, all.next_thread_id) != nullptr) {
    ++all.next_thread_id;
  }
  return all.next_thread_id++;
}

}  // namespace

void set_timer_clock(TimerClock clock) {
  timers().clock = std::move(clock);
}

std::optional<MSG> due_timer(const std::function<bool(HWND)>& accepts) {
  const std::uint64_t at = now();
  const Timer* chosen = nullptr;
  for (const Timer& t : timers().list) {
    // Only a strictly earlier due replaces the choice, and accepts is asked last, only for a timer
    // that would otherwise win.
    if (t.due <= at && (chosen == nullptr || t.due < chosen->due) && accepts(t.window)) {
      chosen = &t;
    }
  }
  if (chosen == nullptr) {
    return std::nullopt;
  }
  MSG m{};
  m.hwnd = chosen->window;
  m.message = WM_TIMER;
  m.wParam = chosen->id;
  // The procedure rides in lParam so timer_proc can later check it against the live timer.
  m.lParam = reinterpret_cast<LPARAM>(chosen->proc);
  m.time = GetTickCount();
  return m;
}

void take_timer(const MSG& message) {
  Timer* t = find_timer(message.hwnd, message.wParam);
  if (t == nullptr) {
    return;
  }
  const std::uint64_t at = now();
  // For period 100, due 1000 and now 1250: (250 / 100 + 1) * 100 = 300, so due becomes 1300. A
  // timer re-set after the message was made is not due and keeps its new schedule.
  if (t->due <= at) {
    // However late, one WM_TIMER: the periods missed meanwhile are passed over, not made up.
    t->due += ((at - t->due) / t->period + 1) * t->period;
  }
}

std::optional<std::uint64_t> time_to_next_timer() {
  if (timers().list.empty()) {
    return std::nullopt;
  }
  const std::uint64_t at = now();
  std::uint64_t nearest = UINT64_MAX;
  for (const Timer& t : timers().list) {
    // An overdue timer counts as 0, so a caller waiting this long does not sleep.
    nearest = std::min(nearest, t.due <= at ? 0 : t.due - at);
  }
  return nearest;
}

TIMERPROC timer_proc(const MSG& message) {
  const Timer* t = find_timer(message.hwnd, message.wParam);
  const auto named = reinterpret_cast<TIMERPROC>(message.lParam);
  // Null when the timer is gone or was re-set with another procedure, so a stale message yields no
  // procedure.
  return t != nullptr && named != nullptr && t->proc == named ? named : nullptr;
}

void kill_window_timers(HWND window) {
  auto& list = timers().list;
  std::erase_if(list, [window](const Timer& t) { return t.window == window; });
}

}  // namespace brixel::user

using brixel::user::timers;

// SetTimer: see the header.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  // A NULL window is allowed: it makes a timer of the thread.
  if (window != nullptr && brixel::user::find_window(window) == nullptr) {
    brixel::kernel::set_last_error(ERROR_INVALID_WINDOW_HANDLE, "SetTimer: the handle names no window");
    return 0;
  }
  const UINT period = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  brixel::user::Timer* timer = brixel::user::find_timer(window, id);
  if (timer == nullptr) {
    // A new thread timer ignores the caller's id and gets a fresh one; a match on an existing
    // thread timer keeps its id.
    if (window == nullptr) {
      id = brixel::user::new_thread_timer_id();
    }
    timers().list.push_back({window, id, 0, 0, nullptr});
    timer = &timers().list.back();
  }
  timer->period = period;
  // Re-setting an existing timer restarts its countdown from now.
  timer->due = brixel::user::now() + period;
  timer->proc = proc;
  BRIXEL_TRACE(kMsg, "timer %llu of %p set: every %u ms", static_cast<unsigned long long>(id),
               static_cast<void*>(window), period);
  return id;
}

// KillTimer: see the header.
BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& list = timers().list;
  const auto before = list.size();
  std::erase_if(list, [&](const brixel::user::Timer& t) { return t.window == window && t.id == id; });
  // Nothing erased means no timer had that window and id.
  if (list.size() == before) {
    brixel::kernel::set_last_error(ERROR_INVALID_PARAMETER, "KillTimer: no timer has that window and id");
    return FALSE;
  }
  return TRUE;
}
