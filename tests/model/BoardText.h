// Test helpers: write and read the board as text rows, top row first as the player sees it, and the game the
// start-up leaves, pressed as the window procedure presses it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "model/Board.h"
#include "model/Game.h"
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

// A full game-size board whose lower rows are as given, bottom row last, each filled out to the right with
// empty cells; the rows above are empty.
inline void SetLowerRows(const BoardText& rows) {
  BoardText all(BoardRows - rows.size(), std::string(BoardColumns, '0'));
  for (const std::string& row : rows) {
    all.push_back(row + std::string(BoardColumns - row.size(), '0'));
  }
  SetBoard(all);
}

// A full game-size board of one code; '0' empties it.
inline void FillBoard(char code) {
  SetBoard(BoardText(BoardRows, std::string(BoardColumns, code)));
}

// A full game-size board where no two touching cells match: `even` (in the bottom-left corner) and `odd`
// alternate like a chessboard. No press removes anything, and tiles are left: the board is stuck.
inline void SetChessboard(char even = 'b', char odd = 'c') {
  Board.Resize(BoardRows, BoardColumns);
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardColumns; ++c) {
      Board[r][c] = (r + c) % 2 == 0 ? even : odd;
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

// As the start-up leaves the game state: level 1 dealt from the seed's random numbers, score zero.
inline void DealFirstBoard(unsigned seed) {
  ResetScore();
  SetLevel(1);
  std::srand(seed);
  DealBoard(1, BoardRows, BoardColumns);
}

// One press on a board cell as the window procedure makes it: the press, then what follows every press.
inline void PressCell(Game& game, int row, int column, ClockTicks now = 0) {
  game.PressOnBoard(row, column, now);
  game.AfterPress(now);
}

// The model's game tests: a normal game on the start-up's first board, dealt from `Seed`.
template <unsigned Seed>
class StartedGame : public testing::Test {
 protected:
  void SetUp() override { DealFirstBoard(Seed); }
  void Press(int row, int column, ClockTicks now = 0) { PressCell(game, row, column, now); }

  Game game;
};
