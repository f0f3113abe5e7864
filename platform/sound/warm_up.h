// Getting the music decoder ready on a background thread while the window opens. The decoder's first module
// in a process costs far more than later ones (its tables are computed once), and a module's own decoding
// costs a few milliseconds more: both are paid here, off the path to the first frame.
#pragma once

#include <cstddef>

struct openmpt_module;

namespace brixel::sound {

// Starts the background work unless some is already under way or unclaimed: decoding the module file this
// user's program loaded last time (see remember_module_path), or, with none remembered or that file no longer
// a module, a tiny module built in memory, which still gets the tables computed.
void start_decoder_warm_up();

// Waits for the background work. A decoder made from exactly these bytes is handed over and the caller owns
// it; otherwise null, and any decoder made from other bytes is discarded. The same bytes make the same
// decoder, so a song loaded either way is the same song.
openmpt_module* take_warmed_decoder(const void* data, std::size_t size);

// Waits for the background work and discards whatever it made. Call before the process ends.
void finish_decoder_warm_up();

// After a successful load: remembers the file (by its absolute path) for the next start to decode ahead. Only
// in a process that warms the decoder up, so tests and tools leave the user's cache alone; failures to write
// are ignored.
void remember_module_path(const char* name);

// Whether the last take_warmed_decoder handed over a decoder (for tests and the trace).
bool last_take_was_warm();

}  // namespace brixel::sound
