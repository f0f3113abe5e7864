// Drawing one whole frame: the board, the sound icon, the buttons, and the level and score text.
#pragma once

#include "platform/winapi.h"

// The window's own context for the text, blue; set up and handed back by the start-up code.
extern HDC WindowDC;

// The whole screen: DrawBoardAndControls, then the level and score text written on the window itself (the
// present has just covered the old text). Called after start-up, on WM_PAINT, after a press and a new game.
void DrawScene();
// The board's tiles (row 0 at the bottom), the sound icon for SoundFlag and the two buttons, composed in the
// back buffer and presented, which leaves the buffer white. Without the text: DrawScene writes it after.
void DrawBoardAndControls();
