// Timers: where WM_TIMER comes among the other messages (on a fake clock), one per timer however late,
// KillTimer, timers ending with their window, TIMERPROC, and the real wait waking for a timer.
#include <sstream>
#include <string>

#include "platform/user/timer.h"
#include "platform/winapi.h"
#include "testing/input/test_input.h"
#include "tests/platform/user/window_testing.h"

namespace brixel::testing {
namespace {

std::uint64_t fake_now = 0;

class TimerTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fake_now = 1'000'000;
    user::set_timer_clock([] { return fake_now; });
  }
  void TearDown() override {
    WindowTest::TearDown();
    user::set_timer_clock(nullptr);
  }

  // Takes and dispatches everything there is, as the game's loop does; names what was taken, in order.
  static std::string drain() {
    std::ostringstream seen;
    MSG m;
    for (int guard = 0; guard < 100 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
      seen << (seen.tellp() > 0 ? " " : "") << name(m);
      if (m.message != WM_QUIT) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
    }
    return seen.str();
  }

  static std::string name(const MSG& m) {
    switch (m.message) {
      case WM_TIMER:
        return "timer" + std::to_string(m.wParam);
      case WM_PAINT:
        return "paint";
      case WM_QUIT:
        return "quit";
      case WM_LBUTTONDOWN:
        return "down";
      case WM_LBUTTONUP:
        return "up";
      default:
        return m.message >= WM_USER ? "user" + std::to_string(m.message - WM_USER)
                                    : std::to_string(m.message);
    }
  }
};

TEST_F(TimerTest, TimerMessagesComeLastAndOncePerDueTimer) {
  struct Case {
    const char* what;
    bool post;        // WM_USER+1 posted
    bool click;       // a press and release from the desktop
    bool invalidate;  // the window waits for WM_PAINT
    bool quit;
    std::uint64_t advance;  // ms on the clock after the timers were set: 1 every 100 ms, 2 every 30 ms
    const char* expected;
  };
  const Case cases[] = {
      {"not yet due", true, false, false, false, 29, "user1"},
      {"after a posted message", true, false, false, false, 30, "user1 timer2"},
      {"after input", false, true, false, false, 30, "down up timer2"},
      {"after paint", false, false, true, false, 30, "paint timer2"},
      {"after everything else", true, true, true, true, 30, "user1 down up quit paint timer2"},
      {"the most overdue first", false, false, false, false, 100, "timer2 timer1"},
  };
  create_shown_window();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t start = fake_now;
    ASSERT_EQ(SetTimer(window_, 1, 100, nullptr), UINT_PTR{1});
    ASSERT_EQ(SetTimer(window_, 2, 30, nullptr), UINT_PTR{2});
    if (c.post) {
      PostMessageA(window_, WM_USER + 1, 0, 0);
    }
    if (c.click) {
      sdl::inject_click(window_, 10, 10);
    }
    if (c.invalidate) {
      InvalidateRect(window_, nullptr, FALSE);
    }
    if (c.quit) {
      PostQuitMessage(0);
    }
    fake_now = start + c.advance;
    EXPECT_EQ(drain(), c.expected);
    EXPECT_TRUE(KillTimer(window_, 1));
    EXPECT_TRUE(KillTimer(window_, 2));
    fake_now += 1000;
  }
}

TEST_F(TimerTest, ALateTimerGivesOneMessageAndKeepsItsPhase) {
  create_shown_window();
  const std::uint64_t start = fake_now;
  SetTimer(window_, 7, 100, nullptr);

  // Looked at without taking it, the timer stays due.
  fake_now = start + 100;
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.hwnd, window_);
  EXPECT_EQ(m.wParam, UINT_PTR{7});
  EXPECT_EQ(m.lParam, 0);
  EXPECT_EQ(drain(), "timer7");

  // Ten and a half periods late: one message, the next due at the following whole period.
  fake_now = start + 1150;
  EXPECT_EQ(drain(), "timer7");
  fake_now = start + 1199;
  EXPECT_EQ(drain(), "");
  fake_now = start + 1200;
  EXPECT_EQ(drain(), "timer7");

  // Set again, the timer starts afresh with its new period; a period below the minimum is the minimum.
  SetTimer(window_, 7, 0, nullptr);
  fake_now += USER_TIMER_MINIMUM - 1;
  EXPECT_EQ(drain(), "");
  fake_now += 1;
  EXPECT_EQ(drain(), "timer7");
}

TEST_F(TimerTest, KillTimerEndsATimerAndRefusesOneThatIsNotThere) {
  create_shown_window();
  SetTimer(window_, 3, 50, nullptr);
  fake_now += 60;
  // Due but killed before it was taken: nothing comes.
  EXPECT_TRUE(KillTimer(window_, 3));
  EXPECT_EQ(drain(), "");

  SetLastError(0);
  EXPECT_FALSE(KillTimer(window_, 3));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(KillTimer(window_, 99));
  EXPECT_FALSE(KillTimer(nullptr, 3)) << "a window's timer is not the thread's";

  // A window's timers go with it, and a gone window takes no new one.
  SetTimer(window_, 4, 50, nullptr);
  const HWND gone = window_;
  DestroyWindow(window_);
  fake_now += 60;
  EXPECT_EQ(drain(), "");
  EXPECT_FALSE(KillTimer(gone, 4));
  SetLastError(0);
  EXPECT_EQ(SetTimer(gone, 4, 50, nullptr), UINT_PTR{0});
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

int proc_calls = 0;
HWND proc_window = nullptr;
UINT_PTR proc_id = 0;
void CALLBACK count_proc(HWND window, UINT message, UINT_PTR id, DWORD) {
  EXPECT_EQ(message, WM_TIMER);
  ++proc_calls;
  proc_window = window;
  proc_id = id;
}

TEST_F(TimerTest, ATimerProcIsCalledInsteadOfTheWindowProcedure) {
  create_shown_window();
  proc_calls = 0;
  SetTimer(window_, 5, 20, count_proc);
  const UINT_PTR thread_timer = SetTimer(nullptr, 5, 20, count_proc);
  EXPECT_NE(thread_timer, UINT_PTR{0});
  fake_now += 20;
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(&count_proc));
  DispatchMessageA(&m);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageA(&m);
  EXPECT_EQ(proc_calls, 2);
  EXPECT_EQ(received_of({WM_TIMER}), std::vector<UINT>{});

  // Only the thread's timers come for a filter that asks for the thread's messages.
  fake_now += 20;
  ASSERT_TRUE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.wParam, thread_timer);
  DispatchMessageA(&m);
  EXPECT_EQ(proc_window, nullptr);
  EXPECT_EQ(proc_id, thread_timer);
  EXPECT_TRUE(KillTimer(nullptr, thread_timer));
}

// On the real clock: the sleep ends when the timer is due, inside the main loop and inside a modal loop.
TEST_F(WindowTest, WaitingWakesForATimerInTheMainLoopAndInAMessageBox) {
  create_shown_window();
  SetTimer(window_, 9, 30, nullptr);
  int waits = 0;
  MSG m;
  while (!PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE) && waits < 50) {
    WaitMessage();
    ++waits;
  }
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_LE(waits, 2) << "the wait woke before the timer was due";

  // The owner of an open message box still gets its timer; the third one closes the box.
  int ticks = 0;
  hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_TIMER && ++ticks == 3) {
      sdl::inject_key(window, VK_RETURN);
    }
    return std::nullopt;
  };
  EXPECT_EQ(MessageBoxA(window_, "Waiting for three ticks", "Timer", MB_OK), IDOK);
  EXPECT_EQ(ticks, 3);
  KillTimer(window_, 9);
}

}  // namespace
}  // namespace brixel::testing
