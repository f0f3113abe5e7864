// The real game under Xvfb: the player's clicks and menu keys, checked against what the screen shows.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

#include "DesktopTest.h"
#include "Screen.h"
#include "model/Board.h"
#include "platform/gdi/objects.h"
#include "platform/modplayer.h"
#include "platform/winapi.h"

namespace e2e {
namespace {

// Blocks the test thread only; the game runs in its own process and keeps drawing meanwhile.
void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Waits up to three seconds for a message box.
bool WaitForMessageBox(Game& game) {
  // Sixty tries fifty milliseconds apart make the three seconds; it returns at the first shot that
  // shows a box, and false if none does.
  for (int tries = 0; tries < 60; ++tries) {
    if (messageBoxShown(game.shot())) {
      return true;
    }
    pause(50);
  }
  return false;
}

// The level and score text, both lines.
Image textArea(const Image& shot, int buttonRowTop = ButtonRowTop48) {
  // A 160 x 40 strip starting at x 230 on the button row, covering both text lines; the 33 px tile
  // layout moves the row, so its callers pass ButtonRowTop33 instead of the 48 px default.
  return Game::clientArea(shot, 230, buttonRowTop, 160, 40);
}

// What the text area must show for a level and a score: the game's four texts drawn in blue on white with our
// own TextOutA, at the same offsets, in the same order.
Image expectedTextArea(const char* level, const char* score) {
  // The texts are drawn through the same GDI layer the game links against, into an off-screen
  // memory DC, so glyphs and spacing match the screen pixel for pixel and the comparison needs no
  // tolerance.
  HDC dc = CreateCompatibleDC(NULL);
  HBITMAP canvas = CreateCompatibleBitmap(dc, 160, 40);
  HGDIOBJ saved = SelectObject(dc, canvas);
  const RECT all{0, 0, 160, 40};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 255));
  TextOutA(dc, 0, 0, "Level: ", 7);
  TextOutA(dc, 50, 0, level, static_cast<int>(std::strlen(level)));
  TextOutA(dc, 0, 20, "Score: ", 7);
  TextOutA(dc, 50, 20, score, static_cast<int>(std::strlen(score)));
  // The canvas is selected out before the DC is deleted; the bitmap itself lives on until its
  // pixels have been copied below.
  SelectObject(dc, saved);
  DeleteDC(dc);
  Image image{160, 40, {}};
  const brixel::gdi::Surface& surface = *brixel::gdi::bitmap_surface(canvas);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 160; ++x) {
      // The mask keeps only the 24 colour bits, the form in which screenshots hold a pixel (white
      // is 0xFFFFFF), so images compare equal.
      image.pixels.push_back(surface.pixels[static_cast<size_t>(y) * surface.stride + x] & 0xFFFFFF);
    }
  }
  DeleteObject(canvas);
  return image;
}

// The seven score digits of a level-one game after removing one group of n tiles.
std::string scoreAfterOneGroup(int n) {
  char digits[16];
  // The score starts at zero and rises by n squared, printed zero-padded to seven digits: a group
  // of 5 gives 25, shown as "0000025".
  std::snprintf(digits, sizeof digits, "%07d", n * n);
  return digits;
}

class GameTest : public DesktopTest {};

TEST_F(GameTest, OpensItsWindowWithMenuBarAndADealtLevelOneBoard) {
  auto game = start();
  const Image shot = dealtShot(*game);
  ASSERT_EQ(shot.width, 865);
  ASSERT_EQ(shot.height, 665);
  EXPECT_TRUE(isFullBoard(game->readBoard(shot, sphereTiles())));
  EXPECT_EQ(soundIcon(shot), picture("soundon.bmp"));
  EXPECT_EQ(Game::clientArea(shot, NewGameX, ButtonRowTop48, 78, 38), picture("newgame_buttonon.bmp"));
  EXPECT_EQ(Game::clientArea(shot, 120, ButtonRowTop48, 90, 38), picture("newspdgame_buttonon.bmp"));
  // The menu strip is not the white client area.
  EXPECT_NE(shot.at(5, 5), 0xFFFFFFu);
}

// The board read off the screen is loaded into the model, whose HasSameNeighbour and RemoveGroupAt
// then predict what a press must do.
TEST_F(GameTest, PressesRemoveGroupsAsTheRulesSayAndLoneTilesStay) {
  auto game = start();
  Image shot = dealtShot(*game);
  SeenBoard seen = game->readBoard(shot, sphereTiles());
  loadIntoModel(seen);

  // A deal without a lone tile is rare; deal again until one has one, so the lone press is always tried.
  auto findLoneTile = [&](int& row, int& column) {
    for (row = 0; row < Rows; ++row) {
      for (column = 0; column < Columns; ++column) {
        if (!HasSameNeighbour(row, column)) {
          return true;
        }
      }
    }
    return false;
  };
  int loneRow = 0, loneColumn = 0;
  bool haveLone = findLoneTile(loneRow, loneColumn);
  for (int deal = 0; deal < 20 && !haveLone; ++deal) {
    // The centre of the 78 x 38 New Game button; waiting for a change first keeps dealtShot from
    // reading the old deal again.
    game->clickClient(NewGameX + 39, ButtonRowTop48 + 19);
    Image dealt;
    ASSERT_TRUE(game->waitForChange(shot, dealt)) << "new game dealt nothing";
    shot = dealtShot(*game);
    seen = game->readBoard(shot, sphereTiles());
    loadIntoModel(seen);
    haveLone = findLoneTile(loneRow, loneColumn);
  }
  ASSERT_TRUE(haveLone) << "20 deals without a lone tile";

  {
    const auto [x, y] = cellCentre(loneRow, loneColumn);
    game->clickClient(x, y);
    // A lone press should change nothing, so there is no change to wait for; a fixed pause gives
    // the game time to have drawn any wrong change.
    pause(400);
    const Image after = game->shot();
    EXPECT_EQ(game->readBoard(after, sphereTiles()), seen);
    EXPECT_EQ(textArea(after), textArea(shot)) << "a press on a lone tile changed the score";
    EXPECT_EQ(textArea(after), expectedTextArea("1", "0000000"));
  }

  int groupRow = 0, groupColumn = 0;
  // Scans row by row: the column wraps to 0 and the row then steps on; running past the last row
  // means no tile has a same-coloured neighbour.
  while (!HasSameNeighbour(groupRow, groupColumn)) {
    groupColumn = (groupColumn + 1) % Columns;
    groupRow += groupColumn == 0 ? 1 : 0;
    ASSERT_LT(groupRow, Rows) << "a level-one board without a move";
  }
  // The move is made in the model first, giving both the count for the score and the board the
  // screen must show after the click.
  const int removed = RemoveGroupAt(groupRow, groupColumn);
  const auto [x, y] = cellCentre(groupRow, groupColumn);
  game->clickClient(x, y);
  Image after;
  ASSERT_TRUE(game->waitForChange(shot, after));
  EXPECT_EQ(game->readBoard(after, sphereTiles()), boardFromModel()) << removed << " tiles removed";
  EXPECT_EQ(textArea(after), expectedTextArea("1", scoreAfterOneGroup(removed).c_str()))
      << "the score must rise by exactly " << removed << " x " << removed;
}

TEST_F(GameTest, SoundButtonSwitchesTheIconAndTheMusic) {
  auto game = start();
  const Image first = dealtShot(*game);
  ASSERT_EQ(soundIcon(first), picture("soundon.bmp"));
  // audioBytes grows while music is written, so growth over 300 ms shows the music is on before
  // the first click.
  const auto playing = game->audioBytes();
  pause(300);
  EXPECT_GT(game->audioBytes(), playing) << "no music is being written";

  // The centre of the 48 px sound icon.
  game->clickClient(SoundIconX + 24, ButtonRowTop48 + 24);
  Image off;
  ASSERT_TRUE(game->waitForChange(first, off));
  EXPECT_EQ(soundIcon(off), picture("soundoff.bmp"));
  // Checked after the icon changes, since the music may stop a moment later.
  EXPECT_TRUE(game->waitForSilence()) << "music still written after switching the sound off";

  game->clickClient(SoundIconX + 24, ButtonRowTop48 + 24);
  Image on;
  ASSERT_TRUE(game->waitForChange(off, on));
  EXPECT_EQ(soundIcon(on), picture("soundon.bmp"));
  // Sampled only once the icon is back on, so growth after this shows the music started again
  // rather than bytes left from before.
  const auto restarted = game->audioBytes();
  pause(400);
  EXPECT_GT(game->audioBytes(), restarted) << "music did not start again";
}

TEST_F(GameTest, NewGameButtonAndMenuDealAfreshWithScoreZero) {
  auto game = start();
  // Each round starts from the frame the round before left, and waits for changes from there.
  Image roundStart = dealtShot(*game);
  for (const char* how : {"button", "menu"}) {
    SCOPED_TRACE(how);
    // Reloaded each round, as the menu round starts from the board the button round dealt.
    loadIntoModel(game->readBoard(roundStart, sphereTiles()));
    int row = 0, column = 0;
    while (!HasSameNeighbour(row, column)) {
      column = (column + 1) % Columns;
      row += column == 0 ? 1 : 0;
      ASSERT_LT(row, Rows) << "a level-one board without a move";
    }
    const int removed = RemoveGroupAt(row, column);
    const auto [x, y] = cellCentre(row, column);
    game->clickClient(x, y);
    Image played;
    ASSERT_TRUE(game->waitForChange(roundStart, played));
    ASSERT_EQ(textArea(played), expectedTextArea("1", scoreAfterOneGroup(removed).c_str()));

    // how points at a literal, so it is compared as a string, not as a pointer.
    if (std::string(how) == "button") {
      game->clickClient(NewGameX + 39, ButtonRowTop48 + 19);
    } else {
      game->keys("alt+o n");
    }
    Image fresh;
    ASSERT_TRUE(game->waitForChange(played, fresh));
    EXPECT_TRUE(isFullBoard(game->readBoard(fresh, sphereTiles())));
    EXPECT_EQ(textArea(fresh), expectedTextArea("1", "0000000")) << "level 1 and score 0000000 expected";
    roundStart = fresh;
  }
}

TEST_F(GameTest, GraphicSelectionSwitchesToSmallTiles) {
  auto game = start();
  const Image first = dealtShot(*game);
  // Options > Graphic Selection > Original Brixel Graphics, by keyboard.
  game->keys("alt+o Down Down Down Down Down Down Right Down Down Return");

  // The board is then polled up to 60 times 50 ms until it reads as a full board of 33 px tiles.
  game->clickClient(700, 500);  // on nothing, in either layout
  Image small = game->shot();
  for (int tries = 0; tries < 60 && !isFullBoard(game->readBoard(small, originalTiles())); ++tries) {
    pause(50);
    small = game->shot();
  }
  // Both a changed frame and an unchanged window width are required: the layout changes inside the
  // same window.
  EXPECT_FALSE(small == first);
  EXPECT_TRUE(isFullBoard(game->readBoard(small, originalTiles()))) << "33 px tiles expected";
  EXPECT_EQ(soundIcon(small, ButtonRowTop33), picture("soundon.bmp"));
  EXPECT_EQ(small.width, 865) << "the window keeps its size";
}

TEST_F(GameTest, ExitCommandAndCloseRequestsEndWithStatusZero) {
  {
    auto game = start();
    dealtShot(*game);
    game->keys("alt+o x");
    EXPECT_EQ(game->process().waitFor(std::chrono::seconds(10)), 0) << "the game said:\n" << game->output();
  }
  // Each signal gets a fresh game, as the first ends it.
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    auto game = start();
    dealtShot(*game);
    game->process().signal(signal);
    EXPECT_EQ(game->process().waitFor(std::chrono::seconds(10)), 0) << "the game said:\n" << game->output();
  }
}

TEST_F(GameTest, MissingPictureShowsTheMessageAndExitsWithOneAfterEnter) {
  // Started with soundoff.bmp missing.
  auto game = start({"soundoff.bmp"});
  EXPECT_TRUE(WaitForMessageBox(*game)) << "no message box";
  // Checked before Return: the game must not exit while the box is still up.
  EXPECT_TRUE(game->process().running()) << "the game must wait for the player to read the message";
  game->keys("Return");
  // Status 1, unlike a refused music file, after which the game plays on.
  EXPECT_EQ(game->process().waitFor(std::chrono::seconds(10)), 1);
}

TEST_F(GameTest, MissingMusicShowsTheMessageAndPlaysOnWithSoundOff) {
  auto game = start({"music.mod"});
  EXPECT_TRUE(WaitForMessageBox(*game)) << "no message box";
  EXPECT_TRUE(game->process().running());
  game->keys("Return");
  // After Return the game must go on to deal a board, with the sound switched off.
  const Image shot = dealtShot(*game);
  EXPECT_TRUE(isFullBoard(game->readBoard(shot, sphereTiles())));
  EXPECT_EQ(soundIcon(shot), picture("soundoff.bmp"));
  // The sound library's own text for a missing file, on a line of its own.
  const std::string said = game->output();
  std::istringstream lines(said);
  bool found = false;
  for (std::string line; std::getline(lines, line);) {
    // Only a whole line equal to the library's text counts, not a longer line that merely contains
    // it; once found, it stays found.
    found = found || line == FMOD_ErrorString(FMOD_ERR_FILE_NOTFOUND);
  }
  EXPECT_TRUE(found) << "the sound library's error line is missing; the game said:\n" << said;
}

}  // namespace
}  // namespace e2e
