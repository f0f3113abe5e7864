// What the module player holds right now, for tests that check it from outside.
#pragma once

#include <cstddef>

#include "platform/modplayer.h"

namespace brixel::sound {

// Songs loaded and not yet freed.
std::size_t live_song_count();

// The song the audio output is rendering, or null.
FMUSIC_MODULE* playing_song();

bool output_is_open();

}  // namespace brixel::sound
