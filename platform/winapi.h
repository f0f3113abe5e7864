// The Windows-style user-interface and graphics interface the game is written against, as we provide it.
#pragma once

#include "platform/winapi_types.h"
#include "platform/winapi_gdi.h"
#include "platform/winapi_user.h"
#include "platform/winapi_kernel.h"
#include "platform/winapi_files.h"
#include "platform/winapi_speech.h"
