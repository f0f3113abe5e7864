// The real game under Xvfb: what the screen shows after a menu command is what the next press hits, and
// presses made before a message box opened do not reach the game under it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "DesktopTest.h"
#include "Screen.h"
#include "model/Board.h"

namespace e2e {
namespace {

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// How often the game tried to load the music, by the module player's line naming the file.
int attempts(const std::string& output) {
  int count = 0;
  for (size_t at = output.find("cannot load \"music.mod\""); at != std::string::npos;
       at = output.find("cannot load \"music.mod\"", at + 1)) {
    ++count;
  }
  return count;
}

// A cell of a removable group, found by the model on the board it holds.
std::pair<int, int> groupCell() {
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Columns; ++c) {
      if (HasSameNeighbour(r, c)) {
        return {r, c};
      }
    }
  }
  return {-1, -1};
}

class TrueScreenTest : public DesktopTest {
 protected:
  static bool showsFullBoard(const Game& game, const Image& shot, const TilePictures& tiles) {
    return isFullBoard(game.readBoard(shot, tiles));
  }
};

// After a switch from 48 px to 33 px cells and back, the new tiles are on screen before any press, and the
// first press removes the group the pointer is on.
TEST_F(TrueScreenTest, ATileSetShowsAtOnceAndThePressHitsWhatIsShown) {
  auto game = start();
  Image shot;
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return showsFullBoard(*game, s, sphereTiles()); }, shot, 10000));
  struct Step {
    const char* keys;
    TilePictures tiles;
  };
  for (const Step& step : {Step{OriginalKeys, originalTiles()}, Step{ApplesKeys, appleTiles()}}) {
    SCOPED_TRACE(step.keys);
    game->keys(step.keys);
    Image switched;
    ASSERT_TRUE(waitForScreen(
        *game, [&](const Image& s) { return showsFullBoard(*game, s, step.tiles); }, switched))
        << "the board is not shown in the chosen tiles before the next press";

    loadIntoModel(game->readBoard(switched, step.tiles));
    const auto [row, column] = groupCell();
    ASSERT_GE(row, 0) << "a level-one board without a move";
    RemoveGroupAt(row, column);
    const SeenBoard expected = boardFromModel();
    const auto [x, y] = cellCentre(row, column, step.tiles.cell);
    game->clickClient(x, y);
    Image after;
    EXPECT_TRUE(waitForScreen(
        *game, [&](const Image& s) { return game->readBoard(s, step.tiles) == expected; }, after))
        << "the press did not remove the group under the pointer";
    // The next step starts from a full board again.
    game->clickClient(NewGameX + 39, (step.tiles.cell == 33 ? ButtonRowTop33 : ButtonRowTop48) + 19);
    ASSERT_TRUE(waitForScreen(
        *game, [&](const Image& s) { return showsFullBoard(*game, s, step.tiles); }, shot));
  }
}

TEST_F(TrueScreenTest, TheSoundMenuShowsTheIconAtOnce) {
  auto game = start();
  Image shot;
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return showsFullBoard(*game, s, sphereTiles()); }, shot, 10000));
  ASSERT_EQ(soundIcon(shot), picture("soundon.bmp"));

  game->keys(SoundOffKeys);
  EXPECT_TRUE(waitForScreen(
      *game, [](const Image& s) { return soundIcon(s) == picture("soundoff.bmp"); }, shot))
      << "Sound > Off leaves the icon showing the music on";
  EXPECT_TRUE(game->waitForSilence()) << "music still written after Sound > Off";

  game->keys(SoundOnKeys);
  EXPECT_TRUE(waitForScreen(
      *game, [](const Image& s) { return soundIcon(s) == picture("soundon.bmp"); }, shot))
      << "Sound > On leaves the icon showing the music off";
}

// Two presses on the sound button reach the game in one go while the music cannot start: the first opens the
// message box, the second was queued before it opened and must not open another box behind it.
TEST_F(TrueScreenTest, PressesQueuedBeforeAMessageBoxDoNotReachTheGame) {
  auto game = start({"music.mod"});
  Image shot;
  ASSERT_TRUE(waitForScreen(*game, messageBoxShown, shot, 10000)) << "no message box at start-up";
  game->keys("Return");
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return showsFullBoard(*game, s, sphereTiles()); }, shot, 5000));
  const std::string before = game->output();

  // Stopped, the game takes both presses from the desktop at once when it goes on.
  game->process().signal(SIGSTOP);
  game->clickClient(SoundIconX + 24, ButtonRowTop48 + 24);
  // A pixel aside: a move to where the pointer already is would wait for a motion that never comes.
  game->clickClient(SoundIconX + 25, ButtonRowTop48 + 24);
  game->process().signal(SIGCONT);
  ASSERT_TRUE(waitForScreen(*game, messageBoxShown, shot)) << "the first press shows no message box";
  game->keys("Return");
  pause(500);
  EXPECT_EQ(attempts(game->output()) - attempts(before), 1)
      << "the queued press tried to start the music too";

  // With the one box closed the game takes presses again: a press on a group removes it.
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return showsFullBoard(*game, s, sphereTiles()); }, shot));
  loadIntoModel(game->readBoard(shot, sphereTiles()));
  const auto [row, column] = groupCell();
  ASSERT_GE(row, 0);
  RemoveGroupAt(row, column);
  const SeenBoard expected = boardFromModel();
  const auto [x, y] = cellCentre(row, column);
  game->clickClient(x, y);
  EXPECT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return game->readBoard(s, sphereTiles()) == expected; }, shot))
      << "a second message box, opened by the queued press, still holds the game";
}

}  // namespace
}  // namespace e2e
