// The game's own small files through the Windows-style file calls: read whole and bounded, replaced whole in
// one step, moved aside when unreadable, and a lock around a read-change-write. The one writer of every file
// the game keeps, built only from calls Windows has, so the Windows build uses it unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/winapi.h"

// No file of ours is near this size: a larger one is not ours and is not read.
inline constexpr DWORD MaxOwnFileBytes = 64 * 1024;

// What reading one of our files gave: its text, nothing (no such file), or a reason it could not be read.
struct FileReading {
  std::optional<std::string>
      text;                 // the whole file, a leading UTF-8 BOM dropped; none when missing or unreadable
  bool unreadable = false;  // it is there but could not be read (a folder, too large, a read error)
  std::string reason;       // why, for the player and standard error
};
FileReading ReadOwnFile(const std::string& path);

// Replaces folder/name with text: written to a new temporary file beside it (created new and exclusively,
// never through a link), flushed, renamed over the old one, the folder flushed. When folder/name is a link
// (a dotfile manager's), the file it leads to is the one replaced, in its own folder, and the link stays; a
// link to nothing, a loop of links, or a target folder the game cannot write fails the call and nothing is
// written anywhere else. A failure at any step leaves the old file as it was and gives the reason.
// Temporary files are named ".<name>.<pid>.tmp"; before writing, those of the same name whose process has
// ended (a game killed mid-write) are removed, never one of a running process.
bool ReplaceOwnFile(const std::string& folder, const std::string& name, const std::string& text,
                    std::string& reason);

// The temporary files of `name` in `folder` (".<name>.<pid>.tmp") whose process no longer runs, removed.
void RemoveDeadWritersLeftovers(const std::string& folder, const std::string& name);

// Moves folder/name aside as "<name>.<label>-<YYYYMMDD-HHMMSS>" (a number added if that is taken), never
// replacing anything. Returns the new name, or none with the reason.
std::optional<std::string> MoveAside(const std::string& folder, const std::string& name,
                                     const std::string& label, std::string& reason);

// What became of a file of ours that could not be read (`trouble` says why): moved aside as "unreadable", or,
// when even that failed, to be left alone (never written over) for the rest of the run. `tell` is the one
// sentence for the player, in the player's language: `movedAsideText` (why, the new name, the folder) or,
// left alone, `leftAsIsText` (the file, why it could not be read, why it could not be moved).
struct SetAside {
  bool leaveAlone = false;
  std::string tell;
};
SetAside SetAsideUnreadable(const std::string& folder, const std::string& name, const std::string& trouble,
                            UINT movedAsideText, UINT leftAsIsText);

// The game's folder under one of the user's own (CSIDL_APPDATA or CSIDL_LOCAL_APPDATA), made private to the
// user where missing. None with the reason when there is none or it cannot be made.
std::optional<std::string> OwnFolder(int csidl, std::string& reason);

// The longest a game waits for another game's lock before it keeps its entry for later.
inline constexpr DWORD LockWaitMilliseconds = 2000;

// Waits up to `milliseconds` while the game's windows stay alive: they are painted, a close request or a
// quit ends the wait early (false) and is left for the message loop; input meanwhile is dropped, as a modal
// box drops it; other posted messages come after. Without windows it simply waits.
bool WaitWithWindowsAlive(DWORD milliseconds);

// An exclusive lock on folder/name (a file made for that alone, opened without following a link) for as
// long as the object lives. Another game holding it is waited for up to `waitMilliseconds`, with the windows
// alive (WaitWithWindowsAlive); after that, or when the player closes the game meanwhile, Busy() is true.
// A lock file that cannot be opened (a folder or a link in its place) leaves Trouble() saying why: the
// caller then goes on unlocked.
class FolderLock {
 public:
  FolderLock(const std::string& folder, const std::string& name, DWORD waitMilliseconds);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Locked() const { return locked_; }
  bool Busy() const { return busy_; }
  bool QuitAsked() const { return quitAsked_; }
  const std::string& Trouble() const { return trouble_; }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  bool locked_ = false;
  bool busy_ = false;
  bool quitAsked_ = false;
  std::string trouble_;
};

// The text FormatMessageA gives for the last failure.
std::string LastErrorText();
