// The real game under Xvfb played by the keyboard alone: the cursor read from the screen is walked to a group
// and Space (or Enter) removes it, to the end of the game; then Undo goes back to the deal and Redo forth to
// the end, every frame equal to the one first seen there.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DesktopTest.h"
#include "Screen.h"
#include "model/Board.h"
#include "model/GameState.h"

namespace e2e {
namespace {

constexpr int Cell = 48;
constexpr int Inset = 3;  // the cursor's outline: 2 dark pixels and 1 light one, inside the cell

struct Spot {
  int row = 0;
  int column = 0;
  bool operator==(const Spot&) const = default;
};

// The board as seen, each cell judged by its inside (which the cursor's outline leaves alone), and where the
// cursor's outline is, if anywhere.
struct Seen {
  SeenBoard board{};
  std::optional<Spot> cursor;
};

Image cellInside(const Image& image, int x, int y) {
  return image.crop(x + Inset, y + Inset, Cell - 2 * Inset, Cell - 2 * Inset);
}

Seen readScreen(const Image& shot, const TilePictures& tiles) {
  Seen seen;
  const Image white{
      Cell - 2 * Inset, Cell - 2 * Inset,
      std::vector<std::uint32_t>(static_cast<size_t>(Cell - 2 * Inset) * (Cell - 2 * Inset), 0xFFFFFF)};
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      const int x = column * Cell;
      const int y = (Rows - 1 - row) * Cell + MenuStripHeight;
      const Image inside = cellInside(shot, x, y);
      char code = inside == white ? '0' : '?';
      for (const auto& [candidate, picture] : tiles.byCode) {
        if (inside == cellInside(picture, 0, 0)) {
          code = candidate;
        }
      }
      seen.board[row][column] = code;
      const int middle = y + Cell / 2;
      if (shot.at(x, middle) == 0 && shot.at(x + 1, middle) == 0 && shot.at(x + 2, middle) == 0xFFFFFF &&
          shot.at(x + Cell - 1, middle) == 0 && shot.at(x + Cell - 3, middle) == 0xFFFFFF) {
        seen.cursor = Spot{row, column};
      }
    }
  }
  return seen;
}

// What a frame must keep: the board and the level and score text, with the outline of the cursor's cell (in
// either frame) left out, since the cursor stays where the keys left it while Undo and Redo move the tiles.
Image comparable(const Image& shot, const std::vector<Spot>& cursors) {
  Image kept = shot.crop(0, MenuStripHeight, Columns * Cell, ButtonRowTop48 + 40);
  for (const Spot& spot : cursors) {
    const int left = spot.column * Cell;
    const int top = (Rows - 1 - spot.row) * Cell;
    for (int y = top; y < top + Cell; ++y) {
      for (int x = left; x < left + Cell; ++x) {
        if (x - left < Inset || y - top < Inset || left + Cell - 1 - x < Inset ||
            top + Cell - 1 - y < Inset) {
          kept.pixels[static_cast<size_t>(y) * kept.width + x] = 0;
        }
      }
    }
  }
  // The group's worth beside the score follows the cursor: not part of the position.
  for (int y = ButtonRowTop48; y < kept.height; ++y) {
    for (int x = 460; x < kept.width; ++x) {
      kept.pixels[static_cast<size_t>(y) * kept.width + x] = 0;
    }
  }
  return kept;
}

// The end's panel: its dark frame is a line across many cells, which neither tiles nor the cursor draw.
bool endPanelShown(const Image& shot) {
  for (int y = MenuStripHeight; y < MenuStripHeight + Rows * Cell; ++y) {
    int run = 0;
    for (int x = 0; x < Columns * Cell; ++x) {
      run = shot.at(x, y) == 0 ? run + 1 : 0;
      if (run >= 150) {
        return true;
      }
    }
  }
  return false;
}

struct Frame {
  Image shot;
  std::optional<Spot> cursor;
};

bool sameFrame(const Frame& expected, const Image& shot, const TilePictures& tiles) {
  std::vector<Spot> cursors;
  if (expected.cursor) {
    cursors.push_back(*expected.cursor);
  }
  if (const std::optional<Spot> now = readScreen(shot, tiles).cursor) {
    cursors.push_back(*now);
  }
  return comparable(expected.shot, cursors) == comparable(shot, cursors);
}

// Keys that walk the cursor from one cell to another: arrows across, W and S up and down.
std::string walk(Spot from, Spot to) {
  std::string keys;
  for (int r = from.row; r < to.row; ++r)
    keys += " w";
  for (int r = from.row; r > to.row; --r)
    keys += " s";
  for (int c = from.column; c < to.column; ++c)
    keys += " Right";
  for (int c = from.column; c > to.column; --c)
    keys += " Left";
  return keys;
}

std::optional<Spot> firstGroup() {
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      if (HasSameNeighbour(row, column)) {
        return Spot{row, column};
      }
    }
  }
  return std::nullopt;
}

class KeyboardTest : public DesktopTest {};

TEST_F(KeyboardTest, AWholeGameByKeysThenUndoToTheDealAndRedoToTheEnd) {
  auto game = start();
  const TilePictures tiles = sphereTiles();
  Image shot;
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return isFullBoard(readScreen(s, tiles).board); }, shot, 5000));
  const int ownFaceRows = dialogRows(shot);
  std::vector<Frame> frames{{shot, std::nullopt}};

  // The first key only shows the cursor.
  game->keys("Left");
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return readScreen(s, tiles).cursor.has_value(); }, shot))
      << "no cursor after the first key";
  Seen seen = readScreen(shot, tiles);
  EXPECT_EQ(seen.board, readScreen(frames[0].shot, tiles).board);

  int moves = 0;
  for (; moves < 400; ++moves) {
    loadIntoModel(seen.board);
    const std::optional<Spot> target = firstGroup();
    if (!target) {
      break;
    }
    if (*target != *seen.cursor) {
      game->keys(walk(*seen.cursor, *target).substr(1));
      ASSERT_TRUE(waitForScreen(
          *game, [&](const Image& s) { return readScreen(s, tiles).cursor == target; }, shot))
          << "the cursor did not reach row " << target->row << ", column " << target->column;
    }
    const std::string level = LevelDigit;
    const Image before = shot;
    game->keys(moves % 2 == 0 ? "space" : "Return");
    ASSERT_TRUE(game->waitForChange(before, shot)) << "move " << moves << " removed nothing";
    // The press that ends the game brings the name dialog; the others leave a board to read.
    loadIntoModel(seen.board);
    PlayTurn(target->row, target->column);
    if (BoardIsStuck()) {
      ++moves;
      break;
    }
    seen = readScreen(shot, tiles);
    if (BoardIsCleared()) {
      // The new level's moment over the board goes by itself after a second and a half.
      ASSERT_TRUE(waitForScreen(
          *game, [&](const Image& s) { return readScreen(s, tiles).board[Rows / 2][Columns / 2] != '?'; },
          shot, 4000));
      seen = readScreen(shot, tiles);
    }
    ASSERT_TRUE(seen.cursor.has_value()) << "the cursor stays on the board after move " << moves;
    frames.push_back({shot, seen.cursor});
  }
  ASSERT_GT(moves, 0);

  // The end: Escape keeps the entry under its default name and closes the table.
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return dialogRows(s) > ownFaceRows; }, shot, 5000))
      << "no name dialog after " << moves << " moves";
  game->keys("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  game->keys("Escape");
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return dialogRows(s) == ownFaceRows; }, shot, 5000));
  EXPECT_FALSE(readScreen(shot, tiles).cursor.has_value()) << "no cursor over the end";
  EXPECT_TRUE(endPanelShown(shot));
  const Image ended = shot;

  // Back to the deal, one move at a time, each frame as it was first seen.
  for (int i = static_cast<int>(frames.size()) - 1; i >= 0; --i) {
    game->keys("ctrl+z");
    ASSERT_TRUE(waitForScreen(
        *game, [&](const Image& s) { return sameFrame(frames[i], s, tiles); }, shot))
        << "undo to position " << i << " of " << frames.size() - 1;
  }
  // And forth to the end.
  for (size_t i = 1; i < frames.size(); ++i) {
    game->keys(i % 2 == 0 ? "ctrl+y" : "ctrl+shift+z");
    ASSERT_TRUE(waitForScreen(
        *game, [&](const Image& s) { return sameFrame(frames[i], s, tiles); }, shot))
        << "redo to position " << i << " of " << frames.size() - 1;
  }
  // The last Redo ends the game again, unranked: no name dialog, the end's panel once more.
  game->keys("ctrl+y");
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return endPanelShown(s); }, shot))
      << "no end after the last Redo";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  shot = game->shot();
  EXPECT_EQ(dialogRows(shot), ownFaceRows);
  EXPECT_NE(shot, ended) << "the end says Undo was used";
}

}  // namespace
}  // namespace e2e
