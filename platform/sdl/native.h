// What a native window holds on the SDL side; shared by the SDL files of the layer only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/display_scale.h"
#include "platform/sdl/video.h"

namespace brixel::sdl {

struct NativeWindow {
  SDL_Window* window = nullptr;
  // The scene: what the layer draws, in its own pixels, whatever size the desktop gives the window.
  int width = 0;
  int height = 0;
  // Screen pixels per layer pixel asked for, across and down: the window is made this many times the scene.
  int scale = 1;
  // Where the scene sat on the surface at the last update, which presses are mapped through: what is on the
  // screen is what a press hits.
  SceneLayout layout;
  // What fills a surface larger than the scene around it: the window class's background.
  std::uint32_t margin_xrgb = 0xFFFFFF;
  // Used when the scene does not cover the surface one to one in XRGB (scaled, centred, or another format):
  // the layer draws here and the update enlarges, places and converts.
  std::vector<std::uint32_t> shadow;
  // A scaled frame waiting for conversion, when the surface is not XRGB.
  std::vector<std::uint32_t> enlarged;
};

// Ends the program when the display cannot show a window (no window surface, a failed update): one line on
// standard error saying so, and exit status 1, rather than a game that runs on with nothing to see.
[[noreturn]] void cannot_show(const char* what);
// The window's surface, never null: a window the display gives none cannot be shown (cannot_show).
SDL_Surface* window_surface(NativeWindow* window);

// The factor a new window of width x height is shown at: the user's setting, else the desktop's, cut so the
// window fits on its screen.
int choose_window_scale(SDL_Window* window, int width, int height);

// The layer's window behind an SDL window id, or null.
NativeWindow* native_window_from_id(std::uint32_t id);

// The event type that wake() pushes; 0 until the video side has started.
std::uint32_t wake_event_type();

}  // namespace brixel::sdl
