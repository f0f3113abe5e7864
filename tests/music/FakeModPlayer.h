// A recording stand-in for the module player, linked into the music tests in place of the real one.
#pragma once

#include <string>
#include <vector>

#include "platform/modplayer.h"

namespace fake_modplayer {

// What the next calls will answer. Tests change it between switch-ons to make one step fail.
struct Answers {
  float version = 3.40f;
  signed char initResult = 1;
  bool loadSucceeds = true;
  bool playSucceeds = true;
  int errorCode = FMOD_ERR_FILE_NOTFOUND;
};

// Forgets the calls recorded so far, restores the default answers and numbers songs from #1 again.
void Reset();
Answers& NextAnswers();

// Every call made, in order, written as "Init(44100,32,2)", "LoadSong(music.mod)=#1", "FreeSong(#1)",
// "FreeSong(null)", ...
const std::vector<std::string>& Calls();

// The handle the fake gave out for its n-th successful load.
FMUSIC_MODULE* Song(int n);

}  // namespace fake_modplayer
