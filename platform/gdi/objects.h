// The drawing objects behind the opaque handles (contexts, bitmaps, brushes) and the table that maps them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/limits.h"
#include "platform/gdi/pixel_memory.h"
#include "platform/gdi/surface.h"
#include "platform/winapi_gdi.h"

namespace brixel::gdi {

struct Bitmap {
  std::vector<std::uint32_t> storage;  // pixels decoded from a file
  PixelStorage blank;                  // pixels made by CreateCompatibleBitmap; a frame's on huge pages
  Surface surface;                     // over whichever of the two holds the pixels
  HDC selected_in = nullptr;           // the memory context holding it, if any
  bool stock = false;                  // the shared default bitmap; may sit in any number of contexts
};

struct Brush {
  std::uint32_t xrgb = 0;
  bool hollow = false;
  int selections = 0;  // contexts holding it; it cannot be freed while any do
  bool stock = false;
};

struct DeviceContext {
  Surface* target = nullptr;  // the selected bitmap's surface, or the window's client area
  bool memory = false;        // a memory context (takes bitmaps) rather than a window's
  HGDIOBJ bitmap = nullptr;   // memory contexts only: what SelectObject hands back
  HGDIOBJ brush = nullptr;
  std::uint32_t text_xrgb = 0x000000;
};

// Looks a handle up; nullptr for null, deleted or forged handles and for handles of another kind.
DeviceContext* find_dc(const void* handle);
Bitmap* find_bitmap(const void* handle);
Brush* find_brush(const void* handle);

// Adds an object to the table and returns its new handle (never reused for a later object).
HDC add_dc(DeviceContext dc);
HBITMAP add_bitmap(std::unique_ptr<Bitmap> bitmap);
HBRUSH add_brush(Brush brush);

// Removes an object from the table; its handle stops resolving.
void remove_object(const void* handle);

// The stock default bitmap every memory context starts with: Windows' 1 x 1 placeholder, with no pixels here.
HBITMAP default_bitmap();

// Creates a zeroed bitmap, or nullptr when the size is negative or past the limits above.
std::unique_ptr<Bitmap> make_bitmap(int width, int height);

// The pixels of a bitmap, for tests and the layer's own code; nullptr for anything but a live bitmap.
Surface* bitmap_surface(HBITMAP bitmap);

// COLORREF (red in the low byte) to the 0x00RRGGBB of our surfaces.
constexpr std::uint32_t xrgb_from_colorref(COLORREF color) {
  return (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}
constexpr COLORREF colorref_from_xrgb(std::uint32_t xrgb) {
  return RGB(static_cast<BYTE>(xrgb >> 16), static_cast<BYTE>(xrgb >> 8), static_cast<BYTE>(xrgb));
}

}  // namespace brixel::gdi
