// The file calls on names: MoveFileExA, GetFileAttributesA, DeleteFileA and CreateDirectoryA.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kernel/file_errors.h"
#include "platform/kernel/file_handles.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/printable.h"
#include "platform/winapi.h"

namespace brixel::kernel {
namespace {

bool fail_with_errno(const char* call, const char* action, const std::string& path, int error,
                     ExistingName existing) {
  fail_on_path(file_error_code(error, path, existing), call, action, path, std::strerror(error));
  return false;
}

// Renames without replacing: in one step where the file system offers it, else for a file by a second
// link (which refuses an existing name as well) and the old one removed. 0 or an errno value.
int rename_no_replace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
    return errno;
  }
  struct stat source {};
  if (::lstat(from, &source) != 0) {
    return errno;
  }
  if (S_ISDIR(source.st_mode)) {
    // A folder cannot take a second link; this leaves a moment in which another process could take the name.
    struct stat target {};
    if (::lstat(to, &target) == 0) {
      return EEXIST;
    }
    return ::rename(from, to) == 0 ? 0 : errno;
  }
  if (::link(from, to) != 0) {
    return errno;
  }
  return ::unlink(from) == 0 ? 0 : errno;
}

// fsync of a folder, so a rename in it lasts a crash. File systems that cannot flush a folder say EINVAL:
// there is nothing more to do on them.
int flush_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  int error = 0;
  while (::fsync(fd) != 0 && (error = errno) == EINTR) {
    error = 0;
  }
  ::close(fd);
  return error == EINVAL ? 0 : error;
}

}  // namespace

DWORD attributes_of(mode_t mode) {
  if (S_ISLNK(mode)) {
    return FILE_ATTRIBUTE_REPARSE_POINT;
  }
  return S_ISDIR(mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

namespace {

bool same_folder(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace
}  // namespace brixel::kernel

// MoveFileExA: renames a file or folder in one step within a file system (else ERROR_NOT_SAME_DEVICE).
// Without MOVEFILE_REPLACE_EXISTING an existing target is left alone (ERROR_ALREADY_EXISTS); with it, the
// target is replaced atomically (a folder is never replaced: ERROR_ACCESS_DENIED). MOVEFILE_WRITE_THROUGH
// flushes the target's folder, and the source's when it is another, after the rename; a flush that fails
// fails the call (ERROR_WRITE_FAULT) although the rename has happened. Differences: other flags are ignored
// (no copying across file systems, nothing delayed until a restart).
BOOL MoveFileExA(LPCSTR existingName, LPCSTR newName, DWORD flags) {
  using namespace brixel::kernel;
  if (existingName == nullptr || newName == nullptr || *existingName == '\0' || *newName == '\0') {
    set_last_error(ERROR_PATH_NOT_FOUND, "MoveFileExA: a file name is missing");
    return FALSE;
  }
  const std::string from = existingName;
  const std::string to = newName;
  int error = 0;
  if ((flags & MOVEFILE_REPLACE_EXISTING) != 0) {
    error = ::rename(existingName, newName) == 0 ? 0 : errno;
  } else {
    error = rename_no_replace(existingName, newName);
  }
  if (error != 0) {
    // A missing name is the source's unless the source is there; then the target's folder is missing.
    struct stat source {};
    const bool source_there = ::lstat(existingName, &source) == 0;
    const std::string& blamed = error == ENOENT && !source_there ? from : to;
    DWORD code = file_error_code(error, blamed, ExistingName::kAlreadyExists);
    if (error == ENOENT && source_there) {
      code = ERROR_PATH_NOT_FOUND;
    }
    fail_on_path(code, "MoveFileExA", ("move \"" + printable(from) + "\" to").c_str(), to,
                 std::strerror(error));
    return FALSE;
  }
  if ((flags & MOVEFILE_WRITE_THROUGH) != 0) {
    const std::string target_folder = folder_of(to);
    const std::string source_folder = folder_of(from);
    error = flush_folder(target_folder);
    if (error == 0 && !same_folder(target_folder, source_folder)) {
      error = flush_folder(source_folder);
    }
    if (error != 0) {
      fail_on_path(ERROR_WRITE_FAULT, "MoveFileExA", "flush the folders after moving a file to", to,
                   std::strerror(error));
      return FALSE;
    }
  }
  return TRUE;
}

// GetFileAttributesA: lstat, so a link is reported as a link whatever it points at, as Windows reports a
// symbolic link as a reparse point.
DWORD GetFileAttributesA(LPCSTR name) {
  using namespace brixel::kernel;
  if (name == nullptr || *name == '\0') {
    set_last_error(ERROR_PATH_NOT_FOUND, "GetFileAttributesA: no file name given");
    return INVALID_FILE_ATTRIBUTES;
  }
  struct stat info {};
  if (::lstat(name, &info) != 0) {
    fail_with_errno("GetFileAttributesA", "look at", name, errno, ExistingName::kAlreadyExists);
    return INVALID_FILE_ATTRIBUTES;
  }
  return attributes_of(info.st_mode);
}

// DeleteFileA: removes a file or a link (never what it points to). A folder: ERROR_ACCESS_DENIED.
BOOL DeleteFileA(LPCSTR name) {
  using namespace brixel::kernel;
  if (name == nullptr || *name == '\0') {
    set_last_error(ERROR_PATH_NOT_FOUND, "DeleteFileA: no file name given");
    return FALSE;
  }
  if (::unlink(name) != 0) {
    return fail_with_errno("DeleteFileA", "delete", name, errno, ExistingName::kAlreadyExists);
  }
  return TRUE;
}

// CreateDirectoryA: one folder, private to the user (0700 less the umask; security ignored).
// ERROR_ALREADY_EXISTS when the name exists (a file included), ERROR_PATH_NOT_FOUND when its parent is
// missing.
BOOL CreateDirectoryA(LPCSTR name, void* /*security*/) {
  using namespace brixel::kernel;
  if (name == nullptr || *name == '\0') {
    set_last_error(ERROR_PATH_NOT_FOUND, "CreateDirectoryA: no folder name given");
    return FALSE;
  }
  if (::mkdir(name, 0700) != 0) {
    const int error = errno;
    const DWORD code =
        error == ENOENT ? ERROR_PATH_NOT_FOUND : file_error_code(error, name, ExistingName::kAlreadyExists);
    fail_on_path(code, "CreateDirectoryA", "make the folder", name, std::strerror(error));
    return FALSE;
  }
  return TRUE;
}
