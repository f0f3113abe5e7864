// GetEnvironmentVariableA over the process environment.
#include <cstdlib>
#include <cstring>

#include "platform/kernel/last_error.h"

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  const char* value = name != nullptr ? std::getenv(name) : nullptr;
  // A null name is treated as unset: 0 and ERROR_ENVVAR_NOT_FOUND.
  if (value == nullptr) {
    brixel::kernel::set_last_error(ERROR_ENVVAR_NOT_FOUND, std::string("the environment variable ") +
                                                               (name ? name : "(null)") + " is not set");
    return 0;
  }
  const std::size_t length = std::strlen(value);
  // Too small: the size needed with the terminator, buffer untouched; "abc" with size 3 returns 4,
  // while success returns 3.
  if (buffer == nullptr || length >= size) {
    return static_cast<DWORD>(length + 1);
  }
  std::memcpy(buffer, value, length + 1);
  return static_cast<DWORD>(length);
}
