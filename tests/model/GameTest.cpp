// Tests of the game's course: the end of a normal game, the cleared-board line, and the speed game's rules
// against a clock the test sets.
#include "model/Game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/Board.h"
#include "model/GameState.h"
#include "model/HighScores.h"
#include "model/Score.h"
#include "tests/model/BoardText.h"

namespace {

using GameTest = StartedGame<1>;

// The end's panel of a game played straight through to the score.
std::vector<NoticeLine> EndPanel(int score) {
  return {{NoticeKind::GameOver}, {NoticeKind::FinalScore, score}, {NoticeKind::NewGameHint}};
}

TEST_F(GameTest, NormalGameEndsWhenAPressLeavesTilesAndNoMove) {
  SetLowerRows({"aab"});
  std::memcpy(ScoreText, "0001000", 7);
  Press(0, 0);
  EXPECT_TRUE(game.IsOver());
  EXPECT_EQ(game.Notice(0), (BoardNotice{.line = {NoticeKind::GameOver}, .endPanel = EndPanel(1004)}));
  EXPECT_EQ(game.TakeFinished(), (FinishedGame{NormalCategory, 1004, 1, 0}));
  EXPECT_EQ(game.TakeFinished(), std::nullopt);  // recorded once

  // Later presses, on the tile left or anywhere else, change nothing and end nothing again.
  const Snapshot over = Take();
  Press(0, 0);
  game.AfterPress(0);
  EXPECT_EQ(Take(), over);
  EXPECT_EQ(game.TakeFinished(), std::nullopt);
  EXPECT_EQ(game.Notice(0).line, NoticeLine{NoticeKind::GameOver});

  EXPECT_FALSE(game.StartNormal());
  EXPECT_FALSE(game.IsOver());
  EXPECT_EQ(game.Notice(0), BoardNotice{});
  EXPECT_EQ(std::string(ScoreText), "0000000");
}

TEST_F(GameTest, ClearedBoardShowsTheNewLevelAndBonusUntilTheNextPress) {
  SetLowerRows({"aa"});
  std::srand(5);
  Press(0, 0);
  EXPECT_FALSE(game.IsOver());
  EXPECT_EQ(std::string(LevelDigit), "2");
  EXPECT_EQ(std::string(ScoreText), "0005004");
  EXPECT_EQ(game.Notice(0), (BoardNotice{.line = {NoticeKind::LevelCleared, 2},
                                         .banner = {NoticeKind::LevelReached, 2},
                                         .bannerDetail = {NoticeKind::Bonus, 5000}}));
  game.EndBanner();  // the moment over the board is short; the line stays
  EXPECT_EQ(game.Notice(0), (BoardNotice{.line = {NoticeKind::LevelCleared, 2}}));

  game.AfterPress(0);  // a press on no cell and no button
  EXPECT_EQ(game.Notice(0), BoardNotice{});
}

// The finished game plays the normal game exactly as the bare turn does: the same presses from the same seed
// give the same board, level and score after every press.
TEST_F(GameTest, NormalGamePlaysAsPlayTurnAndCheckLevelAdvance) {
  for (const unsigned seed : {3u, 17u}) {
    Snapshot bare[200];
    std::srand(seed);
    NewGame();
    for (int i = 0; i < 200; ++i) {
      PlayTurn(i * 7 % BoardRows, i * 5 % BoardColumns);
      CheckLevelAdvance();
      bare[i] = Take();
    }
    std::srand(seed);
    game.StartNormal();
    game.AfterPress(0);
    for (int i = 0; i < 200; ++i) {
      Press(i * 7 % BoardRows, i * 5 % BoardColumns);
      ASSERT_EQ(Take(), bare[i]) << "seed " << seed << ", press " << i;
    }
  }
}

TEST_F(GameTest, SpeedGameIsDealtCoveredAndTheFirstPressOnlyUncovers) {
  std::memcpy(ScoreText, "0012345", 7);
  std::srand(11);
  EXPECT_FALSE(game.StartSpeed(3, 2));
  game.AfterPress(1000);
  EXPECT_EQ(std::string(LevelDigit), "3");
  EXPECT_EQ(std::string(ScoreText), "0000000");
  EXPECT_FALSE(BoardIsStuck());
  EXPECT_TRUE(game.BoardCovered());
  EXPECT_EQ(game.Notice(1000), (BoardNotice{.clock = "2:00",
                                            .cover = {NoticeKind::ClickToStart},
                                            .coverDetail = {NoticeKind::SpeedLevelAndTime, 3, 2}}));
  EXPECT_EQ(game.MsUntilRepaint(1000), std::nullopt);  // no timer before the clock runs

  const Snapshot dealt = Take();
  Press(0, 0, 5000);
  EXPECT_EQ(Take(), dealt);
  EXPECT_FALSE(game.BoardCovered());
  EXPECT_EQ(game.Notice(5400), (BoardNotice{.clock = "2:00"}));
  EXPECT_EQ(game.MsUntilRepaint(5400), 600u);
  EXPECT_EQ(game.Notice(6000).clock, "1:59");
}

TEST_F(GameTest, SpeedGameDealsAStuckBoardAfreshWithTheScoreKept) {
  game.StartSpeed(2, 1);
  Press(0, 0, 0);  // uncovers
  SetLowerRows({"aab"});
  std::memcpy(ScoreText, "0000300", 7);
  std::srand(23);
  Press(0, 0, 100);
  EXPECT_FALSE(game.IsOver());
  EXPECT_EQ(std::string(LevelDigit), "2");
  EXPECT_EQ(std::string(ScoreText), "0000304");
  EXPECT_EQ(game.Notice(100).line, NoticeLine{NoticeKind::NewBoard});
  EXPECT_EQ(game.TakeFinished(), std::nullopt);

  // The board is the deal at level 2 that the random numbers give after the press.
  const BoardText dealt = ReadBoard();
  std::srand(23);
  DealBoard(2, BoardRows, BoardColumns);
  EXPECT_EQ(ReadBoard(), dealt);
}

TEST_F(GameTest, SpeedGameMovesOnFromAClearedBoard) {
  game.StartSpeed(1, 5);
  Press(0, 0, 0);
  SetLowerRows({"bbb"});
  std::memcpy(ScoreText, "0000100", 7);
  Press(0, 1, 1000);
  EXPECT_EQ(std::string(LevelDigit), "2");
  EXPECT_EQ(std::string(ScoreText), "0005109");
  EXPECT_EQ(game.Notice(1000), (BoardNotice{.line = {NoticeKind::LevelCleared, 2},
                                            .clock = "4:59",
                                            .banner = {NoticeKind::LevelReached, 2},
                                            .bannerDetail = {NoticeKind::Bonus, 5000}}));
}

TEST_F(GameTest, PauseCoversTheBoardAndStopsTheClockUntilAPressResumes) {
  game.StartSpeed(1, 2);
  Press(0, 0, 10000);
  game.Pause(40000);  // 30 s played
  EXPECT_TRUE(game.BoardCovered());
  EXPECT_EQ(game.Notice(500000), (BoardNotice{.clock = "1:30",
                                              .cover = {NoticeKind::Paused},
                                              .coverDetail = {NoticeKind::SpeedLevelAndTime, 1, 2}}));
  EXPECT_EQ(game.MsUntilRepaint(500000), std::nullopt);

  const Snapshot paused = Take();
  Press(0, 0, 500000);  // resumes without playing
  EXPECT_EQ(Take(), paused);
  EXPECT_FALSE(game.BoardCovered());
  EXPECT_EQ(game.Notice(500250).clock, "1:30");
  EXPECT_EQ(game.MsUntilRepaint(500250), 750u);
  EXPECT_EQ(game.Notice(501000).clock, "1:29");

  game.Pause(501000);
  game.Pause(502000);  // a second pause changes nothing
  Press(0, 0, 600000);
  EXPECT_EQ(game.Notice(600000).clock, "1:29");
}

TEST_F(GameTest, SpeedGameEndsAtZeroAfterThePressUnderWay) {
  game.StartSpeed(4, 1);
  Press(0, 0, 0);
  SetLowerRows({"cc"});
  std::srand(9);
  Press(0, 0, 59999);  // the last millisecond: the press counts, clear and bonus included
  EXPECT_FALSE(game.IsOver());
  EXPECT_EQ(std::string(LevelDigit), "5");
  EXPECT_EQ(std::string(ScoreText), "0005004");
  EXPECT_EQ(game.MsUntilRepaint(59999), 1u);

  game.Tick(60000);
  EXPECT_TRUE(game.IsOver());
  EXPECT_EQ(game.Notice(60000),
            (BoardNotice{.line = {NoticeKind::GameOver}, .clock = "0:00", .endPanel = EndPanel(5004)}));
  EXPECT_EQ(game.MsUntilRepaint(60000), std::nullopt);
  EXPECT_EQ(game.TakeFinished(), (FinishedGame{SpeedCategory(1), 5004, 5, 4}));

  const Snapshot over = Take();
  game.Pause(61000);
  EXPECT_FALSE(game.BoardCovered());  // the ended board stays in view
  for (int c = 0; c < BoardColumns; ++c) {
    Press(0, c, 61000 + c);
  }
  game.Tick(70000);
  EXPECT_EQ(Take(), over);
  EXPECT_EQ(game.TakeFinished(), std::nullopt);
  EXPECT_FALSE(game.StartSpeed(4, 1));  // an ended speed game is not abandoned by the next one
}

TEST_F(GameTest, APressAfterTheTimeRanOutPlaysNothingAndEndsTheGame) {
  game.StartSpeed(1, 1);
  Press(0, 0, 0);
  SetLowerRows({"aa"});
  const Snapshot before = Take();
  Press(0, 0, 60000);  // the timer has not fired yet
  EXPECT_EQ(Take(), before);
  EXPECT_TRUE(game.IsOver());
  EXPECT_EQ(game.TakeFinished(), (FinishedGame{SpeedCategory(1), 0, 1, 1}));
}

TEST_F(GameTest, StartingAnyGameDuringASpeedGameEndsItUnrecorded) {
  EXPECT_FALSE(game.StartNormal());  // a normal game is simply left
  EXPECT_FALSE(game.StartSpeed(1, 10));
  EXPECT_TRUE(game.StartSpeed(2, 10));  // covered, not started: still a game
  EXPECT_EQ(game.Category(), "speed-10");
  Press(0, 0, 0);
  Press(1, 1, 1000);
  EXPECT_TRUE(game.StartNormal());
  EXPECT_EQ(game.Kind(), GameKind::Normal);
  EXPECT_EQ(game.Category(), "normal");
  EXPECT_EQ(game.TakeFinished(), std::nullopt);
  EXPECT_EQ(game.Notice(2000), BoardNotice{});
  EXPECT_EQ(std::string(LevelDigit), "1");
}

}  // namespace
