// Observations of GetEnvironmentVariableA, which the game reads its test-only deal seed through: a value that
// fits, one that needs exactly one more byte, a buffer too small or absent, an empty value and a missing
// name.
#include "tests/conformance/observe.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdlib>

#include "platform/winapi.h"
#endif

namespace {

void set_variable(const char* name, const char* value) {
#if defined(_WIN32)
  SetEnvironmentVariableA(name, value);
#else
  setenv(name, value, 1);
#endif
}

// The result and, after a failure or an empty value, the last error (12345 when the call left it alone).
void observe_get(const char* key, const char* name, DWORD size, bool withBuffer) {
  char buffer[16] = "untouched";
  SetLastError(12345);
  const DWORD result = GetEnvironmentVariableA(name, withBuffer ? buffer : nullptr, size);
  const DWORD error = GetLastError();
  if (result == 0) {
    observe("%s = 0, last error %lu", key, static_cast<unsigned long>(error));
  } else if (result < size) {
    observe("%s = %lu \"%s\"", key, static_cast<unsigned long>(result), buffer);
  } else {
    observe("%s = %lu", key, static_cast<unsigned long>(result));
  }
}

}  // namespace

void observe_environment() {
  set_variable("BRIXEL_CONFORMANCE_SEED", "12345");
  set_variable("BRIXEL_CONFORMANCE_EMPTY", "");
  observe_get("environment.fits", "BRIXEL_CONFORMANCE_SEED", 16, true);
  observe_get("environment.one-short", "BRIXEL_CONFORMANCE_SEED", 5, true);
  observe_get("environment.exact", "BRIXEL_CONFORMANCE_SEED", 6, true);
  observe_get("environment.no-buffer", "BRIXEL_CONFORMANCE_SEED", 0, false);
  observe_get("environment.empty", "BRIXEL_CONFORMANCE_EMPTY", 16, true);
  observe_get("environment.missing", "BRIXEL_CONFORMANCE_MISSING", 16, true);
}
