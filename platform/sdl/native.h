// What a native window holds on the SDL side; shared by the SDL files of the layer only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/video.h"

namespace brixel::sdl {

struct NativeWindow {
  SDL_Window* window = nullptr;
  // Screen pixels per layer pixel, across and down: the window is this many times the size the layer sees.
  int scale = 1;
  // Used when the window is scaled or its surface is not XRGB: the layer draws here and the update enlarges
  // and converts.
  std::vector<std::uint32_t> shadow;
  // A scaled frame waiting for conversion, when the surface is not XRGB.
  std::vector<std::uint32_t> enlarged;
};

// The factor a new window of width x height is shown at: the user's setting, else the desktop's, cut so the
// window fits on its screen.
int choose_window_scale(SDL_Window* window, int width, int height);

// The layer's window behind an SDL window id, or null.
NativeWindow* native_window_from_id(std::uint32_t id);

// The event type that wake() pushes; 0 until the video side has started.
std::uint32_t wake_event_type();

}  // namespace brixel::sdl
