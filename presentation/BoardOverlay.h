// What is drawn over the board's tiles: the keyboard cursor's outline and the panels with words (the speed
// game's cover, a cleared level's moment, the end of a game).
#pragma once

#include <string>
#include <vector>

#include "platform/winapi.h"

// A two-tone outline just inside the cell: a dark frame with a light one inside it, so it shows on every tile
// colour and on the empty board. Whole pixels only, so every display scale keeps it crisp.
void DrawCellOutline(HDC dc, RECT cell);

// A white panel with a dark frame, centred on `area`, holding the lines centred one under the other; the
// first line twice the system font's size. Drawn into `dc` (the back buffer), so it reaches the screen with
// the frame. Returns where the panel lies.
RECT DrawWordsPanel(HDC dc, RECT area, const std::vector<std::string>& lines);
