// The open files behind the file calls' handles: each handle is a number of our own that names one open
// descriptor, so a closed or made-up handle is refused instead of reaching some other file.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>

#include "platform/winapi.h"

namespace brixel::kernel {

// One open file. The descriptor is closed when the handle is closed and no call is still using it.
struct OpenFile {
  OpenFile(int descriptor, DWORD granted) : fd(descriptor), access(granted) {}
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  const int fd;
  const DWORD access;  // GENERIC_READ and/or GENERIC_WRITE, as asked
  std::atomic<bool> locked{false};
};

// A new handle for the open descriptor `fd`, which the table then owns. Handles are never reused, are
// multiples of 4 as Windows' are, and are neither NULL nor INVALID_HANDLE_VALUE.
HANDLE add_open_file(int fd, DWORD access);

// The open file `handle` names, or null when it names none.
std::shared_ptr<OpenFile> find_open_file(HANDLE handle);

// Forgets `handle`; false when it named no open file. The descriptor closes once no call still uses it.
bool remove_open_file(HANDLE handle);

// The attributes GetFileAttributesA and the folder search give for a name of this kind (from lstat).
DWORD attributes_of(mode_t mode);

}  // namespace brixel::kernel
