// The program's class and icon handed to SDL, so task bars show and group the window under its launcher.
#include "platform/sdl/window_identity.h"

#include <cstdlib>

#include "platform/identity.h"

namespace brixel::sdl {

void apply_program_class() {
  const char* id = platform::program_identity().app_id;
  if (id == nullptr || id[0] == '\0') {
    return;
  }
  // SDL 2.26 reads these from the environment when it creates a window; the last argument keeps a value the
  // user set.
  ::setenv("SDL_VIDEO_X11_WMCLASS", id, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", id, 0);
}

void apply_program_icon(SDL_Window* window) {
  const platform::ProgramIdentity& identity = platform::program_identity();
  if (window == nullptr || identity.icon == nullptr || identity.icon_size <= 0) {
    return;
  }
  const int side = identity.icon_size;
  // SDL only reads the pixels while it converts them into the window's property.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(identity.icon), side,
                                                            side, 32, side * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface != nullptr) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
}

}  // namespace brixel::sdl
