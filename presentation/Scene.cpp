// Composes a frame in the back buffer, presents it, then writes the level, the score and the game's notice on
// the window.
#include "presentation/Scene.h"

#include "presentation/Texts.h"

#include <cstring>
#include <string>

#include "model/Board.h"
#include "model/GameState.h"
#include "model/Score.h"
#include "presentation/BackBuffer.h"
#include "presentation/Layout.h"
#include "presentation/TileSets.h"

HDC WindowDC;
BoardNotice SceneNotice;
bool SceneSpeedGameRuns = false;

namespace {

void DrawText(int x, int y, const char* text) {
  TextOutA(WindowDC, x, y, text, static_cast<int>(std::strlen(text)));
}

// The system font's cell is 16 px high and, for these short words, about 8 px a letter: near enough to
// centre.
constexpr int CoverLetterWidth = 8;
constexpr int CoverTextHeight = 16;
// Room for the longest clock line, "Time: 10:00".
constexpr int ClockWidth = 100;

RECT BoardRect() {
  return RECT{0, BoardTop, CellWidth * BoardColumns, BoardTop + CellHeight * BoardRows};
}

// Grey over the whole board, so not one tile shows while the clock is not running.
void DrawCoverPanel() {
  FillWithStockBrush(GameBackBuffer.backDC, BoardRect(), LTGRAY_BRUSH);
}

void DrawCoverWords(const std::string& words) {
  const RECT board = BoardRect();
  const int width = static_cast<int>(words.size()) * CoverLetterWidth;
  DrawText((board.left + board.right - width) / 2, (board.top + board.bottom - CoverTextHeight) / 2,
           words.c_str());
}

// The board's tiles, row 0 at the bottom.
void DrawTiles() {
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
}

}  // namespace

void DrawBoardAndControls() {
  if (!SceneNotice.cover.empty()) {
    DrawCoverPanel();
  } else {
    DrawTiles();
  }
  DrawPicture(GameBackBuffer, SoundFlag != 0 ? SoundOnPicture : SoundOffPicture, SoundIconLeft,
              ButtonRowTop());
  DrawPicture(GameBackBuffer, NewGameButtonPicture, NewGameButtonLeft, ButtonRowTop());
  // While a speed game runs its button shows its "off" look: a press on it would start the game again.
  DrawPicture(GameBackBuffer, SceneSpeedGameRuns ? SpeedGameButtonOffPicture : SpeedGameButtonPicture,
              SpeedGameButtonLeft, ButtonRowTop());
  PresentBackBuffer(GameBackBuffer, 1);
}

void DrawClock() {
  if (!SceneNotice.clock.empty()) {
    // White first: "9:59" is narrower than the "10:00" it replaces.
    const int top = ButtonRowTop() + ScoreLineOffset;
    FillWithStockBrush(WindowDC, RECT{NoticeLeft, top, NoticeLeft + ClockWidth, top + CoverTextHeight},
                       WHITE_BRUSH);
    DrawText(NoticeLeft, top, FormatText(IDS_CLOCK, SceneNotice.clock.c_str()).c_str());
  }
}

void DrawScene() {
  DrawBoardAndControls();
  // The present has just covered the old text; write it again on the window itself.
  DrawText(TextLabelLeft, ButtonRowTop(), LoadText(IDS_LEVEL_LABEL).c_str());
  DrawText(TextValueLeft, ButtonRowTop(), LevelDigit);
  DrawText(TextLabelLeft, ButtonRowTop() + ScoreLineOffset, LoadText(IDS_SCORE_LABEL).c_str());
  DrawText(TextValueLeft, ButtonRowTop() + ScoreLineOffset, ScoreText);
  if (!SceneNotice.line.empty()) {
    DrawText(NoticeLeft, ButtonRowTop(), NoticeText(SceneNotice.line).c_str());
  }
  DrawClock();
  if (!SceneNotice.cover.empty()) {
    DrawCoverWords(NoticeText(SceneNotice.cover));
  }
}
