// How a failed file call explains itself: the system's error turned into the Windows code, and a sentence
// naming the path and the system's reason for FormatMessageA.
#include "platform/kernel/file_errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/kernel/last_error.h"
#include "platform/kernel/printable.h"

namespace brixel::kernel {

std::string folder_of(const std::string& path) {
  std::string name = path;
  while (name.size() > 1 && name.back() == '/') {
    name.pop_back();
  }
  const auto slash = name.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  const auto end = name.find_last_not_of('/', slash);
  return end == std::string::npos ? "/" : name.substr(0, end + 1);
}

DWORD file_error_code(int error, const std::string& path, ExistingName existing, DWORD otherwise) {
  switch (error) {
    case ENOENT: {
      // Windows tells a missing file from a missing folder on the way to it.
      struct stat folder {};
      const bool folder_there = ::stat(folder_of(path).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
      return folder_there ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return existing == ExistingName::kFileExists ? ERROR_FILE_EXISTS : ERROR_ALREADY_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTEMPTY:
    case ENXIO:
    case ETXTBSY:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EWOULDBLOCK:
      return ERROR_LOCK_VIOLATION;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ELOOP:
      return ERROR_CANT_RESOLVE_FILENAME;
    default:
      return otherwise;
  }
}

void fail_on_path(DWORD code, const char* call, const char* action, const std::string& path,
                  const std::string& reason) {
  set_last_error(code, std::string(call) + ": cannot " + action + " \"" + printable(path) + "\": " + reason);
}

}  // namespace brixel::kernel
