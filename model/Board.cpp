// The board's rules: dealing, removing a group, letting the tiles settle.
#include "model/Board.h"

#include <cstdlib>

constinit CheckedMatrix<char> Board;

int TileColoursForLevel(int level) {
  // Compared before adding, so even the largest level cannot overflow.
  if (level >= MaxTileColours - 2) {
    return MaxTileColours;
  }
  // A level below 1 cannot come from the game; one colour at least keeps the modulus away from zero.
  return level + 2 < 1 ? 1 : level + 2;
}

void DealBoard(int level, int rows, int columns) {
  const int colours = TileColoursForLevel(level);
  Board.Resize(rows, columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      Board[r][c] = static_cast<char>('a' + std::rand() % colours);
    }
  }
}

bool HasSameNeighbour(int row, int column) {
  const char code = Board[row][column];
  if (code == '0') {
    return false;
  }
  if (row < Board.RowCount() - 1 && Board[row + 1][column] == code) {
    return true;
  }
  if (row > 0 && Board[row - 1][column] == code) {
    return true;
  }
  if (column < Board.ColumnCount() - 1 && Board[row][column + 1] == code) {
    return true;
  }
  if (column > 0 && Board[row][column - 1] == code) {
    return true;
  }
  return false;
}

int CountRemovableCells() {
  int count = 0;
  for (int r = 0; r < Board.RowCount(); ++r) {
    for (int c = 0; c < Board.ColumnCount(); ++c) {
      if (HasSameNeighbour(r, c)) {
        ++count;
      }
    }
  }
  return count;
}

int GroupSizeAt(int row, int column) {
  if (row < 0 || row >= Board.RowCount() || column < 0 || column >= Board.ColumnCount() ||
      Board[row][column] == '0') {
    return 0;
  }
  if (!HasSameNeighbour(row, column)) {
    return 1;
  }
  int size = 0;
  CheckedMatrix<char> copy(Board);
  FloodClear(copy, row, column, Board[row][column], ' ', size);
  return size;
}

int RemoveGroupAt(int row, int column) {
  int removed = 0;
  if (!HasSameNeighbour(row, column)) {
    return 0;
  }
  // The flood works on a copy so that the colour it follows is read from an unchanged board.
  CheckedMatrix<char> copy(Board);
  FloodClear(copy, row, column, Board[row][column], ' ', removed);
  Board = copy;
  SettleBoard();
  return removed;
}

void FloodClear(CheckedMatrix<char>& matrix, int row, int column, char colour, char cameFrom, int& removed) {
  matrix[row][column] = '0';
  ++removed;
  // Each neighbour is tested only after the earlier calls returned, so a cell cleared meanwhile is skipped.
  if (cameFrom != 'u' && row < matrix.RowCount() - 1 && matrix[row + 1][column] == colour) {
    FloodClear(matrix, row + 1, column, colour, 'd', removed);
  }
  if (cameFrom != 'd' && row > 0 && matrix[row - 1][column] == colour) {
    FloodClear(matrix, row - 1, column, colour, 'u', removed);
  }
  if (cameFrom != 'r' && column < matrix.ColumnCount() - 1 && matrix[row][column + 1] == colour) {
    FloodClear(matrix, row, column + 1, colour, 'l', removed);
  }
  if (cameFrom != 'l' && column > 0 && matrix[row][column - 1] == colour) {
    FloodClear(matrix, row, column - 1, colour, 'r', removed);
  }
}

namespace {

bool ColumnIsEmpty(int column) {
  for (int r = 0; r < Board.RowCount(); ++r) {
    if (Board[r][column] != '0') {
      return false;
    }
  }
  return true;
}

bool ColumnHasTileFrom(int row, int column) {
  for (int r = row; r < Board.RowCount(); ++r) {
    if (Board[r][column] != '0') {
      return true;
    }
  }
  return false;
}

void ShiftColumnDown(int fromRow, int column) {
  const int rows = Board.RowCount();
  for (int r = fromRow; r < rows - 1; ++r) {
    Board[r][column] = Board[r + 1][column];
  }
  Board[rows - 1][column] = '0';
}

}  // namespace

void SettleBoard() {
  const int rows = Board.RowCount();
  const int columns = Board.ColumnCount();

  // One sweep per row. A sweep does not look again at the column that has just moved into place, so a run
  // of empty columns shrinks by at least half per sweep: on the game's 12 x 18 board all are closed, while a
  // board of very few rows may keep a gap.
  for (int sweep = 0; sweep < rows; ++sweep) {
    for (int j = 0; j < columns; ++j) {
      if (ColumnIsEmpty(j)) {
        RemoveColumn(j);
      }
    }
  }

  // Cells above a gap fall until the gap is filled, as long as something above can fall into it.
  for (int i = 0; i < rows - 1; ++i) {
    for (int j = 0; j < columns; ++j) {
      const bool tileAbove = ColumnHasTileFrom(i, j);
      while (tileAbove && Board[i][j] == '0') {
        ShiftColumnDown(i, j);
      }
    }
  }
}

void RemoveColumn(int column) {
  const int rows = Board.RowCount();
  const int columns = Board.ColumnCount();
  for (int x = column; x < columns - 1; ++x) {
    for (int r = 0; r < rows; ++r) {
      Board[r][x] = Board[r][x + 1];
    }
  }
  for (int r = 0; r < rows; ++r) {
    Board[r][columns - 1] = '0';
  }
}
