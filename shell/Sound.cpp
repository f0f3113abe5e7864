// The music switch: starting the song with its error message, stopping it, and following the sound output.
#include "shell/Sound.h"

#include "presentation/Texts.h"

#include <iostream>

#include "model/GameState.h"

void StartMusic(HWND window) {
  if (Music.InitAndLoad("music.mod")) {
    if (Music.PlaySong()) {
      SoundFlag = 1;
      return;
    }
    // Loaded but silent: the icon must not claim the music is on. The output is shut as a switch-off would.
    std::cout << "Error : the music could not be started: " << FMOD_ErrorString(FSOUND_GetError())
              << std::endl;
    Music.Close();
    SoundFlag = 0;
  } else {
    MessageBoxA(window, LoadText(IDS_SONG_NOT_LOADED).c_str(), LoadText(IDS_SONG_CAPTION).c_str(), MB_OK);
    SoundFlag = 0;
  }
}

void StopMusic() {
  Music.Close();
  SoundFlag = 0;
}

void FollowSoundOutput() {
  // Asked afresh rather than taken from the message: the player may have switched the music since it was
  // posted.
  SoundFlag = Music.IsPlaying() ? 1 : 0;
}
