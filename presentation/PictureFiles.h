// Every picture file the game loads, listed once: the tile sets with their cell sizes and tile files, and the
// pictures all sets share.
//
// Who reads it: the loader (presentation/TileSets.cpp), the build-time picture generator (assets/pictures),
// the tests, and the build, which must know the files it makes and installs before anything compiles:
// assets/CMakeLists.txt takes every quoted name ending in .bmp from this file's text, so write a file name
// in quotes only in the lists below (the assets tests check that the build's list is the compiled one).
// Why a header of constant data that includes nothing of ours but the sets' names: the generators in assets/
// are build tools, not the game; they must not depend on the platform layer, yet they must draw exactly what
// the game loads.
#pragma once

#include <array>
#include <cstddef>

#include "model/TileSetNames.h"  // TileSet and each set's kept word: the first half of each row below

struct TileSetFiles {
  TileSet set;
  const char* name;      // for people: the tests' messages
  int cellSize;          // width and height of one board cell, in pixels; the tiles are drawn that size
  const char* tiles[6];  // the pictures of the tile codes 'a' to 'f'
};

// One row per tile set, in the order of the TileSet values (and of TileSetNames).
inline constexpr TileSetFiles TileSetTable[] = {
    {Spheres,
     "spheres",
     48,
     {"sphere-red.bmp", "sphere-blue.bmp", "sphere-green.bmp", "sphere-yellow.bmp", "sphere-silver.bmp",
      "sphere-purple.bmp"}},
    {Apples,
     "apples",
     48,
     {"apple-red.bmp", "apple-blue.bmp", "apple-green.bmp", "apple-yellow.bmp", "apple-grey.bmp",
      "apple-pink.bmp"}},
    {Original,
     "flat tiles",
     33,
     {"orig-red.bmp", "orig-blue.bmp", "orig-green.bmp", "orig-yellow.bmp", "orig-grey.bmp",
      "orig-black.bmp"}},
};

static_assert(std::size(TileSetTable) == TileSetCount, "one row of pictures for each row of TileSetNames");
inline constexpr std::size_t TilesPerSet = std::size(TileSetTable[0].tiles);

// A table indexed by TileSet must keep its rows in that order.
constexpr bool TileSetRowsInOrder() {
  for (std::size_t i = 0; i < TileSetCount; ++i) {
    if (static_cast<std::size_t>(TileSetTable[i].set) != i) {
      return false;
    }
  }
  return true;
}
static_assert(TileSetRowsInOrder(), "each row of TileSetTable sits at the index of its TileSet value");

// The pictures every set shares, each named for the slot it fills.
inline constexpr const char* NewGameButtonFile = "newgame_buttonon.bmp";
inline constexpr const char* SpeedGameButtonFile = "newspdgame_buttonon.bmp";
inline constexpr const char* NewGameButtonOffFile = "newgame_buttonoff.bmp";
inline constexpr const char* SpeedGameButtonOffFile = "newspdgame_buttonoff.bmp";
inline constexpr const char* SoundOnFile = "soundon.bmp";
inline constexpr const char* SoundOffFile = "soundoff.bmp";

// The same, in the order LoadTileSet loads them after the tiles.
inline constexpr const char* SharedPictureFiles[] = {NewGameButtonFile,    SpeedGameButtonFile,
                                                     NewGameButtonOffFile, SpeedGameButtonOffFile,
                                                     SoundOnFile,          SoundOffFile};

inline constexpr std::size_t PictureCount = TileSetCount * TilesPerSet + std::size(SharedPictureFiles);

// Every picture file once: the tile sets' in table order, then the shared ones.
inline constexpr std::array<const char*, PictureCount> AllPictureFiles = [] {
  std::array<const char*, PictureCount> all{};
  std::size_t at = 0;
  for (const TileSetFiles& row : TileSetTable) {
    for (const char* file : row.tiles) {
      all[at++] = file;
    }
  }
  for (const char* file : SharedPictureFiles) {
    all[at++] = file;
  }
  return all;
}();
