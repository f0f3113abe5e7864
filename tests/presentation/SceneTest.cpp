// The scene: tiles at their cells from the top row down, the controls on the button row, and the blue text
// written on the window after the present.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/Board.h"
#include "model/GameState.h"
#include "model/Score.h"
#include "presentation/Layout.h"
#include "presentation/Scene.h"
#include "presentation/TileSets.h"
#include "tests/presentation/PresentationFixture.h"

namespace presentation_test {
namespace {

using SceneTest = PresentationTest;

// A distinct colour per tile code 'a'..'f' and per control picture.
constexpr std::uint32_t TileColours[6] = {0xFF0000, 0x0000A0, 0x00A000, 0xFFFF00, 0x808080, 0x800080};
constexpr std::uint32_t SoundOnColour = 0x10E0E0, SoundOffColour = 0x303030;
constexpr std::uint32_t NewGameColour = 0x20C020, SpeedGameColour = 0xC08020;

void LoadFixturePictures(int cell) {
  CellWidth = CellHeight = cell;
  for (int k = 0; k < 6; ++k) {
    TilePictures[k] = SolidPicture(cell, cell, TileColours[k]);
  }
  SoundOnPicture = SolidPicture(cell, cell, SoundOnColour);
  SoundOffPicture = SolidPicture(cell, cell, SoundOffColour);
  NewGameButtonPicture = SolidPicture(78, 38, NewGameColour);
  SpeedGameButtonPicture = SolidPicture(90, 38, SpeedGameColour);
  NewGameButtonOffPicture = SolidPicture(78, 38, 0x000000);
  SpeedGameButtonOffPicture = SolidPicture(90, 38, 0x000000);
}

// What TextOutA in blue on white gives for the text at (x, y), drawn on a white memory surface.
HBITMAP ExpectedText(const char* text) {
  HDC dc = CreateCompatibleDC(NULL);
  HBITMAP canvas = CreateCompatibleBitmap(dc, 865, 645);
  HGDIOBJ saved = SelectObject(dc, canvas);
  const RECT all{0, 0, 865, 645};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 255));
  TextOutA(dc, 0, 0, text, static_cast<int>(std::strlen(text)));
  SelectObject(dc, saved);
  DeleteDC(dc);
  return canvas;
}

// The text block at (x, y) on the window equals the text drawn alone, over the given width.
void ExpectTextAt(HWND window, int x, int y, const char* text, int width) {
  HBITMAP expected = ExpectedText(text);
  for (int dy = 0; dy < 16; ++dy) {
    for (int dx = 0; dx < width; ++dx) {
      ASSERT_EQ(ClientPixel(window, x + dx, y + dy), BitmapPixel(expected, dx, dy))
          << "\"" << text << "\" at +" << dx << ",+" << dy;
    }
  }
  DeleteObject(expected);
}

TEST_F(SceneTest, FirstPaintWithNothingLoadedShowsOnlyTheLabelsAndTheScore) {
  DrawScene();
  ExpectTextAt(window_, 230, 586, "Level: ", 50);
  ExpectTextAt(window_, 230, 606, "Score: ", 50);
  ExpectTextAt(window_, 280, 606, "0000000", 60);
  EXPECT_TRUE(ClientAreaIs(window_, {0, 0, 865, 586}, White)) << "no tile, icon or button";
  EXPECT_TRUE(ClientAreaIs(window_, {280, 586, 400, 602}, White)) << "no level digit yet";
}

TEST_F(SceneTest, TilesLandOnTheirCellsFromTheTopRowDownAndEmptyCellsStayWhite) {
  LoadFixturePictures(48);
  DealBoard(1, 12, 18);
  Board[0][0] = 'a';    // bottom-left
  Board[11][17] = 'f';  // top-right
  Board[5][3] = '0';    // empty
  Board[6][4] = 'g';    // a code with no picture
  SetLevel(1);
  DrawScene();
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 18; ++c) {
      const char code = Board[r][c];
      const std::uint32_t expected = code >= 'a' && code <= 'f' ? TileColours[code - 'a'] : White;
      const RECT cell{c * 48, (11 - r) * 48, c * 48 + 48, (11 - r) * 48 + 48};
      ASSERT_TRUE(ClientAreaIs(window_, cell, expected)) << "cell " << r << "," << c << " '" << code << "'";
    }
  }
  EXPECT_TRUE(ClientAreaIs(window_, {400, 586, 448, 634}, SoundOnColour));
  EXPECT_TRUE(ClientAreaIs(window_, {30, 586, 108, 624}, NewGameColour));
  EXPECT_TRUE(ClientAreaIs(window_, {120, 586, 210, 624}, SpeedGameColour));
  ExpectTextAt(window_, 280, 586, "1", 8);
  EXPECT_TRUE(BitmapAreaIs(GameBackBuffer.backBitmap, {0, 0, 865, 645}, White))
      << "the surface is left white";
}

TEST_F(SceneTest, SmallTilesMoveTheButtonRowUpAndTheSoundIconFollowsTheFlag) {
  LoadFixturePictures(33);
  DealBoard(4, 12, 18);
  SetLevel(12);
  AddToScore(46656);
  SoundFlag = 0;
  DrawScene();
  EXPECT_EQ(ButtonRowTop(), 406);
  EXPECT_EQ(ClientPixel(window_, 593, 395), TileColours[Board[0][17] - 'a']);
  EXPECT_TRUE(ClientAreaIs(window_, {594, 0, 865, 396}, White)) << "right of the small board";
  EXPECT_TRUE(ClientAreaIs(window_, {400, 406, 433, 439}, SoundOffColour));
  ExpectTextAt(window_, 230, 406, "Level: ", 50);
  ExpectTextAt(window_, 280, 406, "12", 16);
  ExpectTextAt(window_, 280, 426, "0046656", 60);
}

// Columns of the line's 16 px cell that hold ink (any pixel that is not white), from x to x + width.
std::vector<bool> InkColumns(HWND window, int x, int y, int width) {
  std::vector<bool> ink(static_cast<std::size_t>(width), false);
  for (int dx = 0; dx < width; ++dx) {
    for (int dy = 0; dy < 16; ++dy) {
      if (ClientPixel(window, x + dx, y + dy) != White) {
        ink[static_cast<std::size_t>(dx)] = true;
      }
    }
  }
  return ink;
}

// The labels breathe: each ends (trailing space and all) before its value starts at x 280, and at least 3 px
// of white lie between the colon's ink and the value's, for every first digit a value can start with.
TEST_F(SceneTest, LabelsEndClearOfTheirValues) {
  constexpr int Left = 230, ValueLeft = 280;
  for (int level = 1; level <= 10; ++level) {
    SetLevel(level);
    ResetScore();
    AddToScore(level % 10 * 1111111);  // every first digit, 0 at level 10
    DrawScene();
    for (const int y : {ButtonRowTop(), ButtonRowTop() + 20}) {
      SCOPED_TRACE("level " + std::to_string(level) + ", line at y " + std::to_string(y));
      const std::vector<bool> ink = InkColumns(window_, Left, y, 120);
      int colon_right = -1, value_left = -1;
      for (int dx = 0; dx < ValueLeft - Left; ++dx) {
        colon_right = ink[static_cast<std::size_t>(dx)] ? dx : colon_right;
      }
      for (int dx = ValueLeft - Left; dx < 120 && value_left < 0; ++dx) {
        value_left = ink[static_cast<std::size_t>(dx)] ? dx : -1;
      }
      ASSERT_GE(colon_right, 30) << "no label ink";
      ASSERT_GE(value_left, 0) << "no value ink";
      EXPECT_GE(value_left - colon_right - 1, 3) << "white columns between the colon and the value";
    }
  }
}

TEST_F(SceneTest, EachFrameStartsClean) {
  LoadFixturePictures(48);
  DealBoard(1, 12, 18);
  DrawScene();
  ReleasePictures();
  DrawScene();
  EXPECT_TRUE(ClientAreaIs(window_, {0, 0, 865, 586}, White))
      << "released pictures must leave nothing behind";
}

// The game's notice: its line and clock right of the sound icon; a cover hides every tile under a grey panel
// with its words, and the speed-game button shows its "off" picture while a speed game runs.
TEST_F(SceneTest, TheNoticeWritesItsLineAndClockAndACoverHidesTheTiles) {
  LoadFixturePictures(48);
  DealBoard(3, 12, 18);
  SceneNotice = BoardNotice{};
  SceneNotice.line = {NoticeKind::GameOver};
  SceneNotice.clock = "0:42";
  SceneSpeedGameRuns = false;
  DrawScene();
  ExpectTextAt(window_, NoticeLeft, 586, "Game over", 60);
  ExpectTextAt(window_, NoticeLeft, 606, "Time: 0:42", 70);
  EXPECT_EQ(ClientPixel(window_, 24, 24), TileColours[Board[11][0] - 'a']);
  EXPECT_TRUE(ClientAreaIs(window_, {120, 586, 210, 624}, SpeedGameColour));

  SceneNotice = BoardNotice{};
  SceneNotice.clock = "2:00";
  SceneNotice.cover = {NoticeKind::ClickToStart};
  SceneNotice.coverDetail = {NoticeKind::SpeedLevelAndTime, 3, 2};
  SceneSpeedGameRuns = true;
  DrawScene();
  // The words sit on a white panel with a dark frame in the middle of the grey.
  EXPECT_TRUE(ClientAreaIs(window_, {0, 0, 864, 230}, 0xC0C0C0)) << "no tile shows above the words";
  EXPECT_TRUE(ClientAreaIs(window_, {0, 346, 864, 576}, 0xC0C0C0)) << "nor below them";
  EXPECT_EQ(ClientPixel(window_, 432, 244), 0x000000u) << "the panel's frame";
  EXPECT_TRUE(ClientAreaIs(window_, {120, 586, 210, 624}, 0x000000)) << "the speed-game button is off";
  EXPECT_TRUE(ClientAreaIs(window_, {NoticeLeft, 586, NoticeLeft + 60, 602}, White)) << "no line";
  SceneNotice = BoardNotice{};
  SceneSpeedGameRuns = false;
}

// The clock's tick writes only the clock, and a shorter text leaves nothing of the longer one behind it.
TEST_F(SceneTest, TheClockAloneIsWrittenOverTheOldOne) {
  LoadFixturePictures(48);
  DealBoard(3, 12, 18);
  SceneNotice = BoardNotice{};
  SceneNotice.clock = "10:00";
  DrawScene();
  SceneNotice.clock = "9:59";
  DrawClock();
  ExpectTextAt(window_, NoticeLeft, 606, "Time: 9:59", 100);
  SceneNotice = BoardNotice{};
}

}  // namespace
}  // namespace presentation_test
