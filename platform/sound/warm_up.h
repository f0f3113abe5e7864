// Getting the music decoder ready on a background thread while the window opens. The decoder's first module
// in a process costs far more than later ones (its tables are computed once), and a module's own decoding
// costs a few milliseconds more: both are paid here, off the path to the first frame.
#pragma once

#include <cstddef>

struct openmpt_module;

namespace brixel::sound {

// Starts the background work unless some is already under way or unclaimed: decoding the module file `name`
// (from the current folder unless absolute; the program's data folder at start-up), or, when `name` is null
// or not a module, a tiny module built in memory, which still gets the tables computed.
void start_decoder_warm_up(const char* name);

// Waits for the background work. A decoder made from exactly these bytes is handed over and the caller owns
// it; otherwise null, and any decoder made from other bytes is discarded. The same bytes make the same
// decoder, so a song loaded either way is the same song.
openmpt_module* take_warmed_decoder(const void* data, std::size_t size);

// Waits for the background work and discards whatever it made. Call before the process ends.
void finish_decoder_warm_up();

// Whether the last take_warmed_decoder handed over a decoder (for tests and the trace).
bool last_take_was_warm();

}  // namespace brixel::sound
