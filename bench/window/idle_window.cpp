// A window at rest in its message loop, for measuring what waiting costs: with WaitMessage (the default),
// with a 1 s timer running as well (--timer), or polling PeekMessageA without pause (--poll), as a loop that
// never waits would. --sleep-floor is the floor for the timer: no window, a sleep of one second at a time.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/winapi.h"

namespace {

bool polling = false;

LRESULT CALLBACK IdleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  polling = std::strcmp(commandLine, "--poll") == 0;
  if (std::strcmp(commandLine, "--sleep-floor") == 0) {
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = IdleWindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszMenuName = "Menu";
  windowClass.lpszClassName = "IdleWindow";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "IdleWindow", "idle window", WS_SYSMENU, 0, 0, 873, 696, nullptr, nullptr,
                                instance, nullptr);
  if (window == nullptr) {
    char reason[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0,
                   reason, sizeof reason, nullptr);
    std::fprintf(stderr, "idle_window: %s\n", reason);
    return 1;
  }
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  if (std::strcmp(commandLine, "--timer") == 0) {
    // WM_TIMER goes to DefWindowProcA, which does nothing with it: what is measured is the timer alone.
    SetTimer(window, 1, 1000, nullptr);
  }
  std::printf("ready\n");
  std::fflush(stdout);
  MSG message;
  for (;;) {
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!polling) {
        WaitMessage();
      }
      continue;
    }
    if (message.message == WM_QUIT) {
      return static_cast<int>(message.wParam);
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
