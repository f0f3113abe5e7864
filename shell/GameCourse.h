// The game being played as the window sees it: starts and presses through the model's Game, its notice on the
// screen, the speed game's clock timer and its pauses.
#pragma once

#include "model/Game.h"
#include "platform/winapi.h"

// The one game of the run; the start-up deals its first board.
extern Game CurrentGame;

// The window's one timer: it fires when the speed game's clock text next changes, and at no other time.
inline constexpr UINT_PTR ClockTimerId = 1;

// The scene shows the game's notice now; the clock's timer is set for its next change or killed.
void ShowGame(HWND window);
// A press on a board cell: plays, uncovers or does nothing, as the game says.
void PressBoard(int row, int column);
// After every press, whatever it hit: a cleared board moves on, a stuck one ends the game or is dealt afresh,
// and the scene shows it.
void AfterAnyPress(HWND window);
// The new-game button and Start Normal Game; the speed-game button and Start Speed Game (at the
// level and time the player chose); each with AfterAnyPress.
void BeginNormalGame(HWND window);
void BeginSpeedGame(HWND window);
// The window minimised or unfocused, a menu or a dialog open: the speed game's clock stops and the board is
// covered until a press on it.
void PauseGame(HWND window);
// WM_TIMER of ClockTimerId: the clock moves on; at 0:00 the game ends.
void TickGame(HWND window);
