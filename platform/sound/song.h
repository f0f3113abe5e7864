// One loaded tracker module: reading it from a file, checking it, and rendering it to 16-bit stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/modplayer.h"

struct openmpt_module;

namespace brixel::sound {

// Reads a module file, with every check a load makes: regular files only, the size bounded, the header one
// the decoder knows, and only as many bytes as a ProTracker header accounts for. FMOD_ERR_NONE, or the error
// code with the reason in `reason`.
int read_module_file(const char* name, std::vector<unsigned char>* bytes, std::string& reason);

// A decoder for the module in `data`, silent about damage (the caller reports it); null when the bytes are
// not a module, with the decoder's own error code in `decoderError` when that is not null.
openmpt_module* create_decoder(const void* data, std::size_t size, int* decoderError);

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
