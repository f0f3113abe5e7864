// What the game remembers between presses, and the three moves a press or a menu command makes on it.
#include "model/GameState.h"

#include <charconv>
#include <climits>

#include "model/Board.h"
#include "model/Score.h"

char LevelDigit[LevelTextSize] = {};
unsigned char SoundFlag = 1;

void SetLevel(int level) {
  if (level < 1) {
    level = 1;
  }
  // The buffer holds any int with its NUL, so the conversion cannot run short.
  const auto result = std::to_chars(LevelDigit, LevelDigit + LevelTextSize - 1, level);
  *result.ptr = '\0';
}

int CurrentLevel() {
  int level = 0;
  const char* end = LevelDigit;
  while (*end != '\0') {
    ++end;
  }
  std::from_chars(LevelDigit, end, level);
  return level;
}

void NewGame() {
  SetLevel(1);
  ResetScore();
  DealBoard(CurrentLevel(), BoardRows, BoardColumns);
}

void PlayTurn(int row, int column) {
  if (row < 0 || row >= Board.RowCount() || column < 0 || column >= Board.ColumnCount()) {
    return;
  }
  const int removed = RemoveGroupAt(row, column);
  AddToScore(removed * removed);
}

void CheckLevelAdvance() {
  // Before the first deal there is no corner cell to look at.
  if (Board.RowCount() == 0 || Board.ColumnCount() == 0) {
    return;
  }
  if (CountRemovableCells() != 0) {
    return;
  }
  // Tiles left but no move: the game stays stuck until a new game.
  if (Board[0][0] != '0') {
    return;
  }
  const int level = CurrentLevel();
  SetLevel(level < INT_MAX ? level + 1 : level);
  AddToScore(LevelBonus);
  DealBoard(CurrentLevel(), BoardRows, BoardColumns);
}

bool BoardIsStuck() {
  return Board.RowCount() != 0 && Board.ColumnCount() != 0 && Board[0][0] != '0' &&
         CountRemovableCells() == 0;
}

bool BoardIsCleared() {
  // Tiles settle towards the bottom-left corner, so the corner is empty only when the whole board is.
  return Board.RowCount() != 0 && Board.ColumnCount() != 0 && Board[0][0] == '0';
}
