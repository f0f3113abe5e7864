// The menu command identifiers the window procedure acts on or deliberately ignores.
#pragma once

enum MenuCommand {
  StartSpeedGame = 40001,
  Exit = 40002,
  About = 40004,
  ViewHighscores = 40005,
  SoundOff = 40007,
  SoundOn = 40008,
  StartNormalGame = 40009,
  TileSetSpheres = 40010,
  TileSetApples = 40011,
  SpeedTime1Min = 40012,
  SpeedTime2Min = 40013,
  SpeedTime5Min = 40014,
  SpeedTime10Min = 40015,
  SpeedLevel1 = 40016,
  SpeedLevel2 = 40017,
  SpeedLevel3 = 40018,
  SpeedLevel4 = 40019,
  SpeedLevel5 = 40020,
  SpeedLevel6 = 40021,
  TileSetOriginal = 40022,
};
