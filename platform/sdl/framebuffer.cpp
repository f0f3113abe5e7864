// A native window's framebuffer: the pixels the layer composes into and their one update to the screen,
// enlarged on the way when the window is scaled.
#include "platform/sdl/display_scale.h"
#include "platform/sdl/native.h"
#include "platform/sdl/video.h"

namespace brixel::sdl {

bool framebuffer(NativeWindow* window, Framebuffer& out) {
  if (window == nullptr) {
    return false;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window->window);
  if (surface == nullptr) {
    return false;
  }
  // The layer sees the window at its own size; the screen's pixels are `scale` times as many each way.
  const int width = surface->w / window->scale;
  const int height = surface->h / window->scale;
  // The usual X11 visual is XRGB already: an unscaled window is composed straight into the pixels the update
  // sends. Anything else, ARGB included (our pixels carry no alpha), goes through the shadow.
  if (window->scale == 1 && surface->format->format == SDL_PIXELFORMAT_RGB888) {
    window->shadow.clear();
    out.pixels = static_cast<std::uint32_t*>(surface->pixels);
    out.stride = surface->pitch / 4;
  } else {
    window->shadow.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    out.pixels = window->shadow.data();
    out.stride = width;
  }
  out.width = width;
  out.height = height;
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
  const int scale = window->scale;
  const int width = surface->w / scale;
  const int height = surface->h / scale;
  if (!window->shadow.empty() &&
      window->shadow.size() == static_cast<size_t>(width) * static_cast<size_t>(height)) {
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888;
    if (scale == 1) {
      SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, window->shadow.data(), width * 4,
                        surface->format->format, surface->pixels, surface->pitch);
    } else if (direct) {
      enlarge_pixels(window->shadow.data(), width, height, width,
                     static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, scale);
    } else {
      const int big_width = width * scale;
      const int big_height = height * scale;
      window->enlarged.resize(static_cast<size_t>(big_width) * static_cast<size_t>(big_height));
      enlarge_pixels(window->shadow.data(), width, height, width, window->enlarged.data(), big_width, scale);
      SDL_ConvertPixels(big_width, big_height, SDL_PIXELFORMAT_RGB888, window->enlarged.data(), big_width * 4,
                        surface->format->format, surface->pixels, surface->pitch);
    }
  }
  return SDL_UpdateWindowSurface(window->window) == 0;
}

}  // namespace brixel::sdl
