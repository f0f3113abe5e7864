// Window half of the Windows-style interface: classes, windows, messages, painting, message boxes.
#pragma once

#include "platform/winapi_types.h"
