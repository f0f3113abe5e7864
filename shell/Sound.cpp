// The music switch: starting the song with its error message, and stopping it.
#include "shell/Sound.h"

#include "model/GameState.h"

void StartMusic(HWND window) {
  if (Music.InitAndLoad("music.mod")) {
    Music.PlaySong();
    SoundFlag = 1;
  } else {
    MessageBoxA(window, "The song couldn't be loaded", "Error!", MB_OK);
    SoundFlag = 0;
  }
}

void StopMusic() {
  Music.Close();
  SoundFlag = 0;
}
