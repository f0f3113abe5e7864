// A desktop event in words, for the msg trace channel: the desktop's own code says what its events mean.
#pragma once

#include <string>

#include "platform/sdl/events.h"

namespace brixel::sdl {

// "mouse-down left at (100, 150) of window 1", "key-down vk 0x46 alt of window 1", "quit of window 0".
std::string describe_event(const Event& event);

}  // namespace brixel::sdl
