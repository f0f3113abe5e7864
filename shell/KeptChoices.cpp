// The player's choices kept between runs, in one place: read at start-up and applied to the game, changed by
// the menu and the buttons, marked in the menus, and written whole after every change.
#include "shell/KeptChoices.h"

#include "model/GameState.h"
#include "presentation/TileSets.h"
#include "shell/ChoicesFile.h"
#include "shell/MenuCommand.h"
#include "shell/Sound.h"
#include "shell/SpokenPlay.h"

Choices PlayerChoices;

namespace {

ChoicesFile ChoicesOnDisk;

void Remember() {
  ChoicesOnDisk.Save(PlayerChoices);
}

void ApplyTileSet() {
  ReleasePictures();
  LoadTileSet(static_cast<TileSet>(PlayerChoices.tileSet));
}

// The flag starts at 1 (the music's usual state); a run that starts silent must say so before the first
// paint, or the icon shows on and the first press of the sound button "turns it off".
void ApplySound(HWND window) {
  if (PlayerChoices.soundOn) {
    StartMusic(window);
  } else {
    SoundFlag = 0;
  }
}

// Each set's item in the Graphic Selection menu. No default: a new set fails the build until it has its item.
UINT TileSetCommand(TileSet set) {
  switch (set) {
    case Spheres:
      return TileSetSpheres;
    case Apples:
      return TileSetApples;
    case Original:
      return TileSetOriginal;
  }
  return TileSetSpheres;
}

UINT SpeedTimeCommand(int minutes) {
  switch (minutes) {
    case 1:
      return SpeedTime1Min;
    case 5:
      return SpeedTime5Min;
    case 10:
      return SpeedTime10Min;
    default:
      return SpeedTime2Min;
  }
}

}  // namespace

std::string StartWithKeptChoices(HWND window) {
  std::string tell;
  PlayerChoices = ChoicesOnDisk.Load(tell);
  ApplyTileSet();
  ApplySound(window);
  FollowSpeechChoice(window, PlayerChoices.speech);
  MarkChoices(window);
  return tell;
}

void ChooseTileSet(HWND window, TileSet set) {
  PlayerChoices.tileSet = set;
  ApplyTileSet();
  MarkChoices(window);
  Remember();
}

void ChooseSound(HWND window, bool on) {
  if (on && SoundFlag == 0) {
    StartMusic(window);
  } else if (!on && SoundFlag == 1) {
    StopMusic();
  }
  PlayerChoices.soundOn = on && SoundFlag == 1;
  MarkChoices(window);
  Remember();
}

void ChooseSpeedLevel(HWND window, int level) {
  PlayerChoices.speedLevel = level;
  MarkChoices(window);
  Remember();
}

void ChooseSpeedMinutes(HWND window, int minutes) {
  PlayerChoices.speedMinutes = minutes;
  MarkChoices(window);
  Remember();
}

void ChooseLastName(const std::string& name) {
  PlayerChoices.lastName = name;
  Remember();
}

void ChooseSpeech(HWND window, bool on) {
  PlayerChoices.speech = on ? SpeechChoice::On : SpeechChoice::Off;
  FollowSpeechChoice(window, PlayerChoices.speech);
  MarkChoices(window);
  Remember();
}

void FollowDesktopScreenReader(HWND window) {
  FollowSpeechChoice(window, PlayerChoices.speech);
  MarkChoices(window);
}

void MarkChoices(HWND window) {
  HMENU menu = GetMenu(window);
  // From the first set's item to the last's: the Graphic Selection pop-up lists the sets in their order and
  // holds nothing else.
  CheckMenuRadioItem(menu, TileSetCommand(TileSetNames[0].set),
                     TileSetCommand(TileSetNames[TileSetCount - 1].set),
                     TileSetCommand(static_cast<TileSet>(PlayerChoices.tileSet)), MF_BYCOMMAND);
  CheckMenuRadioItem(menu, SoundOn, SoundOff, SoundFlag == 1 ? SoundOn : SoundOff, MF_BYCOMMAND);
  CheckMenuRadioItem(menu, SpeedLevel1, SpeedLevel6, SpeedLevel1 + PlayerChoices.speedLevel - 1,
                     MF_BYCOMMAND);
  CheckMenuRadioItem(menu, SpeedTime1Min, SpeedTime10Min, SpeedTimeCommand(PlayerChoices.speedMinutes),
                     MF_BYCOMMAND);
  CheckMenuItem(menu, SpokenPlay, MF_BYCOMMAND | (SpeechIsOn() ? MF_CHECKED : MF_UNCHECKED));
}
