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
    // Stride counts pixels, not bytes: each row starts stride uint32 values after the one above.
    std::uint32_t* row = surface.pixels + static_cast<std::size_t>(y) * surface.stride;
    std::fill(row + left, row + right, colour);
  }
  // Set even when clipping left nothing to fill.
  surface.dirty = true;
}

gdi::Surface clipped_view(gdi::Surface& surface, int left, int top, int right, int bottom, int* origin_x,
                          int* origin_y) {
  const int l = std::clamp(left, 0, surface.width);
  const int t = std::clamp(top, 0, surface.height);
  // Clamping right and bottom to at least l and t keeps the view's size from going negative.
  const int r = std::clamp(right, l, surface.width);
  const int b = std::clamp(bottom, t, surface.height);
  // For left -5 and top 3 on a 100x50 surface, l is 0 and origin_x is -5, and view pixel (0,0) is
  // surface pixel (0,3).
  gdi::Surface view;
  view.pixels = surface.pixels + static_cast<std::size_t>(t) * surface.stride + l;
  view.width = r - l;
  view.height = b - t;
  view.stride = surface.stride;
  *origin_x = left - l;
  *origin_y = top - t;
  return view;
}

void bevel(gdi::Surface& surface, int left, int top, int right, int bottom, std::uint32_t top_left,
           std::uint32_t bottom_right) {
  fill_box(surface, left, top, right, top + 1, top_left);
  fill_box(surface, left, top, left + 1, bottom, top_left);
  // Bottom and right are drawn after top and left, so the top-right and bottom-left corner pixels
  // take bottom_right.
  fill_box(surface, left, bottom - 1, right, bottom, bottom_right);
  fill_box(surface, right - 1, top, right, bottom, bottom_right);
}

}  // namespace brixel::user
