// The Windows build's stand-in for our "platform/winapi_types.h" (which the module player's trace header
// includes): the real Windows types.
#pragma once

#include <windows.h>
