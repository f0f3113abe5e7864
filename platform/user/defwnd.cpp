// DefWindowProcA: what a window does with the messages its procedure leaves alone.
#include "platform/user/menubar.h"
#include "platform/user/window.h"

// DefWindowProcA: see the header for the messages handled.
LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  brixel::user::Window* window = brixel::user::find_window(handle);
  if (window == nullptr) {
    return 0;
  }
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(handle);
      return 0;
    case WM_PAINT: {
      // A procedure that does not paint still validates, or WM_PAINT would come for ever.
      PAINTSTRUCT paint;
      BeginPaint(handle, &paint);
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      if (window->background == nullptr) {
        return 0;
      }
      RECT client{0, 0, window->client_width, window->client_height};
      FillRect(reinterpret_cast<HDC>(wParam), &client, window->background);
      return 1;
    }
    case WM_NCLBUTTONDOWN:
      if (wParam == HTMENU && window->menu_bar != nullptr) {
        return brixel::user::menu_bar_press(*window->menu_bar, static_cast<short>(LOWORD(lParam)),
                                            static_cast<short>(HIWORD(lParam)));
      }
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (window->menu_bar != nullptr) {
        return brixel::user::menu_bar_key(*window->menu_bar, message, wParam, lParam);
      }
      return 0;
    default:
      return 0;
  }
}
