// Observations of keys and shortcuts: the game's accelerator table loaded by name, TranslateAcceleratorA on
// key messages (which become which WM_COMMAND, and what greying the item does), the characters
// TranslateMessage makes from key presses, GetKeyState, and EnableMenuItem's results.
//
// Posted key messages carry no keyboard state: Shift and Ctrl are never down while these run, so only the
// shortcuts without a modifier can fire here; the ones with Ctrl are seen refused without it. Real key
// presses would need a desktop's input, which the platform tests give ours instead.
#include "tests/conformance/observe.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/winapi.h"
#endif

#include <cstdio>
#include <string>

namespace {

// The game's command ids (shell/resource.h).
constexpr UINT kStartNormalGame = 40009;
constexpr UINT kExit = 40002;

std::string seen;

void note(const std::string& what) {
  seen += seen.empty() ? "" : ", ";
  seen += what;
}

std::string hex(unsigned long long value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llX", value);
  return text;
}

// Writes down the key, character and command messages the window gets.
LRESULT CALLBACK KeysProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      note("WM_COMMAND " + hex(wParam) + " " + hex(static_cast<unsigned long long>(lParam)));
      return 0;
    case WM_KEYDOWN:
      note("WM_KEYDOWN " + hex(wParam));
      return 0;
    case WM_SYSKEYDOWN:
      note("WM_SYSKEYDOWN " + hex(wParam));
      return 0;
    case WM_CHAR:
      note("WM_CHAR " + hex(wParam));
      return 0;
    case WM_SYSCHAR:
      note("WM_SYSCHAR " + hex(wParam));
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Dispatches everything waiting; takes what was written down.
std::string drain() {
  MSG message;
  for (int guard = 0; guard < 1000 && PeekMessageA(&message, NULL, 0, 0, PM_REMOVE); ++guard) {
    DispatchMessageA(&message);
  }
  std::string result = seen.empty() ? "nothing" : seen;
  seen.clear();
  return result;
}

// The key data a press of the key gives: repeat count 1 and the scan code.
LPARAM press_data(UINT scan) {
  return static_cast<LPARAM>(1 | (scan << 16));
}

// Posts one key message, takes it back from the queue as the game's loop does and offers it to
// TranslateAcceleratorA; a message not taken is dispatched. Observes the result and what the window got.
void observe_translate(const char* key, HWND window, HACCEL table, UINT message, WPARAM wParam,
                       LPARAM lParam) {
  drain();
  PostMessageA(window, message, wParam, lParam);
  MSG taken;
  int result = -1;
  if (PeekMessageA(&taken, window, message, message, PM_REMOVE)) {
    result = TranslateAcceleratorA(window, table, &taken);
    if (result == 0) {
      DispatchMessageA(&taken);
    }
  }
  const std::string got = drain();
  observe("%s = %d, %s", key, result, got.c_str());
}

// A posted key press through TranslateMessage: the character message it adds, if any.
void observe_typed(const char* key, HWND window, UINT message, WPARAM vk, LPARAM lParam) {
  drain();
  PostMessageA(window, message, vk, lParam);
  MSG taken;
  std::string result = "not taken";
  if (PeekMessageA(&taken, window, message, message, PM_REMOVE)) {
    result = TranslateMessage(&taken) ? "1" : "0";
    DispatchMessageA(&taken);
  }
  observe("%s = %s, %s", key, result.c_str(), drain().c_str());
}

void observe_accelerators(HWND window) {
  const HACCEL table = LoadAcceleratorsA(NULL, "Shortcuts");
  observe("keys.accel.load = %s", table != NULL ? "table" : "NULL");
  observe("keys.accel.load.any-case = %s", LoadAcceleratorsA(NULL, "sHORTCUTS") != NULL ? "table" : "NULL");
  SetLastError(0);
  const HACCEL none = LoadAcceleratorsA(NULL, "NoSuchTable");
  observe("keys.accel.load.unknown = %s error %lu", none != NULL ? "table" : "NULL",
          static_cast<unsigned long>(GetLastError()));

  observe_translate("keys.accel.f2", window, table, WM_KEYDOWN, VK_F2, press_data(0x3C));
  observe_translate("keys.accel.f1", window, table, WM_KEYDOWN, VK_F1, press_data(0x3B));
  observe_translate("keys.accel.f3", window, table, WM_KEYDOWN, VK_F3, press_data(0x3D));
  observe_translate("keys.accel.q-without-ctrl", window, table, WM_KEYDOWN, 'Q', press_data(0x10));
  observe_translate("keys.accel.f2-release", window, table, WM_KEYUP, VK_F2,
                    static_cast<LPARAM>(press_data(0x3C) | (3u << 30)));
  observe_translate("keys.accel.f2-char", window, table, WM_CHAR, VK_F2, press_data(0x3C));
  observe_translate("keys.accel.ctrl-q-char", window, table, WM_CHAR, 0x11, press_data(0x10));

  // The item greyed or disabled: the shortcut is taken, and its command does not come.
  const HMENU menu = GetMenu(window);
  EnableMenuItem(menu, kStartNormalGame, MF_BYCOMMAND | MF_GRAYED);
  observe_translate("keys.accel.f2-greyed", window, table, WM_KEYDOWN, VK_F2, press_data(0x3C));
  EnableMenuItem(menu, kStartNormalGame, MF_BYCOMMAND | MF_DISABLED);
  observe_translate("keys.accel.f2-disabled", window, table, WM_KEYDOWN, VK_F2, press_data(0x3C));
  EnableMenuItem(menu, kStartNormalGame, MF_BYCOMMAND | MF_ENABLED);
  observe_translate("keys.accel.f2-enabled-again", window, table, WM_KEYDOWN, VK_F2, press_data(0x3C));

  MSG message = {};
  message.hwnd = window;
  message.message = WM_KEYDOWN;
  message.wParam = VK_F2;
  SetLastError(0);
  const int bad_table = TranslateAcceleratorA(window, reinterpret_cast<HACCEL>(window), &message);
  observe("keys.accel.bad-table = %d error %lu", bad_table, static_cast<unsigned long>(GetLastError()));
  SetLastError(0);
  const int bad_window = TranslateAcceleratorA(reinterpret_cast<HWND>(0x7A5C), table, &message);
  observe("keys.accel.bad-window = %d error %lu", bad_window, static_cast<unsigned long>(GetLastError()));
  drain();
}

void observe_typing(HWND window) {
  observe_typed("keys.typed.a", window, WM_KEYDOWN, 'A', press_data(0x1E));
  observe_typed("keys.typed.7", window, WM_KEYDOWN, '7', press_data(0x08));
  observe_typed("keys.typed.space", window, WM_KEYDOWN, VK_SPACE, press_data(0x39));
  observe_typed("keys.typed.return", window, WM_KEYDOWN, VK_RETURN, press_data(0x1C));
  observe_typed("keys.typed.escape", window, WM_KEYDOWN, VK_ESCAPE, press_data(0x01));
  observe_typed("keys.typed.back", window, WM_KEYDOWN, VK_BACK, press_data(0x0E));
  observe_typed("keys.typed.tab", window, WM_KEYDOWN, VK_TAB, press_data(0x0F));
  observe_typed("keys.typed.f2", window, WM_KEYDOWN, VK_F2, press_data(0x3C));
  observe_typed("keys.typed.left", window, WM_KEYDOWN, VK_LEFT, press_data(0x4B) | (1 << 24));
  observe_typed("keys.typed.alt-o", window, WM_SYSKEYDOWN, 'O', press_data(0x18) | (1 << 29));
  observe_typed("keys.typed.a-release", window, WM_KEYUP, 'A',
                static_cast<LPARAM>(press_data(0x1E) | (3u << 30)));

  // Nothing is held: posted key messages press no key.
  observe("keys.state.control = %d", GetKeyState(static_cast<int>(VK_CONTROL)) < 0 ? 1 : 0);
  observe("keys.state.shift = %d", GetKeyState(static_cast<int>(VK_SHIFT)) < 0 ? 1 : 0);
  observe("keys.state.z = %d", GetKeyState('Z') < 0 ? 1 : 0);
}

void observe_enable(HWND window) {
  const HMENU bar = GetMenu(window);
  const HMENU options = GetSubMenu(bar, 0);
  const auto enable = [](HMENU menu, UINT item, UINT flags) {
    return static_cast<long>(EnableMenuItem(menu, item, flags));
  };
  observe("menu.enable.grey = %ld", enable(bar, kStartNormalGame, MF_BYCOMMAND | MF_GRAYED));
  observe("menu.enable.grey.state = 0x%X", GetMenuState(bar, kStartNormalGame, MF_BYCOMMAND));
  observe("menu.enable.grey.again = %ld", enable(bar, kStartNormalGame, MF_BYCOMMAND | MF_GRAYED));
  observe("menu.enable.disable = %ld", enable(bar, kStartNormalGame, MF_BYCOMMAND | MF_DISABLED));
  observe("menu.enable.disable.state = 0x%X", GetMenuState(bar, kStartNormalGame, MF_BYCOMMAND));
  observe("menu.enable.both = %ld", enable(bar, kStartNormalGame, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED));
  observe("menu.enable.both.state = 0x%X", GetMenuState(bar, kStartNormalGame, MF_BYCOMMAND));
  observe("menu.enable.enable = %ld", enable(bar, kStartNormalGame, MF_BYCOMMAND | MF_ENABLED));
  observe("menu.enable.enable.state = 0x%X", GetMenuState(bar, kStartNormalGame, MF_BYCOMMAND));
  observe("menu.enable.byposition = %ld", enable(options, 6, MF_BYPOSITION | MF_GRAYED));
  observe("menu.enable.byposition.state = 0x%X", GetMenuState(bar, kExit, MF_BYCOMMAND));
  observe("menu.enable.byposition.back = %ld", enable(options, 6, MF_BYPOSITION | MF_ENABLED));
  observe("menu.enable.unknown-command = %ld", enable(bar, 12345, MF_BYCOMMAND | MF_GRAYED));
  observe("menu.enable.past-the-end = %ld", enable(options, 40, MF_BYPOSITION | MF_GRAYED));
}

}  // namespace

void observe_keys() {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = KeysProc;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszMenuName = "Menu";
  windowClass.lpszClassName = "ConformanceKeys";
  RegisterClassA(&windowClass);
  const HWND window = CreateWindowExA(0, "ConformanceKeys", "Brixel keys", WS_SYSMENU, 0, 0, 873, 696, NULL,
                                      NULL, NULL, NULL);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  drain();
  observe_accelerators(window);
  observe_typing(window);
  observe_enable(window);
  DestroyWindow(window);
  drain();
}
