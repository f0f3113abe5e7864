// The score counter: seven decimal digits kept as text, added to digit by digit.
#include "model/Score.h"

#include <cstring>

char ScoreText[8] = "0000000";

void AddToScore(int amount) {
  // Negative amounts never come from the game; taking them would write characters below '0'.
  if (amount < 0) {
    return;
  }
  int rest = amount % 10000000;
  for (int p = 6; p >= 0; --p) {
    ScoreText[p] = static_cast<char>(ScoreText[p] + rest % 10);
    rest /= 10;
  }
  // One pass from the units up: a carry is added before its position is tested, so positions 1 to 6
  // end as digits again. Position 0 may now count past nine.
  for (int p = 6; p >= 1; --p) {
    if (ScoreText[p] > '9') {
      ScoreText[p] = static_cast<char>(ScoreText[p] - 10);
      ScoreText[p - 1] = static_cast<char>(ScoreText[p - 1] + 1);
    }
  }
  // Past ten million there is no digit left to show it, so the counter stays at its highest.
  if (ScoreText[0] > '9') {
    std::memcpy(ScoreText, MaxScoreText, 7);
  }
}

void ResetScore() {
  std::memset(ScoreText, '0', 7);
}

int ScoreValue() {
  int value = 0;
  for (int p = 0; p < 7; ++p) {
    value = value * 10 + (ScoreText[p] - '0');
  }
  return value;
}
