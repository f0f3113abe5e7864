// Timers: when each is due, which one the next WM_TIMER is for, and the clock they run on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/winapi.h"

namespace brixel::user {

// Milliseconds on a monotonic clock. Tests put a fake clock in its place so that order and lateness can be
// set exactly; an empty function puts the real one back.
using TimerClock = std::function<std::uint64_t()>;
void set_timer_clock(TimerClock clock);

// The WM_TIMER that is due now for a window `accepts` takes (NULL for the thread's own timers), the most
// overdue first. Made, not taken: the timer stays due until take_timer.
std::optional<MSG> due_timer(const std::function<bool(HWND)>& accepts);
// A WM_TIMER was removed from the queue: its timer moves on by whole periods past now.
void take_timer(const MSG& message);
// Milliseconds until the nearest timer is due: nothing with no timer at all, 0 when one is due now.
std::optional<std::uint64_t> time_to_next_timer();

// The TIMERPROC that a WM_TIMER message names, when it is still that live timer's; null otherwise.
TIMERPROC timer_proc(const MSG& message);

// A window that is going away takes its timers with it.
void kill_window_timers(HWND window);

}  // namespace brixel::user
