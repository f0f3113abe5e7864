// Brushes and FillRect.
#include "platform/winapi_gdi.h"

#include <algorithm>
#include <cstdint>

#include "platform/gdi/objects.h"

using namespace brixel::gdi;

// CreateSolidBrush: one colour; the high byte of the COLORREF (palette selectors) is ignored.
HBRUSH CreateSolidBrush(COLORREF color) {
  Brush brush;
  brush.xrgb = xrgb_from_colorref(color);
  return add_brush(brush);
}

// FillRect: covers the left and top edges of the rectangle and not its right and bottom ones, clipped to the
// surface. An empty or inverted rectangle, or the null brush, paints nothing and succeeds. Windows' system
// colour numbers in place of a brush are not supported: they fail like any unknown handle.
int FillRect(HDC handle, const RECT* rect, HBRUSH brush_handle) {
  DeviceContext* dc = find_dc(handle);
  const Brush* brush = find_brush(brush_handle);
  if (dc == nullptr || brush == nullptr || rect == nullptr) {
    return 0;
  }
  Surface& target = *dc->target;
  const int left = std::max(rect->left, LONG{0});
  const int top = std::max(rect->top, LONG{0});
  const int right = std::min(rect->right, LONG{target.width});
  const int bottom = std::min(rect->bottom, LONG{target.height});
  if (brush->hollow || left >= right || top >= bottom) {
    return 1;
  }
  for (int row = top; row < bottom; ++row) {
    std::uint32_t* line = target.pixels + std::size_t(row) * target.stride;
    std::fill(line + left, line + right, brush->xrgb);
  }
  target.dirty = true;
  return 1;
}
