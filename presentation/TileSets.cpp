// Loading and releasing the pictures of a tile set.
#include "presentation/TileSets.h"

#include "presentation/Texts.h"

#include <cassert>
#include <cstddef>
#include <cstdlib>

#include "presentation/BackBuffer.h"

int CellWidth = 48;
int CellHeight = 48;

HBITMAP TilePictures[6];
HBITMAP SoundOnPicture;
HBITMAP SoundOffPicture;
HBITMAP NewGameButtonPicture;
HBITMAP SpeedGameButtonPicture;
HBITMAP NewGameButtonOffPicture;
HBITMAP SpeedGameButtonOffPicture;

namespace {

// Tiles load in the order red, yellow, green, grey, blue, last colour.
constexpr int TileLoadOrder[6] = {0, 3, 2, 4, 1, 5};

}  // namespace

void LoadTileSet(int set) {
  assert(set >= 0 && static_cast<std::size_t>(set) < TileSetCount);
  const TileSetFiles& files = TileSetTable[set];
  CellWidth = files.cellSize;
  CellHeight = files.cellSize;
  for (const int code : TileLoadOrder) {
    LoadPictureOrExit(TilePictures[code], files.tiles[code]);
  }
  LoadPictureOrExit(NewGameButtonPicture, NewGameButtonFile);
  LoadPictureOrExit(SpeedGameButtonPicture, SpeedGameButtonFile);
  LoadPictureOrExit(NewGameButtonOffPicture, NewGameButtonOffFile);
  LoadPictureOrExit(SpeedGameButtonOffPicture, SpeedGameButtonOffFile);
  LoadPictureOrExit(SoundOnPicture, SoundOnFile);
  LoadPictureOrExit(SoundOffPicture, SoundOffFile);
}

void LoadPictureOrExit(HBITMAP& slot, const char* fileName) {
  slot = NULL;
  slot = LoadPicture(fileName);
  if (slot == NULL) {
    MessageBoxA(NULL, LoadText(IDS_GRAPHICS_MISSING).c_str(), LoadText(IDS_GRAPHICS_CAPTION).c_str(), MB_OK);
    // The ordinary exit path, so the music player still frees its song and closes the sound system.
    std::exit(1);
  }
}

void ReleasePictures() {
  HBITMAP* const slots[] = {&TilePictures[0],        &TilePictures[3],         &TilePictures[1],
                            &TilePictures[4],        &TilePictures[2],         &TilePictures[5],
                            &SoundOnPicture,         &SoundOffPicture,         &NewGameButtonPicture,
                            &SpeedGameButtonPicture, &NewGameButtonOffPicture, &SpeedGameButtonOffPicture};
  for (HBITMAP* slot : slots) {
    DeleteObject(*slot);
    *slot = NULL;
  }
}
