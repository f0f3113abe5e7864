// The module-player interface the music player is written against: a small FSOUND_/FMUSIC_ subset, as we
// provide it.
#pragma once

// A loaded tracker module. Opaque to callers; the layer owns it from FMUSIC_LoadSong to FMUSIC_FreeSong.
struct FMUSIC_MODULE;

// Error codes returned by FSOUND_GetError. The numbering and the texts are this layer's own.
enum FMOD_ERRORS {
  FMOD_ERR_NONE = 0,           // no error
  FMOD_ERR_UNINITIALIZED = 1,  // a call that needs the sound output came while it was shut down
  FMOD_ERR_INIT = 2,           // the audio output could not be opened
  FMOD_ERR_INVALID_PARAM = 3,  // a null or unknown song handle, a null name, a mix rate out of range
  FMOD_ERR_FILE_NOTFOUND = 4,  // no file of that name
  FMOD_ERR_FILE_BAD = 5,       // the file exists but could not be read (a folder, no permission, too large)
  FMOD_ERR_FILE_FORMAT = 6,    // not a module we can play, or one cut short or damaged
  FMOD_ERR_MEMORY = 7,         // not enough memory to hold the song
};

// FSOUND_GetVersion: this layer's version, 3.40.
float FSOUND_GetVersion();

// FSOUND_Init: opens the audio output at `mixRate` Hz, stereo, 16-bit. `maxSoftwareChannels` and `flags` are
// accepted and ignored: the whole song is mixed into one stream. A second call without FSOUND_Close shuts the
// first output down (silencing its song) and opens anew.
// Deliberate difference: it never waits for a sound server. It returns non-zero at once with the open under
// way on a thread of the layer, and a song played meanwhile sounds as soon as the device runs; 0 only for a
// mix rate out of range. An output that cannot be opened, or is lost later (the sound server went away), is
// told to the windows as WM_DEVICECHANGE with DBT_DEVICEREMOVECOMPLETE and one line on standard error, and is
// opened again by itself every few seconds; when it is back, DBT_DEVICEARRIVAL, and the song goes on from
// where it stopped.
signed char FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned int flags);

// FSOUND_Close: stops all sound and shuts the output down. Harmless when nothing is open. Loaded songs stay
// loaded until FMUSIC_FreeSong.
void FSOUND_Close();

// FSOUND_GetError: the outcome of the latest call that can fail (FMOD_ERR_NONE after a success).
int FSOUND_GetError();

// FMUSIC_LoadSong: reads a whole tracker module (MOD, S3M, XM, IT and the other formats libopenmpt knows)
// from the named file. Returns NULL and sets the error code when the file is missing, unreadable, unknown or
// damaged. Needs no open output: decoding and playing are separate.
FMUSIC_MODULE* FMUSIC_LoadSong(const char* name);

// FMUSIC_PlaySong: starts the song from its beginning and loops it for ever. Needs the output open.
// Deliberate difference: one song plays at a time; playing another replaces the one playing.
signed char FMUSIC_PlaySong(FMUSIC_MODULE* song);

// FMUSIC_IsPlaying: TRUE while the song is the one playing on an output that is open or opening; FALSE for
// another song, after FSOUND_Close, and while the output waits for a lost sound server to come back.
signed char FMUSIC_IsPlaying(FMUSIC_MODULE* song);

// FMUSIC_FreeSong: stops the song if it is playing and releases it. NULL is accepted and does nothing, as
// free(NULL) does; so is a song loaded before an FSOUND_Close. A handle that is not a live song (freed twice,
// say) is refused with FMOD_ERR_INVALID_PARAM instead of being touched.
signed char FMUSIC_FreeSong(FMUSIC_MODULE* song);

// FMOD_ErrorString: a short English text for an error code from FSOUND_GetError; never NULL.
const char* FMOD_ErrorString(int errorCode);
