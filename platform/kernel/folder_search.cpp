// The folder search calls: FindFirstFileA, FindNextFileA and FindClose, over one open folder listing each.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/kernel/file_errors.h"
#include "platform/kernel/file_handles.h"
#include "platform/kernel/last_error.h"
#include "platform/winapi.h"

namespace brixel::kernel {
namespace {

struct Search {
  DIR* listing;
  std::string pattern;  // the last part of the name asked for
};

std::mutex searches_mutex;
std::unordered_map<std::uintptr_t, Search> searches;
// Apart from the file handles' numbers (which count up by 4 from 0x4000): a search handle is never a file's.
std::uintptr_t next_search = 0x4002;

// The next name in the listing that matches, filled in; false at the end of the listing.
bool next_match(Search& search, WIN32_FIND_DATAA& found) {
  while (const dirent* entry = ::readdir(search.listing)) {
    const std::size_t length = std::strlen(entry->d_name);
    if (length >= sizeof found.cFileName || ::fnmatch(search.pattern.c_str(), entry->d_name, 0) != 0) {
      continue;
    }
    struct stat info {};
    if (::fstatat(::dirfd(search.listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;  // gone since it was listed
    }
    found = WIN32_FIND_DATAA{};
    found.dwFileAttributes = attributes_of(info.st_mode);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    found.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    found.nFileSizeLow = static_cast<DWORD>(size);
    std::memcpy(found.cFileName, entry->d_name, length + 1);
    return true;
  }
  return false;
}

}  // namespace
}  // namespace brixel::kernel

// FindFirstFileA: opens the folder named before the last "/" (the current one without) and gives the first
// name matching the last part. "*" matches dot names too, "." and ".." included, as Windows lists them.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* found) {
  using namespace brixel::kernel;
  if (pattern == nullptr || *pattern == '\0' || found == nullptr) {
    set_last_error(ERROR_INVALID_PARAMETER, "FindFirstFileA: no pattern or no place for the result");
    return INVALID_HANDLE_VALUE;
  }
  const std::string whole = pattern;
  const auto slash = whole.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : whole.substr(0, slash);
  Search search{::opendir(folder.c_str()), slash == std::string::npos ? whole : whole.substr(slash + 1)};
  if (search.listing == nullptr) {
    const int error = errno;
    fail_on_path(
        error == ENOENT ? ERROR_PATH_NOT_FOUND : file_error_code(error, folder, ExistingName::kFileExists),
        "FindFirstFileA", "list the folder", folder, std::strerror(error));
    return INVALID_HANDLE_VALUE;
  }
  if (!next_match(search, *found)) {
    ::closedir(search.listing);
    set_last_error(ERROR_FILE_NOT_FOUND,
                   "FindFirstFileA: nothing in \"" + folder + "\" matches \"" + whole + "\"");
    return INVALID_HANDLE_VALUE;
  }
  const std::lock_guard<std::mutex> hold(searches_mutex);
  const std::uintptr_t number = next_search;
  next_search += 4;
  searches.emplace(number, std::move(search));
  return reinterpret_cast<HANDLE>(number);
}

// FindNextFileA: the next matching name of the search.
BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* found) {
  using namespace brixel::kernel;
  const std::lock_guard<std::mutex> hold(searches_mutex);
  const auto search = searches.find(reinterpret_cast<std::uintptr_t>(handle));
  if (search == searches.end() || found == nullptr) {
    set_last_error(ERROR_INVALID_HANDLE, "FindNextFileA: the handle names no search");
    return FALSE;
  }
  if (!next_match(search->second, *found)) {
    set_last_error(ERROR_NO_MORE_FILES, "FindNextFileA: no more names match");
    return FALSE;
  }
  return TRUE;
}

// FindClose: ends the search and closes its listing.
BOOL FindClose(HANDLE handle) {
  using namespace brixel::kernel;
  const std::lock_guard<std::mutex> hold(searches_mutex);
  const auto search = searches.find(reinterpret_cast<std::uintptr_t>(handle));
  if (search == searches.end()) {
    set_last_error(ERROR_INVALID_HANDLE, "FindClose: the handle names no search");
    return FALSE;
  }
  ::closedir(search->second.listing);
  searches.erase(search);
  return TRUE;
}
