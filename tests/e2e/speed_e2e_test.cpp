// The real game under Xvfb plays a speed game to its end: dealt under a cover that stops the clock, uncovered
// by a press, over at 0:00 with the board left as it was. A preloaded test library makes the game's monotonic
// clock run 20 times faster, so the one-minute game takes three seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "DesktopTest.h"
#include "Screen.h"
#include "model/Board.h"

namespace e2e {
namespace {

constexpr const char* OneMinuteKeys = "alt+o Down Down Down Down Right Down Right Return";
constexpr const char* LevelTwoKeys = "alt+o Down Down Down Down Right Right Down Return";
constexpr int SpeedGameX = 120;
constexpr std::uint32_t CoverGrey = 0xC0C0C0;

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool speedButtonShows(const Image& shot, const char* file) {
  return Game::clientArea(shot, SpeedGameX, ButtonRowTop48, 90, 38) == picture(file);
}

bool covered(const Image& shot) {
  return (Game::clientArea(shot, 24, 24, 1, 1).at(0, 0) & 0xFFFFFF) == CoverGrey;
}

// The line and the clock right of the sound icon.
Image noticeArea(const Image& shot) {
  return Game::clientArea(shot, 470, ButtonRowTop48, 120, 36);
}

class SpeedGameTest : public DesktopTest {};

TEST_F(SpeedGameTest, AOneMinuteGameRunsToItsEndAndLeavesTheBoard) {
  std::vector<std::string> fastClock = {std::string("LD_PRELOAD=") + BRIXEL_FAST_CLOCK_LIBRARY,
                                        "BRIXEL_TEST_CLOCK_SCALE=20"};
  // A sanitized game wants its runtime first among the libraries; the clock only wraps clock_gettime, so
  // the order does not matter here.
  if (const char* asan = std::getenv("ASAN_OPTIONS")) {
    fastClock.push_back(std::string("ASAN_OPTIONS=") + asan + ":verify_asan_link_order=0");
  }
  Game game(*desktop_, {}, {}, fastClock);
  ASSERT_FALSE(game.window().empty()) << game.output();
  Image shot;
  ASSERT_TRUE(waitForScreen(
      game, [&](const Image& s) { return isFullBoard(game.readBoard(s, sphereTiles())); }, shot, 10000));
  ASSERT_TRUE(speedButtonShows(shot, "newspdgame_buttonon.bmp"));

  game.keys(OneMinuteKeys);
  game.keys(LevelTwoKeys);
  game.clickClient(SpeedGameX + 45, ButtonRowTop48 + 19);
  ASSERT_TRUE(waitForScreen(
      game, [&](const Image& s) { return covered(s) && speedButtonShows(s, "newspdgame_buttonoff.bmp"); },
      shot))
      << "the speed game is not dealt under its cover with its button off";

  // Covered, the clock stands: two real seconds are 40 of the game's, and the clock still shows 1:00.
  const Image before = noticeArea(shot);
  pause(2000);
  Image still = game.shot();
  EXPECT_TRUE(covered(still));
  EXPECT_EQ(noticeArea(still), before) << "the clock ran while the board was covered";

  game.clickClient(300, 300);
  ASSERT_TRUE(waitForScreen(
      game, [&](const Image& s) { return isFullBoard(game.readBoard(s, sphereTiles()), 'd'); }, shot))
      << "the press did not uncover a level-two board";

  // A minute of the game's time is three real seconds; allow for a slow machine.
  ASSERT_TRUE(waitForScreen(
      game, [&](const Image& s) { return speedButtonShows(s, "newspdgame_buttonon.bmp"); }, shot, 15000))
      << "the game did not end";
  // The end's panel covers the board's middle; every cell around it still shows its tile.
  const PanelBox panel = endPanel(shot);
  ASSERT_FALSE(panel.empty()) << "no panel says the game is over";
  SeenBoard ended = game.readBoard(shot, sphereTiles());
  int cellsSeen = 0;
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Columns; ++c) {
      if (panel.coversCell(r, c)) {
        ended[r][c] = '0';  // hidden, so not pressed below either
      } else {
        EXPECT_TRUE(ended[r][c] >= 'a' && ended[r][c] <= 'd')
            << "the board stays as it was: row " << r << " column " << c << " shows '" << ended[r][c] << "'";
        ++cellsSeen;
      }
    }
  }
  EXPECT_GT(cellsSeen, Rows * Columns / 2) << "the panel hides most of the board";
  EXPECT_NE(noticeArea(shot), before) << "the line says the game is over and the clock 0:00";

  // Presses on the finished board change nothing.
  loadIntoModel(ended);
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Columns; ++c) {
      if (ended[r][c] != '0' && HasSameNeighbour(r, c)) {
        const auto [x, y] = cellCentre(r, c);
        game.clickClient(x, y);
        r = Rows;
        break;
      }
    }
  }
  Image after;
  EXPECT_FALSE(game.waitForChange(shot, after, 1500)) << "a press changed the finished board";
}

}  // namespace
}  // namespace e2e
