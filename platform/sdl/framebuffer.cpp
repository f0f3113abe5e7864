// A native window's framebuffer: the pixels the layer composes into and their one update to the screen,
// enlarged and centred on the way when the window is scaled or the desktop made it larger than asked.
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/display_scale.h"
#include "platform/sdl/native.h"
#include "platform/sdl/video.h"

namespace brixel::sdl {
namespace {

// Whether the layer may compose straight into the surface: the scene covers it one to one, in XRGB.
bool direct(const NativeWindow& window, const SDL_Surface& surface) {
  return window.layout == SceneLayout{} && surface.w == window.width && surface.h == window.height &&
         surface.format->format == SDL_PIXELFORMAT_RGB888;
}

// The background around a scene that does not cover the surface: four bands, not the whole surface, so the
// scene's pixels are written once.
void fill_margins(SDL_Surface* surface, const NativeWindow& window) {
  const SceneLayout& at = window.layout;
  const int scene_width = window.width * at.scale;
  const int scene_height = window.height * at.scale;
  const Uint32 colour = SDL_MapRGB(surface->format, (window.margin_xrgb >> 16) & 0xFF,
                                   (window.margin_xrgb >> 8) & 0xFF, window.margin_xrgb & 0xFF);
  const SDL_Rect bands[] = {
      {0, 0, surface->w, at.top},
      {0, at.top + scene_height, surface->w, surface->h - at.top - scene_height},
      {0, at.top, at.left, scene_height},
      {at.left + scene_width, at.top, surface->w - at.left - scene_width, scene_height},
  };
  for (const SDL_Rect& band : bands) {
    if (band.w > 0 && band.h > 0) {
      SDL_FillRect(surface, &band, colour);
    }
  }
}

}  // namespace

SDL_Surface* window_surface(NativeWindow* window) {
  // A reason SDL gives is then about this call, not one left over from an earlier one.
  SDL_ClearError();
  SDL_Surface* surface = SDL_GetWindowSurface(window->window);
  if (surface == nullptr) {
    cannot_show("the display gave the window no surface to draw on");
  }
  return surface;
}

void cannot_show(const char* what) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* error = SDL_GetError();
  std::fprintf(stderr, "brixel: cannot show the game window on the %s display: %s%s%s\n",
               driver != nullptr ? driver : "current", what, error != nullptr && error[0] != '\0' ? ": " : "",
               error != nullptr ? error : "");
  std::exit(1);
}

bool framebuffer(NativeWindow* window, Framebuffer& out) {
  if (window == nullptr) {
    return false;
  }
  SDL_Surface* surface = window_surface(window);
  window->layout = fit_scene(window->width, window->height, surface->w, surface->h);
  // The usual X11 visual is XRGB already: a window shown as asked is composed straight into the pixels the
  // update sends. Anything else, ARGB included (our pixels carry no alpha), goes through the shadow.
  if (direct(*window, *surface)) {
    window->shadow.clear();
    out.pixels = static_cast<std::uint32_t*>(surface->pixels);
    out.stride = surface->pitch / 4;
  } else {
    window->shadow.resize(static_cast<size_t>(window->width) * static_cast<size_t>(window->height));
    out.pixels = window->shadow.data();
    out.stride = window->width;
  }
  out.width = window->width;
  out.height = window->height;
  return true;
}

bool update_framebuffer(NativeWindow* window) {
  if (window == nullptr) {
    return false;
  }
  SDL_Surface* surface = window_surface(window);
  const int width = window->width;
  const int height = window->height;
  const SceneLayout at = window->layout;
  // The surface may have changed size since framebuffer() (the layout then no longer fits): the next expose
  // draws it again.
  const bool fits = static_cast<long long>(width) * at.scale + at.left <= surface->w &&
                    static_cast<long long>(height) * at.scale + at.top <= surface->h;
  if (!window->shadow.empty() && fits) {
    fill_margins(surface, *window);
    const int bytes = surface->format->BytesPerPixel;
    auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(at.top) * surface->pitch +
                   static_cast<std::ptrdiff_t>(at.left) * bytes;
    const bool xrgb = surface->format->format == SDL_PIXELFORMAT_RGB888;
    if (at.scale == 1) {
      SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, window->shadow.data(), width * 4,
                        surface->format->format, target, surface->pitch);
    } else if (xrgb) {
      enlarge_pixels(window->shadow.data(), width, height, width, reinterpret_cast<std::uint32_t*>(target),
                     surface->pitch / 4, at.scale);
    } else {
      const int big_width = width * at.scale;
      const int big_height = height * at.scale;
      window->enlarged.resize(static_cast<size_t>(big_width) * static_cast<size_t>(big_height));
      enlarge_pixels(window->shadow.data(), width, height, width, window->enlarged.data(), big_width,
                     at.scale);
      SDL_ConvertPixels(big_width, big_height, SDL_PIXELFORMAT_RGB888, window->enlarged.data(), big_width * 4,
                        surface->format->format, target, surface->pitch);
    }
  }
  SDL_ClearError();
  if (SDL_UpdateWindowSurface(window->window) != 0) {
    cannot_show("the frame could not be put on the screen");
  }
  return true;
}

}  // namespace brixel::sdl
