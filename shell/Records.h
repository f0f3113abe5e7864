// The high scores as the window sees them: each finished game's entry with its name dialog and table, and
// View Highscores. (The player's other kept choices, the last name among them, are KeptChoices'.)
#pragma once

#include <string>
#include <vector>

#include "model/Game.h"
#include "platform/winapi.h"

// A game has just ended: its entry is recorded at once under the default name, then the name dialog (for an
// entry that entered the table) and the table on its category; a score short of the table gets a line
// saying by how much.
void RecordFinishedGame(HWND window, const FinishedGame& game);

// View Highscores: the tables as they are on disk, on the current game's category.
void ViewHighScores(HWND window);

// Message boxes for the player, one per sentence.
void TellPlayer(HWND window, const std::vector<std::string>& sentences);

// The name a new entry is first written under: the last name typed, else the account's real name, else the
// login name.
std::string DefaultPlayerName();
