// A window that opens the game's dialogs from a menu-like command, for measuring them: how long from the
// command to the dialog's first whole frame on the screen, beside one whole-window present (the floor), and
// (--idle [template]) a dialog, the name entry unless told, left open for the CPU it costs while nobody
// touches it; a person (or xdotool) can use it, and what ended it is printed. Texts are in the language
// LANGUAGE (or the locale) chooses.
// Needs a display: window_bench.sh runs it under Xvfb.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/resources/translation.h"
#include "platform/winapi.h"
#include "shell/resource.h"

namespace {

constexpr UINT kOpenCommand = 40100;  // as a menu item would send it; the parameter is the template
constexpr UINT kFirstFrame = WM_USER + 60;
constexpr int kRounds = 40;

using Clock = std::chrono::steady_clock;
Clock::time_point commandPosted;
std::vector<double> openMs;
bool idle = false;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The dialog posts itself a message while WM_INITDIALOG runs. It arrives when the dialog's loop first asks
// for a message, which is after the loop has put the dialog's first frame on the screen.
INT_PTR CALLBACK MeasuredDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    PostMessageA(dialog, kFirstFrame, 0, 0);
    return TRUE;
  }
  if (message == kFirstFrame) {
    if (!idle) {
      openMs.push_back(ms_since(commandPosted));
      EndDialog(dialog, IDOK);
    } else {
      std::printf("ready\n");
      std::fflush(stdout);
    }
    return TRUE;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    char text[128] = "";
    GetDlgItemTextA(dialog, IDC_NAME_EDIT, text, sizeof text);
    std::printf("ended by %u, name \"%s\"\n", LOWORD(wParam), text);
    std::fflush(stdout);
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kOpenCommand) {
    DialogBoxParamA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(lParam)), window, MeasuredDialogProc, 0);
    return 0;
  }
  if (message == WM_PAINT) {
    // The whole client area painted: the floor's present carries every pixel, as a dialog's first frame may.
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  // The dialogs in the player's language, from the build's catalogues, as the game shows them.
  brixel::resources::start_translations("brixel", BRIXEL_LOCALE_DIR);
  idle = std::strncmp(commandLine, "--idle", 6) == 0;
  const int idleTemplate = idle && commandLine[6] == ' ' ? std::atoi(commandLine + 7) : IDD_NAME_ENTRY;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = OwnerProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszMenuName = "Menu";
  windowClass.lpszClassName = "DialogWindow";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "DialogWindow", "dialog window", WS_SYSMENU, 0, 0, 873, 696, nullptr,
                                nullptr, instance, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "dialog_window: no window (%lu)\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  pump();

  if (idle) {
    // Opened, then left alone until the benchmark ends the process.
    PostMessageA(window, WM_COMMAND, kOpenCommand, idleTemplate);
    pump();
    return 0;
  }

  // The floor: the whole window repainted and put on the screen (UpdateWindow returns once it is there).
  std::vector<double> presentMs;
  for (int i = 0; i < kRounds; ++i) {
    const Clock::time_point start = Clock::now();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    presentMs.push_back(ms_since(start));
    pump();
  }
  const int templates[] = {IDD_ABOUT, IDD_HIGHSCORES, IDD_NAME_ENTRY};
  const char* names[] = {"About (103)", "Highscores (106)", "name entry (107)"};
  const double floor = median(presentMs);
  std::printf("Command to a dialog's first whole frame on the screen, median of %d, in ms (goal <= 16):\n",
              kRounds);
  for (int t = 0; t < 3; ++t) {
    openMs.clear();
    for (int i = 0; i < kRounds; ++i) {
      commandPosted = Clock::now();
      PostMessageA(window, WM_COMMAND, kOpenCommand, templates[t]);
      pump();
    }
    const double open = median(openMs);
    std::printf("  %-18s %7.2f ms   floor (one whole-window present) %6.2f ms   ratio %5.1f\n", names[t],
                open, floor, floor > 0 ? open / floor : 0);
  }
  return 0;
}
