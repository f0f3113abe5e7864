// Process-level part of the Windows-style interface: the tick count, the last error, the program's entry
// point.
#pragma once

#include <cstdarg>

#include "platform/winapi_types.h"

// GetTickCount: milliseconds from a monotonic clock (the time since the layer first asked it), wrapping at
// 2^32.
DWORD GetTickCount();

// Error codes that the layer's calls leave for GetLastError.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_OPEN_FAILED = 110;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_ENVVAR_NOT_FOUND = 203;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;
constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// GetLastError, SetLastError: the code of the calling thread's last failure.
DWORD GetLastError();
void SetLastError(DWORD errorCode);

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x00000400;
constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x00000800;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
constexpr DWORD FORMAT_MESSAGE_MAX_WIDTH_MASK = 0x000000FF;

// FormatMessageA: FORMAT_MESSAGE_FROM_SYSTEM only, into the caller's buffer. For the code that GetLastError
// reports, the text names the particular cause of that failure (for example "no display: DISPLAY and
// WAYLAND_DISPLAY are not set"); other known codes give a fixed text. Returns the length written without the
// terminating zero, or 0 (GetLastError: ERROR_MR_MID_NOT_FOUND, ERROR_INSUFFICIENT_BUFFER or
// ERROR_INVALID_PARAMETER). Differences: the text carries no line break at its end, inserts are never
// expanded, the language is always English and FORMAT_MESSAGE_ALLOCATE_BUFFER is refused.
DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPSTR buffer,
                     DWORD size, va_list* arguments);

// GetEnvironmentVariableA: copies the value of the named variable into `buffer` and returns its length
// without the terminating zero; when `size` is too small, returns the size the value needs with its zero and
// leaves the buffer alone; 0 with ERROR_ENVVAR_NOT_FOUND when the variable is not set.
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);

// The game's entry point. Our process entry (main, in the platform_entry library) calls it with the
// instance, NULL, the command line and SW_SHOWDEFAULT, and the process ends with what it returns.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
