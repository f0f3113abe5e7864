// Files and folders in the Windows-style interface: just what the game needs to keep its score and choices
// files (open, read, write, flush, lock, rename, folders, the user's names, the local date).
//
// Paths are UTF-8 with "/" between folders. Handles are real file descriptors behind an opaque number; a
// handle that names no open file fails with ERROR_INVALID_HANDLE. Every failure leaves a code for
// GetLastError, and FormatMessageA names the particular cause (the path and the system's reason).
#pragma once

#include "platform/winapi_types.h"

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using BOOLEAN = std::uint8_t;

constexpr int MAX_PATH = 260;

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// Further error codes of the file calls.
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_LOCK_VIOLATION = 33;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_DIRECTORY = 267;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_CANT_RESOLVE_FILENAME = 1921;

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD FILE_SHARE_DELETE = 0x4;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_FLAG_OPEN_REPARSE_POINT = 0x00200000;

// CreateFileA: opens or creates a regular file. Access GENERIC_READ and/or GENERIC_WRITE; dispositions
// CREATE_NEW (fails with ERROR_FILE_EXISTS when the name exists, a link included: never follows one),
// CREATE_ALWAYS, OPEN_EXISTING (ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND) and OPEN_ALWAYS; after a success
// of CREATE_ALWAYS or OPEN_ALWAYS, GetLastError is ERROR_ALREADY_EXISTS when the file was there, else 0, as
// on Windows. New files are private to the user (0600). Differences: share modes, security and template are
// ignored (other openers are never refused); a folder fails with ERROR_ACCESS_DENIED as on Windows, and
// anything else that is not a regular file (a FIFO, a device) with ERROR_ACCESS_DENIED too, without waiting
// on it. FILE_FLAG_OPEN_REPARSE_POINT: a link at the name is not followed; where Windows would open the link
// itself, this system cannot, so the call fails (ERROR_CANT_RESOLVE_FILENAME) and nothing is made at the
// link's target. Other flags are ignored.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD shareMode, void* security, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);

// ReadFile, WriteFile: synchronous only (overlapped must be NULL). ReadFile reports 0 bytes at the end of
// the file; WriteFile writes everything or fails (ERROR_DISK_FULL when the disk is full). A handle opened
// without GENERIC_READ (GENERIC_WRITE) cannot read (write): ERROR_ACCESS_DENIED.
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped);

// GetFileSize: the low 32 bits of the size, the high ones in *high when given; INVALID_FILE_SIZE on failure.
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
DWORD GetFileSize(HANDLE file, DWORD* high);

// FlushFileBuffers: the file's data is on the disk when it returns. Needs GENERIC_WRITE (else
// ERROR_ACCESS_DENIED), as on Windows.
BOOL FlushFileBuffers(HANDLE file);

// CloseHandle: closes a file handle (its lock, if any, goes with it) or a process handle from OpenProcess.
// Anything else, a closed handle included, fails with ERROR_INVALID_HANDLE.
BOOL CloseHandle(HANDLE object);

struct OVERLAPPED {
  std::uintptr_t Internal;
  std::uintptr_t InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
constexpr DWORD LOCKFILE_FAIL_IMMEDIATELY = 0x1;
constexpr DWORD LOCKFILE_EXCLUSIVE_LOCK = 0x2;

// LockFileEx, UnlockFileEx: an advisory lock on the whole file, shared or exclusive, that other processes
// taking the lock wait for (or fail at once with ERROR_LOCK_VIOLATION under LOCKFILE_FAIL_IMMEDIATELY).
// Differences: the range is ignored (always the whole file) and the lock binds only those who take it, as
// the locks of this system do; it goes when the handle is closed or the process ends. UnlockFileEx on a
// handle that holds no lock: ERROR_LOCK_VIOLATION (what Wine says).
BOOL LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD bytesLow, DWORD bytesHigh,
                OVERLAPPED* overlapped);
BOOL UnlockFileEx(HANDLE file, DWORD reserved, DWORD bytesLow, DWORD bytesHigh, OVERLAPPED* overlapped);

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

// MoveFileExA: renames a file or folder within its file system in one step. Without
// MOVEFILE_REPLACE_EXISTING an existing target fails the call (ERROR_ALREADY_EXISTS) and is left alone;
// with it, the target is replaced so that a reader sees the old file or the new one, never neither.
// MOVEFILE_WRITE_THROUGH: the folders are flushed too, so the rename lasts a crash (a flush that fails fails
// the call with ERROR_WRITE_FAULT, the rename done). An existing folder is never replaced
// (ERROR_ACCESS_DENIED); another file system: ERROR_NOT_SAME_DEVICE (nothing is copied).
BOOL MoveFileExA(LPCSTR existingName, LPCSTR newName, DWORD flags);

// GetFileAttributesA: what the name itself is, a link not followed (as Windows reports a link):
// FILE_ATTRIBUTE_REPARSE_POINT for a link, FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_NORMAL for
// anything else; INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND when it is missing.
// Differences: no read-only, hidden or archive attributes.
DWORD GetFileAttributesA(LPCSTR name);

// GetFinalPathNameByHandleA: the absolute path of the file an open handle reaches, every link resolved.
// Returns the length without the zero; when `size` is too small, the size needed with the zero. Differences:
// the flags are ignored (the path is always the normalised one, in this system's form, without the long-path
// prefix).
constexpr DWORD FILE_NAME_NORMALIZED = 0x0;
DWORD GetFinalPathNameByHandleA(HANDLE file, LPSTR path, DWORD size, DWORD flags);

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  char cFileName[MAX_PATH];
  char cAlternateFileName[14];
};

// FindFirstFileA, FindNextFileA, FindClose: the names in one folder that match the last part of `pattern`
// ("*" any run of characters, "?" one), "." and ".." included as on Windows; FindFirstFileA gives the first
// (INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when none matches, ERROR_PATH_NOT_FOUND when the folder is
// missing), FindNextFileA the next (FALSE with ERROR_NO_MORE_FILES at the end). Differences: only the name,
// the size and the attributes (as GetFileAttributesA gives them) are filled; the times are 0; names too
// long for cFileName are passed over; "*.*" matches only names with a dot.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* found);
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* found);
BOOL FindClose(HANDLE search);

// DeleteFileA: removes a file (not a folder: ERROR_ACCESS_DENIED).
BOOL DeleteFileA(LPCSTR name);

// CreateDirectoryA: one folder, private to the user (0700; security ignored). ERROR_ALREADY_EXISTS when the
// name exists, ERROR_PATH_NOT_FOUND when its parent does not.
BOOL CreateDirectoryA(LPCSTR name, void* security);

// SHGetFolderPathA: the user's own folders by their XDG base-directory rules (absolute values only, else
// under HOME): CSIDL_APPDATA is the configuration folder ($XDG_CONFIG_HOME, ~/.config), CSIDL_LOCAL_APPDATA
// the data folder ($XDG_DATA_HOME, ~/.local/share). CSIDL_FLAG_CREATE makes it, parents included, private to
// the user where missing; without it a missing folder is still named (S_OK). path receives up to MAX_PATH
// bytes. S_OK, or E_FAIL when nothing says where the
// folder is or it cannot be made (GetLastError then says why); E_INVALIDARG for any other folder.
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);

// GetUserNameA: the login name of the process's user, from the user database only ($USER, which anyone
// can set, is never read; ERROR_NONE_MAPPED when the database has no entry). *size is the buffer's size in,
// the bytes written with the zero out; too small: ERROR_INSUFFICIENT_BUFFER with the size needed (with the
// zero).
BOOL GetUserNameA(LPSTR buffer, DWORD* size);

// GetUserNameExA with NameDisplay: the account's real name (the first field of its comment in the user
// database, up to its first comma). FALSE with ERROR_NONE_MAPPED when the account has none. Sizes as on
// Windows, which differ from GetUserNameA's: *size out is the length WITHOUT the zero on success; too small:
// ERROR_MORE_DATA (not ERROR_INSUFFICIENT_BUFFER) with the size needed with the zero. Only NameDisplay is
// given (others: ERROR_INVALID_PARAMETER).
enum EXTENDED_NAME_FORMAT { NameDisplay = 3 };
constexpr DWORD ERROR_NONE_MAPPED = 1332;
BOOLEAN GetUserNameExA(EXTENDED_NAME_FORMAT format, LPSTR buffer, ULONG* size);

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// GetLocalTime: the wall-clock date and time in the local time zone.
void GetLocalTime(SYSTEMTIME* time);

// GetCurrentProcessId: this process's identifier.
DWORD GetCurrentProcessId();

// OpenProcess: a handle on a running (or ended but not yet forgotten) process, for GetExitCodeProcess; NULL
// with ERROR_INVALID_PARAMETER when no process has that identifier. CloseHandle closes it. Differences: the
// access asked and inheritance are ignored; any process may be opened.
constexpr DWORD PROCESS_QUERY_LIMITED_INFORMATION = 0x1000;
HANDLE OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);

// GetExitCodeProcess: STILL_ACTIVE while the process runs; once it has ended, its exit code when it was a
// child of ours, else 0 (a difference: Windows knows every process's code).
constexpr DWORD STILL_ACTIVE = 259;
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
