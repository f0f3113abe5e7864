// The game's own texts, from the resource script's STRINGTABLE in the player's language (LoadStringA).
#pragma once

#include <string>

#include "model/Notice.h"
#include "platform/winapi.h"
#include "presentation/TextIds.h"

// String `id` of the STRINGTABLE; empty when the program holds no such string.
std::string LoadText(UINT id);

// String `id` with its printf-style directives filled in from the arguments, which must match them; numbered
// directives (%2$s) reorder them on every system (presentation/TextDirectives.h).
std::string FormatText(UINT id, ...);

// A line of the game's notice in the player's language, its numbers filled in: "Game over", "Level 4 +5000",
// "Score: 120", "12 tiles: 144" in English; empty for the empty line.
std::string NoticeText(const NoticeLine& line);

// The mark beside a new entry's row of the high-score table: "New high score!" at the top, else its rank.
std::string RankMark(int rank);
