// The menu commands: the game's name for each command identifier of the resource script.
#pragma once

#include "shell/resource.h"  // the numbers, which the resource script uses too

// One line per command: the game's name for it and its identifier in resource.h. The enum and the list of
// every command both come from here; the tests check that the menu offers exactly these, and the window
// procedure's switch must name each one (the shell builds with -Werror=switch).
#define BRIXEL_MENU_COMMANDS(X)             \
  X(StartSpeedGame, IDM_START_SPEED_GAME)   \
  X(Exit, IDM_EXIT)                         \
  X(About, IDM_ABOUT)                       \
  X(ViewHighscores, IDM_VIEW_HIGHSCORES)    \
  X(SoundOff, IDM_SOUND_OFF)                \
  X(SoundOn, IDM_SOUND_ON)                  \
  X(StartNormalGame, IDM_START_NORMAL_GAME) \
  X(TileSetSpheres, IDM_TILESET_SPHERES)    \
  X(TileSetApples, IDM_TILESET_APPLES)      \
  X(SpeedTime1Min, IDM_SPEED_TIME_1_MIN)    \
  X(SpeedTime2Min, IDM_SPEED_TIME_2_MIN)    \
  X(SpeedTime5Min, IDM_SPEED_TIME_5_MIN)    \
  X(SpeedTime10Min, IDM_SPEED_TIME_10_MIN)  \
  X(SpeedLevel1, IDM_SPEED_LEVEL_1)         \
  X(SpeedLevel2, IDM_SPEED_LEVEL_2)         \
  X(SpeedLevel3, IDM_SPEED_LEVEL_3)         \
  X(SpeedLevel4, IDM_SPEED_LEVEL_4)         \
  X(SpeedLevel5, IDM_SPEED_LEVEL_5)         \
  X(SpeedLevel6, IDM_SPEED_LEVEL_6)         \
  X(TileSetOriginal, IDM_TILESET_ORIGINAL)  \
  X(Undo, IDM_UNDO)                         \
  X(Redo, IDM_REDO)                         \
  X(SpokenPlay, IDM_SPOKEN_PLAY)

enum MenuCommand {
#define BRIXEL_MENU_COMMAND_VALUE(name, id) name = id,
  BRIXEL_MENU_COMMANDS(BRIXEL_MENU_COMMAND_VALUE)
#undef BRIXEL_MENU_COMMAND_VALUE
};

// Every command, in the order above.
inline constexpr MenuCommand AllMenuCommands[] = {
#define BRIXEL_MENU_COMMAND_NAME(name, id) name,
    BRIXEL_MENU_COMMANDS(BRIXEL_MENU_COMMAND_NAME)
#undef BRIXEL_MENU_COMMAND_NAME
};
