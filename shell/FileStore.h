// The game's own small files through the Windows-style file calls: read whole and bounded, replaced whole in
// one step, moved aside when unreadable, and a lock around a read-change-write.
#pragma once

#include <optional>
#include <string>

#include "platform/winapi.h"

// No file of ours is near this size: a larger one is not ours and is not read.
inline constexpr DWORD MaxOwnFileBytes = 64 * 1024;

// What reading one of our files gave: its text, nothing (no such file), or a reason it could not be read.
struct FileReading {
  std::optional<std::string> text;  // the whole file; none when it is missing or unreadable
  bool unreadable = false;          // it is there but could not be read (a folder, too large, a read error)
  std::string reason;               // why, for the player and standard error
};
FileReading ReadOwnFile(const std::string& path);

// Replaces folder/name with text: written to a new temporary file beside it (created exclusively, so never
// through a planted link), flushed, renamed over the old one, the folder flushed. A failure at any step
// leaves the old file as it was and gives the reason. A temporary file left by a kill is named
// ".<name>.<pid>.tmp" and nobody reads it.
bool ReplaceOwnFile(const std::string& folder, const std::string& name, const std::string& text,
                    std::string& reason);

// Moves folder/name aside as "<name>.<label>-<YYYYMMDD-HHMMSS>" (a number added if that is taken), never
// replacing anything. Returns the new name, or none with the reason.
std::optional<std::string> MoveAside(const std::string& folder, const std::string& name,
                                     const std::string& label, std::string& reason);

// The game's folder under one of the user's own (CSIDL_APPDATA or CSIDL_LOCAL_APPDATA), made private to the
// user where missing. None with the reason when there is none or it cannot be made.
std::optional<std::string> OwnFolder(int csidl, std::string& reason);

// An exclusive lock on folder/name (a file made for that alone) for as long as the object lives; other games
// taking it wait. Locked() is false when the lock file cannot be had: the caller goes on unlocked.
class FolderLock {
 public:
  FolderLock(const std::string& folder, const std::string& name);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Locked() const { return locked_; }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  bool locked_ = false;
};

// The text FormatMessageA gives for the last failure.
std::string LastErrorText();
