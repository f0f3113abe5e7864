// Undo and redo of a normal game: every position from the deal on, each taken whole after a move, so going
// back or forth restores the board, the score and the level (and with it the colours) exactly, a level's
// random deal included.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "model/CheckedMatrix.h"
#include "model/GameState.h"  // LevelTextSize

// What a move changes: the board, the score's digits and the level's text.
struct Position {
  CheckedMatrix<char> board;
  std::array<char, 8> score{};
  std::array<char, LevelTextSize> level{};
  bool operator==(const Position& other) const;
};

// The game state as it stands, and the game state set back to a position.
Position CurrentPosition();
void RestorePosition(const Position& position);

class MoveHistory {
 public:
  // Forgets every move: a new game, a speed game, or the start-up's deal.
  void Clear();
  bool Empty() const { return positions_.empty(); }
  // The position a game starts from, kept once before its first move.
  void Start(const Position& deal);
  // The position a move left; any moves undone before it can no longer be redone.
  void Add(const Position& after);

  bool CanUndo() const { return at_ > 0; }
  bool CanRedo() const { return at_ + 1 < positions_.size(); }
  // The position to go back or forth to; call only when CanUndo or CanRedo.
  const Position& Undo();
  const Position& Redo();

 private:
  std::vector<Position> positions_;
  std::size_t at_ = 0;
};
