// One loaded tracker module: reading it from a file, checking it, and rendering it to 16-bit stereo.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/modplayer.h"

namespace brixel::sound {

// Reads and decodes the named module file. On failure returns null and puts the FMOD_ERRORS code in `error`.
FMUSIC_MODULE* load_song_file(const char* name, int* error);

// Decodes a module held in memory (the bytes are copied). Same results as load_song_file.
FMUSIC_MODULE* load_song_memory(const void* data, std::size_t size, int* error);

void destroy_song(FMUSIC_MODULE* song);

// Sets the song back to its first row; the next render starts there.
void rewind_song(FMUSIC_MODULE* song);

// The mixing path of the audio output: renders `frames` interleaved stereo frames of `song` at `rate` Hz into
// `out`, moving the song on. A null song, or a song with nothing more to give, renders silence.
void mix_into(FMUSIC_MODULE* song, int rate, std::int16_t* out, std::size_t frames);

// True for a ProTracker-style module whose file is shorter than its own header says (patterns or sample bytes
// missing). Files of other formats, or whose layout we do not know for certain, are never called truncated.
bool mod_file_is_truncated(const unsigned char* data, std::size_t size);

}  // namespace brixel::sound
