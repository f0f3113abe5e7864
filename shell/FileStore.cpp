// The game's own small files through the Windows-style file calls: read whole and bounded, replaced whole in
// one step, moved aside when unreadable, and a lock around a read-change-write.
#include "shell/FileStore.h"

#include <cstdio>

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
class FileHandle {
 public:
  explicit FileHandle(HANDLE file) : file_(file) {}
  ~FileHandle() {
    if (file_ != INVALID_HANDLE_VALUE) {
      CloseHandle(file_);
    }
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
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
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL));
  if (file.Get() == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND) {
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
  FileReading reading;
  reading.text = std::move(text);
  return reading;
}

bool ReplaceOwnFile(const std::string& folder, const std::string& name, const std::string& text,
                    std::string& reason) {
  const std::string target = folder + "/" + name;
  const std::string temporary = folder + "/." + name + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
  // A file of that name was left by a killed game of the same number: not ours to keep.
  DeleteFileA(temporary.c_str());
  FileHandle file(
      CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL));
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

FolderLock::FolderLock(const std::string& folder, const std::string& name)
    : file_(CreateFileA((folder + "/" + name).c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL)) {
  OVERLAPPED whole{};
  locked_ = file_ != INVALID_HANDLE_VALUE && LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole);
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
