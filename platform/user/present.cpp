// Composing a window for the screen (menu bar, client surface, overlays) and handing it over in one update.
#include "platform/user/present.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/trace.h"
#include "platform/sdl/video.h"
#include "platform/user/menubar.h"
#include "platform/user/window.h"

namespace brixel::user {
namespace {

// Copies `width` x `height` pixels to (x, y) of the target, cut off at the target's edges.
void blit(const gdi::Surface& source, std::uint32_t* target, int target_width, int target_height,
          int target_stride, int x, int y) {
  // Clips the source rectangle to the target on all four sides; for example x = -10 with a 50-wide
  // source on a 40-wide target gives columns 0 to 40, read from source column 10 onward.
  const int left = std::max(0, x);
  const int top = std::max(0, y);
  const int right = std::min(target_width, x + source.width);
  const int bottom = std::min(target_height, y + source.height);
  if (left >= right || top >= bottom) {
    return;
  }
  for (int row = top; row < bottom; ++row) {
    const std::uint32_t* from = source.pixels + static_cast<size_t>(row - y) * source.stride + (left - x);
    std::memcpy(target + static_cast<size_t>(row) * target_stride + left, from,
                static_cast<size_t>(right - left) * sizeof(std::uint32_t));
  }
}

// A window needs presenting when something asked for it, its client surface was drawn on, or any
// shown overlay was.
bool has_news(const Window& window) {
  if (window.needs_present || window.client.dirty) {
    return true;
  }
  return std::any_of(window.overlays.begin(), window.overlays.end(),
                     [](const Overlay* o) { return o->surface.dirty; });
}

}  // namespace

// Negative sizes become zero, and the surface is marked dirty so the next present shows the new
// contents.
void Overlay::resize(int width, int height, std::uint32_t fill_xrgb) {
  width = std::max(0, width);
  height = std::max(0, height);
  pixels.assign(static_cast<size_t>(width) * height, fill_xrgb);
  // assign may have moved the buffer, so the surface is pointed at it again after every resize.
  surface.pixels = pixels.data();
  surface.width = width;
  surface.height = height;
  surface.stride = width;
  surface.dirty = true;
}

void show_overlay(HWND handle, Overlay& overlay) {
  Window* window = find_window(handle);
  if (window == nullptr) {
    return;
  }
  // Removing first keeps an overlay from being listed twice and moves one that is already shown to
  // the end, where it is drawn last and so on top.
  hide_overlay(handle, overlay);
  window->overlays.push_back(&overlay);
  window->needs_present = true;
}

void hide_overlay(HWND handle, Overlay& overlay) {
  Window* window = find_window(handle);
  if (window == nullptr) {
    return;
  }
  auto& overlays = window->overlays;
  const auto old_size = overlays.size();
  overlays.erase(std::remove(overlays.begin(), overlays.end(), &overlay), overlays.end());
  // A present is asked for only when the overlay was actually shown on this window.
  if (overlays.size() != old_size) {
    window->needs_present = true;
  }
}

void request_present(HWND handle) {
  if (Window* window = find_window(handle)) {
    window->needs_present = true;
  }
}

// Draws in order: the menu strip, then the client surface below it, then overlays in list order,
// so later overlays cover earlier ones and everything is clipped to the given frame.
void compose(Window& window, std::uint32_t* pixels, int width, int height, int stride) {
  if (window.menu_bar != nullptr) {
    gdi::Surface strip;
    strip.pixels = pixels;
    strip.width = width;
    strip.height = std::min(window.menu_height, height);
    strip.stride = stride;
    paint_menu_bar(*window.menu_bar, strip);
  }
  blit(window.client, pixels, width, height, stride, 0, window.menu_height);
  for (const Overlay* overlay : window.overlays) {
    blit(overlay->surface, pixels, width, height, stride, overlay->x, overlay->y);
  }
}

void present_windows() {
  for (HWND handle : window_handles()) {
    present_window(handle);
  }
}

void present_window(HWND handle) {
  Window* window = find_window(handle);
  if (window == nullptr || !window->visible || !has_news(*window)) {
    return;
  }
  sdl::Framebuffer frame;
  // Without a framebuffer the flags stay set, so a later present tries again.
  if (!sdl::framebuffer(window->native, frame)) {
    return;
  }
  compose(*window, frame.pixels, frame.width, frame.height, frame.stride);
  sdl::update_framebuffer(window->native);
  BRIXEL_TRACE(kPaint, "present %p: %dx%d on the screen", static_cast<void*>(handle), frame.width,
               frame.height);
  // The flags are cleared only after the update, so nothing drawn before this point is lost.
  window->needs_present = false;
  window->client.dirty = false;
  for (Overlay* overlay : window->overlays) {
    overlay->surface.dirty = false;
  }
}

// Composes into memory instead of the screen, whether or not the window is visible and without
// clearing any dirty flag; an unknown handle gives a default-constructed result.
WindowPixels window_pixels(HWND handle) {
  WindowPixels result;
  Window* window = find_window(handle);
  if (window == nullptr) {
    return result;
  }
  result.width = window->client_width;
  result.height = window->client_height + window->menu_height;
  result.pixels.assign(static_cast<size_t>(result.width) * result.height, 0);
  compose(*window, result.pixels.data(), result.width, result.height, result.width);
  return result;
}

}  // namespace brixel::user
