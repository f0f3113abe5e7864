// Undo and redo of a normal game: every position from the deal on.
#include "model/MoveHistory.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "model/Board.h"
#include "model/Score.h"

// Compares score, level and the board's dimensions first, so boards of different sizes are never
// read cell by cell against each other.
bool Position::operator==(const Position& other) const {
  if (score != other.score || level != other.level || board.RowCount() != other.board.RowCount() ||
      board.ColumnCount() != other.board.ColumnCount()) {
    return false;
  }
  for (int r = 0; r < board.RowCount(); ++r) {
    for (int c = 0; c < board.ColumnCount(); ++c) {
      if (board[r][c] != other.board[r][c]) {
        return false;
      }
    }
  }
  return true;
}

Position CurrentPosition() {
  Position position;
  position.board = Board;
  // Eight bytes, the seven digits and their terminating NUL.
  std::memcpy(position.score.data(), ScoreText, position.score.size());
  std::memcpy(position.level.data(), LevelDigit, position.level.size());
  return position;
}

void RestorePosition(const Position& position) {
  Board = position.board;
  std::memcpy(ScoreText, position.score.data(), position.score.size());
  std::memcpy(LevelDigit, position.level.data(), position.level.size());
}

void MoveHistory::Clear() {
  positions_.clear();
  at_ = 0;
}

void MoveHistory::Start(const Position& deal) {
  Clear();
  positions_.push_back(deal);
}

void MoveHistory::Add(const Position& after) {
  assert(!positions_.empty());
  // Drops the positions after the current one, the moves undone: with five kept and at_ at 2,
  // three remain, the push makes four and at_ becomes 3.
  positions_.resize(at_ + 1);
  positions_.push_back(after);
  ++at_;
}

const Position& MoveHistory::Undo() {
  assert(CanUndo());
  // Steps back first, then returns the position now current; Redo steps forward the same way.
  return positions_[--at_];
}

const Position& MoveHistory::Redo() {
  assert(CanRedo());
  return positions_[++at_];
}
