// Switching the background music on and off, as the start-up, the sound button and the Sound menu do.
#pragma once

#include "music/MusicPlayer.h"
#include "platform/winapi.h"

// The game's one music player; the first static object set up and the last torn down.
extern MusicPlayer Music;

// Loads and plays "music.mod" afresh; on failure tells the player. SoundFlag ends 1 on success, 0 otherwise.
void StartMusic(HWND window);
// Shuts the sound output down; SoundFlag becomes 0.
void StopMusic();
// After the sound output went away or came back (WM_DEVICECHANGE): SoundFlag says whether the music is heard.
// The music itself comes back by itself when the output does.
void FollowSoundOutput();
