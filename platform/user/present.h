// Putting a window on the screen: its client surface, its menu bar and the overlays above them, in one
// update.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/winapi.h"

namespace brixel::user {

struct Window;

// A picture drawn over a window at present time (a message box, an open menu), never into the client
// surface: the game may repaint its whole client area while one is open, which must not wipe it.
struct Overlay {
  int x = 0;  // window coordinates of the top-left corner; y 0 is the top of the menu bar
  int y = 0;
  std::vector<std::uint32_t> pixels;
  gdi::Surface surface;  // over pixels; draw here, the dirty flag asks for a present

  void resize(int width, int height, std::uint32_t fill_xrgb);
};

// Puts the overlay on top of the window's others, or takes it off. The overlay must stay alive, at the same
// address, while it is shown.
void show_overlay(HWND window, Overlay& overlay);
void hide_overlay(HWND window, Overlay& overlay);

// Asks for the window to be shown again at the next present, for changes outside the client surface.
void request_present(HWND window);

// Every shown window with something new goes to the screen, each in one update.
void present_windows();
// The same for one window.
void present_window(HWND window);

// Composes the window into the given pixels (its menu bar, client area and overlays).
void compose(Window& window, std::uint32_t* pixels, int width, int height, int stride);

}  // namespace brixel::user
