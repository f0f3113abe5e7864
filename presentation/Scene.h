// Drawing one whole frame: the board, the sound icon, the buttons, the level and score text, and the game's
// notice (its line, the speed game's clock, the panel covering the board).
#pragma once

#include <optional>

#include "model/Notice.h"
#include "platform/winapi.h"

// The window's own context for the text, blue; set up and handed back by the start-up code.
extern HDC WindowDC;

// What the next frame shows beside the board; the shell sets it from the game before it draws.
extern BoardNotice SceneNotice;
// True while a speed game runs (not over): its button then shows its "off" picture.
extern bool SceneSpeedGameRuns;

// A board cell: row 0 at the bottom, column 0 at the left.
struct BoardCell {
  int row = 0;
  int column = 0;
  bool operator==(const BoardCell&) const = default;
};
// The keyboard's cursor, outlined on its cell while set (never under a cover or a game's end panel).
extern std::optional<BoardCell> SceneCursor;
// Where the end's panel was last drawn, for a click on it; empty while none shows.
extern RECT SceneEndPanelRect;
// What the group pointed at is worth (a GroupWorth line: "12 tiles: 144"), written beside the score; empty
// for none.
extern NoticeLine SceneGroupWorth;

// The whole screen: DrawBoardAndControls, then the level and score text and SceneNotice's line and clock
// written on the window itself (the present has just covered the old text), and the cover's words on its
// panel. Called after start-up, on WM_PAINT, after a press, a new game and a tick of the clock.
void DrawScene();
// Only SceneNotice's clock, written again on the window over the old one: the clock's tick when nothing else
// changed, at a fraction of a whole scene's cost.
void DrawClock();
// Only SceneGroupWorth, written again over the old one: pointing at another group costs no whole frame.
void DrawGroupWorth();
// The board's tiles (row 0 at the bottom), or a plain panel in their place while SceneNotice has a cover, the
// sound icon for SoundFlag and the two buttons, composed in the back buffer and presented, which leaves the
// buffer white. Without the text: DrawScene writes it after.
void DrawBoardAndControls();
