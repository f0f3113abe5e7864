// What the game remembers between presses, and the three moves a press or a menu command makes on it.
#pragma once

// Room for any int level in decimal, with a sign and the NUL.
inline constexpr int LevelTextSize = 12;

// The level as the NUL-terminated decimal text the scene shows: empty before start-up, then "1", "2", ...
// "10" and on, without wrapping. Every deal takes its level from this text.
extern char LevelDigit[LevelTextSize];

// 1 while the music is switched on, 0 while it is off.
extern unsigned char SoundFlag;

// Writes the level into LevelDigit; levels below 1 are taken as 1.
void SetLevel(int level);

// The level spelled by LevelDigit; 0 while it is empty (before start-up).
int CurrentLevel();

// Level 1, score zero, a fresh board.
void NewGame();

// One press on a board cell: removes the group there and scores n x n (0 for nothing). A cell outside the
// board, including any press before the first deal, changes nothing.
void PlayTurn(int row, int column);

// The points a cleared board adds.
inline constexpr int LevelBonus = 5000;

// After every press: an empty board with no move left raises the level, adds LevelBonus and deals anew.
// A board that was never dealt is left alone.
void CheckLevelAdvance();

// A dealt board with tiles left and no move: the state a normal game ends in.
bool BoardIsStuck();

// A dealt board with no tile left: what CheckLevelAdvance moves on from.
bool BoardIsCleared();
