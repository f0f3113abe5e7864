// The process calls: GetCurrentProcessId, and OpenProcess with GetExitCodeProcess to ask whether another
// process still runs.
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/kernel/file_handles.h"
#include "platform/kernel/last_error.h"
#include "platform/winapi.h"

namespace {
// waitid's id type for a pidfd (P_PIDFD), which the C library's headers do not all name yet.
constexpr int kPidfdIdType = 3;
}  // namespace

// GetCurrentProcessId: the process id (getpid), the number other tools show for the game.
DWORD GetCurrentProcessId() {
  return static_cast<DWORD>(::getpid());
}

// OpenProcess: a pidfd behind a handle of the file table (CloseHandle closes it). The pidfd names that one
// process even if its number is later given to another.
HANDLE OpenProcess(DWORD /*access*/, BOOL /*inheritHandle*/, DWORD processId) {
  using namespace brixel::kernel;
  const long fd = processId == 0 ? -1 : ::syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0u);
  if (fd < 0) {
    const int error = processId == 0 ? ESRCH : errno;
    set_last_error(error == ESRCH ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED,
                   "OpenProcess: process " + std::to_string(processId) + ": " + std::strerror(error));
    return NULL;
  }
  return add_open_file(static_cast<int>(fd), 0);
}

// GetExitCodeProcess: the pidfd becomes readable when the process ends; a child's code is read without
// reaping it.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
  using namespace brixel::kernel;
  const auto open = find_open_file(process);
  if (open == nullptr || exitCode == nullptr) {
    set_last_error(ERROR_INVALID_HANDLE, "GetExitCodeProcess: the handle names no process");
    return FALSE;
  }
  pollfd ended{open->fd, POLLIN, 0};
  if (::poll(&ended, 1, 0) == 0) {
    *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  siginfo_t info{};
  *exitCode = 0;
  if (::waitid(static_cast<idtype_t>(kPidfdIdType), static_cast<id_t>(open->fd), &info,
               WEXITED | WNOHANG | WNOWAIT) == 0 &&
      info.si_code == CLD_EXITED) {
    *exitCode = static_cast<DWORD>(info.si_status);
  }
  return TRUE;
}
