// The FSOUND_/FMUSIC_ calls: the player's state, the audio output's render callback, and the error texts.
#include "platform/modplayer.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/kernel/trace.h"
#include "platform/sound/output.h"
#include "platform/sound/player.h"
#include "platform/sound/song.h"

namespace brixel::sound {
namespace {

constexpr float kVersion = 3.40f;
constexpr int kLowestMixRate = 8000;
constexpr int kHighestMixRate = 192000;

struct PlayerState {
  // One call at a time. The game calls from one thread only, but nothing in the interface says so.
  std::mutex calls;
  // Every song loaded and not freed, so a stale or foreign handle is refused instead of followed.
  std::unordered_set<FMUSIC_MODULE*> songs;
  // Read by the audio thread; written only with the render lock held.
  FMUSIC_MODULE* playing = nullptr;
  // Set before the output is asked for and left alone while it is.
  int rate = 0;
  std::atomic<int> lastError{FMOD_ERR_NONE};
};

// Created on first use and never destroyed: the game's MusicPlayer is a static object that frees its song and
// closes the output from its destructor, which can run after every static object created later is gone
// (exit(1) during start-up included).
PlayerState& state() {
  static PlayerState* const instance = new PlayerState;
  return *instance;
}

// Runs on SDL's audio thread with the render lock held, so the song cannot be swapped or freed while it
// renders.
void render_output(void* context, std::int16_t* out, std::size_t frames) {
  const PlayerState& s = *static_cast<PlayerState*>(context);
  mix_into(s.playing, s.rate, out, frames);
}

// 441 frames at 44.1 kHz: long enough that the music does not stop with a click, short enough to be heard as
// stopping at once.
constexpr int kFadeMilliseconds = 10;

void silence_and_close(PlayerState& s) {
  // The song's next few milliseconds fade out after what the device already holds; from here on the song is
  // never rendered again, and the device closes without keeping the caller waiting.
  output::release(static_cast<std::size_t>(s.rate) * kFadeMilliseconds / 1000);
  output::lock_render();
  s.playing = nullptr;
  output::unlock_render();
}

// Traces a call of the module player with the outcome it leaves behind, once it returns (and has let go of
// the player's lock).
class CallTrace {
 public:
  CallTrace(const char* call, const void* song) : call_(call), song_(song) {}
  CallTrace(const char* call, const char* name) : call_(call), name_(name != nullptr ? name : "(null)") {}
  CallTrace(const char* call, int mixRate) : call_(call), number_(mixRate) {}
  ~CallTrace() {
    BRIXEL_TRACE(kSound, "%s(%s%s%s) = %s", call_, name_ != nullptr ? "\"" : "", describe_argument().c_str(),
                 name_ != nullptr ? "\"" : "", FMOD_ErrorString(state().lastError));
  }
  CallTrace(const CallTrace&) = delete;
  CallTrace& operator=(const CallTrace&) = delete;

 private:
  std::string describe_argument() const {
    if (name_ != nullptr) {
      return name_;
    }
    char text[32];
    if (song_ != nullptr) {
      std::snprintf(text, sizeof text, "%p", song_);
    } else {
      std::snprintf(text, sizeof text, "%d", number_);
    }
    return text;
  }

  const char* call_;
  const void* song_ = nullptr;
  const char* name_ = nullptr;
  int number_ = 0;
};

}  // namespace

std::size_t live_song_count() {
  PlayerState& s = state();
  std::lock_guard<std::mutex> hold(s.calls);
  return s.songs.size();
}

FMUSIC_MODULE* playing_song() {
  PlayerState& s = state();
  std::lock_guard<std::mutex> hold(s.calls);
  output::lock_render();
  FMUSIC_MODULE* song = s.playing;
  output::unlock_render();
  return song;
}

bool output_is_open() {
  return output::settled_open();
}

}  // namespace brixel::sound

namespace snd = brixel::sound;
using snd::PlayerState;
using snd::state;

// FSOUND_GetVersion: our own version number, above the 3.33 the game asks for.
float FSOUND_GetVersion() {
  BRIXEL_TRACE(kSound, "FSOUND_GetVersion() = %.2f", static_cast<double>(snd::kVersion));
  return snd::kVersion;
}

// FSOUND_Init: SDL audio output at mixRate Hz, stereo, 16-bit. The channel count and flags are ignored (the
// decoder mixes all of a song's channels itself). Re-initialising closes the open output first. Deliberate
// difference: it does not wait for the device; the open is under way when it returns non-zero.
signed char FSOUND_Init(int mixRate, int /*maxSoftwareChannels*/, unsigned int /*flags*/) {
  PlayerState& s = state();
  const snd::CallTrace traced("FSOUND_Init", mixRate);
  std::lock_guard<std::mutex> hold(s.calls);
  if (mixRate < snd::kLowestMixRate || mixRate > snd::kHighestMixRate) {
    s.lastError = FMOD_ERR_INVALID_PARAM;
    return 0;
  }
  snd::silence_and_close(s);
  s.rate = mixRate;
  snd::output::request(mixRate, snd::render_output, &s);
  s.lastError = FMOD_ERR_NONE;
  return 1;
}

// FSOUND_Close: silences the playing song and shuts the output down; loaded songs stay loaded. Harmless when
// nothing is open, also at exit after SDL itself has been shut down.
void FSOUND_Close() {
  BRIXEL_TRACE(kSound, "FSOUND_Close()");
  PlayerState& s = state();
  std::lock_guard<std::mutex> hold(s.calls);
  snd::silence_and_close(s);
}

// FSOUND_GetError: the code left by the latest call that can fail.
int FSOUND_GetError() {
  return state().lastError;
}

// FMUSIC_LoadSong: any module format libopenmpt reads. Missing, unreadable, unknown and cut-short files give
// NULL.
FMUSIC_MODULE* FMUSIC_LoadSong(const char* name) {
  PlayerState& s = state();
  const snd::CallTrace traced("FMUSIC_LoadSong", name);
  int error = FMOD_ERR_NONE;
  // Decoding happens outside the lock: it touches nothing shared.
  FMUSIC_MODULE* song = snd::load_song_file(name, &error);
  BRIXEL_TRACE(kFile, "FMUSIC_LoadSong \"%s\": %s", name != nullptr ? name : "(null)",
               FMOD_ErrorString(error));
  if (song == nullptr) {
    s.lastError = error;
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(s.calls);
  s.songs.insert(song);
  s.lastError = FMOD_ERR_NONE;
  return song;
}

// FMUSIC_PlaySong: from the first row, looping for ever. One song plays at a time: another one playing is
// replaced. Fails while the output is shut down.
signed char FMUSIC_PlaySong(FMUSIC_MODULE* song) {
  PlayerState& s = state();
  const snd::CallTrace traced("FMUSIC_PlaySong", song);
  std::lock_guard<std::mutex> hold(s.calls);
  if (song == nullptr || !s.songs.contains(song)) {
    s.lastError = FMOD_ERR_INVALID_PARAM;
    return 0;
  }
  if (!snd::output::requested()) {
    s.lastError = FMOD_ERR_UNINITIALIZED;
    return 0;
  }
  snd::output::lock_render();
  snd::rewind_song(song);
  s.playing = song;
  snd::output::unlock_render();
  s.lastError = FMOD_ERR_NONE;
  return 1;
}

// FMUSIC_FreeSong: stops the song first if it is playing. NULL does nothing and succeeds; a handle that is
// not a live song is refused untouched.
signed char FMUSIC_FreeSong(FMUSIC_MODULE* song) {
  PlayerState& s = state();
  const snd::CallTrace traced("FMUSIC_FreeSong", song);
  std::lock_guard<std::mutex> hold(s.calls);
  if (song == nullptr) {
    s.lastError = FMOD_ERR_NONE;
    return 1;
  }
  if (s.songs.erase(song) == 0) {
    s.lastError = FMOD_ERR_INVALID_PARAM;
    return 0;
  }
  snd::output::lock_render();
  if (s.playing == song) {
    s.playing = nullptr;
  }
  snd::output::unlock_render();
  snd::destroy_song(song);
  s.lastError = FMOD_ERR_NONE;
  return 1;
}

// FMUSIC_IsPlaying: TRUE while the song is the one playing and the output is open or opening; FALSE while
// the output waits for a lost sound server (the song waits where it was).
signed char FMUSIC_IsPlaying(FMUSIC_MODULE* song) {
  PlayerState& s = state();
  std::lock_guard<std::mutex> hold(s.calls);
  if (song == nullptr || !s.songs.contains(song)) {
    s.lastError = FMOD_ERR_INVALID_PARAM;
    return 0;
  }
  s.lastError = FMOD_ERR_NONE;
  snd::output::lock_render();
  const bool playing = s.playing == song;
  snd::output::unlock_render();
  return playing && snd::output::requested() && !snd::output::unavailable() ? 1 : 0;
}

// FMOD_ErrorString: our own short texts, one per code of FMOD_ERRORS.
const char* FMOD_ErrorString(int errorCode) {
  switch (errorCode) {
    case FMOD_ERR_NONE:
      return "no error";
    case FMOD_ERR_UNINITIALIZED:
      return "sound output is not open";
    case FMOD_ERR_INIT:
      return "audio output could not be opened";
    case FMOD_ERR_INVALID_PARAM:
      return "invalid argument or song handle";
    case FMOD_ERR_FILE_NOTFOUND:
      return "file not found";
    case FMOD_ERR_FILE_BAD:
      return "file could not be read";
    case FMOD_ERR_FILE_FORMAT:
      return "unknown or corrupt module format";
    case FMOD_ERR_MEMORY:
      return "not enough memory for the song";
    default:
      return "unknown error";
  }
}
