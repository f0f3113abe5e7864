// The cell the player points at, with the keyboard's cursor or the mouse.
#include "shell/BoardPointer.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "model/Board.h"
#include "presentation/Layout.h"
#include "presentation/Scene.h"
#include "shell/GameCourse.h"
#include "shell/KeptChoices.h"
#include "shell/SpokenPlay.h"
#include "shell/SpokenWords.h"

namespace {

// The cursor's cell, kept while it hides; it starts at the bottom-left, where tiles settle.
BoardCell CursorCell{};
bool CursorShown = false;
// The cell under the mouse while it is over the board.
std::optional<BoardCell> MouseCell;

bool HoldsTile(BoardCell cell) {
  return cell.row < Board.RowCount() && cell.column < Board.ColumnCount() &&
         Board[cell.row][cell.column] != '0';
}

// After a removal the cursor's cell may be empty: the nearest tile (fewest steps, then lower, then further
// left), or the cell itself on an empty board.
BoardCell NearestTile(BoardCell from) {
  if (HoldsTile(from)) {
    return from;
  }
  std::optional<BoardCell> best;
  int bestSteps = 0;
  for (int r = 0; r < Board.RowCount(); ++r) {
    for (int c = 0; c < Board.ColumnCount(); ++c) {
      const int steps = std::abs(r - from.row) + std::abs(c - from.column);
      if (Board[r][c] != '0' && (!best || steps < bestSteps)) {
        best = BoardCell{r, c};
        bestSteps = steps;
      }
    }
  }
  return best.value_or(from);
}

// The cursor is part of the board's picture: never over a cover or a game's end.
bool CursorCanShow() {
  return !CurrentGame.BoardCovered() && !CurrentGame.IsOver();
}

std::optional<BoardCell> PointedCell() {
  if (CursorShown) {
    return CursorCell;
  }
  return MouseCell;
}

NoticeLine WorthOfPointedCell() {
  const std::optional<BoardCell> cell = PointedCell();
  if (!cell || !CursorCanShow()) {
    return {};
  }
  return GroupWorth(GroupSizeAt(cell->row, cell->column));
}

// Spoken play follows the cursor: its place for the C key always, and, when it moved or first showed on a
// board that is seen, the words for its cell, cutting off what was being said.
void TellCursor(bool sayCell) {
  NoteCursor(CursorCell.row, CursorCell.column);
  if (!sayCell || !SpeechIsOn() || !CursorCanShow()) {
    return;
  }
  const char code = HoldsTile(CursorCell) ? Board[CursorCell.row][CursorCell.column] : '0';
  Say(CellPhrase(static_cast<TileSet>(PlayerChoices.tileSet), code,
                 GroupSizeAt(CursorCell.row, CursorCell.column)));
}

void MoveCursor(int rows, int columns) {
  CursorCell.row = std::clamp(CursorCell.row + rows, 0, BoardRows - 1);
  CursorCell.column = std::clamp(CursorCell.column + columns, 0, BoardColumns - 1);
}

}  // namespace

void FollowBoard() {
  SceneCursor = CursorShown && CursorCanShow() ? std::optional<BoardCell>(CursorCell) : std::nullopt;
  SceneGroupWorth = WorthOfPointedCell();
}

bool HandleBoardKey(HWND window, WPARAM key) {
  // Ctrl with a letter is a shortcut's, never a cursor's move.
  if (GetKeyState(VK_CONTROL) < 0) {
    return false;
  }
  int rows = 0;
  int columns = 0;
  switch (key) {
    case VK_LEFT:
    case 'A':
      columns = -1;
      break;
    case VK_RIGHT:
    case 'D':
      columns = 1;
      break;
    case VK_UP:
    case 'W':
      rows = 1;
      break;
    case VK_DOWN:
    case 'S':
      rows = -1;
      break;
    case VK_SPACE:
    case VK_RETURN:
      if (!CursorShown && CursorCanShow()) {
        // The first key only shows where a press would land.
        CursorShown = true;
        TellCursor(true);
        ShowGame(window);
        return true;
      }
      PressBoard(CursorCell.row, CursorCell.column);
      // A removal may leave the cursor's cell empty: it moves to the nearest tile left. What the press did
      // is said by the game's course, not the new cell.
      CursorCell = NearestTile(CursorCell);
      TellCursor(false);
      AfterAnyPress(window);
      return true;
    default:
      return false;
  }
  if (CursorShown) {
    MoveCursor(rows, columns);
  }
  CursorShown = true;
  TellCursor(true);
  ShowGame(window);
  return true;
}

void HandleMouseMove(HWND window, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  const int row = BoardRows - 1 - (y - BoardTop) / CellHeight;
  const int column = x / CellWidth;
  const bool overBoard =
      x >= 0 && y >= BoardTop && row >= 0 && row < BoardRows && column >= 0 && column < BoardColumns;
  MouseCell = overBoard ? std::optional<BoardCell>(BoardCell{row, column}) : std::nullopt;
  if (overBoard && CursorShown) {
    CursorShown = false;
    ShowGame(window);
    return;
  }
  const NoticeLine worth = WorthOfPointedCell();
  if (worth != SceneGroupWorth) {
    SceneGroupWorth = worth;
    DrawGroupWorth();
  }
}

void PointAtClickedCell(int row, int column) {
  CursorCell = BoardCell{row, column};
  MouseCell = CursorCell;
  TellCursor(false);
}

void FollowRemoval() {
  CursorCell = NearestTile(CursorCell);
  TellCursor(false);
}
