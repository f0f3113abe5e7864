// Test support: feeds desktop input to the layer as if a person used it. Tests include this, never SDL.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/winapi.h"

namespace brixel::sdl {

// A left press at one window point, the mouse moved to another and let go there, at window coordinates: a
// press taken back.
void inject_window_drag(HWND window, int from_x, int from_y, int to_x, int to_y);
// A left press and release at client coordinates (below the menu bar).
void inject_click(HWND window, int client_x, int client_y);
// A left press and release at window coordinates, where y 0 to 19 is the menu bar.
void inject_window_click(HWND window, int x, int y);
// A key pressed and released: VK_RETURN, VK_ESCAPE, VK_SPACE, VK_F10, the arrows, 'A'..'Z', '0'..'9'. With
// alt the Alt key is held around it; VK_MENU alone is a tap of Alt.
void inject_key(HWND window, unsigned vk, bool alt = false);
// A key pressed and released with Shift or Ctrl held (the modifier's own press and release around it), for
// VK_HOME, VK_END, VK_DELETE, VK_SHIFT-less arrows and letters as well as the keys above.
void inject_key_with(HWND window, unsigned vk, bool shift, bool ctrl);
// A key pressed and held, no release: with repeat, the desktop's auto-repeat of a key already down.
void inject_key_down(HWND window, unsigned vk, bool repeat = false);
// Text typed, as the desktop's input method hands it over (UTF-8, up to 31 bytes an event).
void inject_text(HWND window, const char* utf8);
// The left button pressed, moved or released at client coordinates (a drag is down, moves, up).
void inject_mouse_down(HWND window, int client_x, int client_y);
void inject_mouse_move(HWND window, int client_x, int client_y);
void inject_mouse_up(HWND window, int client_x, int client_y);
// What the window's desktop surface holds after the last present: screen pixels, the display scale included.
struct ScreenPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
};
ScreenPixels screen_pixels(HWND window);
// The desktop's close button on the window.
void inject_close(HWND window);
// The window losing or getting back the keyboard focus, minimised or shown again by the desktop.
enum class WindowChange { FocusLost, FocusGained, Minimized, Restored };
void inject_window_change(HWND window, WindowChange change);
// A close request for the whole program, as SIGTERM gives.
void inject_quit();

}  // namespace brixel::sdl
