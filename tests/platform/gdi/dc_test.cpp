// Device contexts and objects: selection round trips, deletion rules, stock objects, bad handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "platform/winapi.h"
#include "tests/platform/gdi/gdi_testing.h"

namespace {

using brixel::gdi::bitmap_surface;
using brixel::gdi::Surface;
using brixel::gdi::testing::MemoryCanvas;

// The back buffer's life: select the surface, later put the saved object back, delete, select a new one.
TEST(SelectObject, RoundTripGivesBackTheDefaultBitmap) {
  // A null argument gives a memory context that is not tied to a window surface; the
  // surface-context test below uses a non-null one.
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  HBITMAP first = CreateCompatibleBitmap(dc, 865, 645);
  // SelectObject returns whatever the context held before, so on a new memory context this is its
  // default bitmap, which must exist and differ from the bitmap just made.
  const HGDIOBJ saved = SelectObject(dc, first);
  ASSERT_NE(saved, nullptr);
  EXPECT_NE(saved, static_cast<HGDIOBJ>(first));

  // Putting the default back hands `first` out again, proving it was the held object. Only after
  // this can DeleteObject succeed, since a selected bitmap is refused.
  EXPECT_EQ(SelectObject(dc, saved), static_cast<HGDIOBJ>(first));
  EXPECT_TRUE(DeleteObject(first));
  HBITMAP second = CreateCompatibleBitmap(dc, 865, 645);
  // `first` was deleted, yet the same default handle returns, so the default bitmap is one object
  // that outlives any swap.
  EXPECT_EQ(SelectObject(dc, second), saved) << "the same default bitmap comes back every time";

  // Another context starts with the same shared default bitmap.
  HDC other = CreateCompatibleDC(dc);
  // A bitmap made against `dc` can still be selected into `other`; it is only required to be free
  // of every context.
  HBITMAP third = CreateCompatibleBitmap(dc, 4, 4);
  // `other` starts with the very handle `dc` started with, so the default bitmap is shared and not
  // owned by either context.
  EXPECT_EQ(SelectObject(other, third), saved);
  EXPECT_EQ(SelectObject(other, saved), static_cast<HGDIOBJ>(third));

  // `dc` has held `second` since the earlier swap, and it must be released before DeleteObject can
  // take it.
  EXPECT_EQ(SelectObject(dc, saved), static_cast<HGDIOBJ>(second));
  EXPECT_TRUE(DeleteObject(second));
  EXPECT_TRUE(DeleteObject(third));
  // Contexts go last, after every bitmap they held has been handed back.
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(SelectObject, ABitmapLivesInOneContextAtATime) {
  MemoryCanvas canvas(8, 8);
  HDC other = CreateCompatibleDC(nullptr);
  // `canvas` already holds this bitmap, so a second context is refused with nullptr and keeps its
  // own default.
  EXPECT_EQ(SelectObject(other, canvas.bitmap()), nullptr);
  // Selecting what a context already holds is allowed and changes nothing.
  EXPECT_EQ(SelectObject(canvas.dc(), canvas.bitmap()), static_cast<HGDIOBJ>(canvas.bitmap()));
  DeleteDC(other);
}

TEST(SelectObject, BrushesComeBackToo) {
  MemoryCanvas canvas(2, 2);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // A new context's brush is the stock white brush, by handle equality.
  const HGDIOBJ initial = SelectObject(canvas.dc(), red);
  EXPECT_EQ(initial, GetStockObject(WHITE_BRUSH));
  // A selected brush is refused like a selected bitmap; once swapped out, the delete below
  // succeeds.
  EXPECT_FALSE(DeleteObject(red)) << "still selected";
  EXPECT_EQ(SelectObject(canvas.dc(), initial), static_cast<HGDIOBJ>(red));
  EXPECT_TRUE(DeleteObject(red));
}

TEST(DeleteObject, KeepsSelectedBitmapsAndStockObjects) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 3);
  const HGDIOBJ saved = SelectObject(dc, bitmap);
  // The bitmap is still selected in `dc`, so the delete returns false and must change nothing.
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_NE(bitmap_surface(bitmap), nullptr) << "a refused delete leaves the bitmap alive";

  // `saved` is the shared default bitmap. Deleting it, or a stock brush, reports success but
  // leaves the object usable, as the fill below checks.
  EXPECT_TRUE(DeleteObject(saved)) << "deleting a stock object is harmless";
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  RECT all{0, 0, 3, 3};
  EXPECT_NE(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0) << "and it still works";
  HDC fresh = CreateCompatibleDC(nullptr);
  // The refused delete also left the selection in place, so another context still cannot take the
  // bitmap.
  EXPECT_EQ(SelectObject(fresh, bitmap), nullptr);
  DeleteDC(fresh);

  // Deleting the context sets the bitmap free.
  EXPECT_TRUE(DeleteDC(dc));
  // No SelectObject back to `saved` is needed: DeleteDC released the bitmap, so this first real
  // delete succeeds.
  EXPECT_TRUE(DeleteObject(bitmap));
  // After deletion the handle no longer resolves to a surface.
  EXPECT_EQ(bitmap_surface(bitmap), nullptr);
  EXPECT_FALSE(DeleteObject(bitmap)) << "a second delete finds nothing";
}

TEST(CreateCompatibleBitmap, IsBlackAndOfTheAskedSize) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 865, 645);
  const Surface* surface = bitmap_surface(bitmap);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->width, 865);
  EXPECT_EQ(surface->height, 645);
  const std::vector<std::uint32_t> pixels = brixel::gdi::testing::pixels_of(bitmap);
  // 865 × 645 = 557,925 pixels, every one 0, so a new bitmap is fully black with no stray bytes.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), 865 * 645);
  DeleteObject(bitmap);

  // A negative side is rejected outright.
  EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 10), nullptr);
  // 16385 on a single side is refused even with a height of 1.
  EXPECT_EQ(CreateCompatibleBitmap(dc, 16385, 1), nullptr);
  // Each side is within 16384 here, but 16384 × 16384 pixels × 4 bytes = 1,073,741,824 bytes, so
  // the total size is checked separately.
  EXPECT_EQ(CreateCompatibleBitmap(dc, 16384, 16384), nullptr) << "1 GiB is past the limit";
  // A zero-sized bitmap is legal and still yields a handle that must be deleted.
  HBITMAP empty = CreateCompatibleBitmap(dc, 0, 0);
  EXPECT_NE(empty, nullptr);
  DeleteObject(empty);
  DeleteDC(dc);
}

TEST(GetStockObject, GivesTheStockBrushesOnly) {
  // Each of the six stock brushes exists, and repeated calls give one fixed handle rather than a
  // new object.
  for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH}) {
    EXPECT_NE(GetStockObject(index), nullptr) << index;
    EXPECT_EQ(GetStockObject(index), GetStockObject(index)) << index;
  }
  // An index outside this set gives nullptr instead of some other object.
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(6), nullptr);
}

TEST(SetTextColor, ReturnsThePreviousColour) {
  MemoryCanvas canvas(1, 1);
  // A new context's text colour is black, and each call returns the value it replaced.
  EXPECT_EQ(SetTextColor(canvas.dc(), RGB(0, 0, 255)), RGB(0, 0, 0)) << "a new context writes black";
  EXPECT_EQ(SetTextColor(canvas.dc(), RGB(1, 2, 3)), RGB(0, 0, 255));
  // Setting the colour already in place still returns it, unchanged.
  EXPECT_EQ(SetTextColor(canvas.dc(), RGB(1, 2, 3)), RGB(1, 2, 3));
}

// GetPixel reads what was drawn, as a COLORREF (red in the low byte), and nothing outside the surface.
TEST(GetPixel, ReadsTheSurfaceAndNothingBeyondIt) {
  // Every pixel starts as XRGB 0x123456, so any pixel the fill misses is easy to tell apart.
  MemoryCanvas canvas(3, 2, 0x123456);
  // Right and bottom edges are exclusive, so this rectangle covers only the bottom-right pixel
  // (2,1).
  const RECT corner{2, 1, 3, 2};
  HBRUSH brush = CreateSolidBrush(RGB(0xAB, 0xCD, 0xEF));
  FillRect(canvas.dc(), &corner, brush);
  DeleteObject(brush);
  // The surface stores 0x123456 with red in the high byte; GetPixel swaps it to RGB order, red
  // low.
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), RGB(0xAB, 0xCD, 0xEF));
  // x = 3 and y = 2 are the first values past width and height. The extreme pair checks that the
  // index arithmetic cannot wrap back into the buffer.
  for (const POINT outside :
       {POINT{-1, 0}, POINT{0, -1}, POINT{3, 0}, POINT{0, 2}, POINT{INT32_MIN, INT32_MAX}}) {
    EXPECT_EQ(GetPixel(canvas.dc(), outside.x, outside.y), CLR_INVALID) << outside.x << "," << outside.y;
  }
  // A fresh memory context holds only the default bitmap, which has no pixels here.
  HDC fresh = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetPixel(fresh, 0, 0), CLR_INVALID);
  DeleteDC(fresh);
  // The handle of a deleted context must fail the same way, with no memory read.
  EXPECT_EQ(GetPixel(fresh, 0, 0), CLR_INVALID) << "a deleted context";
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

// Every call given a null, deleted, forged or wrong-kind handle fails without effect and without crashing.
TEST(BadHandles, AreRefusedByEveryCall) {
  // The known fill lets the final checks prove that none of the refused calls drew anything.
  MemoryCanvas canvas(4, 4, 0x123456);
  HDC dead_dc = CreateCompatibleDC(nullptr);
  DeleteDC(dead_dc);
  HBITMAP dead_bitmap = CreateCompatibleBitmap(canvas.dc(), 2, 2);
  DeleteObject(dead_bitmap);
  HBRUSH dead_brush = CreateSolidBrush(RGB(1, 1, 1));
  DeleteObject(dead_brush);
  // A new object may take a freed slot; the old handles must still not reach it.
  HDC reused_dc = CreateCompatibleDC(nullptr);
  HBITMAP reused_bitmap = CreateCompatibleBitmap(canvas.dc(), 2, 2);

  // The set covers: null, deleted, a live bitmap passed as a context (wrong kind), and two forged
  // values, one small and one all-ones.
  const std::vector<HDC> bad_dcs = {nullptr, dead_dc, reinterpret_cast<HDC>(canvas.bitmap()),
                                    reinterpret_cast<HDC>(std::uintptr_t{0x1234}),
                                    reinterpret_cast<HDC>(~std::uintptr_t{0})};
  const RECT all{0, 0, 4, 4};
  const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  for (HDC bad : bad_dcs) {
    // On failure, gtest prints the offending handle's numeric value, because the loop body alone
    // cannot say which case failed.
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(bad));
    EXPECT_EQ(FillRect(bad, &all, white), 0);
    // A bad context is tried both as destination and as source, with the other side valid.
    EXPECT_FALSE(BitBlt(bad, 0, 0, 4, 4, canvas.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 4, 4, bad, 0, 0, SRCCOPY));
    EXPECT_FALSE(TextOutA(bad, 0, 0, "A", 1));
    EXPECT_EQ(SetTextColor(bad, RGB(1, 2, 3)), CLR_INVALID);
    // `reused_bitmap` is a real, free bitmap, so a nullptr result comes from the bad context
    // alone.
    EXPECT_EQ(SelectObject(bad, reused_bitmap), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(bad, 2, 2), nullptr);
    EXPECT_FALSE(DeleteDC(bad));
    EXPECT_FALSE(brixel::gdi::delete_surface_dc(bad));
    // Null is skipped here because CreateCompatibleDC(nullptr) is the valid way to make a memory
    // context.
    if (bad != nullptr) {
      EXPECT_EQ(CreateCompatibleDC(bad), nullptr);
    }
  }
  // The bad objects are: null, a deleted bitmap, a deleted brush, a deleted context, and a live
  // context as an object of the wrong kind.
  for (HGDIOBJ bad :
       {HGDIOBJ{}, HGDIOBJ(dead_bitmap), HGDIOBJ(dead_brush), HGDIOBJ(dead_dc), HGDIOBJ(canvas.dc())}) {
    EXPECT_EQ(SelectObject(canvas.dc(), bad), nullptr);
    EXPECT_FALSE(DeleteObject(bad));
    // A handle that is not a live brush makes FillRect return 0 rather than paint.
    EXPECT_EQ(FillRect(canvas.dc(), &all, static_cast<HBRUSH>(bad)), 0);
  }
  // A null rectangle is refused as well.
  EXPECT_EQ(FillRect(canvas.dc(), nullptr, white), 0);
  EXPECT_EQ(bitmap_surface(dead_bitmap), nullptr);
  EXPECT_EQ(canvas.at(0, 0), 0x123456u) << "nothing drew";
  // The canvas constructor's fill cleared `dirty`, so it is still false only if nothing wrote to
  // the surface.
  EXPECT_FALSE(canvas.surface().dirty);
  // The reused handles still delete cleanly, so no refused call above freed or changed them.
  EXPECT_TRUE(DeleteObject(reused_bitmap));
  EXPECT_TRUE(DeleteDC(reused_dc));
}

TEST(SurfaceDc, DrawsOnTheWindowSurfaceAndMarksItDirty) {
  // A 20×10 buffer, all green, owned by the test; the surface below points into it, so writes can
  // be checked directly.
  std::vector<std::uint32_t> pixels(20 * 10, 0x00FF00);
  Surface window{pixels.data(), 20, 10, 20, false};
  HDC dc = brixel::gdi::create_surface_dc(&window);
  ASSERT_NE(dc, nullptr);

  const RECT box{2, 2, 5, 5};
  EXPECT_NE(FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_TRUE(window.dirty);
  // Index 2 × 20 + 2 = 42 is pixel (2,2), row by row with a stride of 20.
  EXPECT_EQ(pixels[2 * 20 + 2], 0x000000u);
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0));
  // (19,9), the last pixel, lies outside the box and keeps its green.
  EXPECT_EQ(GetPixel(dc, 19, 9), RGB(0, 0xFF, 0));
  EXPECT_EQ(GetPixel(dc, 20, 9), CLR_INVALID);

  // A memory context and bitmap made compatible with it, copied back and forth.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 20, 10);
  const HGDIOBJ saved = SelectObject(memory, bitmap);
  EXPECT_TRUE(BitBlt(memory, 0, 0, 20, 10, dc, 0, 0, SRCCOPY));
  // After the copy, pixel 0 of the bitmap holds the window's green.
  EXPECT_EQ(bitmap_surface(bitmap)->pixels[0], 0x00FF00u);
  // Only drawing sets `dirty` here, so the test clears it to watch the next step alone.
  window.dirty = false;
  const RECT all{0, 0, 20, 10};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_FALSE(window.dirty) << "drawing elsewhere leaves the window alone";
  // Copying into the window context marks the window dirty again.
  EXPECT_TRUE(BitBlt(dc, 0, 0, 20, 10, memory, 0, 0, SRCCOPY));
  EXPECT_TRUE(window.dirty);
  // Index 5 × 20 + 5 = 105 is pixel (5,5), white from the memory fill after the copy back.
  EXPECT_EQ(pixels[5 * 20 + 5], 0xFFFFFFu);

  window.dirty = false;
  EXPECT_TRUE(TextOutA(dc, 0, 0, "A", 1));
  EXPECT_TRUE(window.dirty);

  // A window context takes no bitmap and is handed back by its owner, not by DeleteDC.
  EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
  // Each delete call accepts only its own kind: DeleteDC refuses a window context, and
  // delete_surface_dc refuses a memory one.
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_FALSE(brixel::gdi::delete_surface_dc(memory));
  EXPECT_TRUE(brixel::gdi::delete_surface_dc(dc));
  // Once released, the window context's handle fails like any other dead handle.
  EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, memory, 0, 0, SRCCOPY)) << "the handle is dead";

  // The default bitmap is restored first, so the DeleteObject after it can succeed.
  SelectObject(memory, saved);
  DeleteObject(bitmap);
  DeleteDC(memory);
  // There is no surface to draw on, so no context is made.
  EXPECT_EQ(brixel::gdi::create_surface_dc(nullptr), nullptr);
}

}  // namespace
