// The back buffer: pictures land on exactly their own pixels, the present shows the frame and whitens the
// surface, and a resize gives a fresh surface.
#include <gtest/gtest.h>

#include "presentation/BackBuffer.h"
#include "tests/presentation/PresentationFixture.h"

namespace presentation_test {
namespace {

using BackBufferTest = PresentationTest;

constexpr std::uint32_t Red = 0xFF0000;

TEST_F(BackBufferTest, StartsAsAWhiteSurfaceOfTheClientSize) {
  EXPECT_EQ(GameBackBuffer.clientRect.right, 865);
  EXPECT_EQ(GameBackBuffer.clientRect.bottom, 645);
  EXPECT_TRUE(BitmapAreaIs(GameBackBuffer.backBitmap, {0, 0, 865, 645}, White));
}

TEST_F(BackBufferTest, PictureChangesOnlyItsOwnPixelsAndIsCutAtTheEdges) {
  HBITMAP picture = SolidPicture(48, 48, Red);
  struct Case {
    int x, y;
    RECT covered;  // where the picture must show, clipped to the surface
  };
  const Case cases[] = {
      {100, 200, {100, 200, 148, 248}},
      {840, 630, {840, 630, 865, 645}},  // past the right and bottom edges: cut, nothing wraps
      {-20, -30, {0, 0, 28, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    DrawPicture(GameBackBuffer, picture, c.x, c.y);
    EXPECT_TRUE(BitmapAreaIs(GameBackBuffer.backBitmap, c.covered, Red));
    // Just outside the picture, and at the far corners where a wrap would land, the surface stays white.
    if (c.covered.right < 865) {
      EXPECT_EQ(BitmapPixel(GameBackBuffer.backBitmap, c.covered.right, c.covered.top), White);
    }
    if (c.covered.bottom < 645) {
      EXPECT_EQ(BitmapPixel(GameBackBuffer.backBitmap, c.covered.left, c.covered.bottom), White);
    }
    EXPECT_EQ(BitmapPixel(GameBackBuffer.backBitmap, 0, 644), White);
    EXPECT_EQ(BitmapPixel(GameBackBuffer.backBitmap, 864, 0), White);
    FillWithStockBrush(GameBackBuffer.backDC, GameBackBuffer.clientRect, WHITE_BRUSH);
  }
  DeleteObject(picture);
}

TEST_F(BackBufferTest, NullPictureDrawsNothingAndTheContextGivesTheLoanBack) {
  DrawPicture(GameBackBuffer, NULL, 10, 10);
  EXPECT_TRUE(BitmapAreaIs(GameBackBuffer.backBitmap, {0, 0, 865, 645}, White));

  // A picture can be deleted right after its copy: it no longer sits in the picture context.
  HBITMAP picture = SolidPicture(4, 4, Red);
  DrawPicture(GameBackBuffer, picture, 0, 0);
  EXPECT_TRUE(DeleteObject(picture));
}

TEST_F(BackBufferTest, PresentShowsTheFrameThenWhitensTheSurface) {
  HBITMAP picture = SolidPicture(48, 48, Red);
  DrawPicture(GameBackBuffer, picture, 48, 96);
  PresentBackBuffer(GameBackBuffer, 1);
  EXPECT_TRUE(ClientAreaIs(window_, {48, 96, 96, 144}, Red));
  EXPECT_EQ(ClientPixel(window_, 47, 96), White);
  EXPECT_TRUE(BitmapAreaIs(GameBackBuffer.backBitmap, {0, 0, 865, 645}, White));
  DeleteObject(picture);
}

TEST_F(BackBufferTest, ResizeReplacesTheSurfaceWithAWhiteOneOfTheSameSize) {
  HBITMAP picture = SolidPicture(48, 48, Red);
  DrawPicture(GameBackBuffer, picture, 0, 0);
  HBITMAP before = GameBackBuffer.backBitmap;
  ResizeBackBuffer(GameBackBuffer);
  EXPECT_NE(GameBackBuffer.backBitmap, before);
  EXPECT_FALSE(DeleteObject(before)) << "the old surface was not deleted";
  EXPECT_EQ(GameBackBuffer.clientRect.right, 865);
  EXPECT_EQ(GameBackBuffer.clientRect.bottom, 645);
  EXPECT_TRUE(BitmapAreaIs(GameBackBuffer.backBitmap, {0, 0, 865, 645}, White));
  DeleteObject(picture);
}

TEST(BackBufferBeforeInit, ResizeChangesNothing) {
  BackBuffer untouched{};
  ResizeBackBuffer(untouched);
  EXPECT_EQ(untouched.backBitmap, nullptr);
  EXPECT_EQ(untouched.backDC, nullptr);
  EXPECT_EQ(untouched.clientRect.right, 0);
}

}  // namespace
}  // namespace presentation_test
