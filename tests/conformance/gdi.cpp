// Observations of drawing: memory DCs and bitmaps, object selection and deletion, BitBlt, FillRect, TextOutA.
#include "tests/conformance/observe.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/winapi.h"
#endif

void observe_gdi() {}
