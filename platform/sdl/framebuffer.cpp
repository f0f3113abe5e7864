// A native window's framebuffer: the pixels the layer composes into and their one update to the screen.
#include "platform/sdl/video.h"

#include "platform/sdl/native.h"

namespace brixel::sdl {

bool framebuffer(NativeWindow* window, Framebuffer& out) {
  if (window == nullptr) {
    return false;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window->window);
  if (surface == nullptr) {
    return false;
  }
  // The usual X11 visual is XRGB already: compose straight into the pixels the update sends. Anything else,
  // ARGB included (our pixels carry no alpha), goes through a conversion at update time.
  if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
    window->shadow.clear();
    out.pixels = static_cast<std::uint32_t*>(surface->pixels);
    out.stride = surface->pitch / 4;
  } else {
    window->shadow.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    out.pixels = window->shadow.data();
    out.stride = surface->w;
  }
  out.width = surface->w;
  out.height = surface->h;
  return true;
}

bool update_framebuffer(NativeWindow* window) {
  if (window == nullptr) {
    return false;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window->window);
  if (surface == nullptr) {
    return false;
  }
  if (!window->shadow.empty() &&
      window->shadow.size() == static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h)) {
    SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGB888, window->shadow.data(), surface->w * 4,
                      surface->format->format, surface->pixels, surface->pitch);
  }
  return SDL_UpdateWindowSurface(window->window) == 0;
}

}  // namespace brixel::sdl
