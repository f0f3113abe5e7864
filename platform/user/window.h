// The layer's windows: what each one holds, and how the rest of the window side finds them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/pixel_memory.h"
#include "platform/gdi/surface.h"
#include "platform/winapi.h"

namespace brixel::sdl {
struct NativeWindow;
}

namespace brixel::user {

struct MenuBar;
struct Overlay;

// Fixed frame metrics: the desktop draws the frame and caption, we keep their sizes so a window's outer size
// gives the same client area as it would on the system the game was written for.
constexpr int kFrameBorder = 4;
constexpr int kCaptionHeight = 23;
// Beyond this a client side is cut: no desktop shows more, and it bounds the memory a window takes.
constexpr int kMaxClientSide = 16384;

struct Window {
  Window();
  ~Window();

  HWND handle = nullptr;
  WNDPROC proc = nullptr;
  HBRUSH background = nullptr;
  std::string title;
  DWORD style = 0;
  int client_width = 0;
  int client_height = 0;
  int menu_height = 0;  // the strip above the client area; 0 without a menu bar
  sdl::NativeWindow* native = nullptr;
  std::uint32_t native_id = 0;

  // The game's own picture of its client area; device contexts draw here, never on the screen itself.
  gdi::PixelStorage client_pixels;
  gdi::Surface client;

  bool visible = false;
  bool shown_before = false;
  bool destroying = false;
  bool invalid = false;  // part of the client area waits for WM_PAINT
  bool erase = false;    // ...and its background for WM_ERASEBKGND
  RECT update{};         // bounding box of the invalid part

  std::vector<HDC> dcs;  // contexts handed out on the client surface, deleted with the window
  std::unique_ptr<MenuBar> menu_bar;
  std::vector<Overlay*> overlays;  // drawn over the window at present time, last on top
  bool needs_present = false;      // something other than the client surface changed

  // Dialogs and their controls have no desktop window: their dialog draws them in an overlay of the
  // top-level window below. Never shown through ShowWindow, never sent WM_PAINT.
  bool inner = false;
  HWND parent = nullptr;  // a control's dialog, a dialog's owner
};

// The window a handle names, or null. Main thread only.
Window* find_window(HWND handle);
Window* find_window_by_native_id(std::uint32_t id);
// Every open window, oldest first. Safe from any thread.
std::vector<HWND> window_handles();
// The program's main window: the oldest one still open, or NULL.
HWND main_window();
// Safe from any thread.
bool window_exists(HWND handle);

// A window without a desktop window of its own, for a dialog or a control (see Window::inner).
HWND create_inner_window(WNDPROC proc, HWND parent, DWORD style, int width, int height);
// The desktop window an inner window is drawn in (itself for a top-level one); NULL for none.
HWND top_level_window(HWND handle);

// Adds to the part waiting for WM_PAINT (NULL rect: the whole client area).
void invalidate(Window& window, const RECT* rect, bool erase);

// Sends WM_ERASEBKGND now with a context on the client area; the erase stays due when the procedure left
// the background alone. The window may be gone afterwards.
void erase_background(Window& window);

// A new device context on the window's client surface, remembered so the window's end can delete it.
HDC window_dc(Window& window);

// Closes every window still open, without messages, and lets go of the display; for the process's end.
void shut_down();

// What a window shows right now, composed as the next present would (menu bar, client area, overlays).
struct WindowPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row-major
  std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};
WindowPixels window_pixels(HWND handle);

}  // namespace brixel::user
