// Drawing one whole frame: the board, the sound icon, the buttons, and the level and score text.
#pragma once

#include "platform/winapi.h"

// The window's own context for the text, blue; set up and handed back by the start-up code.
extern HDC WindowDC;

void DrawScene();
void DrawBoardAndControls();
