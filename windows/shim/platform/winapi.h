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

// Spoken play's one call is ours, not Windows': on Windows it is windows/speech_silent.cpp for now, which
// says nothing (Windows' own speech objects are the way to give it a voice there).
constexpr UINT SPEAK_INTERRUPT = 0x0001;
BOOL SpeakText(LPCSTR utf8, UINT flags);
