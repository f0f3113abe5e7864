// The game's own small files through the Windows-style file calls: read whole and bounded, replaced whole in
// one step, moved aside when unreadable, and a lock around a read-change-write.
#include "shell/FileStore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "presentation/Texts.h"

std::string LastErrorText() {
  char text[512] = "";
  if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, GetLastError(), 0,
                     text, sizeof text, NULL) == 0) {
    std::snprintf(text, sizeof text, "error %u", static_cast<unsigned>(GetLastError()));
  }
  return text;
}

namespace {

// Closes the handle when it goes out of scope, whatever path the function takes.
class OwnHandle {
 public:
  explicit OwnHandle(HANDLE file) : file_(file) {}
  ~OwnHandle() {
    if (file_ != INVALID_HANDLE_VALUE) {
      CloseHandle(file_);
    }
  }
  OwnHandle(const OwnHandle&) = delete;
  OwnHandle& operator=(const OwnHandle&) = delete;
  HANDLE Get() const { return file_; }
  // Closes now, so a late write error reported by the close is seen.
  bool Close() {
    const BOOL closed = CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    return closed != FALSE;
  }

 private:
  HANDLE file_;
};

FileReading Unreadable(std::string reason) {
  FileReading reading;
  reading.unreadable = true;
  reading.reason = std::move(reason);
  return reading;
}

}  // namespace

FileReading ReadOwnFile(const std::string& path) {
  OwnHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  if (file.Get() == INVALID_HANDLE_VALUE) {
    // A link to nothing or a loop of links is no file to read; the write refuses it and says why.
    if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ||
        GetLastError() == ERROR_CANT_RESOLVE_FILENAME) {
      return {};
    }
    return Unreadable(LastErrorText());
  }
  DWORD high = 0;
  const DWORD size = GetFileSize(file.Get(), &high);
  if (size == INVALID_FILE_SIZE) {
    return Unreadable(LastErrorText());
  }
  if (high != 0 || size > MaxOwnFileBytes) {
    return Unreadable("the file is larger than " + std::to_string(MaxOwnFileBytes / 1024) + " KiB");
  }
  // One byte more than the size: a file that grew meanwhile is caught rather than cut.
  std::string text(size + 1, '\0');
  DWORD total = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), text.data() + total, static_cast<DWORD>(text.size()) - total, &got, NULL)) {
      return Unreadable(LastErrorText());
    }
    if (got == 0) {
      break;
    }
    total += got;
    if (total > MaxOwnFileBytes) {
      return Unreadable("the file is larger than " + std::to_string(MaxOwnFileBytes / 1024) + " KiB");
    }
    if (total == text.size()) {
      text.resize(text.size() + 4096);
    }
  }
  text.resize(total);
  // Editors on some desktops start a UTF-8 file with a byte-order mark; it says nothing to us.
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.erase(0, 3);
  }
  FileReading reading;
  reading.text = std::move(text);
  return reading;
}

namespace {

// Where a write of folder/name lands: the name itself, or the file its link leads to (the kernel follows the
// chain, refusing a loop or one too deep); none with the reason for a link to nothing or a loop.
struct WritePlace {
  std::string folder;
  std::string name;
};
std::optional<WritePlace> WritePlaceFor(const std::string& folder, const std::string& name,
                                        std::string& reason) {
  const std::string path = folder + "/" + name;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return WritePlace{folder, name};
  }
  OwnHandle target(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL));
  if (target.Get() == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND) {
      reason = path + " is a link to nothing; nothing is written in its place";
    } else {
      reason = LastErrorText();
    }
    return std::nullopt;
  }
  char resolved[4 * MAX_PATH];
  const DWORD length =
      GetFinalPathNameByHandleA(target.Get(), resolved, sizeof resolved, FILE_NAME_NORMALIZED);
  if (length == 0 || length >= sizeof resolved) {
    reason = length == 0 ? LastErrorText() : "the path " + path + " leads to is too long";
    return std::nullopt;
  }
  const std::string final(resolved, length);
  const std::size_t slash = final.find_last_of("/\\");
  if (slash == std::string::npos) {
    return WritePlace{".", final};
  }
  return WritePlace{slash == 0 ? final.substr(0, 1) : final.substr(0, slash), final.substr(slash + 1)};
}

// The process number in `file` when it is a temporary file of `name` (".<name>.<pid>.tmp"); none for any
// other name, so other programs' files are never touched.
std::optional<DWORD> WriterOfLeftover(const std::string& file, const std::string& name) {
  const std::string prefix = "." + name + ".";
  const std::string suffix = ".tmp";
  if (file.size() <= prefix.size() + suffix.size() || !file.starts_with(prefix) || !file.ends_with(suffix)) {
    return std::nullopt;
  }
  const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
  if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  return static_cast<DWORD>(std::stoul(digits));
}

bool ProcessRuns(DWORD id) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == NULL) {
    // No such process; any other refusal (another user's process) means it is there.
    return GetLastError() != ERROR_INVALID_PARAMETER;
  }
  DWORD code = 0;
  const bool runs = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
  CloseHandle(process);
  return runs;
}

}  // namespace

void RemoveDeadWritersLeftovers(const std::string& folder, const std::string& name) {
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA((folder + "/." + name + ".*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return;
  }
  std::vector<std::string> dead;
  do {
    const std::optional<DWORD> writer = WriterOfLeftover(found.cFileName, name);
    if (writer && *writer != GetCurrentProcessId() &&
        (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !ProcessRuns(*writer)) {
      dead.emplace_back(found.cFileName);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  for (const std::string& name : dead) {
    DeleteFileA((folder + "/" + name).c_str());
  }
}

bool ReplaceOwnFile(const std::string& folder, const std::string& name, const std::string& text,
                    std::string& reason) {
  const std::optional<WritePlace> place = WritePlaceFor(folder, name, reason);
  if (!place) {
    return false;
  }
  RemoveDeadWritersLeftovers(place->folder, place->name);
  const std::string target = place->folder + "/" + place->name;
  const std::string temporary =
      place->folder + "/." + place->name + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
  // A file of that name was left by a killed game of the same number: not ours to keep.
  DeleteFileA(temporary.c_str());
  // Created new, and a link planted under the name is refused rather than followed.
  OwnHandle file(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL));
  if (file.Get() == INVALID_HANDLE_VALUE) {
    reason = LastErrorText();
    return false;
  }
  DWORD written = 0;
  const bool saved = WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, NULL) &&
                     written == text.size() && FlushFileBuffers(file.Get());
  if (!saved) {
    reason = LastErrorText();
  }
  if (!file.Close() && saved) {
    reason = LastErrorText();
  } else if (saved && MoveFileExA(temporary.c_str(), target.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  } else if (saved) {
    reason = LastErrorText();
  }
  DeleteFileA(temporary.c_str());
  return false;
}

std::optional<std::string> MoveAside(const std::string& folder, const std::string& name,
                                     const std::string& label, std::string& reason) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  const std::string from = folder + "/" + name;
  for (int attempt = 1; attempt <= 100; ++attempt) {
    std::string aside = name + "." + label + "-" + stamp;
    if (attempt > 1) {
      aside += "-" + std::to_string(attempt);
    }
    if (MoveFileExA(from.c_str(), (folder + "/" + aside).c_str(), MOVEFILE_WRITE_THROUGH)) {
      return aside;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) {
      break;
    }
  }
  reason = LastErrorText();
  return std::nullopt;
}

SetAside SetAsideUnreadable(const std::string& folder, const std::string& name, const std::string& trouble,
                            UINT movedAsideText, UINT leftAsIsText) {
  SetAside result;
  std::string reason;
  if (const std::optional<std::string> aside = MoveAside(folder, name, "unreadable", reason)) {
    result.tell = FormatText(movedAsideText, trouble.c_str(), aside->c_str(), folder.c_str());
  } else {
    result.leaveAlone = true;
    result.tell = FormatText(leftAsIsText, (folder + "/" + name).c_str(), trouble.c_str(), reason.c_str());
  }
  return result;
}

std::optional<std::string> OwnFolder(int csidl, std::string& reason) {
  char base[MAX_PATH] = "";
  if (SHGetFolderPathA(NULL, csidl | CSIDL_FLAG_CREATE, NULL, SHGFP_TYPE_CURRENT, base) != S_OK) {
    reason = LastErrorText();
    return std::nullopt;
  }
  const std::string folder = std::string(base) + "/brixel";
  if (!CreateDirectoryA(folder.c_str(), NULL) && GetLastError() != ERROR_ALREADY_EXISTS) {
    reason = LastErrorText();
    return std::nullopt;
  }
  return folder;
}

namespace {

bool IsInput(UINT message) {
  return (message >= WM_KEYDOWN && message <= WM_KEYDOWN + 9) ||
         (message >= WM_MOUSEMOVE && message <= WM_MOUSEMOVE + 14);
}

}  // namespace

bool WaitWithWindowsAlive(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  std::vector<MSG> later;
  bool quit = false;
  for (;;) {
    MSG message;
    while (!quit && PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        quit = true;
      } else if (message.message == WM_CLOSE) {
        later.push_back(message);
        quit = true;
      } else if (message.message == WM_PAINT) {
        DispatchMessageA(&message);
      } else if (message.message != WM_TIMER && !IsInput(message.message)) {
        later.push_back(message);
      }
      if (GetTickCount() - start >= milliseconds) {
        break;
      }
    }
    const DWORD waited = GetTickCount() - start;
    if (quit || waited >= milliseconds) {
      break;
    }
    MsgWaitForMultipleObjects(0, NULL, FALSE, std::min<DWORD>(milliseconds - waited, 10), QS_ALLINPUT);
  }
  for (const MSG& message : later) {
    PostMessageA(message.hwnd, message.message, message.wParam, message.lParam);
  }
  return !quit;
}

FolderLock::FolderLock(const std::string& folder, const std::string& name, DWORD waitMilliseconds)
    : file_(CreateFileA((folder + "/" + name).c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL)) {
  if (file_ == INVALID_HANDLE_VALUE) {
    // Something in the lock file's place (a folder, a link) is its own trouble; a folder that is missing or
    // takes no new file is the write's, told by it.
    const std::string reason = LastErrorText();
    if (GetFileAttributesA((folder + "/" + name).c_str()) != INVALID_FILE_ATTRIBUTES) {
      trouble_ = reason;
    }
    return;
  }
  const DWORD start = GetTickCount();
  for (;;) {
    OVERLAPPED whole{};
    if (LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
      locked_ = true;
      return;
    }
    if (GetLastError() != ERROR_LOCK_VIOLATION) {
      trouble_ = LastErrorText();
      return;
    }
    const DWORD waited = GetTickCount() - start;
    if (waited >= waitMilliseconds) {
      busy_ = true;
      return;
    }
    // Tried again every few milliseconds: the other game holds it for the moment of one write.
    if (!WaitWithWindowsAlive(std::min<DWORD>(waitMilliseconds - waited, 15))) {
      busy_ = true;
      quitAsked_ = true;
      return;
    }
  }
}

FolderLock::~FolderLock() {
  if (file_ != INVALID_HANDLE_VALUE) {
    if (locked_) {
      OVERLAPPED whole{};
      UnlockFileEx(file_, 0, 1, 0, &whole);
    }
    CloseHandle(file_);
  }
}
