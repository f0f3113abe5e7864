// Observations of windows and messages: sizes, creation order, the message loop's calls, painting.
#include "tests/conformance/observe.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/winapi.h"
#endif

void observe_windows() {}
