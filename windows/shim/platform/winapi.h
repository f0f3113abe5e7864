// The Windows build's stand-in for our "platform/winapi.h": the game's sources include that name, and on
// Windows it is the real Windows API (user32, gdi32, kernel32, and shell32 for SHGetFolderPathA).
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <shlobj.h>
