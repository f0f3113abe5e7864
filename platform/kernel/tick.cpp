// GetTickCount on a monotonic clock.
#include "platform/winapi_kernel.h"

#include <chrono>

// GetTickCount: milliseconds on the steady clock, truncated to 32 bits as the real call wraps after 49.7
// days.
DWORD GetTickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
