// Loading and releasing the pictures of a tile set.
#include "presentation/TileSets.h"

#include <cassert>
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

struct TileSetFiles {
  int cellSize;
  const char* tiles[6];  // for the codes 'a' to 'f'
};

constexpr TileSetFiles SetFiles[] = {
    {48,
     {"sphere-red.bmp", "sphere-blue.bmp", "sphere-green.bmp", "sphere-yellow.bmp", "sphere-silver.bmp",
      "sphere-purple.bmp"}},
    {48,
     {"apple-red.bmp", "apple-blue.bmp", "apple-green.bmp", "apple-yellow.bmp", "apple-grey.bmp",
      "apple-pink.bmp"}},
    {33,
     {"orig-red.bmp", "orig-blue.bmp", "orig-green.bmp", "orig-yellow.bmp", "orig-grey.bmp",
      "orig-black.bmp"}},
};

// Tiles load in the order red, yellow, green, grey, blue, last colour.
constexpr int TileLoadOrder[6] = {0, 3, 2, 4, 1, 5};

}  // namespace

void LoadTileSet(int set) {
  assert(set >= Spheres && set <= Original);
  const TileSetFiles& files = SetFiles[set];
  CellWidth = files.cellSize;
  CellHeight = files.cellSize;
  for (const int code : TileLoadOrder) {
    LoadPictureOrExit(TilePictures[code], files.tiles[code]);
  }
  LoadPictureOrExit(NewGameButtonPicture, "newgame_buttonon.bmp");
  LoadPictureOrExit(SpeedGameButtonPicture, "newspdgame_buttonon.bmp");
  LoadPictureOrExit(NewGameButtonOffPicture, "newgame_buttonoff.bmp");
  LoadPictureOrExit(SpeedGameButtonOffPicture, "newspdgame_buttonoff.bmp");
  LoadPictureOrExit(SoundOnPicture, "soundon.bmp");
  LoadPictureOrExit(SoundOffPicture, "soundoff.bmp");
}

void LoadPictureOrExit(HBITMAP& slot, const char* fileName) {
  slot = NULL;
  slot = LoadPicture(fileName);
  if (slot == NULL) {
    MessageBoxA(NULL, "Required Graphics file(s) could not be found: The program will now exit", "Error",
                MB_OK);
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
