// A block of 32-bit XRGB pixels that device contexts draw into: a bitmap's memory or a window's client area.
#pragma once

#include <cstdint>

#include "platform/winapi_types.h"

namespace brixel::gdi {

struct Surface {
  std::uint32_t* pixels = nullptr;  // 0x00RRGGBB, row-major, top row first
  int width = 0;
  int height = 0;
  int stride = 0;      // pixels from one row to the next
  bool dirty = false;  // set by every drawing call that changes pixels; the owner clears it when it presents
};

// A device context drawing onto a surface owned by someone else (a window's client area): what GetDC hands
// out. It is a source and target of BitBlt, FillRect and TextOutA, and CreateCompatibleDC and
// CreateCompatibleBitmap accept it; it takes no bitmap (SelectObject of one fails) and DeleteDC refuses it.
// Every call that changes its pixels sets surface->dirty. The owner keeps the surface alive and at a fixed
// address until it deletes the context; the surface's pixels, size and stride are read afresh at each call,
// so the owner may swap them (a resize) between calls. NULL for a null surface.
HDC create_surface_dc(Surface* surface);
// Deletes a context made by create_surface_dc (ReleaseDC's half); false for anything else.
bool delete_surface_dc(HDC dc);

}  // namespace brixel::gdi
