// The tile sets by name: the value the game knows each by and the word the choices file keeps for it.
//
// One row per set, the first half of the one table of tile sets; presentation/PictureFiles.h holds the other
// half (each set's cell size and tile pictures) and checks that its rows follow these. The names live here,
// in plain constant data that includes nothing, because the model reads and writes the kept word and may not
// reach up into presentation/, while the picture table may reach down into the model.
#pragma once

#include <cstddef>
#include <iterator>

// The value LoadTileSet takes; the Graphic Selection menu items pick one.
enum TileSet { Spheres = 0, Apples = 1, Original = 2 };

struct TileSetName {
  TileSet set;
  const char* word;  // in the choices file ("tileset=apples"): lower-case letters, never changed once kept
};

// One row per tile set, in the order of the TileSet values.
inline constexpr TileSetName TileSetNames[] = {
    {Spheres, "spheres"},
    {Apples, "apples"},
    {Original, "original"},
};

inline constexpr std::size_t TileSetCount = std::size(TileSetNames);

constexpr bool TileSetNamesInOrder() {
  for (std::size_t i = 0; i < TileSetCount; ++i) {
    if (static_cast<std::size_t>(TileSetNames[i].set) != i) {
      return false;
    }
  }
  return true;
}
static_assert(TileSetNamesInOrder(), "each row of TileSetNames sits at the index of its TileSet value");
