// Device contexts: memory contexts, contexts on a window's surface, SelectObject, the text colour, GetPixel.
#include "platform/gdi/surface.h"

#include "platform/gdi/objects.h"

namespace brixel::gdi {
namespace {

DeviceContext new_context(Surface* target, bool memory) {
  DeviceContext dc;
  dc.target = target;
  dc.memory = memory;
  dc.brush = GetStockObject(WHITE_BRUSH);
  find_brush(dc.brush)->selections++;
  return dc;
}

// Lets go of what the context holds, so the bitmap and brush can be freed once it is gone.
void release_selections(DeviceContext& dc) {
  if (Bitmap* bitmap = find_bitmap(dc.bitmap); bitmap != nullptr && !bitmap->stock) {
    bitmap->selected_in = nullptr;
  }
  if (Brush* brush = find_brush(dc.brush)) {
    brush->selections--;
  }
  dc.bitmap = nullptr;
  dc.brush = nullptr;
  dc.target = nullptr;
}

}  // namespace

HDC create_surface_dc(Surface* surface) {
  if (surface == nullptr) {
    return nullptr;
  }
  return add_dc(new_context(surface, false));
}

bool delete_surface_dc(HDC handle) {
  DeviceContext* dc = find_dc(handle);
  if (dc == nullptr || dc->memory) {
    return false;
  }
  release_selections(*dc);
  remove_object(handle);
  return true;
}

}  // namespace brixel::gdi

using namespace brixel::gdi;

// CreateCompatibleDC: a memory context holding the shared 1 x 1 default bitmap. NULL stands for the screen;
// any other argument must be a live context. Every context is 32-bit XRGB, so "compatible" asks nothing more.
HDC CreateCompatibleDC(HDC dc) {
  if (dc != nullptr && find_dc(dc) == nullptr) {
    return nullptr;
  }
  const HBITMAP initial = default_bitmap();
  DeviceContext context = new_context(&find_bitmap(initial)->surface, true);
  context.bitmap = initial;
  return add_dc(context);
}

// DeleteDC: memory contexts only; window contexts belong to the window code, which hands them back with
// ReleaseDC. The selected bitmap is left alive and free to delete.
BOOL DeleteDC(HDC handle) {
  DeviceContext* dc = find_dc(handle);
  if (dc == nullptr || !dc->memory) {
    return FALSE;
  }
  release_selections(*dc);
  remove_object(handle);
  return TRUE;
}

// SelectObject: bitmaps (memory contexts only, one context per bitmap, the stock default bitmap excepted) and
// brushes. Returns the object of the same kind held before, or NULL with nothing changed.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  DeviceContext* dc = find_dc(handle);
  if (dc == nullptr) {
    return nullptr;
  }
  if (Bitmap* bitmap = find_bitmap(object)) {
    if (!dc->memory || (!bitmap->stock && bitmap->selected_in != nullptr && bitmap->selected_in != handle)) {
      return nullptr;
    }
    const HGDIOBJ previous = dc->bitmap;
    if (Bitmap* old = find_bitmap(previous); old != nullptr && !old->stock) {
      old->selected_in = nullptr;
    }
    if (!bitmap->stock) {
      bitmap->selected_in = handle;
    }
    dc->bitmap = object;
    dc->target = &bitmap->surface;
    return previous;
  }
  if (Brush* brush = find_brush(object)) {
    const HGDIOBJ previous = dc->brush;
    brush->selections++;
    if (Brush* old = find_brush(previous)) {
      old->selections--;
    }
    dc->brush = object;
    return previous;
  }
  return nullptr;
}

// SetTextColor: returns the previous colour, CLR_INVALID for a bad context.
COLORREF SetTextColor(HDC handle, COLORREF color) {
  DeviceContext* dc = find_dc(handle);
  if (dc == nullptr) {
    return CLR_INVALID;
  }
  const COLORREF previous = colorref_from_xrgb(dc->text_xrgb);
  dc->text_xrgb = xrgb_from_colorref(color);
  return previous;
}

// GetPixel: reads one pixel of the context's surface; CLR_INVALID outside it or for a bad context.
COLORREF GetPixel(HDC handle, int x, int y) {
  const DeviceContext* dc = find_dc(handle);
  if (dc == nullptr || x < 0 || y < 0 || x >= dc->target->width || y >= dc->target->height) {
    return CLR_INVALID;
  }
  const Surface& surface = *dc->target;
  return colorref_from_xrgb(surface.pixels[std::size_t(y) * surface.stride + x] & 0xFFFFFF);
}
