// The real game under Xvfb shows the speed game's chosen Level and Time with a radio dot in the pop-up's left
// margin, beside the chosen item only, and moves the dot when the player chooses another.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DesktopTest.h"
#include "Screen.h"

namespace e2e {
namespace {

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t DarkShadow = 0x404040;
constexpr int PopupBorder = 3;  // the raised frame round a pop-up's items
constexpr int Margin = 19;      // left of the items' texts, where marks go

struct Box {
  int left = 0;
  int top = 0;
  int right = 0;  // one past the last column
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// The smallest box holding every pixel that differs between two shots of the same size.
std::optional<Box> changedBox(const Image& before, const Image& after) {
  if (before.width != after.width || before.height != after.height) {
    return std::nullopt;
  }
  std::optional<Box> box;
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      if (before.at(x, y) != after.at(x, y)) {
        if (!box) {
          box = Box{x, y, x + 1, y + 1};
        }
        box->left = std::min(box->left, x);
        box->top = std::min(box->top, y);
        box->right = std::max(box->right, x + 1);
        box->bottom = std::max(box->bottom, y + 1);
      }
    }
  }
  return box;
}

// The pop-up that opened between two shots: the changed area, its left and top edges taken from the frame's
// white inner line (the outer line is the face colour, which may match what was there before).
std::optional<Box> openedPopup(const Image& before, const Image& after) {
  std::optional<Box> box = changedBox(before, after);
  if (!box || box->width() < 8 || box->height() < 8) {
    return std::nullopt;
  }
  const int middleX = (box->left + box->right) / 2;
  const int middleY = (box->top + box->bottom) / 2;
  int left = box->left;
  while (left < box->right && after.at(left, middleY) != White) {
    ++left;
  }
  int top = box->top;
  while (top < box->bottom && after.at(middleX, top) != White) {
    ++top;
  }
  Box popup{std::max(left - 1, 0), std::max(top - 1, 0), box->right, box->bottom};
  if (after.at(popup.right - 1, middleY) != DarkShadow || after.at(middleX, popup.bottom - 1) != DarkShadow) {
    return std::nullopt;
  }
  return popup;
}

// One character per item of the pop-up: 'o' for a round dot in its margin (a filled square with its corners
// cut), '.' for an empty margin, '?' for any other mark. The margin's colour is read at its left edge, so an
// item lit by the keyboard reads the same as the others.
std::string marks(const Image& shot, const Box& popup, int items) {
  const int rowHeight = (popup.height() - 2 * PopupBorder) / items;
  const int left = popup.left + PopupBorder;
  std::string seen;
  for (int item = 0; item < items; ++item) {
    const int top = popup.top + PopupBorder + item * rowHeight;
    const std::uint32_t ground = shot.at(left, top + rowHeight / 2);
    Box mark{left + Margin, top + rowHeight, left, top};
    int count = 0;
    for (int y = top; y < top + rowHeight; ++y) {
      for (int x = left; x < left + Margin; ++x) {
        if (shot.at(x, y) != ground) {
          ++count;
          mark = Box{std::min(mark.left, x), std::min(mark.top, y), std::max(mark.right, x + 1),
                     std::max(mark.bottom, y + 1)};
        }
      }
    }
    const auto isGround = [&](int x, int y) { return shot.at(x, y) == ground; };
    const bool dot = count > 0 && mark.width() == mark.height() && mark.width() >= 4 &&
                     count == mark.width() * mark.height() - 4 && isGround(mark.left, mark.top) &&
                     isGround(mark.right - 1, mark.top) && isGround(mark.left, mark.bottom - 1) &&
                     isGround(mark.right - 1, mark.bottom - 1);
    seen += count == 0 ? '.' : dot ? 'o' : '?';
  }
  return seen;
}

class MenuMarksTest : public DesktopTest {};

TEST_F(MenuMarksTest, TheChosenLevelAndTimeShowARadioDot) {
  auto game = start();
  Image board;
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return isFullBoard(game->readBoard(s, sphereTiles())); }, board, 10000));

  struct Step {
    const char* name;
    const char* toParent;  // opens Speed Game Settings with the item of the wanted pop-up lit
    int items;
    const char* expected;
    const char* then;  // closes the menu, choosing or not
  };
  const Step steps[] = {
      // "1" is lit by the keyboard: its dot is drawn in the selection's text colour.
      {"Level by default", "alt+o Down Down Down Down Right", 6, "o.....", "Down Down Return"},
      {"Level after choosing 3", "alt+o Down Down Down Down Right", 6, "..o...",
       "Escape Escape Escape Escape"},
      {"Time by default", "alt+o Down Down Down Down Right Down", 4, ".o..", "Escape Escape Escape Escape"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    game->keys(step.toParent);
    Image parent;
    ASSERT_TRUE(game->waitForChange(board, parent)) << "Speed Game Settings did not open";
    // Settled: the same picture twice.
    for (Image again = game->shot(); again != parent; again = game->shot()) {
      parent = again;
    }
    game->keys("Right");
    Image opened;
    ASSERT_TRUE(game->waitForChange(parent, opened)) << "the pop-up did not open";
    const std::optional<Box> popup = openedPopup(parent, opened);
    ASSERT_TRUE(popup) << "no pop-up frame found where the screen changed";
    ASSERT_EQ((popup->height() - 2 * PopupBorder) % step.items, 0)
        << "a pop-up " << popup->height() << " px high does not hold " << step.items << " even rows";
    EXPECT_EQ(marks(opened, *popup, step.items), step.expected)
        << "pop-up at (" << popup->left << ", " << popup->top << ") size " << popup->width() << " x "
        << popup->height();

    game->keys(step.then);
    Image closed;
    ASSERT_TRUE(waitForScreen(
        *game, [&](const Image& s) { return s == board; }, closed))
        << "the menu did not close onto the board as it was";
  }
}

}  // namespace
}  // namespace e2e
