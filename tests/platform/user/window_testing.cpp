// The recording window procedure and the fixture shared by the window tests.
#include "tests/platform/user/window_testing.h"

#include <cstdlib>

namespace brixel::testing {

// These are globals because recording_procedure is a plain function registered with the class and
// cannot reach the fixture. SetUp clears both.
std::vector<Received> received;
std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> hook;

namespace {

constexpr const char* kClassName = "BrixelTestWindow";

// Each message is recorded before the hook sees it, so received also lists the messages the hook
// answers. When the hook returns nullopt, DefWindowProcA handles the message.
LRESULT CALLBACK recording_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  received.push_back({message, wParam, lParam});
  if (hook) {
    if (std::optional<LRESULT> answer = hook(window, message, wParam, lParam)) {
      return *answer;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// The outer loop runs over received, so the output keeps arrival order, not the order of kinds. A
// kind listed twice is pushed twice.
std::vector<UINT> received_of(std::initializer_list<UINT> kinds) {
  std::vector<UINT> out;
  for (const Received& r : received) {
    for (UINT kind : kinds) {
      if (r.message == kind) {
        out.push_back(r.message);
      }
    }
  }
  return out;
}

void WindowTest::SetUp() {
  // Tests run without a desktop: SDL's dummy driver, asked for by name as the layer requires.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The class is registered once per process, because a second RegisterClassA fails with
  // ERROR_CLASS_ALREADY_EXISTS.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = recording_procedure;
    // The white brush is what erasing fills with, which the tests compare against kWhite.
    // lpszMenuName gives the window its menu strip.
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = "Menu";
    windowClass.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    registered = true;
  }
  received.clear();
  hook = nullptr;
}

void WindowTest::TearDown() {
  hook = nullptr;
  // Some tests have already destroyed the window before TearDown runs.
  if (IsWindow(window_)) {
    DestroyWindow(window_);
  }
  // Leave nothing for the next test, a pending quit included.
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
}

HWND WindowTest::create_window() {
  window_ = CreateWindowExA(0, kClassName, "Brixel test", WS_SYSMENU, 0, 0, 873, 696, nullptr, nullptr,
                            nullptr, nullptr);
  EXPECT_NE(window_, nullptr);
  return window_;
}

HWND WindowTest::create_shown_window() {
  create_window();
  ShowWindow(window_, SW_SHOWDEFAULT);
  UpdateWindow(window_);
  dispatch_all();
  received.clear();
  return window_;
}

// No TranslateMessage is called here, so a key taken this way never produces WM_CHAR.
std::optional<MSG> WindowTest::next_message() {
  MSG m;
  if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    return m;
  }
  return std::nullopt;
}

void WindowTest::dispatch_all() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

}  // namespace brixel::testing
