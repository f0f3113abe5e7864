// Observations of timers and menu marks: where WM_TIMER comes among posted messages and painting, one message
// for a late timer, KillTimer's failures, and GetMenuState after CheckMenuItem and CheckMenuRadioItem.
#include "tests/conformance/observe.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/winapi.h"
#endif

#include <cstdio>
#include <string>

namespace {

// The game's command ids for the speed game's Level and Time items and Sound On (shell/resource.h).
constexpr UINT kLevel1 = 40016;
constexpr UINT kLevel3 = 40018;
constexpr UINT kLevel5 = 40020;
constexpr UINT kLevel6 = 40021;
constexpr UINT kTime2 = 40013;
constexpr UINT kSoundOn = 40008;

std::string seen;

void note(const char* what) {
  seen += seen.empty() ? "" : ", ";
  seen += what;
}

// Writes down the messages of interest: timers with their id, paints, and our own posted ones.
LRESULT CALLBACK TimerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  char text[48];
  switch (message) {
    case WM_TIMER:
      std::snprintf(text, sizeof text, "WM_TIMER %u", static_cast<unsigned>(wParam));
      note(text);
      return 0;
    case WM_PAINT: {
      note("WM_PAINT");
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    default:
      if (message >= WM_USER && message < WM_USER + 100) {
        std::snprintf(text, sizeof text, "WM_USER+%u", message - WM_USER);
        note(text);
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Dispatches everything waiting, as the game's loop does; takes what was written down.
std::string drain() {
  MSG message;
  for (int guard = 0; guard < 1000 && PeekMessageA(&message, NULL, 0, 0, PM_REMOVE); ++guard) {
    DispatchMessageA(&message);
  }
  std::string taken = seen.empty() ? "none" : seen;
  seen.clear();
  return taken;
}

// Lets `ms` pass without taking any message, as a busy program would.
void busy_for(DWORD ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
  }
}

// Sleeps in WaitMessage until a WM_TIMER waits, for at most two seconds; whether it came.
bool wait_for_timer() {
  const DWORD start = GetTickCount();
  MSG message;
  while (!PeekMessageA(&message, NULL, WM_TIMER, WM_TIMER, PM_NOREMOVE)) {
    if (GetTickCount() - start > 2000) {
      return false;
    }
    WaitMessage();
  }
  return true;
}

void observe_error(const char* key, unsigned long long result) {
  observe("%s = %llu error %lu", key, result, static_cast<unsigned long>(GetLastError()));
}

void observe_timers(HWND window) {
  drain();
  observe("timer.set.result = %llu", static_cast<unsigned long long>(SetTimer(window, 7, 20, NULL)));
  observe("timer.wait = %s", wait_for_timer() ? "woke for WM_TIMER" : "no WM_TIMER in 2 s");
  // Due now, with a posted message and a paint waiting as well.
  PostMessageA(window, WM_USER + 1, 0, 0);
  InvalidateRect(window, NULL, FALSE);
  observe("timer.order = %s", drain().c_str());

  // Ten periods pass without the program asking for a message: one WM_TIMER, not ten.
  busy_for(200);
  observe("timer.late = %s", drain().c_str());

  observe("timer.kill = %d", KillTimer(window, 7) ? 1 : 0);
  busy_for(60);
  observe("timer.after-kill = %s", drain().c_str());
  SetLastError(0);
  observe_error("timer.kill.again", static_cast<unsigned long long>(KillTimer(window, 7)));
  SetLastError(0);
  observe_error("timer.kill.unknown", static_cast<unsigned long long>(KillTimer(window, 12345)));
  SetLastError(0);
  observe_error("timer.set.no-window",
                static_cast<unsigned long long>(SetTimer(reinterpret_cast<HWND>(0x7A5C), 1, 20, NULL)));
}

// A wait for messages with a limit: it times out on an empty queue and returns at once for a posted one.
void observe_message_wait(HWND window) {
  drain();
  const DWORD start = GetTickCount();
  const DWORD empty = MsgWaitForMultipleObjects(0, NULL, FALSE, 100, QS_ALLINPUT);
  observe("wait.limit.empty = %lu after %s", static_cast<unsigned long>(empty),
          GetTickCount() - start >= 90 ? "the limit" : "less");
  PostMessageA(window, WM_USER + 2, 0, 0);
  observe("wait.limit.posted = %lu",
          static_cast<unsigned long>(MsgWaitForMultipleObjects(0, NULL, FALSE, 1000, QS_ALLINPUT)));
  drain();
}

void observe_state(const char* key, HMENU menu, UINT item, UINT flags) {
  observe("%s = 0x%X", key, GetMenuState(menu, item, flags));
}

// Level 1 to 6, each item's state in hexadecimal.
void observe_levels(const char* key, HMENU bar) {
  std::string states;
  for (UINT id = kLevel1; id <= kLevel6; ++id) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%X", states.empty() ? "" : " ", GetMenuState(bar, id, MF_BYCOMMAND));
    states += text;
  }
  observe("%s = %s", key, states.c_str());
}

// Places in the game's Options menu (separators count): Speed Game Settings and Sound.
constexpr UINT kSettingsPosition = 6;
constexpr UINT kSoundPosition = 9;

void observe_menus(HWND window) {
  const HMENU bar = GetMenu(window);
  observe("menu.getmenu = %s", bar != NULL ? "menu" : "NULL");
  const HMENU options = GetSubMenu(bar, 0);
  const HMENU settings = GetSubMenu(options, kSettingsPosition);
  const HMENU level = GetSubMenu(settings, 0);
  observe("menu.getsubmenu.plain-item = %s", GetSubMenu(options, 0) != NULL ? "menu" : "NULL");
  observe_state("menu.state.bar-popup", bar, 0, MF_BYPOSITION);
  observe_state("menu.state.nested-popup", options, kSettingsPosition, MF_BYPOSITION);
  observe_state("menu.state.plain", options, 0, MF_BYPOSITION);
  observe_levels("menu.levels.before", bar);

  observe("menu.radio.bycommand = %d",
          CheckMenuRadioItem(bar, kLevel1, kLevel6, kLevel3, MF_BYCOMMAND) ? 1 : 0);
  observe_levels("menu.radio.bycommand.levels", bar);
  observe("menu.radio.byposition = %d", CheckMenuRadioItem(level, 0, 5, 4, MF_BYPOSITION) ? 1 : 0);
  observe_levels("menu.radio.byposition.levels", bar);
  observe("menu.radio.check-outside = %d",
          CheckMenuRadioItem(bar, kLevel1, kLevel3, kLevel6, MF_BYCOMMAND) ? 1 : 0);
  observe_levels("menu.radio.check-outside.levels", bar);
  observe("menu.radio.two-menus = %d",
          CheckMenuRadioItem(bar, kLevel1, kTime2, kLevel1, MF_BYCOMMAND) ? 1 : 0);
  observe_levels("menu.radio.two-menus.levels", bar);

  observe("menu.check.radio-item = 0x%lX",
          static_cast<unsigned long>(CheckMenuItem(bar, kLevel5, MF_UNCHECKED)));
  observe_state("menu.check.radio-item.state", bar, kLevel5, MF_BYCOMMAND);
  observe("menu.check.plain = 0x%lX", static_cast<unsigned long>(CheckMenuItem(bar, kSoundOn, MF_CHECKED)));
  observe("menu.check.plain.again = 0x%lX",
          static_cast<unsigned long>(CheckMenuItem(bar, kSoundOn, MF_CHECKED)));
  observe_state("menu.check.plain.state", bar, kSoundOn, MF_BYCOMMAND);
  observe("menu.check.popup = 0x%lX",
          static_cast<unsigned long>(CheckMenuItem(options, kSoundPosition, MF_BYPOSITION | MF_CHECKED)));
  observe_state("menu.check.popup.state", options, kSoundPosition, MF_BYPOSITION);

  observe_state("menu.state.unknown-command", bar, 12345, MF_BYCOMMAND);
  observe_state("menu.state.past-the-end", level, 6, MF_BYPOSITION);
  observe("menu.check.unknown-command = 0x%lX",
          static_cast<unsigned long>(CheckMenuItem(bar, 12345, MF_CHECKED)));
  SetLastError(0);
  observe_error("menu.state.no-menu", GetMenuState(reinterpret_cast<HMENU>(0x7A5C), 0, MF_BYPOSITION));
}

}  // namespace

void observe_timers_menus() {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = TimerProc;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszMenuName = "Menu";
  windowClass.lpszClassName = "ConformanceTimers";
  RegisterClassA(&windowClass);
  const HWND window = CreateWindowExA(0, "ConformanceTimers", "Brixel timers", WS_SYSMENU, 0, 0, 873, 696,
                                      NULL, NULL, NULL, NULL);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  observe_timers(window);
  observe_message_wait(window);
  observe_menus(window);
  DestroyWindow(window);
  drain();
}
