// The three tile sets, their cell sizes, and the twelve pictures the game shows.
#pragma once

#include "platform/winapi.h"

enum TileSet { Spheres = 0, Apples = 1, Original = 2 };

// Size of one board cell of the loaded set, in pixels.
extern int CellWidth;
extern int CellHeight;

// Picture slots; null when empty. TilePictures[k] shows the tile code 'a' + k.
extern HBITMAP TilePictures[6];
extern HBITMAP SoundOnPicture;
extern HBITMAP SoundOffPicture;
extern HBITMAP NewGameButtonPicture;
extern HBITMAP SpeedGameButtonPicture;
extern HBITMAP NewGameButtonOffPicture;
extern HBITMAP SpeedGameButtonOffPicture;

// Sets the cell size and fills all twelve slots; a missing file ends the program. Slots must be empty.
void LoadTileSet(int set);
// Fills the slot from the file, or tells the player and ends the process with status 1.
void LoadPictureOrExit(HBITMAP& slot, const char* fileName);
// Deletes every picture and empties every slot.
void ReleasePictures();
