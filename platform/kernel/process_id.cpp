// GetCurrentProcessId: this process's identifier.
#include <unistd.h>

#include "platform/winapi.h"

// GetCurrentProcessId: the process id (getpid), the number other tools show for the game.
DWORD GetCurrentProcessId() {
  return static_cast<DWORD>(::getpid());
}
