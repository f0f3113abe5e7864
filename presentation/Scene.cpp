// Composes a frame in the back buffer, presents it, then writes the level and score on the window.
#include "presentation/Scene.h"

#include <cstring>

#include "model/Board.h"
#include "model/GameState.h"
#include "model/Score.h"
#include "presentation/BackBuffer.h"
#include "presentation/Layout.h"
#include "presentation/TileSets.h"

HDC WindowDC;

namespace {

void DrawText(int x, int y, const char* text) {
  TextOutA(WindowDC, x, y, text, static_cast<int>(std::strlen(text)));
}

}  // namespace

void DrawBoardAndControls() {
  const int rows = Board.RowCount();
  const int columns = Board.ColumnCount();
  int y = 0;
  for (int r = rows - 1; r >= 0; --r, y += CellHeight) {
    int x = 0;
    for (int c = 0; c < columns; ++c, x += CellWidth) {
      const char code = Board[r][c];
      if (code >= 'a' && code <= 'f') {
        DrawPicture(GameBackBuffer, TilePictures[code - 'a'], x, y);
      }
    }
  }
  DrawPicture(GameBackBuffer, SoundFlag != 0 ? SoundOnPicture : SoundOffPicture, SoundIconLeft,
              ButtonRowTop());
  DrawPicture(GameBackBuffer, NewGameButtonPicture, NewGameButtonLeft, ButtonRowTop());
  DrawPicture(GameBackBuffer, SpeedGameButtonPicture, SpeedGameButtonLeft, ButtonRowTop());
  PresentBackBuffer(GameBackBuffer, 1);
}

void DrawScene() {
  DrawBoardAndControls();
  // The present has just covered the old text; write it again on the window itself.
  DrawText(TextLabelLeft, ButtonRowTop(), "Level: ");
  DrawText(TextValueLeft, ButtonRowTop(), LevelDigit);
  DrawText(TextLabelLeft, ButtonRowTop() + ScoreLineOffset, "Score: ");
  DrawText(TextValueLeft, ButtonRowTop() + ScoreLineOffset, ScoreText);
}
