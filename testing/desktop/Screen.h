// What the player sees of the game, in the terms the end-to-end tests and the soak speak: the buttons, the
// sound icon, a message box, the board in the model, the menu keys, and the game's memory.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>

#include "Game.h"

namespace e2e {

inline constexpr int ButtonRowTop48 = 586;
inline constexpr int ButtonRowTop33 = 406;
inline constexpr int SoundIconX = 400;
inline constexpr int NewGameX = 30;

// Options menu items by keyboard (separators are passed over): Graphic Selection is the seventh item, Sound
// the eighth.
inline constexpr const char* SpheresKeys = "alt+o Down Down Down Down Down Down Right Return";
inline constexpr const char* ApplesKeys = "alt+o Down Down Down Down Down Down Right Down Return";
inline constexpr const char* OriginalKeys = "alt+o Down Down Down Down Down Down Right Down Down Return";
inline constexpr const char* SoundOnKeys = "alt+o Down Down Down Down Down Down Down Right Return";
inline constexpr const char* SoundOffKeys = "alt+o Down Down Down Down Down Down Down Right Down Return";

// A picture file of the run folder.
Image picture(const std::string& name);
TilePictures appleTiles();

Image soundIcon(const Image& shot, int buttonRowTop = ButtonRowTop48);
// Whether a message box is up: the middle of the window shows a good area of the grey dialog face.
bool messageBoxShown(const Image& shot);
// How many rows of the client area are mostly the dialog face: the same for every frame of the game's own,
// more while one of its dialogs (drawn inside its window) is up, and more for a taller dialog. The menu
// strip, of the same face, is left out.
int dialogRows(const Image& shot);
// Every cell holds a tile of the colours up to `last`.
bool isFullBoard(const SeenBoard& board, char last = 'c');
// A new game's first frame in spheres, once its whole dealt board shows (up to 3 s; the newest shot is
// returned either way).
Image dealtShot(const Game& game);

// Where the ended game's panel lies over the board, in client pixels: a white box with a black frame,
// centred on the board. Empty when the board's middle shows no such frame.
struct PanelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
  // Whether any pixel of the cell lies under the panel.
  bool coversCell(int row, int column, int cell = 48) const;
};
PanelBox endPanel(const Image& shot, int cell = 48);
// `board` with every cell the panel covers set to '0', so boards can be compared around the panel.
SeenBoard outsidePanel(SeenBoard board, const PanelBox& panel, int cell = 48);

// Takes screenshots until `wanted` holds (true) or the time is up (false); the newest is left in `shot`.
bool waitForScreen(const Game& game, const std::function<bool(const Image&)>& wanted, Image& shot,
                   int timeoutMs = 3000);

// The model's board set to what the screen shows, and read back, so the model can say what a press must do.
void loadIntoModel(const SeenBoard& seen);
SeenBoard boardFromModel();
// The first removable cell of the model's board in reading order (row 0 first); false when none is left.
bool firstGroup(int& row, int& column);
// Client coordinates of the centre of a cell.
std::pair<int, int> cellCentre(int row, int column, int cell = 48);

// Resident memory of a running process in KiB: now (VmRSS) and at its peak (VmHWM); 0 when unknown.
long residentKiB(pid_t pid);
long peakResidentKiB(pid_t pid);

}  // namespace e2e
