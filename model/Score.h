// The score counter: seven decimal digits kept as text, added to digit by digit.
#pragma once

// Seven ASCII digits, millions first, then a NUL; shown on screen exactly as stored. Starts "0000000".
extern char ScoreText[8];

// The highest score the seven digits can show; the counter stays there once reached.
inline constexpr const char* MaxScoreText = "9999999";

// Adds a non-negative amount (only its seven lowest decimal digits count). A total beyond 9999999 leaves
// "9999999"; a negative amount adds nothing.
void AddToScore(int amount);

// Sets the seven digits back to '0'.
void ResetScore();

// The score the seven digits show, as a number.
int ScoreValue();
