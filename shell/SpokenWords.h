// The words of spoken play: what the game says about a cell, a removal, a level, the end and the clock. Short
// phrases, the most useful word first, so that a player can cut them off with the next key. The words are the
// resource script's (STRINGTABLE), in the player's language; the examples here are the English ones.
#pragma once

#include <string>

#include "model/TileSetNames.h"

// A tile by its colour and its emblem in the given set ("red heart"); the codes 'a' to 'f'.
std::string TileName(TileSet set, char code);
// A cell under the cursor: "Empty"; "red heart"; "red heart, group of 12, 144 points" for a group of 2+.
std::string CellPhrase(TileSet set, char code, int groupSize);
// Where a cell is, rows counted from the bottom as the tiles fall: "row 3, column 7".
std::string PlacePhrase(int row, int column);
// After a removal, a level cleared and a game ended; each part empty when it did not happen, joined in that
// order: "plus 144, score 1344. Level 3, plus 5000. Game over, final score 6344".
std::string AfterPressPhrase(int pointsGained, int score, int levelReached, bool gameOver, int finalScore);
// A speed game's time left: "2 minutes left", "1 minute 5 seconds left", "10 seconds left"; "Time is up" at
// 0.
std::string TimeLeftPhrase(int seconds);
// The status line: "Level 2, score 1200", with the time left of a running speed game (seconds < 0: none).
std::string StatusPhrase(int level, int score, int secondsLeft);
// The first phrase once speech is on: how to play by keys.
std::string WelcomePhrase();
// The window's title while speech is on: what a screen reader says first of the window.
std::string SpokenTitle();
// A new game's first words: "New game" or "Speed game", the cover's lines as shown (may be empty), then the
// status: "Speed game. Click to start. Level 1, 2 min. Level 1, score 0".
std::string NewGamePhrase(bool speed, const std::string& cover, const std::string& coverDetail, int level,
                          int score);
// The T key outside a speed game, and the C key before there is a cursor.
std::string NoClockPhrase();
std::string NoCursorPhrase();
// "m:ss" as the clock shows it, in seconds; -1 for anything else.
int ClockSeconds(const std::string& clock);
