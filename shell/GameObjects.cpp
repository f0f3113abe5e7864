// The shell's objects of static lifetime, in the order they are set up before WinMain runs.
#include "model/Board.h"
#include "presentation/TileSets.h"
#include "shell/GameCourse.h"
#include "shell/MainWindow.h"
#include "shell/Sound.h"

// Torn down in reverse order after WinMain returns: the player goes last, so its teardown frees the song and
// closes the sound system at the very end.
MusicPlayer Music;
// From the starting cell size, once: a later change of tile set leaves the window as it is.
const int WindowWidth = CellWidth * BoardColumns + 9;
const int WindowHeight = CellHeight * BoardRows + 120;
// The game being played; its first board is the start-up's deal.
Game CurrentGame;
