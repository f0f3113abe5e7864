// Composes a frame in the back buffer, presents it, then writes the level, the score and the game's notice on
// the window.
#include "presentation/Scene.h"

#include "presentation/Texts.h"

#include <cstring>
#include <string>
#include <vector>

#include "model/Board.h"
#include "model/GameState.h"
#include "model/Score.h"
#include "presentation/BackBuffer.h"
#include "presentation/BoardOverlay.h"
#include "presentation/Layout.h"
#include "presentation/TileSets.h"

HDC WindowDC;
BoardNotice SceneNotice;
bool SceneSpeedGameRuns = false;
std::optional<BoardCell> SceneCursor;
NoticeLine SceneGroupWorth;
RECT SceneEndPanelRect{};

namespace {

void DrawText(int x, int y, const char* text) {
  TextOutA(WindowDC, x, y, text, static_cast<int>(std::strlen(text)));
}

// The system font's cell height.
constexpr int CoverTextHeight = 16;
// Room for the longest clock line, "Time: 10:00".
constexpr int ClockWidth = 100;
// Room for the longest group's worth, "216 tiles: 46656".
constexpr int WorthWidth = 150;

RECT BoardRect() {
  return RECT{0, BoardTop, CellWidth * BoardColumns, BoardTop + CellHeight * BoardRows};
}

// Grey over the whole board, so not one tile shows while the clock is not running.
void DrawCoverPanel() {
  FillWithStockBrush(GameBackBuffer.backDC, BoardRect(), LTGRAY_BRUSH);
}

RECT CellRect(BoardCell cell) {
  const int top = BoardTop + CellHeight * (BoardRows - 1 - cell.row);
  const int left = CellWidth * cell.column;
  return RECT{left, top, left + CellWidth, top + CellHeight};
}

// The lines of a panel over the board in the player's language, dropping empty ones.
std::vector<std::string> PanelLines(const std::vector<NoticeLine>& lines) {
  std::vector<std::string> kept;
  for (const NoticeLine& line : lines) {
    if (!line.Empty()) {
      kept.push_back(NoticeText(line));
    }
  }
  return kept;
}

// Beside the score: where a speed game's clock is not.
int WorthLeft() {
  return SceneNotice.clock.empty() ? NoticeLeft : NoticeLeft + ClockWidth;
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
  SceneEndPanelRect = RECT{};
  if (!SceneNotice.cover.Empty()) {
    DrawCoverPanel();
    DrawWordsPanel(GameBackBuffer.backDC, BoardRect(),
                   PanelLines({SceneNotice.cover, SceneNotice.coverDetail}));
  } else {
    DrawTiles();
    if (SceneCursor && SceneNotice.endPanel.empty()) {
      DrawCellOutline(GameBackBuffer.backDC, CellRect(*SceneCursor));
    }
    if (!SceneNotice.endPanel.empty()) {
      SceneEndPanelRect =
          DrawWordsPanel(GameBackBuffer.backDC, BoardRect(), PanelLines(SceneNotice.endPanel));
    } else if (!SceneNotice.banner.Empty()) {
      DrawWordsPanel(GameBackBuffer.backDC, BoardRect(),
                     PanelLines({SceneNotice.banner, SceneNotice.bannerDetail}));
    }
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

void DrawGroupWorth() {
  const int top = ButtonRowTop() + ScoreLineOffset;
  FillWithStockBrush(WindowDC, RECT{WorthLeft(), top, WorthLeft() + WorthWidth, top + CoverTextHeight},
                     WHITE_BRUSH);
  if (!SceneGroupWorth.Empty()) {
    DrawText(WorthLeft(), top, NoticeText(SceneGroupWorth).c_str());
  }
}

void DrawScene() {
  DrawBoardAndControls();
  // The present has just covered the old text; write it again on the window itself.
  DrawText(TextLabelLeft, ButtonRowTop(), LoadText(IDS_LEVEL_LABEL).c_str());
  DrawText(TextValueLeft, ButtonRowTop(), LevelDigit);
  DrawText(TextLabelLeft, ButtonRowTop() + ScoreLineOffset, LoadText(IDS_SCORE_LABEL).c_str());
  DrawText(TextValueLeft, ButtonRowTop() + ScoreLineOffset, ScoreText);
  if (!SceneNotice.line.Empty()) {
    DrawText(NoticeLeft, ButtonRowTop(), NoticeText(SceneNotice.line).c_str());
  }
  DrawClock();
  if (!SceneGroupWorth.Empty()) {
    DrawText(WorthLeft(), ButtonRowTop() + ScoreLineOffset, NoticeText(SceneGroupWorth).c_str());
  }
}
