// Drawing half of the Windows-style interface: device contexts, bitmaps, brushes, text.
#pragma once

#include "platform/winapi_types.h"
