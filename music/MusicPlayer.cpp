// The game's background music: version check, start, switch-off and the error lines on standard output.
#include "music/MusicPlayer.h"

#include <cstring>
#include <iostream>

namespace {

// The oldest library the game was built against.
constexpr float kLowestVersion = 3.33f;
constexpr int kMixRate = 44100;
constexpr int kSoftwareChannels = 32;
constexpr unsigned int kInitFlags = 2;

}  // namespace

MusicPlayer::MusicPlayer() : song(nullptr) {
  fileName[0] = '\0';
}

MusicPlayer::~MusicPlayer() {
  FreeSong();
  Close();
}

bool MusicPlayer::InitAndLoad(const char* name) {
  // Written so that a version that is not a number fails too.
  if (!(FSOUND_GetVersion() >= kLowestVersion)) {
    std::cout << "Error : You are using the wrong DLL version!  You should be using FMOD " << kLowestVersion
              << std::endl;
    return false;
  }
  if (FSOUND_Init(kMixRate, kSoftwareChannels, kInitFlags) == 0) {
    ReportError();
    return false;
  }
  return LoadSong(name);
}

bool MusicPlayer::LoadSong(const char* name) {
  // A name that does not fit is refused before anything changes, so the song held stays held (and freed at
  // exit).
  if (name == nullptr || std::strlen(name) >= kFileNameSize) {
    std::cout << "Error : the music file name is missing or longer than " << kFileNameSize - 1
              << " characters" << std::endl;
    return false;
  }
  // Each switch-on loads the song afresh; the one loaded before is not needed again.
  if (song != nullptr) {
    FreeSong();
  }
  song = FMUSIC_LoadSong(name);
  if (song == nullptr) {
    ReportError();
    return false;
  }
  std::strcpy(fileName, name);
  return true;
}

signed char MusicPlayer::PlaySong() {
  return FMUSIC_PlaySong(song);
}

bool MusicPlayer::IsPlaying() {
  return song != nullptr && FMUSIC_IsPlaying(song) != 0;
}

void MusicPlayer::ReportError() {
  std::cout << FMOD_ErrorString(FSOUND_GetError()) << std::endl;
}

signed char MusicPlayer::FreeSong() {
  return FMUSIC_FreeSong(song);
}

void MusicPlayer::Close() {
  FSOUND_Close();
}
