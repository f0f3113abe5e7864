// The cell the player points at, with the keyboard's cursor or the mouse: the cursor's keys, its outline on
// the screen, and what the group pointed at is worth on the status line.
#pragma once

#include "platform/winapi.h"

// WM_KEYDOWN of the main window: the arrows and W/A/S/D move the cursor (the first key only shows it), Space
// and Enter press its cell as a click there would. With speech on, the cell the cursor shows or moves to is
// said. False for any other key.
bool HandleBoardKey(HWND window, WPARAM key);
// WM_MOUSEMOVE: over the board the cursor hides and the worth follows the pointer; elsewhere no cell is
// pointed at. Draws only what changed.
void HandleMouseMove(HWND window, LPARAM lParam);
// A click on a board cell: the cursor's cell from now on, and the cell pointed at.
void PointAtClickedCell(int row, int column);
// After a click's removal: the cursor's cell, where the click was, may be empty now; the nearest tile left.
void FollowRemoval();
// Before a frame: the cursor shows only where a board is seen and the game goes on, and the worth is worked
// out again for the scene.
void FollowBoard();
