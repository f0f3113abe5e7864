// Solid boxes and bevels for the layer's own widgets.
#include "platform/user/widget_paint.h"

#include <algorithm>
#include <cstddef>

namespace brixel::user {

void fill_box(gdi::Surface& surface, int left, int top, int right, int bottom, std::uint32_t colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, surface.width);
  bottom = std::min(bottom, surface.height);
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* row = surface.pixels + static_cast<std::size_t>(y) * surface.stride;
    std::fill(row + left, row + right, colour);
  }
  surface.dirty = true;
}

void bevel(gdi::Surface& surface, int left, int top, int right, int bottom, std::uint32_t top_left,
           std::uint32_t bottom_right) {
  fill_box(surface, left, top, right, top + 1, top_left);
  fill_box(surface, left, top, left + 1, bottom, top_left);
  fill_box(surface, left, bottom - 1, right, bottom, bottom_right);
  fill_box(surface, right - 1, top, right, bottom, bottom_right);
}

}  // namespace brixel::user
