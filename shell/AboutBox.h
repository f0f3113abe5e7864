// The About box: the game's rules, its version and its licence.
#pragma once

#include "platform/winapi.h"

// Opens dialog IDD_ABOUT over the window until Close Window, Enter or Esc closes it.
void ShowAboutBox(HWND window);
