// Test helpers: write and read the board as text rows, top row first as the player sees it.
#pragma once

#include <string>
#include <vector>

#include "model/Board.h"
#include "model/GameState.h"
#include "model/Score.h"

using BoardText = std::vector<std::string>;

// Makes the board as many rows as there are strings, the first string being the top row.
inline void SetBoard(const BoardText& topFirst) {
  const int rows = static_cast<int>(topFirst.size());
  const int columns = rows == 0 ? 0 : static_cast<int>(topFirst[0].size());
  Board.Resize(rows, columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      Board[r][c] = topFirst[rows - 1 - r][c];
    }
  }
}

inline BoardText ReadBoard(const CheckedMatrix<char>& matrix = Board) {
  BoardText topFirst;
  for (int r = matrix.RowCount() - 1; r >= 0; --r) {
    std::string row;
    for (int c = 0; c < matrix.ColumnCount(); ++c) {
      row += matrix[r][c];
    }
    topFirst.push_back(row);
  }
  return topFirst;
}

// A full game-size board where no two touching cells match: 'b' and 'c' alternate like a chessboard.
inline void SetChessboard() {
  Board.Resize(BoardRows, BoardColumns);
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardColumns; ++c) {
      Board[r][c] = (r + c) % 2 == 0 ? 'b' : 'c';
    }
  }
}

// The state as the player could see it: the board, the level digit and the score text.
struct Snapshot {
  BoardText board;
  std::string level;
  std::string score;
  bool operator==(const Snapshot&) const = default;
};

inline Snapshot Take() {
  return {ReadBoard(), LevelDigit, ScoreText};
}
