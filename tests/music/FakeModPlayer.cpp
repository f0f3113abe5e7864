// A recording stand-in for the module player, linked into the music tests in place of the real one.
#include "tests/music/FakeModPlayer.h"

#include <cstdint>

namespace fake_modplayer {
namespace {

// How many song handles the fake can give out; each handle is one byte of songSlots.
constexpr int kMaxSongs = 64;

// All of the fake's state is kept together, so Reset can restore every default with one
// assignment. calls holds one text per call, in the order the calls were made.
struct Recorder {
  Answers answers;
  std::vector<std::string> calls;
  int songsLoaded = 0;
};

// The recorder is created on the first call, so it is initialised before any fake function touches
// it.
Recorder& recorder() {
  static Recorder instance;
  return instance;
}

// Songs are addresses in this array: distinct, stable and never dereferenced by the code under test.
char songSlots[kMaxSongs];

// A handle is written as its slot number. Song(3) points at songSlots[3], so the subtraction gives
// 3 and the text is "#3".
std::string Name(FMUSIC_MODULE* song) {
  if (song == nullptr) {
    return "null";
  }
  // Appended rather than concatenated: g++ 12 warns falsely on "#" + string at -O2.
  std::string name = "#";
  name += std::to_string(reinterpret_cast<char*>(song) - songSlots);
  return name;
}

}  // namespace

void Reset() {
  // Clears the calls, restores the default answers and sets songsLoaded back to 0.
  recorder() = Recorder{};
}

Answers& NextAnswers() {
  return recorder().answers;
}

const std::vector<std::string>& Calls() {
  return recorder().calls;
}

FMUSIC_MODULE* Song(int n) {
  return reinterpret_cast<FMUSIC_MODULE*>(&songSlots[n]);
}

}  // namespace fake_modplayer

using fake_modplayer::recorder;

float FSOUND_GetVersion() {
  recorder().calls.push_back("GetVersion");
  // Answers are read when each call happens, so a test can change them between calls.
  return recorder().answers.version;
}

signed char FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned int flags) {
  recorder().calls.push_back("Init(" + std::to_string(mixRate) + "," + std::to_string(maxSoftwareChannels) +
                             "," + std::to_string(flags) + ")");
  return recorder().answers.initResult;
}

void FSOUND_Close() {
  recorder().calls.push_back("Close");
}

int FSOUND_GetError() {
  recorder().calls.push_back("GetError");
  return recorder().answers.errorCode;
}

FMUSIC_MODULE* FMUSIC_LoadSong(const char* name) {
  FMUSIC_MODULE* song = nullptr;
  if (recorder().answers.loadSucceeds) {
    // The count is pre-incremented, so the first load gets slot 1, never 0. A failed load does not
    // advance the count.
    song = fake_modplayer::Song(++recorder().songsLoaded);
  }
  // The call is recorded after the load has been decided, so its text carries the result, as "=#2"
  // or "=null".
  recorder().calls.push_back("LoadSong(" + std::string(name) + ")=" + fake_modplayer::Name(song));
  return song;
}

signed char FMUSIC_PlaySong(FMUSIC_MODULE* song) {
  recorder().calls.push_back("PlaySong(" + fake_modplayer::Name(song) + ")");
  return recorder().answers.playSucceeds ? 1 : 0;
}

signed char FMUSIC_FreeSong(FMUSIC_MODULE* song) {
  recorder().calls.push_back("FreeSong(" + fake_modplayer::Name(song) + ")");
  return 1;
}

signed char FMUSIC_IsPlaying(FMUSIC_MODULE* song) {
  recorder().calls.push_back("IsPlaying(" + fake_modplayer::Name(song) + ")");
  return 1;
}

const char* FMOD_ErrorString(int errorCode) {
  recorder().calls.push_back("ErrorString(" + std::to_string(errorCode) + ")");
  // One buffer serves every call, so the returned pointer is valid only until the next ErrorString
  // call overwrites the text.
  static std::string text;
  text = "text of error " + std::to_string(errorCode);
  return text.c_str();
}
