// The menu command identifiers the window procedure acts on or deliberately ignores.
#pragma once

#include "shell/resource.h"  // the numbers, which the resource script uses too

enum MenuCommand {
  StartSpeedGame = IDM_START_SPEED_GAME,
  Exit = IDM_EXIT,
  About = IDM_ABOUT,
  ViewHighscores = IDM_VIEW_HIGHSCORES,
  SoundOff = IDM_SOUND_OFF,
  SoundOn = IDM_SOUND_ON,
  StartNormalGame = IDM_START_NORMAL_GAME,
  TileSetSpheres = IDM_TILESET_SPHERES,
  TileSetApples = IDM_TILESET_APPLES,
  SpeedTime1Min = IDM_SPEED_TIME_1_MIN,
  SpeedTime2Min = IDM_SPEED_TIME_2_MIN,
  SpeedTime5Min = IDM_SPEED_TIME_5_MIN,
  SpeedTime10Min = IDM_SPEED_TIME_10_MIN,
  SpeedLevel1 = IDM_SPEED_LEVEL_1,
  SpeedLevel2 = IDM_SPEED_LEVEL_2,
  SpeedLevel3 = IDM_SPEED_LEVEL_3,
  SpeedLevel4 = IDM_SPEED_LEVEL_4,
  SpeedLevel5 = IDM_SPEED_LEVEL_5,
  SpeedLevel6 = IDM_SPEED_LEVEL_6,
  TileSetOriginal = IDM_TILESET_ORIGINAL,
};
