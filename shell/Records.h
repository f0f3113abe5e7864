// What the game keeps between runs, as the window sees it: each finished game's high-score entry with its
// name dialog and table, View Highscores, and the player's remembered choices.
#pragma once

#include <string>
#include <vector>

#include "model/Choices.h"
#include "model/Game.h"
#include "platform/winapi.h"

// The tile set the player chose last (the Graphic Selection menu's order) and the name typed last; with the
// speed game's choices (GameCourse.h) and the sound flag they are the choices kept between runs.
extern int TileSetChoice;
extern std::string LastEnteredName;
// Whether the player wants the music: what they last chose, whatever the sound output does meanwhile.
extern bool SoundChoice;

// At start-up: the choices the last run left (defaults where there are none); a sentence for the player in
// `tell` when the file could not be read.
Choices LoadRememberedChoices(std::string& tell);
// After a choice the player made: the choices as they now stand are written.
void RememberChoices();

// A game has just ended: its entry is recorded at once under the default name, then the name dialog (for an
// entry that entered the table) and the table on its category; a score short of the table gets a line
// saying by how much.
void RecordFinishedGame(HWND window, const FinishedGame& game);

// View Highscores: the tables as they are on disk, on the current game's category.
void ViewHighScores(HWND window);

// When the game closes: entries this run could not write yet (another game held the lock) are written now
// if they can be.
void SaveKeptScores();

// Message boxes for the player, one per sentence.
void TellPlayer(HWND window, const std::vector<std::string>& sentences);

// The name a new entry is first written under: the last name typed, else the account's real name, else the
// login name.
std::string DefaultPlayerName();
