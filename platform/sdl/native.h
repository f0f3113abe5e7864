// What a native window holds on the SDL side; shared by the SDL files of the layer only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/video.h"

namespace brixel::sdl {

struct NativeWindow {
  SDL_Window* window = nullptr;
  // Used when the window's surface is not XRGB: the layer draws here and the update converts.
  std::vector<std::uint32_t> shadow;
};

// The event type that wake() pushes; 0 until the video side has started.
std::uint32_t wake_event_type();

}  // namespace brixel::sdl
