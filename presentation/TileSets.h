// The tile sets' pictures and cell size held while the game runs, and their loading and release.
#pragma once

#include "platform/winapi.h"
#include "presentation/PictureFiles.h"  // TileSet, and each set's files and cell size

// Size of one board cell of the loaded set, in pixels, as TileSetTable gives it; 48 before the first load.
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
// Their "off" looks, loaded with the set so a missing file is caught at once: the speed-game button's is
// drawn while a speed game runs; the new-game button's is never drawn, since that button always works.
extern HBITMAP NewGameButtonOffPicture;
extern HBITMAP SpeedGameButtonOffPicture;

// Sets the cell size and fills all twelve slots; a missing file ends the program. Slots must be empty.
// Called by the start-up and, after ReleasePictures, by the Graphic Selection commands.
void LoadTileSet(int set);
// Fills the slot from the file, or tells the player and ends the process with status 1.
void LoadPictureOrExit(HBITMAP& slot, const char* fileName);
// Deletes every picture and empties every slot. Called before another set loads and at shut-down.
void ReleasePictures();
