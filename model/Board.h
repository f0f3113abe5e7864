// The board's rules: dealing, removing a group, letting the tiles settle.
#pragma once

#include "model/CheckedMatrix.h"

// Every deal in the game is this size.
inline constexpr int BoardRows = 12;
inline constexpr int BoardColumns = 18;

// Only 'a' .. 'f' have tile pictures, so a deal never uses more colours than this.
inline constexpr int MaxTileColours = 6;

// The game's one board: '0' is an empty cell, 'a' + k a tile of colour k. Row 0 is the bottom row,
// column 0 the left column. It is 0 x 0 until the first deal.
extern CheckedMatrix<char> Board;

// The number of colours a deal for this level uses: level + 2, at least 1 and at most MaxTileColours.
int TileColoursForLevel(int level);

// Resizes the board and fills every cell with a random tile, one rand() per cell, row 0 first.
void DealBoard(int level, int rows, int columns);

// True when the cell holds a tile and a cell above, below, right or left holds the same code.
bool HasSameNeighbour(int row, int column);

// How many cells could be removed; 0 means no move is left.
int CountRemovableCells();

// How many tiles a press on the cell would remove: 0 outside the board or on an empty cell, 1 for a lone
// tile (which a press leaves), else the whole group's size. The board is not changed.
int GroupSizeAt(int row, int column);

// Removes the group at the cell and lets the tiles settle; returns the number removed (0: nothing changed).
int RemoveGroupAt(int row, int column);

// Clears the group of `colour` through (row, column) in matrix, depth first, counting into removed.
// cameFrom names the side of the cell that called ('u', 'd', 'r', 'l'; ' ' for none), which is not revisited.
void FloodClear(CheckedMatrix<char>& matrix, int row, int column, char colour, char cameFrom, int& removed);

// Closes empty columns towards the left, then lets tiles fall towards row 0.
void SettleBoard();

// Moves every column right of this one a place to the left; the rightmost column becomes empty.
void RemoveColumn(int column);
