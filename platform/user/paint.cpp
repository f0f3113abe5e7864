// Painting: the invalid part of a window, WM_PAINT through UpdateWindow and BeginPaint/EndPaint, window DCs.
#include "platform/user/window.h"

#include <algorithm>

#include "platform/kernel/trace.h"
#include "platform/user/present.h"

namespace brixel::user {

void invalidate(Window& window, const RECT* rect, bool erase) {
  RECT area{0, 0, window.client_width, window.client_height};
  if (rect != nullptr) {
    area.left = std::max(area.left, rect->left);
    area.top = std::max(area.top, rect->top);
    area.right = std::min(area.right, rect->right);
    area.bottom = std::min(area.bottom, rect->bottom);
    if (area.left >= area.right || area.top >= area.bottom) {
      return;
    }
  }
  if (window.invalid) {
    window.update.left = std::min(window.update.left, area.left);
    window.update.top = std::min(window.update.top, area.top);
    window.update.right = std::max(window.update.right, area.right);
    window.update.bottom = std::max(window.update.bottom, area.bottom);
  } else {
    window.update = area;
    window.invalid = true;
  }
  window.erase = window.erase || erase;
  BRIXEL_TRACE(kPaint, "invalidate %p: (%d, %d)-(%d, %d)%s", static_cast<void*>(window.handle), area.left,
               area.top, area.right, area.bottom, erase ? ", erase" : "");
}

void erase_background(Window& window) {
  const HWND handle = window.handle;
  HDC dc = window_dc(window);
  if (dc == nullptr) {
    return;
  }
  window.erase = false;
  // A procedure that leaves the background alone (returns 0) is asked again by BeginPaint.
  const bool erased = SendMessageA(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
  if (Window* still = find_window(handle)) {
    still->erase = still->erase || !erased;
    ReleaseDC(handle, dc);
  }
}

}  // namespace brixel::user

using brixel::user::find_window;
using brixel::user::Window;

// InvalidateRect: see the header.
BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  if (handle == nullptr) {
    for (HWND each : brixel::user::window_handles()) {
      brixel::user::invalidate(*find_window(each), rect, erase != FALSE);
    }
    return TRUE;
  }
  Window* window = find_window(handle);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  brixel::user::invalidate(*window, rect, erase != FALSE);
  return TRUE;
}

// UpdateWindow: WM_PAINT goes straight to the procedure, not through the queue, and what it painted is on the
// screen when the call returns, as on Windows. A new window then shows while its program goes on loading, and
// the display server takes in the window's frame memory then, not at the first frame after that.
BOOL UpdateWindow(HWND handle) {
  Window* window = find_window(handle);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (window->visible && window->invalid) {
    SendMessageA(handle, WM_PAINT, 0, 0);
    brixel::user::present_window(handle);
  }
  return TRUE;
}

// GetDC: a window's client area only; a NULL window (the whole screen) is not offered.
HDC GetDC(HWND handle) {
  Window* window = find_window(handle);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return brixel::user::window_dc(*window);
}

// ReleaseDC: deletes a context that GetDC or BeginPaint gave for this window.
int ReleaseDC(HWND handle, HDC dc) {
  Window* window = find_window(handle);
  if (window == nullptr || dc == nullptr) {
    return 0;
  }
  auto found = std::find(window->dcs.begin(), window->dcs.end(), dc);
  if (found == window->dcs.end()) {
    return 0;
  }
  window->dcs.erase(found);
  brixel::gdi::delete_surface_dc(dc);
  return 1;
}

// BeginPaint: see the header.
HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
  Window* window = find_window(handle);
  if (window == nullptr || paint == nullptr) {
    SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  *paint = PAINTSTRUCT{};
  const bool erase = window->erase;
  paint->rcPaint = window->invalid ? window->update : RECT{0, 0, 0, 0};
  window->invalid = false;
  window->erase = false;
  HDC dc = brixel::user::window_dc(*window);
  paint->hdc = dc;
  BRIXEL_TRACE(kPaint, "BeginPaint %p: rcPaint (%ld, %ld)-(%ld, %ld)", static_cast<void*>(handle),
               long(paint->rcPaint.left), long(paint->rcPaint.top), long(paint->rcPaint.right),
               long(paint->rcPaint.bottom));
  if (erase && dc != nullptr) {
    // Not erased by the procedure (it returned 0): the caller is told to do it.
    paint->fErase = SendMessageA(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
  }
  return dc;
}

// EndPaint: gives back the context of BeginPaint.
BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
  if (paint == nullptr) {
    return FALSE;
  }
  ReleaseDC(handle, paint->hdc);
  return TRUE;
}
