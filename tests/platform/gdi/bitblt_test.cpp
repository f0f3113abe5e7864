// BitBlt: clipping at every edge of source and destination, whole pictures with a client-sized extent.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/winapi.h"
#include "tests/platform/gdi/gdi_testing.h"

namespace {

using brixel::gdi::testing::MemoryCanvas;

constexpr std::uint32_t background = 0xAAAAAA;

// A recognisable colour for every source pixel.
std::uint32_t source_colour(int x, int y) {
  return 0x010000u * std::uint32_t(y + 1) + std::uint32_t(x + 1);
}

void paint_pattern(brixel::gdi::Surface& surface) {
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      surface.pixels[y * surface.stride + x] = source_colour(x, y);
    }
  }
}

struct Copy {
  const char* name;
  int x, y, width, height, source_x, source_y;
};
void PrintTo(const Copy& value, std::ostream* out) {
  *out << value.name;
}

class BitBltClipping : public ::testing::TestWithParam<Copy> {};

// A 6 x 5 destination receives a copy from a 4 x 3 source; each destination pixel must hold the source pixel
// it maps to when that lies inside the extent and the source, and keep its colour otherwise.
TEST_P(BitBltClipping, CopiesExactlyThePixelsInsideBothBitmaps) {
  const Copy& copy = GetParam();
  MemoryCanvas source(4, 3);
  paint_pattern(source.surface());
  MemoryCanvas target(6, 5, background);

  EXPECT_TRUE(BitBlt(target.dc(), copy.x, copy.y, copy.width, copy.height, source.dc(), copy.source_x,
                     copy.source_y, SRCCOPY));
  int copied = 0;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const long long i = (long long)x - copy.x;
      const long long j = (long long)y - copy.y;
      const long long from_x = copy.source_x + i;
      const long long from_y = copy.source_y + j;
      const bool inside = i >= 0 && i < copy.width && j >= 0 && j < copy.height && from_x >= 0 &&
                          from_x < 4 && from_y >= 0 && from_y < 3;
      const std::uint32_t expected = inside ? source_colour(int(from_x), int(from_y)) : background;
      EXPECT_EQ(target.at(x, y), expected) << "at " << x << "," << y;
      copied += inside;
    }
  }
  EXPECT_EQ(target.surface().dirty, copied > 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEdge, BitBltClipping,
    ::testing::Values(Copy{"inside", 1, 1, 4, 3, 0, 0}, Copy{"part_of_source", 2, 1, 2, 2, 1, 1},
                      Copy{"past_left", -2, 1, 4, 3, 0, 0}, Copy{"past_top", 1, -2, 4, 3, 0, 0},
                      Copy{"past_right", 4, 1, 4, 3, 0, 0}, Copy{"past_bottom", 1, 3, 4, 3, 0, 0},
                      Copy{"all_four_target_edges", -1, -1, 100, 100, 0, 0},
                      Copy{"source_left_and_top", 1, 1, 4, 3, -2, -1},
                      Copy{"source_right_and_bottom", 1, 1, 4, 3, 3, 2},
                      Copy{"extent_beyond_source", 0, 0, 865, 645, 0, 0},
                      Copy{"source_missed", 0, 0, 4, 3, 4, 0}, Copy{"target_missed", 6, 0, 4, 3, 0, 0},
                      Copy{"zero_extent", 0, 0, 0, 3, 0, 0}, Copy{"negative_extent", 2, 2, -2, -2, 0, 0},
                      Copy{"huge_coordinates", INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
                      Copy{"huge_extent_from_far_left", INT_MIN, 0, INT_MAX, 3, 0, 0},
                      Copy{"far_source_offset", 0, 0, INT_MAX, INT_MAX, INT_MIN + 1, 0}),
    [](const ::testing::TestParamInfo<Copy>& info) { return std::string(info.param.name); });

// The back buffer copies each 48 x 48 tile with the whole client area as the extent: only the tile's own
// pixels may change, cut off at the surface's edges.
TEST(BitBlt, PictureWithClientExtentLandsOnItsOwnPixels) {
  MemoryCanvas back(865, 645, 0xFFFFFF);
  HDC picture_dc = CreateCompatibleDC(back.dc());
  HBITMAP tile = CreateCompatibleBitmap(back.dc(), 48, 48);
  paint_pattern(*brixel::gdi::bitmap_surface(tile));

  struct Place {
    int x, y, visible_width, visible_height;
  };
  for (const Place& place :
       {Place{0, 0, 48, 48}, Place{816, 528, 48, 48}, Place{840, 620, 25, 25}, Place{-10, -20, 38, 28}}) {
    back.fill(0xFFFFFF);
    const HGDIOBJ saved = SelectObject(picture_dc, tile);
    ASSERT_TRUE(BitBlt(back.dc(), place.x, place.y, 865, 645, picture_dc, 0, 0, SRCCOPY));
    ASSERT_EQ(SelectObject(picture_dc, saved), static_cast<HGDIOBJ>(tile));
    int changed = 0;
    for (int y = 0; y < 645; ++y) {
      for (int x = 0; x < 865; ++x) {
        const int i = x - place.x;
        const int j = y - place.y;
        const bool on_tile = i >= 0 && i < 48 && j >= 0 && j < 48;
        if (back.at(x, y) != 0xFFFFFF) {
          ++changed;
          ASSERT_TRUE(on_tile) << "stray pixel at " << x << "," << y;
          ASSERT_EQ(back.at(x, y), source_colour(i, j));
        }
      }
    }
    EXPECT_EQ(changed, place.visible_width * place.visible_height) << place.x << "," << place.y;
  }
  EXPECT_TRUE(DeleteObject(tile)) << "the picture is free again between copies";
  DeleteDC(picture_dc);
}

// An empty picture slot selects NULL, which fails and leaves the context's default bitmap in place: the copy
// that follows must not touch the back buffer.
TEST(BitBlt, FromAContextHoldingNoPictureChangesNothing) {
  MemoryCanvas back(100, 80, 0xFFFFFF);
  HDC picture_dc = CreateCompatibleDC(back.dc());
  EXPECT_EQ(SelectObject(picture_dc, nullptr), nullptr);
  EXPECT_TRUE(BitBlt(back.dc(), 30, 50, 100, 80, picture_dc, 0, 0, SRCCOPY));
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 100; ++x) {
      ASSERT_EQ(back.at(x, y), 0xFFFFFFu);
    }
  }
  EXPECT_FALSE(back.surface().dirty);
  DeleteDC(picture_dc);
}

// Source and destination in one bitmap, overlapping in every direction.
TEST(BitBlt, OverlappingCopyWithinOneBitmapReadsTheOriginal) {
  for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{-1, -1}, std::pair{2, -1}, std::pair{-2, 1},
                               std::pair{0, 3}, std::pair{3, 0}}) {
    MemoryCanvas canvas(10, 8);
    paint_pattern(canvas.surface());
    ASSERT_TRUE(BitBlt(canvas.dc(), 2 + dx, 2 + dy, 6, 4, canvas.dc(), 2, 2, SRCCOPY));
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 10; ++x) {
        const int i = x - (2 + dx);
        const int j = y - (2 + dy);
        const bool copied = i >= 0 && i < 6 && j >= 0 && j < 4;
        EXPECT_EQ(canvas.at(x, y), copied ? source_colour(2 + i, 2 + j) : source_colour(x, y))
            << "shift " << dx << "," << dy << " at " << x << "," << y;
      }
    }
  }
}

TEST(BitBlt, OtherRasterOperationsFail) {
  MemoryCanvas source(2, 2, 0x111111);
  MemoryCanvas target(2, 2, 0x222222);
  constexpr DWORD srcpaint = 0x00EE0086;
  EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 2, 2, source.dc(), 0, 0, srcpaint));
  EXPECT_EQ(target.at(0, 0), 0x222222u);
}

}  // namespace
