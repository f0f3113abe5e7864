// The panels over the board: each line centred on the panel by the ink it draws, in any script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/BoardOverlay.h"
#include "tests/presentation/PresentationFixture.h"

namespace presentation_test {
namespace {

using BoardOverlayTest = PresentationTest;

constexpr int CanvasWidth = 865;
constexpr int CanvasHeight = 400;

struct Ink {
  int left = -1;
  int right = -1;  // the last inked column
};

// The columns the rows [top, bottom) ink inside [left, right).
Ink InkBetween(HBITMAP canvas, int left, int right, int top, int bottom) {
  Ink ink;
  for (int x = left; x < right; ++x) {
    for (int y = top; y < bottom; ++y) {
      if (BitmapPixel(canvas, x, y) != White) {
        ink.left = ink.left < 0 ? x : ink.left;
        ink.right = x;
        break;
      }
    }
  }
  return ink;
}

TEST_F(BoardOverlayTest, EachLineIsCentredByItsInkInEveryScript) {
  const std::vector<std::vector<std::string>> panels = {
      {"Click to start", "Level 1, 2 min"},
      {"Zum Starten klicken", "Stufe 1, 2 Min."},
      {"クリックで開始", "レベル 1、2 分"},
      {"Wy", "W"},  // few bytes, wide letters
  };
  for (const auto& lines : panels) {
    HDC dc = CreateCompatibleDC(NULL);
    HBITMAP canvas = CreateCompatibleBitmap(dc, CanvasWidth, CanvasHeight);
    HGDIOBJ saved = SelectObject(dc, canvas);
    const RECT area{0, 0, CanvasWidth, CanvasHeight};
    const RECT panel = DrawWordsPanel(dc, area, lines);
    SelectObject(dc, saved);
    DeleteDC(dc);

    // Inside the frame (2 px) and the padding: the large line's 32 rows, then the small line's 16.
    const int inside = 2 + 16;
    const int firstTop = panel.top + inside;
    const Ink first = InkBetween(canvas, panel.left + 2, panel.right - 2, firstTop, firstTop + 32);
    const Ink second = InkBetween(canvas, panel.left + 2, panel.right - 2, firstTop + 32 + 6, firstTop + 54);
    ASSERT_GE(first.left, 0) << lines[0] << ": nothing drawn";
    ASSERT_GE(second.left, 0) << lines[1] << ": nothing drawn";
    EXPECT_EQ(first.left - panel.left, inside) << lines[0] << ": the widest line sets the panel's width";
    EXPECT_NEAR(first.left - panel.left, panel.right - 1 - first.right, 1) << lines[0];
    EXPECT_NEAR(second.left - panel.left, panel.right - 1 - second.right, 1) << lines[1];
    EXPECT_NEAR(panel.left, CanvasWidth - panel.right, 1) << lines[0] << ": the panel is centred";
    DeleteObject(canvas);
  }
}

}  // namespace
}  // namespace presentation_test
