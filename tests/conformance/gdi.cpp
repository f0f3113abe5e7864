// Observations of drawing: memory DCs and bitmaps, object selection and deletion, BitBlt, FillRect, TextOutA.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/conformance/observe.h"
#include "tests/conformance/readback.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/winapi.h"
#endif

using conformance::colour_text;
using conformance::Extent;
using conformance::fnv1a;
using conformance::open_plain_window;
using conformance::probe_extent;
using conformance::pump_messages;
using conformance::read_pixels;

namespace {

const char* yes_no(bool value) {
  return value ? "yes" : "no";
}

// A call's BOOL or int result as the game would test it.
const char* outcome(long long result) {
  // Takes long long so that both BOOL and int results fit. Only zero or nonzero is printed, so two
  // different nonzero results read alike.
  return result != 0 ? "nonzero" : "0";
}

// Names the handles a sequence of calls has seen, so results print as "bitmap X" rather than as numbers that
// differ from run to run.
class HandleNames {
 public:
  // Appends without checking for duplicates; of() returns the first match, so a handle named twice
  // keeps its first label.
  void name(const void* handle, const char* label) { names_.emplace_back(handle, label); }
  // A linear search. NULL is answered first, so a null handle never picks up a label.
  std::string of(const void* handle) const {
    if (handle == nullptr) {
      return "NULL";
    }
    for (const auto& [known, label] : names_) {
      if (known == handle) {
        return label;
      }
    }
    return "another handle";
  }

 private:
  std::vector<std::pair<const void*, std::string>> names_;
};

// A memory context with a bitmap of its own (compatible with `screen`), filled with one colour.
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  // The context's original bitmap. The destructor selects it back before deleting `bitmap`, so the
  // bitmap is not deleted while still selected.
  HGDIOBJ saved = nullptr;
  int width = 0;
  int height = 0;

  // The bitmap is made compatible with `screen` rather than with the new memory context, so it
  // takes the window context's format.
  Canvas(HDC screen, int w, int h, COLORREF fill) : width(w), height(h) {
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    saved = SelectObject(dc, bitmap);
    paint(fill);
  }
  ~Canvas() {
    SelectObject(dc, saved);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // Copying is deleted, so two Canvases never free the same context and bitmap.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // A brush is made and deleted on each call; FillRect takes it directly, so it is never selected.
  void paint(COLORREF colour) const {
    const HBRUSH brush = CreateSolidBrush(colour);
    const RECT all = {0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
  }
  // Row-major order; changed_box and copy_text rely on index = y * width + x.
  std::vector<COLORREF> pixels() const { return read_pixels(dc, width, height); }
};

// The bounding box of the pixels that differ from `background`, as "left,top..right,bottom" (right and
// bottom exclusive), or "none".
std::string changed_box(const std::vector<COLORREF>& pixels, int width, COLORREF background) {
  // Starts with the left and top at a value no coordinate reaches and the right and bottom at -1.
  // `right` stays -1 only when no pixel differs. Example: differing pixels at (2,2) and (4,5) give
  // "2,2..5,6".
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] != background) {
      const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
      left = std::min(left, x), top = std::min(top, y);
      right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
    }
  }
  if (right < 0) {
    return "none";
  }
  return std::to_string(left) + "," + std::to_string(top) + ".." + std::to_string(right) + "," +
         std::to_string(bottom);
}

// ---- Surfaces and their defaults --------------------------------------------------------------------------

std::string extent_text(Extent extent) {
  return std::to_string(extent.width) + "x" + std::to_string(extent.height);
}

// What a bitmap holds, seen through a memory context: its size and what its pixels are.
std::string bitmap_text(HDC screen, HBITMAP bitmap) {
  const HDC dc = CreateCompatibleDC(screen);
  const HGDIOBJ saved = SelectObject(dc, bitmap);
  std::string text;
  // A null result from SelectObject means the context refused the bitmap.
  if (saved == nullptr) {
    text = "not selectable";
  } else {
    // The extent is probed rather than taken from the request, since the bitmap may not be the
    // size asked for.
    const Extent extent = probe_extent(dc);
    const std::vector<COLORREF> pixels = read_pixels(dc, extent.width, extent.height);
    std::map<COLORREF, int> colours;
    for (COLORREF pixel : pixels) {
      ++colours[pixel];
    }
    text = extent_text(extent);
    // One colour prints as "all <colour>", several as "N colours"; an empty bitmap (0 x 0) prints
    // only its extent.
    if (colours.size() == 1) {
      text += " all " + colour_text(colours.begin()->first);
    } else if (!colours.empty()) {
      text += ' ';
      text += std::to_string(colours.size()) + " colours";
    }
    // The original bitmap goes back before DeleteDC, so `bitmap` is free to be read again or
    // deleted.
    SelectObject(dc, saved);
  }
  DeleteDC(dc);
  return text;
}

// What a bitmap shows after a light grey fill: a monochrome bitmap holds only black and white (the grey
// reads back black), a colour one keeps the grey.
std::string after_grey_fill(HDC screen, HBITMAP bitmap) {
  const HDC dc = CreateCompatibleDC(screen);
  const HGDIOBJ saved = SelectObject(dc, bitmap);
  // 100 x 100 is larger than any case's bitmap; FillRect clips to the bitmap, and only pixel 0,0
  // is read.
  const RECT all = {0, 0, 100, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  const std::string text = colour_text(GetPixel(dc, 0, 0));
  SelectObject(dc, saved);
  DeleteDC(dc);
  return text;
}

void observe_defaults(HDC screen) {
  const HDC fresh = CreateCompatibleDC(screen);
  observe("gdi.memdc.from_window_dc = %s", fresh != nullptr ? "created" : "NULL");
  const HDC from_null = CreateCompatibleDC(NULL);
  observe("gdi.memdc.from_null = %s", from_null != nullptr ? "created" : "NULL");
  observe("gdi.memdc.default_bitmap.extent = %s", extent_text(probe_extent(fresh)).c_str());
  observe("gdi.memdc.default_bitmap.pixel_0_0 = %s", colour_text(GetPixel(fresh, 0, 0)).c_str());
  // SetTextColor returns the previous colour: the first call reveals the default, and the second
  // should return the RGB(1, 2, 3) just set.
  observe("gdi.memdc.default_text_colour = %s", colour_text(SetTextColor(fresh, RGB(1, 2, 3))).c_str());
  observe("gdi.memdc.text_colour_returned_next = %s", colour_text(SetTextColor(fresh, RGB(0, 0, 0))).c_str());
  observe("gdi.set_text_colour.null_dc = %s", colour_text(SetTextColor(NULL, RGB(1, 2, 3))).c_str());
  // `gone` is deleted twice, then passed to SetTextColor and CreateCompatibleDC to see how calls
  // answer a deleted context.
  const HDC gone = CreateCompatibleDC(screen);
  observe("gdi.deletedc.fresh = %s", outcome(DeleteDC(gone)));
  observe("gdi.deletedc.again = %s", outcome(DeleteDC(gone)));
  observe("gdi.deletedc.null = %s", outcome(DeleteDC(NULL)));
  observe("gdi.set_text_colour.deleted_dc = %s", colour_text(SetTextColor(gone, RGB(1, 2, 3))).c_str());
  observe("gdi.memdc.from_deleted_dc = %s", CreateCompatibleDC(gone) != nullptr ? "created" : "NULL");
  observe("gdi.getpixel.null_dc = %s", colour_text(GetPixel(NULL, 0, 0)).c_str());

  // The game's case: compatible with the window's context, the client area's size.
  struct Case {
    const char* key;
    HDC dc;
    int width, height;
  };
  const Case cases[] = {
      {"window_dc.37x23", screen, 37, 23},   {"window_dc.1x1", screen, 1, 1},
      {"window_dc.0x0", screen, 0, 0},       {"window_dc.0x5", screen, 0, 5},
      {"window_dc.minus1x5", screen, -1, 5}, {"memory_dc.6x4", fresh, 6, 4},
      {"null_dc.6x4", NULL, 6, 4},
  };
  for (const Case& c : cases) {
    const HBITMAP bitmap = CreateCompatibleBitmap(c.dc, c.width, c.height);
    // A missing bitmap still prints both keys, so every case produces the same lines, with "-" for
    // the fill.
    if (bitmap == nullptr) {
      observe("gdi.compatible_bitmap.%s = NULL", c.key);
      observe("gdi.compatible_bitmap.%s.after_ltgray_fill = -", c.key);
      continue;
    }
    // Described before the grey fill, which overwrites its pixels.
    observe("gdi.compatible_bitmap.%s = %s", c.key, bitmap_text(screen, bitmap).c_str());
    observe("gdi.compatible_bitmap.%s.after_ltgray_fill = %s", c.key,
            after_grey_fill(screen, bitmap).c_str());
    DeleteObject(bitmap);
  }
  DeleteDC(fresh);
  DeleteDC(from_null);
}

void observe_stock_objects() {
  // names[index] needs the indices to run from 0 to 5 in this order, as the Windows headers define
  // WHITE_BRUSH through NULL_BRUSH.
  const char* names[] = {"white", "ltgray", "gray", "dkgray", "black", "null"};
  std::vector<HGDIOBJ> seen;
  for (int index = WHITE_BRUSH; index <= NULL_BRUSH; ++index) {
    const HGDIOBJ brush = GetStockObject(index);
    bool repeated = false;
    for (HGDIOBJ other : seen) {
      // A brush is "repeated" if any earlier index gave the same handle.
      repeated = repeated || other == brush;
    }
    seen.push_back(brush);
    observe("gdi.stock.%s_brush = %s", names[index],
            brush == nullptr ? "NULL"
            : repeated       ? "repeated"
                             : "distinct");
  }
  observe("gdi.stock.same_handle_twice = %s",
          yes_no(GetStockObject(GRAY_BRUSH) == GetStockObject(GRAY_BRUSH)));
  observe("gdi.stock.index_minus1 = %s", GetStockObject(-1) == nullptr ? "NULL" : "object");
  observe("gdi.stock.index_100 = %s", GetStockObject(100) == nullptr ? "NULL" : "object");
}

// ---- SelectObject and DeleteObject ------------------------------------------------------------------------

void observe_objects(HDC screen) {
  // The steps below share `a`, `b` and the bitmaps in order, so moving one changes what the later
  // ones see.
  HandleNames names;
  const HDC a = CreateCompatibleDC(screen);
  const HDC b = CreateCompatibleDC(screen);
  const HBITMAP x = CreateCompatibleBitmap(screen, 4, 4);
  const HBITMAP y = CreateCompatibleBitmap(screen, 4, 4);
  const HBITMAP z = CreateCompatibleBitmap(screen, 4, 4);
  const HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  names.name(x, "bitmap X");
  names.name(y, "bitmap Y");
  names.name(z, "bitmap Z");
  names.name(white, "white brush");
  names.name(GetStockObject(BLACK_BRUSH), "black brush");

  // Bitmaps.
  const HGDIOBJ default_a = SelectObject(a, x);
  // Named once the first selection into `a` returns it; `a`'s first bitmap is the memory context's
  // default.
  names.name(default_a, "default bitmap");
  observe("gdi.select.bitmap_into_fresh_dc = %s", names.of(default_a).c_str());
  // Compares `b`'s first bitmap with `a`'s, showing whether fresh contexts share a single default
  // bitmap.
  observe("gdi.select.default_bitmap_shared = %s", yes_no(SelectObject(b, y) == default_a));
  observe("gdi.select.same_bitmap_again = %s", names.of(SelectObject(a, x)).c_str());
  // `x` is still in `a`. The next line's return value shows what `b` kept: y if the selection was
  // refused, x if it was taken.
  observe("gdi.select.bitmap_held_by_other_dc = %s", names.of(SelectObject(b, x)).c_str());
  observe("gdi.select.after_refusal_b_holds = %s", names.of(SelectObject(b, y)).c_str());
  // Putting the default back into `a` frees `x` for the deselected-delete case.
  observe("gdi.select.default_bitmap_back = %s", names.of(SelectObject(a, default_a)).c_str());
  observe("gdi.select.default_bitmap_into_two_dcs = %s", names.of(SelectObject(b, default_a)).c_str());
  observe("gdi.select.null_object = %s", names.of(SelectObject(a, NULL)).c_str());
  observe("gdi.select.null_dc = %s", names.of(SelectObject(NULL, x)).c_str());
  observe("gdi.delete.deselected_bitmap = %s", outcome(DeleteObject(x)));
  observe("gdi.delete.deleted_bitmap = %s", outcome(DeleteObject(x)));
  observe("gdi.select.deleted_bitmap = %s", names.of(SelectObject(a, x)).c_str());
  observe("gdi.delete.null = %s", outcome(DeleteObject(NULL)));

  // Brushes: every context starts with the white stock brush.
  const HBRUSH solid = CreateSolidBrush(RGB(10, 20, 30));
  names.name(solid, "solid brush");
  // The previous brush comes back, which should be named "white brush".
  observe("gdi.select.brush_into_fresh_dc = %s", names.of(SelectObject(a, solid)).c_str());
  observe("gdi.select.stock_brush = %s", names.of(SelectObject(a, GetStockObject(BLACK_BRUSH))).c_str());
  observe("gdi.select.brush_back = %s", names.of(SelectObject(a, white)).c_str());
  observe("gdi.delete.deselected_brush = %s", outcome(DeleteObject(solid)));
  observe("gdi.delete.deleted_brush = %s", outcome(DeleteObject(solid)));
  observe("gdi.select.deleted_brush = %s", names.of(SelectObject(a, solid)).c_str());

  // Stock objects survive deletion.
  observe("gdi.delete.stock_brush = %s", outcome(DeleteObject(GetStockObject(GRAY_BRUSH))));
  {
    Canvas canvas(screen, 2, 2, RGB(255, 0, 0));
    const RECT all = {0, 0, 2, 2};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    observe("gdi.delete.stock_brush_still_paints = %s", colour_text(GetPixel(canvas.dc, 0, 0)).c_str());
  }
  observe("gdi.delete.default_bitmap = %s", outcome(DeleteObject(default_a)));
  observe("gdi.delete.default_bitmap_still_selectable = %s", names.of(SelectObject(a, z)).c_str());
  // Restores `a`'s default so `z` is free for the selected-bitmap cases.
  SelectObject(a, default_a);

  // Deleting a context lets go of its bitmap.
  SelectObject(b, y);
  observe("gdi.deletedc.holding_bitmap = %s", outcome(DeleteDC(b)));
  observe("gdi.delete.bitmap_of_deleted_dc = %s", outcome(DeleteObject(y)));

  // Deleting what is still selected, last, since what follows depends on the answer.
  const HBRUSH held = CreateSolidBrush(RGB(40, 50, 60));
  names.name(held, "held brush");
  SelectObject(a, held);
  observe("gdi.delete.selected_brush = %s", outcome(DeleteObject(held)));
  observe("gdi.delete.selected_brush_deselect = %s", names.of(SelectObject(a, white)).c_str());
  // A second delete after deselecting shows whether the first was refused (this one then succeeds)
  // or went through.
  observe("gdi.delete.selected_brush_after_deselect = %s", outcome(DeleteObject(held)));
  SelectObject(a, z);
  observe("gdi.delete.selected_bitmap = %s", outcome(DeleteObject(z)));
  const RECT four = {0, 0, 4, 4};
  // Pixel 1,1 after the black fill shows whether drawing still reaches `z` after its deletion.
  observe("gdi.delete.selected_bitmap_still_drawn = %s",
          outcome(FillRect(a, &four, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)))));
  observe("gdi.delete.selected_bitmap_pixel = %s", colour_text(GetPixel(a, 1, 1)).c_str());
  observe("gdi.delete.selected_bitmap_deselect = %s", names.of(SelectObject(a, default_a)).c_str());
  observe("gdi.delete.selected_bitmap_after_deselect = %s", outcome(DeleteObject(z)));
  DeleteDC(a);

  // A window's context takes brushes but no bitmap.
  const HBITMAP w = CreateCompatibleBitmap(screen, 4, 4);
  names.name(w, "bitmap W");
  observe("gdi.select.bitmap_into_window_dc = %s", names.of(SelectObject(screen, w)).c_str());
  const HBRUSH window_brush = CreateSolidBrush(RGB(1, 1, 1));
  names.name(window_brush, "window brush");
  observe("gdi.select.brush_into_window_dc = %s", names.of(SelectObject(screen, window_brush)).c_str());
  // White goes back in before `window_brush` is deleted, so the window context keeps no handle to
  // it.
  observe("gdi.select.brush_out_of_window_dc = %s", names.of(SelectObject(screen, white)).c_str());
  DeleteObject(window_brush);
  DeleteObject(w);
}

// ---- FillRect ---------------------------------------------------------------------------------------------

void observe_fill_rect(HDC screen) {
  // Red differs from every brush tested, so the changed box is exactly what the fill touched.
  const COLORREF background = RGB(255, 0, 0);
  struct Case {
    const char* key;
    RECT rect;
    int stock;  // -1: the solid brush
  };
  // With right and bottom excluded, {2, 2, 5, 6} fills columns 2 to 4 and rows 2 to 5, so the box
  // reads "2,2..5,6". Cases past the edge are clipped to the 8 x 8 canvas: {6, 5, 12, 20} would
  // read "6,5..8,8".
  const Case cases[] = {
      {"white", {2, 2, 5, 6}, WHITE_BRUSH},
      {"ltgray", {2, 2, 5, 6}, LTGRAY_BRUSH},
      {"gray", {2, 2, 5, 6}, GRAY_BRUSH},
      {"dkgray", {2, 2, 5, 6}, DKGRAY_BRUSH},
      {"black", {2, 2, 5, 6}, BLACK_BRUSH},
      {"null", {2, 2, 5, 6}, NULL_BRUSH},
      {"solid", {2, 2, 5, 6}, -1},
      {"past_left_top", {-3, -2, 2, 3}, BLACK_BRUSH},
      {"past_right_bottom", {6, 5, 12, 20}, BLACK_BRUSH},
      {"whole_and_more", {-5, -5, 50, 50}, BLACK_BRUSH},
      {"outside", {9, 0, 12, 3}, BLACK_BRUSH},
      {"empty", {3, 3, 3, 6}, BLACK_BRUSH},
      {"inverted_x", {5, 2, 2, 6}, BLACK_BRUSH},
      {"inverted_y", {2, 6, 5, 2}, BLACK_BRUSH},
  };
  const HBRUSH solid = CreateSolidBrush(RGB(12, 34, 56));
  for (const Case& c : cases) {
    // Each case gets a fresh canvas, so an earlier fill never shows in a later box.
    Canvas canvas(screen, 8, 8, background);
    const HBRUSH brush = c.stock < 0 ? solid : static_cast<HBRUSH>(GetStockObject(c.stock));
    const int result = FillRect(canvas.dc, &c.rect, brush);
    const std::vector<COLORREF> pixels = canvas.pixels();
    const std::string box = changed_box(pixels, canvas.width, background);
    // Clamped to 0 so a rectangle starting off the canvas reads a pixel on it: {-3, -2, 2, 3}
    // reads (0,0).
    const COLORREF inside = GetPixel(canvas.dc, std::max<int>(c.rect.left, 0), std::max<int>(c.rect.top, 0));
    observe("gdi.fillrect.%s = %s box=%s colour=%s", c.key, outcome(result), box.c_str(),
            box == "none" ? "-" : colour_text(inside).c_str());
  }
  {
    Canvas canvas(screen, 8, 8, background);
    const RECT rect = {0, 0, 8, 8};
    observe("gdi.fillrect.null_brush_handle = %s", outcome(FillRect(canvas.dc, &rect, NULL)));
    const HBRUSH deleted = CreateSolidBrush(RGB(1, 2, 3));
    DeleteObject(deleted);
    // The deleted handle is passed on purpose; the box shows whether anything was painted.
    const int result = FillRect(canvas.dc, &rect, deleted);
    observe("gdi.fillrect.deleted_brush = %s box=%s", outcome(result),
            changed_box(canvas.pixels(), 8, background).c_str());
    // The brush selected into the context plays no part.
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    FillRect(canvas.dc, &rect, solid);
    // Pixel 3,3 shows the solid brush's colour if FillRect ignores the selected black brush.
    observe("gdi.fillrect.ignores_selected_brush = %s", colour_text(GetPixel(canvas.dc, 3, 3)).c_str());
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  }
  // Deleted only after every canvas that used it is gone.
  DeleteObject(solid);
}

// ---- BitBlt -----------------------------------------------------------------------------------------------

// Source pixel (x, y) carries its own coordinates, so a copied pixel tells where it came from.
COLORREF source_colour(int x, int y) {
  // Red and green carry the coordinates, and blue marks a source pixel. (0,0) gives RGB(16, 16,
  // 0x80) and (5,4) gives RGB(96, 80, 0x80). Coordinates up to 14 fit in a byte.
  return RGB(static_cast<BYTE>(16 * (x + 1)), static_cast<BYTE>(16 * (y + 1)), 0x80);
}

// Describes a destination after a copy: the box that changed and the offset from destination to source of
// every changed pixel ("from +dx,+dy"), or "mixed" when the pixels did not all come from one offset.
std::string copy_text(const std::vector<COLORREF>& pixels, int width, COLORREF background) {
  const std::string box = changed_box(pixels, width, background);
  if (box == "none") {
    return "unchanged";
  }
  std::map<std::pair<int, int>, int> offsets;
  int foreign = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const COLORREF pixel = pixels[i];
    if (pixel == background) {
      continue;
    }
    // Pixels off the pattern (not blue 0x80, or red or green not a multiple of 16) are counted as
    // foreign.
    if (GetBValue(pixel) != 0x80 || GetRValue(pixel) % 16 != 0 || GetGValue(pixel) % 16 != 0) {
      ++foreign;
      continue;
    }
    const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
    // Decodes the source coordinates and subtracts the destination's. Example: destination (3,4)
    // holding red 32 and green 16 came from (1,0), giving offset -2,-4.
    ++offsets[{GetRValue(pixel) / 16 - 1 - x, GetGValue(pixel) / 16 - 1 - y}];
  }
  std::string text = "copied " + box;
  // One offset and no foreign pixel prints the offset. Anything else prints a hash of the whole
  // image, so any differing pixel changes the line.
  if (offsets.size() == 1 && foreign == 0) {
    text += " from " + std::to_string(offsets.begin()->first.first) + "," +
            std::to_string(offsets.begin()->first.second);
  } else {
    text += " mixed fnv1a=" + std::to_string(fnv1a(pixels)) + " other=" + std::to_string(foreign);
  }
  return text;
}

// One brush per pixel: 30 fills for the 6 x 5 source.
void fill_source(const Canvas& source) {
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) {
      const HBRUSH brush = CreateSolidBrush(source_colour(x, y));
      const RECT pixel = {x, y, x + 1, y + 1};
      FillRect(source.dc, &pixel, brush);
      DeleteObject(brush);
    }
  }
}

void observe_bitblt(HDC screen) {
  const COLORREF background = RGB(0xEE, 0xEE, 0xEE);
  Canvas source(screen, 6, 5, RGB(0, 0, 0));
  fill_source(source);
  // Hashing the source shows both systems start every copy from the same pixels.
  observe("gdi.bitblt.source_pattern = fnv1a=%u", fnv1a(source.pixels()));
  struct Case {
    const char* key;
    int x, y, width, height, source_x, source_y;
  };
  // An 8 x 8 destination; the 6 x 5 source.
  const Case cases[] = {
      {"inside", 1, 2, 6, 5, 0, 0},
      {"part_of_source", 2, 2, 3, 2, 1, 2},
      {"dest.past_left", -2, 1, 6, 5, 0, 0},
      {"dest.past_top", 1, -3, 6, 5, 0, 0},
      {"dest.past_right", 5, 1, 6, 5, 0, 0},
      {"dest.past_bottom", 1, 6, 6, 5, 0, 0},
      {"dest.past_all", -1, -1, 10, 10, 0, 0},
      {"dest.outside_left", -6, 1, 6, 5, 0, 0},
      {"dest.outside_top", 1, -5, 6, 5, 0, 0},
      {"dest.outside_right", 8, 1, 6, 5, 0, 0},
      {"dest.outside_bottom", 1, 8, 6, 5, 0, 0},
      {"source.past_left", 1, 1, 6, 5, -2, 0},
      {"source.past_top", 1, 1, 6, 5, 0, -2},
      {"source.past_right", 1, 1, 6, 5, 3, 0},
      {"source.past_bottom", 1, 1, 6, 5, 0, 3},
      {"source.extent_larger", 1, 1, 865, 645, 0, 0},  // the game's copies: the whole client as extent
      {"source.outside_left", 1, 1, 6, 5, -6, 0},
      {"source.outside_top", 1, 1, 6, 5, 0, -5},
      {"source.outside_right", 1, 1, 6, 5, 6, 0},
      {"source.outside_bottom", 1, 1, 6, 5, 0, 5},
      {"both_past", -1, 4, 6, 5, 2, -1},
      {"zero_width", 1, 1, 0, 5, 0, 0},
      {"negative_width", 6, 1, -3, 5, 0, 0},
      {"negative_height", 1, 6, 3, -3, 0, 0},
  };
  // Each case gets a fresh 8 x 8 target. For "inside", the copy at (1,2) should read "copied
  // 1,2..7,7 from -1,-2", since destination (1,2) holds source (0,0).
  for (const Case& c : cases) {
    Canvas target(screen, 8, 8, background);
    const BOOL result =
        BitBlt(target.dc, c.x, c.y, c.width, c.height, source.dc, c.source_x, c.source_y, SRCCOPY);
    observe("gdi.bitblt.%s = %s %s", c.key, outcome(result),
            copy_text(target.pixels(), 8, background).c_str());
  }

  // Within one context, overlapping: every pixel must come from where it was before the copy.
  const std::pair<const char*, std::pair<int, int>> shifts[] = {
      {"right_down", {2, 1}}, {"left_up", {-2, -1}}, {"right_up", {1, -2}}, {"left_down", {-1, 2}}};
  // Source and destination are the same context. For "right_down" (2,1), the 4 x 4 copied region
  // should show offset -2,-1 on 16 pixels, and the 14 others keep 0,0. Pixels read again from the
  // moved area would add other offsets.
  for (const auto& [key, shift] : shifts) {
    Canvas same(screen, 6, 5, RGB(0, 0, 0));
    fill_source(same);
    const BOOL result = BitBlt(same.dc, shift.first, shift.second, 6, 5, same.dc, 0, 0, SRCCOPY);
    const std::vector<COLORREF> pixels = same.pixels();
    std::map<std::pair<int, int>, int> offsets;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) {
        const COLORREF pixel = pixels[std::size_t(y) * 6 + x];
        offsets[{GetRValue(pixel) / 16 - 1 - x, GetGValue(pixel) / 16 - 1 - y}]++;
      }
    }
    std::string text;
    for (const auto& [offset, count] : offsets) {
      char entry[48];
      // The std::map orders the entries by offset, so the text is the same whatever order the
      // pixels were scanned in.
      std::snprintf(entry, sizeof entry, " %d,%d:%d", offset.first, offset.second, count);
      text += entry;
    }
    observe("gdi.bitblt.overlap.%s = %s offsets%s", key, outcome(result), text.c_str());
  }

  // Other raster operations, and sources that cannot be read.
  {
    Canvas target(screen, 8, 8, background);
    const DWORD blackness = 0x00000042;
    const BOOL black = BitBlt(target.dc, 0, 0, 2, 2, source.dc, 0, 0, blackness);
    // Only the box is reported for these operations; their colours are not compared.
    observe("gdi.bitblt.rop_blackness = %s box=%s", outcome(black),
            changed_box(target.pixels(), 8, background).c_str());
    const DWORD srcinvert = 0x00660046;
    target.paint(background);
    const BOOL inverted = BitBlt(target.dc, 4, 4, 2, 2, source.dc, 0, 0, srcinvert);
    observe("gdi.bitblt.rop_srcinvert = %s box=%s", outcome(inverted),
            changed_box(target.pixels(), 8, background).c_str());
  }
  {
    Canvas target(screen, 8, 8, background);
    // A memory context with nothing but its default bitmap, used both as source and as target.
    const HDC empty = CreateCompatibleDC(screen);
    const BOOL copied = BitBlt(target.dc, 1, 1, 8, 8, empty, 0, 0, SRCCOPY);
    observe("gdi.bitblt.from_default_bitmap = %s box=%s", outcome(copied),
            changed_box(target.pixels(), 8, background).c_str());
    observe("gdi.bitblt.from_default_bitmap.pixel_1_1 = %s", colour_text(GetPixel(target.dc, 1, 1)).c_str());
    observe("gdi.bitblt.into_default_bitmap = %s",
            outcome(BitBlt(empty, 0, 0, 8, 8, source.dc, 0, 0, SRCCOPY)));
    DeleteDC(empty);
    // Repainted so the box at the end reflects only the three calls after it.
    target.paint(background);
    // `empty` was deleted just above; the deleted handle is passed on purpose.
    observe("gdi.bitblt.from_deleted_dc = %s", outcome(BitBlt(target.dc, 0, 0, 2, 2, empty, 0, 0, SRCCOPY)));
    observe("gdi.bitblt.from_null_dc = %s", outcome(BitBlt(target.dc, 0, 0, 2, 2, NULL, 0, 0, SRCCOPY)));
    observe("gdi.bitblt.into_null_dc = %s", outcome(BitBlt(NULL, 0, 0, 2, 2, source.dc, 0, 0, SRCCOPY)));
    observe("gdi.bitblt.failed_calls_changed = %s", changed_box(target.pixels(), 8, background).c_str());
  }
}

// ---- The window's context: the present and the text -------------------------------------------------------

// Copies the window's client area into a memory bitmap, to read it.
std::vector<COLORREF> read_window(HDC screen, int width, int height) {
  // The window is read through a same-size memory copy, since the pixels are read from a Canvas.
  Canvas copy(screen, width, height, RGB(0, 0, 0));
  BitBlt(copy.dc, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  return copy.pixels();
}

void observe_window_copies(HWND window, HDC screen) {
  RECT client = {};
  GetClientRect(window, &client);
  // The client rectangle starts at 0,0, so its right and bottom are the width and height.
  const int width = client.right, height = client.bottom;
  const COLORREF background = RGB(0xEE, 0xEE, 0xEE);
  Canvas source(screen, 6, 5, RGB(0, 0, 0));
  fill_source(source);
  struct Case {
    const char* key;
    int x, y;
  };
  // past_right_bottom leaves 4 x 2 of the 6 x 5 source inside the client if the copy is clipped;
  // outside starts just past the right edge.
  const Case cases[] = {{"inside", 3, 4},
                        {"past_left_top", -2, -3},
                        {"past_right_bottom", width - 4, height - 2},
                        {"outside", width, 0}};
  for (const Case& c : cases) {
    const HBRUSH brush = CreateSolidBrush(background);
    // Repainted for each case so earlier copies don't enter the box.
    FillRect(screen, &client, brush);
    DeleteObject(brush);
    const BOOL result = BitBlt(screen, c.x, c.y, 6, 5, source.dc, 0, 0, SRCCOPY);
    const std::vector<COLORREF> pixels = read_window(screen, width, height);
    // Told relative to the copy's own corner, so the client's size does not enter the line.
    const std::string box = changed_box(pixels, width, background);
    int left = 0, top = 0, right = 0, bottom = 0;
    // "none" does not parse, which is how an unchanged window is reported.
    if (std::sscanf(box.c_str(), "%d,%d..%d,%d", &left, &top, &right, &bottom) != 4) {
      observe("gdi.window.bitblt.%s = %s unchanged", c.key, outcome(result));
      continue;
    }
    // The box's top-left pixel, decoded back to source coordinates. Example: a copy at (-2,-3)
    // clipped to the client gives a box at 0,0 and first_from=2,3.
    const COLORREF first = pixels[std::size_t(top) * width + left];
    const std::string copy = copy_text(pixels, width, background);
    observe("gdi.window.bitblt.%s = %s copied %dx%d at +%d,+%d first_from=%d,%d %s", c.key, outcome(result),
            right - left, bottom - top, left - c.x, top - c.y, GetRValue(first) / 16 - 1,
            GetGValue(first) / 16 - 1, copy.find("mixed") == std::string::npos ? "consistent" : "mixed");
  }
}

// ---- TextOutA ---------------------------------------------------------------------------------------------

struct TextMarks {
  std::string box;  // every pixel the call changed
  std::string ink;  // pixels of neither the background box colour nor the canvas colour
  // True when every pixel inside the changed box differs from the canvas, that is, the text's
  // background box is fully filled.
  bool box_solid = false;
  std::string box_colour;
  bool text_colour_present = false;
  int ink_colours = 0;
};

TextMarks marks_of(const std::vector<COLORREF>& pixels, int width, COLORREF canvas, COLORREF text) {
  TextMarks marks;
  marks.box = changed_box(pixels, width, canvas);
  std::map<COLORREF, int> counts;
  for (COLORREF pixel : pixels) {
    if (pixel != canvas) {
      ++counts[pixel];
    }
  }
  // The most frequent colour that is not the canvas is taken as the box's fill. The strict > keeps
  // the first in map order on a tie.
  COLORREF most = CLR_INVALID;
  int most_count = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most_count) {
      most = colour, most_count = count;
    }
  }
  marks.box_colour = colour_text(most);
  // Turning the fill colour back into canvas leaves only the glyph pixels, so changed_box of the
  // copy bounds the ink alone.
  std::vector<COLORREF> ink = pixels;
  for (COLORREF& pixel : ink) {
    if (pixel == most) {
      pixel = canvas;
    }
  }
  marks.ink = changed_box(ink, width, canvas);
  marks.text_colour_present = counts.count(text) != 0;
  // The distinct colours other than the canvas, less the fill; more than one means the glyphs use
  // several shades.
  marks.ink_colours = static_cast<int>(counts.size()) - (most_count > 0 ? 1 : 0);
  int left = 0, top = 0, right = 0, bottom = 0;
  if (std::sscanf(marks.box.c_str(), "%d,%d..%d,%d", &left, &top, &right, &bottom) == 4) {
    marks.box_solid = true;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        marks.box_solid = marks.box_solid && pixels[std::size_t(y) * width + x] != canvas;
      }
    }
  }
  return marks;
}

// One TextOutA on a canvas of a colour no text uses; the box's place, its fill, and where the ink falls.
void observe_text_case(HDC dc, int width, int height, const char* key, int x, int y, const char* text,
                       COLORREF colour) {
  // Red, since the cases write in black or blue.
  const COLORREF canvas = RGB(255, 0, 0);
  const HBRUSH brush = CreateSolidBrush(canvas);
  const RECT all = {0, 0, width, height};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  // The length comes from strlen, so the "" case passes 0.
  const BOOL result = TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
  const TextMarks marks = marks_of(read_pixels(dc, width, height), width, canvas, colour);
  int left = 0, top = 0, right = 0, bottom = 0;
  if (std::sscanf(marks.box.c_str(), "%d,%d..%d,%d", &left, &top, &right, &bottom) != 4) {
    observe("gdi.textout.%s = %s box=none", key, outcome(result));
    return;
  }
  // The box's corner and height, then its width apart: the width is the font's.
  observe("gdi.textout.%s = %s box_left_top=%d,%d box_bottom=%d solid=%s fill=%s", key, outcome(result), left,
          top, bottom, yes_no(marks.box_solid), marks.box_colour.c_str());
  observe("gdi.textout.%s.box_right = %d", key, right);
  int ink_left = 0, ink_top = 0, ink_right = 0, ink_bottom = 0;
  // An ink of "none" leaves all four at 0, hence the separate "none" test in the next line.
  std::sscanf(marks.ink.c_str(), "%d,%d..%d,%d", &ink_left, &ink_top, &ink_right, &ink_bottom);
  observe("gdi.textout.%s.ink_inside_box = %s", key,
          yes_no(marks.ink != "none" && ink_left >= left && ink_top >= top && ink_right <= right &&
                 ink_bottom <= bottom));
  observe("gdi.textout.%s.ink_in_text_colour = %s", key, yes_no(marks.text_colour_present));
  observe("gdi.textout.%s.ink = %s colours=%d", key, marks.ink.c_str(), marks.ink_colours);
}

void observe_text(HDC screen, HWND window) {
  const int width = 160, height = 40;
  Canvas canvas(screen, width, height, RGB(255, 0, 0));
  // Runs before any SetTextColor, so it sees the context's default text colour.
  observe_text_case(canvas.dc, width, height, "default_colour", 10, 8, "Level: ", RGB(0, 0, 0));
  // Returns the colour in force, the default from the case above.
  observe("gdi.textout.set_text_colour_previous = %s",
          colour_text(SetTextColor(canvas.dc, RGB(0, 0, 255))).c_str());
  observe_text_case(canvas.dc, width, height, "blue", 10, 8, "Score: ", RGB(0, 0, 255));
  observe_text_case(canvas.dc, width, height, "digits", 10, 8, "0001234", RGB(0, 0, 255));
  observe_text_case(canvas.dc, width, height, "past_left_top", -4, -6, "Level: ", RGB(0, 0, 255));
  observe_text_case(canvas.dc, width, height, "past_bottom", 10, 30, "Level: ", RGB(0, 0, 255));
  // y = 40 equals the canvas height, so the text falls wholly below the canvas.
  observe_text_case(canvas.dc, width, height, "outside", 10, 40, "Level: ", RGB(0, 0, 255));
  observe_text_case(canvas.dc, width, height, "empty", 10, 8, "", RGB(0, 0, 255));
  observe_text_case(canvas.dc, width, height, "space", 10, 8, " ", RGB(0, 0, 255));
  observe("gdi.textout.null_dc = %s", outcome(TextOutA(NULL, 0, 0, "x", 1)));

  // On the window's own context, as the game writes its level and score.
  SetTextColor(screen, RGB(0, 0, 255));
  RECT client = {};
  GetClientRect(window, &client);
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(screen, &client, red);
  DeleteObject(red);
  const BOOL result = TextOutA(screen, 20, 30, "Level: ", 7);
  // The box prints only up to "..", that is, its top-left corner; its width depends on the font.
  const TextMarks marks = marks_of(read_window(screen, client.right, client.bottom), client.right,
                                   RGB(255, 0, 0), RGB(0, 0, 255));
  observe("gdi.window.textout = %s box=%s solid=%s fill=%s ink_in_text_colour=%s", outcome(result),
          marks.box.substr(0, marks.box.find("..")).c_str(), yes_no(marks.box_solid),
          marks.box_colour.c_str(), yes_no(marks.text_colour_present));
}

}  // namespace

void observe_gdi() {
  const HWND window = open_plain_window();
  const HDC screen = GetDC(window);
  observe("gdi.window_dc = %s", screen != nullptr ? "obtained" : "NULL");
  // Without a context, the window is destroyed and nothing else is observed.
  if (screen == nullptr) {
    DestroyWindow(window);
    return;
  }
  observe_defaults(screen);
  observe_stock_objects();
  observe_objects(screen);
  observe_fill_rect(screen);
  observe_bitblt(screen);
  observe_window_copies(window, screen);
  observe_text(screen, window);
  // ReleaseDC's int result prints as a number rather than through outcome.
  observe("gdi.release_dc = %d", ReleaseDC(window, screen));
  DestroyWindow(window);
  // Handles the messages the window's destruction leaves in the queue.
  pump_messages();
}
