// FillRect: left and top edges in, right and bottom out, clipped to the surface; stock and solid brushes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>

#include "platform/winapi.h"
#include "tests/platform/gdi/gdi_testing.h"

namespace {

using brixel::gdi::testing::MemoryCanvas;

// Each case has a name, used both for the test name and for printing.
struct Fill {
  const char* name;
  RECT rect;
};
// gtest finds this overload, so failure messages show the case name instead of the struct's raw
// bytes.
void PrintTo(const Fill& value, std::ostream* out) {
  *out << value.name;
}

class FillRectEdges : public ::testing::TestWithParam<Fill> {};

TEST_P(FillRectEdges, CoversLeftAndTopButNotRightAndBottom) {
  const RECT& r = GetParam().rect;
  // The 8×6 canvas is filled with 0x123456, so black marks exactly the pixels the fill reached.
  MemoryCanvas canvas(8, 6, 0x123456);
  EXPECT_NE(FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  int filled = 0;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The check uses half-open ranges. For "inner" {2,1,5,4}, x runs 2..4 and y runs 1..3, which
      // is 9 pixels.
      const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      EXPECT_EQ(canvas.at(x, y), inside ? 0x000000u : 0x123456u) << "at " << x << "," << y;
      filled += inside;
    }
  }
  // FillRect returns nonzero even for the empty, inverted and outside cases. `dirty` must still
  // stay false whenever no pixel was covered.
  EXPECT_EQ(canvas.surface().dirty, filled > 0);
}

// "past_every_edge" and "extreme" must be clipped to the surface without overflow. Each case name
// must be a valid test-name identifier, hence the underscores.
INSTANTIATE_TEST_SUITE_P(Rectangles, FillRectEdges,
                         ::testing::Values(Fill{"inner", {2, 1, 5, 4}}, Fill{"one_pixel", {3, 3, 4, 4}},
                                           Fill{"whole_surface", {0, 0, 8, 6}},
                                           Fill{"past_every_edge", {-5, -5, 100, 100}},
                                           Fill{"empty", {3, 3, 3, 5}}, Fill{"inverted", {5, 4, 2, 1}},
                                           Fill{"outside", {8, 0, 12, 6}},
                                           Fill{"extreme", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The back buffer's clear: the client rectangle with the stock white brush turns every pixel white.
TEST(FillRect, ClientRectangleWithWhiteBrushWhitensEverything) {
  // The canvas starts black (0), so each of the 865 × 645 = 557,925 pixels must change to pass.
  MemoryCanvas back(865, 645, 0);
  const RECT client{0, 0, 865, 645};
  ASSERT_NE(FillRect(back.dc(), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
  const auto pixels = brixel::gdi::testing::pixels_of(back.bitmap());
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFFFFu), 865 * 645);
}

TEST(FillRect, BrushesPaintTheirColours) {
  struct Case {
    HBRUSH brush;
    // The expected colour uses the surface's 0xRRGGBB layout, not the COLORREF order.
    std::uint32_t xrgb;
  };
  HBRUSH orange = CreateSolidBrush(RGB(255, 128, 0));
  for (const Case& c :
       {Case{static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), 0xFFFFFF},
        Case{static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)), 0xC0C0C0},
        Case{static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)), 0x808080},
        Case{static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)), 0x404040},
        Case{static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 0x000000},
        Case{static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), 0x123456}, Case{orange, 0xFF8000}}) {
    // Each case gets a fresh canvas, so the NULL_BRUSH result cannot be hidden by an earlier
    // case's paint.
    MemoryCanvas canvas(2, 2, 0x123456);
    const RECT all{0, 0, 2, 2};
    EXPECT_NE(FillRect(canvas.dc(), &all, c.brush), 0);
    EXPECT_EQ(canvas.at(1, 1), c.xrgb);
  }
  // `orange` was never selected into a context, so it deletes at once.
  EXPECT_TRUE(DeleteObject(orange));
}

}  // namespace
