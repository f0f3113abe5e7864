// The Windows build's stand-in for our "platform/winapi.h": the game's sources include that name, and on
// Windows it is the real Windows API: user32, gdi32 and kernel32, with the device-change events (dbt.h),
// SHGetFolderPathA (shlobj.h) and GetUserNameExA (secext.h, which asks which security interface is meant).
#pragma once

#include <windows.h>
// After windows.h, whose types they use.
#include <dbt.h>
#include <shlobj.h>
#define SECURITY_WIN32
#include <secext.h>
