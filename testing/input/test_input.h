// Test support: feeds desktop input to the layer as if a person used it. Tests include this, never SDL.
#pragma once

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
// The desktop's close button on the window.
void inject_close(HWND window);
// A close request for the whole program, as SIGTERM gives.
void inject_quit();

}  // namespace brixel::sdl
