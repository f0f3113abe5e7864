// The real game shown twice as large (BRIXEL_SCALE=2): every pixel a sharp 2 x 2 block of what the unscaled
// game shows, and the player's clicks landing where things are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "DesktopTest.h"
#include "Game.h"
#include "Screen.h"
#include "model/Board.h"

namespace e2e {
namespace {

constexpr int Scale = 2;
// Large enough for the doubled window (1730 x 1330).
constexpr const char* BigScreen = "2560x1600x24";

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The unscaled picture under a doubled screenshot: one pixel of each block, and whether every block is one
// colour (a blurred or shifted enlargement is not).
Image halve(const Image& big, bool* sharp) {
  Image small;
  small.width = big.width / Scale;
  small.height = big.height / Scale;
  small.pixels.resize(static_cast<size_t>(small.width) * small.height);
  *sharp = true;
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      const std::uint32_t pixel = big.at(x * Scale, y * Scale);
      small.pixels[static_cast<size_t>(y) * small.width + x] = pixel;
      for (int dy = 0; dy < Scale; ++dy) {
        for (int dx = 0; dx < Scale; ++dx) {
          *sharp = *sharp && big.at(x * Scale + dx, y * Scale + dy) == pixel;
        }
      }
    }
  }
  return small;
}

// The newest screenshot once the first deal is on screen (up to three seconds).
Image dealtShot(const Game& game, bool halved) {
  Image shot;
  for (int tries = 0; tries < 60; ++tries) {
    shot = game.shot();
    bool sharp = false;
    const Image seen = halved ? halve(shot, &sharp) : shot;
    if (!seen.empty() && isFullBoard(game.readBoard(seen, sphereTiles()))) {
      break;
    }
    pause(50);
  }
  return shot;
}

// `shot` with each cell of the board area replaced by the picture of that cell's code in `board`: the
// unscaled game's frame as it would look with the other game's deal.
Image withBoard(Image shot, const SeenBoard& board, const TilePictures& tiles) {
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      const Image& picture = tiles.byCode.at(board[row][column]);
      const int left = column * tiles.cell;
      const int top = MenuStripHeight + (Rows - 1 - row) * tiles.cell;
      for (int y = 0; y < tiles.cell; ++y) {
        for (int x = 0; x < tiles.cell; ++x) {
          shot.pixels[static_cast<size_t>(top + y) * shot.width + left + x] = picture.at(x, y);
        }
      }
    }
  }
  return shot;
}

// Window coordinates of the middle of the doubled block that shows window pixel (x, y).
std::pair<int, int> doubled(int x, int y) {
  return {x * Scale + Scale / 2, y * Scale + Scale / 2};
}

// The common fixture on a screen large enough for the doubled window.
class ScaledGame : public DesktopTest {
 protected:
  ScaledGame() : DesktopTest(BigScreen) {}
};

TEST_F(ScaledGame, ShowsEachPixelAsASharpBlockAndTakesClicksWhereThingsAreDrawn) {
  Desktop& desktop = *desktop_;
  const TilePictures tiles = sphereTiles();

  // The unscaled game first, on the same screen: its frame, and its frame with the Options menu open.
  Image plain;
  Image plainMenu;
  {
    Game game(desktop, {}, {}, {"BRIXEL_SCALE=1"});
    ASSERT_FALSE(game.window().empty()) << game.output();
    plain = dealtShot(game, false);
    ASSERT_EQ(plain.width, 865);
    ASSERT_TRUE(isFullBoard(game.readBoard(plain, tiles)));
    desktop.click(game.window(), 20, 10);
    ASSERT_TRUE(game.waitForChange(plain, plainMenu));
  }

  Game game(desktop, {}, {}, {"BRIXEL_SCALE=2"});
  ASSERT_FALSE(game.window().empty()) << game.output();
  const Image big = dealtShot(game, true);
  ASSERT_EQ(big.width, 865 * Scale);
  ASSERT_EQ(big.height, 665 * Scale);
  bool sharp = false;
  const Image shot = halve(big, &sharp);
  EXPECT_TRUE(sharp) << "a 2 x 2 block shows more than one colour";
  const SeenBoard board = game.readBoard(shot, tiles);
  ASSERT_TRUE(isFullBoard(board));
  // Menu bar, board, buttons, sound icon, level and score: all as the unscaled game shows them.
  EXPECT_TRUE(shot == withBoard(plain, board, tiles)) << "the doubled frame is not the unscaled frame";

  // The Options menu opens under a press on its doubled title, drawn where the unscaled game draws it. Both
  // games are opened before any removal: after one, Undo is no longer greyed.
  const auto [titleX, titleY] = doubled(20, 10);
  desktop.click(game.window(), titleX, titleY);
  Image opened;
  ASSERT_TRUE(game.waitForChange(big, opened));
  const Image menu = halve(opened, &sharp);
  EXPECT_TRUE(sharp) << "the open menu is not doubled pixel for pixel";
  // What opening the menu changed in the unscaled game: the title's highlight and the pop-up.
  int left = plain.width, top = plain.height, right = 0, bottom = 0;
  for (int y = 0; y < plain.height; ++y) {
    for (int x = 0; x < plain.width; ++x) {
      if (plain.at(x, y) != plainMenu.at(x, y)) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
    }
  }
  ASSERT_LT(left, right);
  EXPECT_TRUE(menu.crop(left, top, right - left, bottom - top) ==
              plainMenu.crop(left, top, right - left, bottom - top))
      << "the open menu differs from the unscaled one";

  // The first Escape closes the pop-up, the second leaves the menu bar.
  game.keys("Escape Escape");
  Image closed;
  ASSERT_TRUE(waitForScreen(
      game, [&](const Image& s) { return s == big; }, closed))
      << "Escape did not close the menu";

  // A press in the middle of a doubled cell removes that cell's group.
  Board.Resize(Rows, Columns);
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Columns; ++c) {
      Board[r][c] = board[r][c];
    }
  }
  int groupRow = -1, groupColumn = -1;
  for (int r = 0; r < Rows && groupRow < 0; ++r) {
    for (int c = 0; c < Columns && groupRow < 0; ++c) {
      if (HasSameNeighbour(r, c)) {
        groupRow = r;
        groupColumn = c;
      }
    }
  }
  ASSERT_GE(groupRow, 0) << "a level-one board without a move";
  RemoveGroupAt(groupRow, groupColumn);
  const auto [cellX, cellY] =
      doubled(groupColumn * 48 + 24, MenuStripHeight + (Rows - 1 - groupRow) * 48 + 24);
  desktop.click(game.window(), cellX, cellY);
  Image pressed;
  ASSERT_TRUE(game.waitForChange(big, pressed));
  const Image afterPress = halve(pressed, &sharp);
  SeenBoard expected{};
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Columns; ++c) {
      expected[r][c] = Board[r][c];
    }
  }
  EXPECT_EQ(game.readBoard(afterPress, tiles), expected);

  // The menu again, now with Undo alive.
  desktop.click(game.window(), titleX, titleY);
  ASSERT_TRUE(game.waitForChange(pressed, opened));

  // Its first item, Start Normal Game, clicked at its doubled place: a fresh deal with the score back to
  // what it was at the start.
  const auto [itemX, itemY] = doubled(60, 32);
  desktop.click(game.window(), itemX, itemY);
  Image dealt;
  ASSERT_TRUE(game.waitForChange(opened, dealt));
  pause(200);
  const Image fresh = halve(game.shot(), &sharp);
  EXPECT_TRUE(isFullBoard(game.readBoard(fresh, tiles))) << "no fresh deal after Start Normal Game";
  EXPECT_TRUE(fresh.crop(230, MenuStripHeight + 586, 160, 40) ==
              shot.crop(230, MenuStripHeight + 586, 160, 40))
      << "the score did not go back to its start";
}

}  // namespace
}  // namespace e2e
