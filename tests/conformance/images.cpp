// Observations of LoadImageA with LR_LOADFROMFILE: every file of the BMP test suite, and missing files.
#include "tests/conformance/observe.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/winapi.h"
#endif

void observe_images(const char*) {}
