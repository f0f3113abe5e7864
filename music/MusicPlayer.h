// The game's background music: one song played through the module player, switched off and on by the player.
#pragma once

#include <cstddef>

#include "platform/modplayer.h"

// Wraps the module player's calls for the one song the game plays. The game holds a single instance with
// static lifetime; destruction frees the song and shuts the output down.
class MusicPlayer {
 public:
  // Room for a file name and its terminating zero byte; longer names are refused.
  static constexpr std::size_t kFileNameSize = 260;

  MusicPlayer();
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Checks the library version, opens the sound output and loads the song. False, with a line on standard
  // output saying why, when any step fails.
  bool InitAndLoad(const char* name);
  // Frees the song held before, then loads `name`. False (after reporting the error) when it cannot be
  // loaded.
  bool LoadSong(const char* name);
  // Starts the loaded song; the result is the library's and nobody needs it.
  signed char PlaySong();
  // Whether the song is heard, or about to be: false once the sound output is lost.
  bool IsPlaying();
  // Writes the library's text for its last error, and an end of line, to standard output.
  void ReportError();
  // Releases the song; `song` keeps its (now dead) value, so only the destructor calls this.
  signed char FreeSong();
  // Shuts the sound output down, which silences the song.
  void Close();

  FMUSIC_MODULE* song;
  char fileName[kFileNameSize];
};
