// The layer's way of recording why a call failed, so FormatMessageA can name the particular cause.
#pragma once

#include <string>

#include "platform/winapi_kernel.h"

namespace brixel::kernel {

// Sets the thread's last error and remembers a sentence naming this failure's cause, which FormatMessageA
// gives for that code instead of the code's fixed text.
void set_last_error(DWORD code, std::string detail);

}  // namespace brixel::kernel
