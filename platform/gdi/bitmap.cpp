// Bitmaps: CreateCompatibleBitmap and LoadImageA.
#include "platform/winapi_gdi.h"

#include "platform/gdi/objects.h"

using namespace brixel::gdi;

// CreateCompatibleBitmap: a zeroed (black) XRGB bitmap, whatever the context holds. Width or height 0 gives
// an empty bitmap; negative sizes, sides over 16384 or more than 256 MiB of pixels give NULL.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (find_dc(dc) == nullptr) {
    return nullptr;
  }
  auto bitmap = make_bitmap(width, height);
  return bitmap != nullptr ? add_bitmap(std::move(bitmap)) : nullptr;
}
