// BitBlt: copying a block of pixels from one context's surface to another's.
#include "platform/winapi_gdi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi/objects.h"
#include "platform/kernel/trace.h"

using namespace brixel::gdi;

// BitBlt: SRCCOPY only; any other raster operation fails. The extent is clipped to the source bitmap and to
// the destination; nothing wraps, and pixels outside either are left alone. Works in 64-bit arithmetic, so
// extreme coordinates clip instead of overflowing.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD raster_operation) {
  DeviceContext* to = find_dc(destination);
  DeviceContext* from = find_dc(source);
  if (to == nullptr || from == nullptr || raster_operation != SRCCOPY) {
    return FALSE;
  }
  Surface& target = *to->target;
  const Surface& origin = *from->target;

  // Offsets i into the extent are copied when 0 <= i < width, the source column source_x + i and the target
  // column x + i both lie inside their surfaces; likewise for rows.
  const std::int64_t first_column = std::max({std::int64_t{0}, -std::int64_t{source_x}, -std::int64_t{x}});
  const std::int64_t end_column =
      std::min({std::int64_t{width}, std::int64_t{origin.width} - source_x, std::int64_t{target.width} - x});
  const std::int64_t first_row = std::max({std::int64_t{0}, -std::int64_t{source_y}, -std::int64_t{y}});
  const std::int64_t end_row = std::min(
      {std::int64_t{height}, std::int64_t{origin.height} - source_y, std::int64_t{target.height} - y});
  if (first_column >= end_column || first_row >= end_row) {
    return TRUE;
  }
  if (!to->memory) {
    BRIXEL_TRACE(kPaint, "BitBlt onto a window: (%lld, %lld)-(%lld, %lld)",
                 static_cast<long long>(x + first_column), static_cast<long long>(y + first_row),
                 static_cast<long long>(x + end_column), static_cast<long long>(y + end_row));
  }

  const std::size_t row_bytes = std::size_t(end_column - first_column) * sizeof(std::uint32_t);
  const std::uint32_t* from_row =
      origin.pixels + (source_y + first_row) * origin.stride + source_x + first_column;
  std::uint32_t* to_row = target.pixels + (y + first_row) * target.stride + x + first_column;
  const std::int64_t rows = end_row - first_row;
  if (origin.pixels == target.pixels && y > source_y) {
    // Copying downwards within one surface: go bottom-up so no row is overwritten before it is read.
    for (std::int64_t row = rows - 1; row >= 0; --row) {
      std::memmove(to_row + row * target.stride, from_row + row * origin.stride, row_bytes);
    }
  } else if (origin.pixels == target.pixels) {
    for (std::int64_t row = 0; row < rows; ++row) {
      std::memmove(to_row + row * target.stride, from_row + row * origin.stride, row_bytes);
    }
  } else {
    for (std::int64_t row = 0; row < rows; ++row) {
      std::memcpy(to_row + row * target.stride, from_row + row * origin.stride, row_bytes);
    }
  }
  target.dirty = true;
  return TRUE;
}
