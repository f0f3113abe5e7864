// The main window: its class, its size and the start-up that opens it.
#pragma once

#include "platform/winapi.h"

// Outer size of the main window, computed once from the starting cell size and never again.
extern const int WindowWidth;
extern const int WindowHeight;

// Registers the class, creates and shows the window and takes WindowDC. False when the window or its
// context could not be had.
bool InitMainWindow(HINSTANCE instance, const char* className, int showCommand, HWND& window);

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
