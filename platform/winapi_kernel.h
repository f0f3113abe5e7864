// Process-level part of the Windows-style interface: the tick count and the program's entry point.
#pragma once

#include "platform/winapi_types.h"

// GetTickCount: milliseconds from a monotonic clock (the time since the layer first asked it), wrapping at 2^32.
DWORD GetTickCount();

// The game's entry point. Our process entry (main) calls it with the instance, NULL, the command line and
// SW_SHOWDEFAULT, and the process ends with what it returns.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
