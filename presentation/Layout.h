// The screen's fixed layout in client pixels, shared by the scene drawing and the window's hit tests.
#pragma once

#include "model/Board.h"            // BoardRows, BoardColumns
#include "presentation/TileSets.h"  // CellHeight

inline constexpr int BoardTop = 0;

// The button row sits 10 pixels below the board; each control's left edge.
inline constexpr int ButtonRowGap = 10;
inline constexpr int SoundIconLeft = 400;
inline constexpr int NewGameButtonLeft = 30;
inline constexpr int SpeedGameButtonLeft = 120;

// Top of the row of buttons and text, which moves with the cell size of the loaded tile set.
inline int ButtonRowTop() {
  return CellHeight * BoardRows + ButtonRowGap;
}

// The new-game button's press box; the sound icon's is one cell.
inline constexpr int NewGameButtonWidth = 78;
inline constexpr int NewGameButtonHeight = 38;
// The speed-game button's press box: its picture's size.
inline constexpr int SpeedGameButtonWidth = 90;
inline constexpr int SpeedGameButtonHeight = 38;

// The level and score text: labels, values, and the score line below the level line.
inline constexpr int TextLabelLeft = 230;
inline constexpr int TextValueLeft = 280;
inline constexpr int ScoreLineOffset = 20;

// Right of the sound icon: the game's line ("Game over", "Level 2 +5000") and, below it, a speed game's
// clock.
inline constexpr int NoticeLeft = 470;
