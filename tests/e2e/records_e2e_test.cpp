// The real game under Xvfb keeps a player's records: a normal game played to its end from what the screen
// shows, a name typed into the dialog that follows, the table, and after a restart in the same home the tile
// set and the music switched off, the score file holding the entry and View Highscores opening the table.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "DesktopTest.h"
#include "Screen.h"
#include "model/Board.h"
#include "model/HighScoreFile.h"

namespace e2e {
namespace {

constexpr const char* ViewHighscoresKeys = "alt+o Down Down Down Down Down Return";
constexpr const char* ExitKeys = "alt+o x";
constexpr const char* TypedName = "Ada Lovelace";
// A level-one game is usually stuck within about 60 presses; this many means something is wrong.
constexpr int MostPresses = 250;

// The line below the board beside the sound icon: blank while a normal game runs, "Game over" once it ended.
bool noticeShown(const Image& shot) {
  const Image line = Game::clientArea(shot, 470, ButtonRowTop48, 120, 36);
  for (std::uint32_t pixel : line.pixels) {
    if ((pixel & 0xFFFFFF) != 0xFFFFFF) {
      return true;
    }
  }
  return false;
}

std::string environmentValue(const std::vector<std::string>& environment, const std::string& name) {
  for (const std::string& setting : environment) {
    if (setting.starts_with(name + "=")) {
      return setting.substr(name.size() + 1);
    }
  }
  return "";
}

std::string readWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FormatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool boardEmpty() {
  return Board[0][0] == '0';
}

class RecordsTest : public DesktopTest {};

TEST_F(RecordsTest, AFinishedGameIsNamedShownAndStillThereAfterARestart) {
  const std::filesystem::path scoreFile =
      std::filesystem::path(environmentValue(desktop_->environment(), "XDG_DATA_HOME")) / "brixel" /
      "highscores.txt";
  ASSERT_FALSE(scoreFile.parent_path().parent_path().empty()) << "the desktop has no private data folder";
  const TilePictures apples = appleTiles();

  auto game = start();
  Image shot;
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return isFullBoard(Game::readBoard(s, sphereTiles())); }, shot, 10000));
  const int ownFaceRows = dialogRows(shot);
  game->keys(ApplesKeys);
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return isFullBoard(Game::readBoard(s, apples)); }, shot))
      << "Graphic Selection > Apple Logos did not draw the board in apples";
  // The music switched off, to be found off after the restart: the icon says so from the first frame.
  const Image soundWasOn = soundIcon(shot);
  game->clickClient(SoundIconX + 24, ButtonRowTop48 + 24);
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return !(soundIcon(s) == soundWasOn); }, shot))
      << "the sound button did not switch the icon";
  const Image soundOff = soundIcon(shot);

  // Presses on the first group the screen shows, each checked against the model, until none is left.
  int score = 0;
  int level = 1;
  int presses = 0;
  SeenBoard stuck{};
  for (;; ++presses) {
    ASSERT_LT(presses, MostPresses) << "the game did not end";
    const SeenBoard seen = Game::readBoard(shot, apples);
    loadIntoModel(seen);
    int row = 0, column = 0;
    ASSERT_TRUE(firstGroup(row, column)) << "a board without a move on the screen, yet no dialog";
    const int removed = RemoveGroupAt(row, column);
    score += removed * removed;
    const auto [x, y] = cellCentre(row, column);
    // Never twice at the same point: xdotool's synchronous move waits for a move that does not come.
    game->clickClient(x + (presses % 2 == 0 ? -8 : 8), y);
    Image after;
    ASSERT_TRUE(game->waitForChange(shot, after)) << "press " << presses << " changed nothing";
    if (boardEmpty()) {
      // Cleared: the next level is dealt with its bonus; play on from the new board.
      score += 5000;
      ++level;
      ASSERT_TRUE(waitForScreen(
          *game, [&](const Image& s) { return isFullBoard(Game::readBoard(s, apples), 'f'); }, shot));
      loadIntoModel(Game::readBoard(shot, apples));
      if (CountRemovableCells() == 0) {
        stuck = boardFromModel();  // a deal without a move ends the game too
        break;
      }
      continue;
    }
    if (CountRemovableCells() == 0) {
      stuck = boardFromModel();
      break;
    }
    // The press's frame, whole: the board the model says, before the next press is chosen from it.
    ASSERT_TRUE(waitForScreen(
        *game, [&](const Image& s) { return Game::readBoard(s, apples) == boardFromModel(); }, shot))
        << "press " << presses << " left a board other than the model's";
  }

  // The end: the name dialog comes over the board, its default name selected, so typing replaces it.
  Image named;
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return dialogRows(s) > ownFaceRows; }, named, 5000))
      << "no name dialog after the game ended (" << presses + 1 << " presses, score " << score << ")";
  const int nameDialogRows = dialogRows(named);
  game->type(TypedName);
  game->keys("Return");

  // The table replaces it: a taller dialog, with ten ranks.
  Image table;
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return dialogRows(s) > nameDialogRows + 50; }, table, 5000))
      << "no table after the name was entered";
  game->keys("Return");
  Image back;
  ASSERT_TRUE(waitForScreen(
      *game, [&](const Image& s) { return dialogRows(s) == ownFaceRows; }, back))
      << "Enter did not close the table";
  // The end's panel covers the board's middle; around it the finished board stays as it was.
  const PanelBox panel = endPanel(back, apples.cell);
  EXPECT_FALSE(panel.empty()) << "no panel says the game is over";
  EXPECT_EQ(outsidePanel(Game::readBoard(back, apples), panel, apples.cell),
            outsidePanel(stuck, panel, apples.cell))
      << "the finished board stays as it was";
  EXPECT_TRUE(noticeShown(back)) << "no line says the game is over";

  game->keys(ExitKeys);
  EXPECT_EQ(game->process().waitFor(std::chrono::seconds(10)), 0) << game->output();
  game.reset();

  // On disk: the one entry, under the typed name.
  const HighScoreReading reading = ParseHighScores(readWhole(scoreFile));
  ASSERT_TRUE(reading.readable) << scoreFile << ": " << reading.unreadableReason;
  EXPECT_TRUE(reading.problems.empty()) << reading.problems.front();
  const HighScoreEntry expected{TypedName, level, 0, score, today()};
  ASSERT_EQ(reading.book.Table(NormalCategory).entries.size(), 1u) << readWhole(scoreFile);
  EXPECT_EQ(reading.book.Table(NormalCategory).entries[0], expected) << readWhole(scoreFile);

  // The next run in the same home: apples again, and View Highscores opens the table; Esc closes it.
  auto again = start();
  ASSERT_TRUE(waitForScreen(
      *again, [&](const Image& s) { return isFullBoard(Game::readBoard(s, apples)); }, shot, 10000))
      << "the second run did not draw its board in the apples chosen in the first";
  EXPECT_EQ(soundIcon(shot), soundOff) << "the music switched off in the first run shows on in the second";
  again->keys(ViewHighscoresKeys);
  Image viewed;
  ASSERT_TRUE(waitForScreen(
      *again, [&](const Image& s) { return dialogRows(s) > nameDialogRows + 50; }, viewed))
      << "View Highscores opened no table";
  EXPECT_FALSE(viewed == shot);
  again->keys("Escape");
  ASSERT_TRUE(waitForScreen(
      *again, [&](const Image& s) { return dialogRows(s) == ownFaceRows; }, back))
      << "Esc did not close the table";
  EXPECT_EQ(Game::readBoard(back, apples), Game::readBoard(shot, apples)) << "the table changed the board";
  again->keys(ExitKeys);
  EXPECT_EQ(again->process().waitFor(std::chrono::seconds(10)), 0) << again->output();
}

}  // namespace
}  // namespace e2e
