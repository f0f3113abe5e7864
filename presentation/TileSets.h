// The three tile sets, their cell sizes, and the twelve pictures the game shows.
#pragma once

#include "platform/winapi.h"

// The value LoadTileSet takes; the Graphic Selection menu items pick one.
enum TileSet { Spheres = 0, Apples = 1, Original = 2 };

// Size of one board cell of the loaded set, in pixels: 48 for spheres and apples, 33 for the original tiles.
// Set by LoadTileSet; read by the scene, the press hit tests and, once, the window's size.
extern int CellWidth;
extern int CellHeight;

// Picture slots, filled by LoadTileSet and emptied by ReleasePictures; null when empty.
// TilePictures[k] shows the tile code 'a' + k; the scene draws them.
extern HBITMAP TilePictures[6];
// The sound icon, the one or the other as SoundFlag says.
extern HBITMAP SoundOnPicture;
extern HBITMAP SoundOffPicture;
// The two buttons below the board, as drawn.
extern HBITMAP NewGameButtonPicture;
extern HBITMAP SpeedGameButtonPicture;
// Their "off" looks: loaded with the set, so a missing file is caught at once, but never drawn.
extern HBITMAP NewGameButtonOffPicture;
extern HBITMAP SpeedGameButtonOffPicture;

// Sets the cell size and fills all twelve slots; a missing file ends the program. Slots must be empty.
// Called by the start-up and, after ReleasePictures, by the Graphic Selection commands.
void LoadTileSet(int set);
// Fills the slot from the file, or tells the player and ends the process with status 1.
void LoadPictureOrExit(HBITMAP& slot, const char* fileName);
// Deletes every picture and empties every slot. Called before another set loads and at shut-down.
void ReleasePictures();
