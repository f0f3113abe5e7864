// Tests of the game state and turn: new game, presses, level advance, stuck boards, the start before a deal.
#include "model/GameState.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "model/Board.h"
#include "model/Score.h"
#include "tests/model/BoardText.h"

namespace {

// Re-seeds rand and replays the deal: each cell, row by row from the bottom row r=0, must hold 'a'
// + rand() % colours. With 3 colours the letters are 'a' to 'c'. Any rand call between seeding and
// dealing would break the match.
void ExpectDealtFromSeed(unsigned seed, int colours) {
  ASSERT_EQ(Board.RowCount(), BoardRows);
  ASSERT_EQ(Board.ColumnCount(), BoardColumns);
  std::srand(seed);
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardColumns; ++c) {
      ASSERT_EQ(Board[r][c], static_cast<char>('a' + std::rand() % colours)) << r << "," << c;
    }
  }
}

// Every test starts from the state before start-up, as a fresh process would.
class GameStateTest : public testing::Test {
 protected:
  // All tests in the process share these globals, so each test resets them to the pre-start state:
  // an empty board, a zeroed level text, a reset score and a sound flag of 1.
  void SetUp() override {
    Board.Resize(0, 0);
    std::memset(LevelDigit, 0, sizeof LevelDigit);
    ResetScore();
    SoundFlag = 1;
  }
};

using GameStateDeathTest = GameStateTest;

TEST_F(GameStateDeathTest, StaticObjectsStartNotStarted) {
  // The threadsafe style runs this test in a fresh copy of the process, before any test changed a thing.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits 0 only if all five globals hold their fresh values; exit code 2 fails the
  // match.
  EXPECT_EXIT(
      {
        const bool fresh = Board.RowCount() == 0 && Board.ColumnCount() == 0 && LevelDigit[0] == '\0' &&
                           std::string(ScoreText) == "0000000" && SoundFlag == 1;
        std::exit(fresh ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(GameStateTest, NothingBeforeTheFirstDeal) {
  std::memcpy(ScoreText, "0000042", 7);
  // Before the first deal the board is 0x0, so neither the turn nor the level check may deal a
  // board or change the score.
  PlayTurn(0, 0);
  CheckLevelAdvance();
  EXPECT_EQ(Board.RowCount(), 0);
  EXPECT_EQ(std::string(LevelDigit), "");
  EXPECT_EQ(std::string(ScoreText), "0000042");
}

TEST_F(GameStateTest, NewGameStartsLevelOneAtZero) {
  SetLevel(7);
  std::memcpy(ScoreText, "0123456", 7);
  SetChessboard();

  std::srand(99);
  // Old level, score and board are all set beforehand, so a passing test shows NewGame replaces
  // all three. Seed 99 lets the level-1 deal be checked cell by cell with 3 colours.
  NewGame();
  EXPECT_EQ(std::string(LevelDigit), "1");
  EXPECT_EQ(std::string(ScoreText), "0000000");
  ExpectDealtFromSeed(99, 3);
}

TEST_F(GameStateTest, PressScoresTheSquareOfTheGroup) {
  SetChessboard();
  SetLevel(1);
  // These five cells form an L of 'a' inside the chessboard, so pressing any of them removes all
  // five for 5*5 = 25 points.
  const int group[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}};
  for (const auto& cell : group) {
    Board[cell[0]][cell[1]] = 'a';
  }
  PlayTurn(2, 2);
  EXPECT_EQ(std::string(ScoreText), "0000025");
  // Column 2 lost three tiles, so its top cell must now be empty.
  EXPECT_EQ(Board[BoardRows - 1][2], '0');
}

TEST_F(GameStateTest, PressOnALoneTileOrOutsideChangesNothing) {
  SetChessboard();
  Board[6][6] = 'a';
  Board[6][7] = 'a';
  SetLevel(3);
  std::memcpy(ScoreText, "0000500", 7);
  const Snapshot before = Take();

  // The presses are two lone tiles, [0][0] and [11][17], and four coordinates just outside the
  // board. The matching pair at [6][6] and [6][7] keeps the board from being stuck, yet none of
  // these presses may change anything.
  const int presses[][2] = {{0, 0}, {11, 17}, {12, 0}, {0, 18}, {-1, 3}, {3, -1}};
  for (const auto& press : presses) {
    PlayTurn(press[0], press[1]);
    CheckLevelAdvance();
    EXPECT_EQ(Take(), before) << press[0] << "," << press[1];
  }
}

TEST_F(GameStateTest, StuckBoardStaysUntilANewGame) {
  // In the bottom rows bab and ab no two touching tiles match, so every press on every cell must
  // leave the board, level and score unchanged.
  SetBoard({"000000000000000000", "000000000000000000", "000000000000000000", "000000000000000000",
            "000000000000000000", "000000000000000000", "000000000000000000", "000000000000000000",
            "000000000000000000", "000000000000000000", "ab0000000000000000", "bab000000000000000"});
  SetLevel(2);
  std::memcpy(ScoreText, "0001000", 7);
  const Snapshot before = Take();

  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardColumns; ++c) {
      PlayTurn(r, c);
      CheckLevelAdvance();
    }
  }
  EXPECT_EQ(Take(), before);

  NewGame();
  EXPECT_EQ(std::string(LevelDigit), "1");
  EXPECT_EQ(std::string(ScoreText), "0000000");
}

TEST_F(GameStateTest, ClearingTheLastTilesRaisesTheLevelInTheSamePress) {
  SetBoard({"000000000000000000", "000000000000000000", "000000000000000000", "000000000000000000",
            "000000000000000000", "000000000000000000", "000000000000000000", "000000000000000000",
            "000000000000000000", "000000000000000000", "cc0000000000000000", "cc0000000000000000"});
  SetLevel(1);
  std::memcpy(ScoreText, "0000100", 7);

  // Seeding right before the press lets ExpectDealtFromSeed(7, 4) check the level-2 deal.
  std::srand(7);
  // The 2x2 group of four scores 4*4 = 16 points, and the board it leaves empty deals the next
  // level.
  PlayTurn(1, 0);
  CheckLevelAdvance();
  EXPECT_EQ(std::string(ScoreText), "0005116");  // 16 for the group, then 5000
  EXPECT_EQ(std::string(LevelDigit), "2");
  ExpectDealtFromSeed(7, 4);
}

struct AdvanceCase {
  int level;
  const char* next;
  int colours;
};

void PrintTo(const AdvanceCase& advance, std::ostream* out) {
  *out << "level " << advance.level;
}

// LevelAdvanceTest reuses GameStateTest's SetUp, so each case starts from the fresh globals.
class LevelAdvanceTest : public GameStateTest, public testing::WithParamInterface<AdvanceCase> {};

TEST_P(LevelAdvanceTest, EmptyBoardDealsTheNextLevel) {
  const AdvanceCase& advance = GetParam();
  Board.Resize(BoardRows, BoardColumns);
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardColumns; ++c) {
      Board[r][c] = '0';
    }
  }
  // Level 0 is kept away from SetLevel, which would write 1; the zeroed text from SetUp stays.
  if (advance.level > 0) {
    SetLevel(advance.level);
  }

  std::srand(3);
  CheckLevelAdvance();
  EXPECT_EQ(std::string(LevelDigit), advance.next);
  EXPECT_EQ(CurrentLevel(), std::atoi(advance.next));
  // The 5000 bonus is added to the zero score that SetUp left.
  EXPECT_EQ(std::string(ScoreText), "0005000");
  ExpectDealtFromSeed(3, advance.colours);
}

// Levels go on as decimal numbers and keep six colours; 0 stands for a level text never set.
INSTANTIATE_TEST_SUITE_P(Levels, LevelAdvanceTest,
                         testing::Values(AdvanceCase{1, "2", 4}, AdvanceCase{3, "4", 6},
                                         AdvanceCase{9, "10", 6}, AdvanceCase{99, "100", 6},
                                         AdvanceCase{INT_MAX - 1, "2147483647", 6},
                                         AdvanceCase{INT_MAX, "2147483647", 6}, AdvanceCase{0, "1", 3}),
                         [](const testing::TestParamInfo<AdvanceCase>& info) {
                           // The cases expect 3 colours at level 1, 4 at level 2 and 6 from level
                           // 4 onward. Both INT_MAX - 1 and INT_MAX must advance to 2147483647.
                           return "From" + std::to_string(info.param.level);
                         });

TEST_F(GameStateTest, LevelTextIsDecimal) {
  // With the zeroed text left by SetUp, CurrentLevel reads 0.
  EXPECT_EQ(CurrentLevel(), 0);
  SetLevel(1);
  EXPECT_EQ(std::string(LevelDigit), "1");
  SetLevel(12345);
  EXPECT_EQ(std::string(LevelDigit), "12345");
  EXPECT_EQ(CurrentLevel(), 12345);
  SetLevel(INT_MAX);
  EXPECT_EQ(std::string(LevelDigit), "2147483647");
  SetLevel(0);
  EXPECT_EQ(std::string(LevelDigit), "1");
}

}  // namespace
