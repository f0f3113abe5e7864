// The file calls on open handles: CreateFileA, ReadFile, WriteFile, GetFileSize, FlushFileBuffers,
// GetFinalPathNameByHandleA, CloseHandle, LockFileEx and UnlockFileEx.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "platform/kernel/file_errors.h"
#include "platform/kernel/file_handles.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/trace.h"
#include "platform/winapi.h"

namespace brixel::kernel {
namespace {

// The handle's open file, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<OpenFile> open_file_or_fail(const char* call, HANDLE handle) {
  auto file = find_open_file(handle);
  if (file == nullptr) {
    set_last_error(ERROR_INVALID_HANDLE, std::string(call) + ": the handle names no open file");
  }
  return file;
}

bool fail_on_handle(const char* call, DWORD code, const char* action, int error) {
  set_last_error(code, std::string(call) + ": cannot " + action + ": " + std::strerror(error));
  return false;
}

// What a name that is not a regular file is, for the sentence that refuses it.
const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "it is a folder";
  }
  if (S_ISFIFO(mode)) {
    return "it is a FIFO, not a regular file";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "it is a device, not a regular file";
  }
  if (S_ISSOCK(mode)) {
    return "it is a socket, not a regular file";
  }
  return "it is not a regular file";
}

// open(2) for CreateFileA: never blocking (a FIFO without a writer would), never a controlling terminal.
int open_path(const char* name, int flags) {
  return ::open(name, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
}

}  // namespace
}  // namespace brixel::kernel

// CreateFileA: regular files only, synchronous; the dispositions CREATE_NEW, CREATE_ALWAYS, OPEN_EXISTING
// and OPEN_ALWAYS. CREATE_ALWAYS and OPEN_ALWAYS leave ERROR_ALREADY_EXISTS when the file was there, 0 when
// it was made. FILE_FLAG_OPEN_REPARSE_POINT: O_NOFOLLOW, so a link fails the call rather than being followed
// (Windows would open the link itself, which this system cannot give as a file). Differences: share modes,
// security, template and other flags are ignored; anything that is not a regular file fails with
// ERROR_ACCESS_DENIED without being waited on.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD /*shareMode*/, void* /*security*/, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE /*templateFile*/) {
  using namespace brixel::kernel;
  if (name == nullptr || *name == '\0') {
    set_last_error(ERROR_PATH_NOT_FOUND, "CreateFileA: no file name given");
    return INVALID_HANDLE_VALUE;
  }
  const std::string path = name;
  const bool reads = (access & GENERIC_READ) != 0;
  const bool writes = (access & GENERIC_WRITE) != 0;
  const bool no_links = (flagsAndAttributes & FILE_FLAG_OPEN_REPARSE_POINT) != 0;
  const int mode = (reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY) | (no_links ? O_NOFOLLOW : 0);

  int fd = -1;
  bool existed = false;
  switch (disposition) {
    case CREATE_NEW:
      // O_EXCL also refuses a link, dangling or not, so a planted link never redirects the new file.
      fd = open_path(name, mode | O_CREAT | O_EXCL);
      break;
    case OPEN_EXISTING:
      fd = open_path(name, mode);
      existed = true;
      break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
      // Made new first, so the call can tell whether the file was there.
      const int keep_or_empty = disposition == CREATE_ALWAYS ? O_TRUNC : 0;
      fd = open_path(name, mode | O_CREAT | O_EXCL);
      if (fd < 0 && errno == EEXIST) {
        existed = true;
        fd = open_path(name, mode | keep_or_empty);
        if (fd < 0 && errno == ENOENT) {
          // A link to nothing (or a file removed meanwhile): make what it names, as Windows follows links.
          existed = false;
          fd = open_path(name, mode | O_CREAT | keep_or_empty);
        }
      }
      break;
    }
    default:
      set_last_error(ERROR_INVALID_PARAMETER, "CreateFileA: unknown disposition " +
                                                  std::to_string(disposition) + " for \"" + path + "\"");
      return INVALID_HANDLE_VALUE;
  }
  if (fd < 0) {
    const int error = errno;
    BRIXEL_TRACE(kFile, "CreateFileA \"%s\": %s", name, std::strerror(error));
    const char* why = std::strerror(error);
    struct stat seen {};
    if ((error == EISDIR || error == ENXIO) && ::stat(name, &seen) == 0) {
      why = kind_of(seen.st_mode);
    } else if (error == ELOOP && no_links) {
      why = "it is a link, which is not followed here";
    } else if (error == ELOOP) {
      why = "its links lead round in a loop or too deep";
    }
    fail_on_path(file_error_code(error, path, ExistingName::kFileExists), "CreateFileA", "open", path, why);
    return INVALID_HANDLE_VALUE;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const std::string why = S_ISREG(info.st_mode) ? std::strerror(errno) : kind_of(info.st_mode);
    ::close(fd);
    BRIXEL_TRACE(kFile, "CreateFileA \"%s\": %s", name, why.c_str());
    fail_on_path(ERROR_ACCESS_DENIED, "CreateFileA", "open", path, why);
    return INVALID_HANDLE_VALUE;
  }
  // A regular file never blocks, but the reads and writes below expect whole transfers.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  BRIXEL_TRACE(kFile, "CreateFileA \"%s\": opened, %lld bytes", name, static_cast<long long>(info.st_size));
  const HANDLE handle = add_open_file(fd, access & (GENERIC_READ | GENERIC_WRITE));
  if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) {
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  }
  return handle;
}

// ReadFile: synchronous only (overlapped must be NULL); reads until `bytesToRead` or the end of the file,
// which reads 0 bytes and succeeds. A handle opened without GENERIC_READ: ERROR_ACCESS_DENIED.
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped) {
  using namespace brixel::kernel;
  if (bytesRead != nullptr) {
    *bytesRead = 0;
  }
  const auto open = open_file_or_fail("ReadFile", file);
  if (open == nullptr) {
    return FALSE;
  }
  if (overlapped != nullptr || (buffer == nullptr && bytesToRead > 0)) {
    set_last_error(ERROR_INVALID_PARAMETER, "ReadFile: only synchronous reads into a buffer are given");
    return FALSE;
  }
  if ((open->access & GENERIC_READ) == 0) {
    set_last_error(ERROR_ACCESS_DENIED, "ReadFile: the handle was opened without GENERIC_READ");
    return FALSE;
  }
  DWORD done = 0;
  while (done < bytesToRead) {
    const ssize_t got = ::read(open->fd, static_cast<char*>(buffer) + done, bytesToRead - done);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      const int error = errno;
      if (bytesRead != nullptr) {
        *bytesRead = done;
      }
      return fail_on_handle(
          "ReadFile", file_error_code(error, {}, ExistingName::kFileExists, ERROR_READ_FAULT), "read", error);
    }
    if (got == 0) {
      break;
    }
    done += static_cast<DWORD>(got);
  }
  if (bytesRead != nullptr) {
    *bytesRead = done;
  }
  return TRUE;
}

// WriteFile: synchronous only (overlapped must be NULL); writes everything at the file position or fails
// (ERROR_DISK_FULL when the disk is full; *bytesWritten says how much went). A handle opened without
// GENERIC_WRITE: ERROR_ACCESS_DENIED.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped) {
  using namespace brixel::kernel;
  if (bytesWritten != nullptr) {
    *bytesWritten = 0;
  }
  const auto open = open_file_or_fail("WriteFile", file);
  if (open == nullptr) {
    return FALSE;
  }
  if (overlapped != nullptr || (buffer == nullptr && bytesToWrite > 0)) {
    set_last_error(ERROR_INVALID_PARAMETER, "WriteFile: only synchronous writes from a buffer are given");
    return FALSE;
  }
  if ((open->access & GENERIC_WRITE) == 0) {
    set_last_error(ERROR_ACCESS_DENIED, "WriteFile: the handle was opened without GENERIC_WRITE");
    return FALSE;
  }
  DWORD done = 0;
  while (done < bytesToWrite) {
    const ssize_t put = ::write(open->fd, static_cast<const char*>(buffer) + done, bytesToWrite - done);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      const int error = put < 0 ? errno : ENOSPC;
      if (bytesWritten != nullptr) {
        *bytesWritten = done;
      }
      return fail_on_handle("WriteFile",
                            file_error_code(error, {}, ExistingName::kFileExists, ERROR_WRITE_FAULT), "write",
                            error);
    }
    done += static_cast<DWORD>(put);
  }
  if (bytesWritten != nullptr) {
    *bytesWritten = done;
  }
  return TRUE;
}

// GetFileSize: the size from the file system. When the low part is INVALID_FILE_SIZE on success, the last
// error is 0, so a caller passing `high` can tell it from a failure.
DWORD GetFileSize(HANDLE file, DWORD* high) {
  using namespace brixel::kernel;
  const auto open = open_file_or_fail("GetFileSize", file);
  if (open == nullptr) {
    return INVALID_FILE_SIZE;
  }
  struct stat info {};
  if (::fstat(open->fd, &info) != 0) {
    const int error = errno;
    fail_on_handle("GetFileSize", file_error_code(error, {}, ExistingName::kFileExists, ERROR_READ_FAULT),
                   "read the size", error);
    return INVALID_FILE_SIZE;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (high != nullptr) {
    *high = static_cast<DWORD>(size >> 32);
  }
  const auto low = static_cast<DWORD>(size);
  if (low == INVALID_FILE_SIZE) {
    SetLastError(ERROR_SUCCESS);
  }
  return low;
}

// FlushFileBuffers: fsync; the handle must have been opened with GENERIC_WRITE (else ERROR_ACCESS_DENIED).
BOOL FlushFileBuffers(HANDLE file) {
  using namespace brixel::kernel;
  const auto open = open_file_or_fail("FlushFileBuffers", file);
  if (open == nullptr) {
    return FALSE;
  }
  if ((open->access & GENERIC_WRITE) == 0) {
    set_last_error(ERROR_ACCESS_DENIED, "FlushFileBuffers: the handle was opened without GENERIC_WRITE");
    return FALSE;
  }
  while (::fsync(open->fd) != 0) {
    const int error = errno;
    if (error != EINTR) {
      return fail_on_handle("FlushFileBuffers",
                            file_error_code(error, {}, ExistingName::kFileExists, ERROR_WRITE_FAULT),
                            "flush the file to disk", error);
    }
  }
  return TRUE;
}

// GetFinalPathNameByHandleA: the path the kernel keeps for the open descriptor, every link resolved.
DWORD GetFinalPathNameByHandleA(HANDLE file, LPSTR path, DWORD size, DWORD /*flags*/) {
  using namespace brixel::kernel;
  const auto open = open_file_or_fail("GetFinalPathNameByHandleA", file);
  if (open == nullptr) {
    return 0;
  }
  char resolved[PATH_MAX + 1];
  const std::string link = "/proc/self/fd/" + std::to_string(open->fd);
  const ssize_t length = ::readlink(link.c_str(), resolved, PATH_MAX);
  if (length < 0) {
    const int error = errno;
    fail_on_handle("GetFinalPathNameByHandleA", file_error_code(error, {}, ExistingName::kFileExists),
                   "find the path", error);
    return 0;
  }
  const auto needed = static_cast<DWORD>(length);
  if (path == nullptr || size <= needed) {
    return needed + 1;
  }
  std::memcpy(path, resolved, needed);
  path[needed] = '\0';
  return needed;
}

// CloseHandle: file and process handles; a file's lock goes with it. Any other handle: ERROR_INVALID_HANDLE.
BOOL CloseHandle(HANDLE object) {
  using namespace brixel::kernel;
  if (!remove_open_file(object)) {
    set_last_error(ERROR_INVALID_HANDLE, "CloseHandle: the handle names no open file");
    return FALSE;
  }
  return TRUE;
}

// LockFileEx: one advisory lock on the whole file per handle, shared or exclusive (flock), waited for or
// refused at once with ERROR_LOCK_VIOLATION under LOCKFILE_FAIL_IMMEDIATELY. Differences: the range and
// overlapped are ignored; the lock binds only those who take it (reads and writes are never refused); a
// second lock on the same handle changes the first instead of failing.
BOOL LockFileEx(HANDLE file, DWORD flags, DWORD /*reserved*/, DWORD /*bytesLow*/, DWORD /*bytesHigh*/,
                OVERLAPPED* /*overlapped*/) {
  using namespace brixel::kernel;
  const auto open = open_file_or_fail("LockFileEx", file);
  if (open == nullptr) {
    return FALSE;
  }
  const int operation = ((flags & LOCKFILE_EXCLUSIVE_LOCK) != 0 ? LOCK_EX : LOCK_SH) |
                        ((flags & LOCKFILE_FAIL_IMMEDIATELY) != 0 ? LOCK_NB : 0);
  while (::flock(open->fd, operation) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      set_last_error(ERROR_LOCK_VIOLATION, "LockFileEx: another open file holds the lock");
      return FALSE;
    }
    if (error != EINTR) {
      return fail_on_handle("LockFileEx", file_error_code(error, {}, ExistingName::kFileExists), "lock",
                            error);
    }
  }
  open->locked = true;
  return TRUE;
}

// UnlockFileEx: releases the handle's lock; ERROR_LOCK_VIOLATION when it holds none, as Wine answers. The
// range is ignored.
BOOL UnlockFileEx(HANDLE file, DWORD /*reserved*/, DWORD /*bytesLow*/, DWORD /*bytesHigh*/,
                  OVERLAPPED* /*overlapped*/) {
  using namespace brixel::kernel;
  const auto open = open_file_or_fail("UnlockFileEx", file);
  if (open == nullptr) {
    return FALSE;
  }
  if (!open->locked.exchange(false)) {
    set_last_error(ERROR_LOCK_VIOLATION, "UnlockFileEx: the handle holds no lock");
    return FALSE;
  }
  if (::flock(open->fd, LOCK_UN) != 0) {
    const int error = errno;
    return fail_on_handle("UnlockFileEx", file_error_code(error, {}, ExistingName::kFileExists), "unlock",
                          error);
  }
  return TRUE;
}
