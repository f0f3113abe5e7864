// Tests of undo and redo: every position from the deal back and forth exactly, across level clears, and the
// games where there is none (a new game forgets, the speed game refuses), and of a group's worth shown
// before the press.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/Board.h"
#include "model/Game.h"
#include "model/GameState.h"
#include "model/Score.h"
#include "tests/model/BoardText.h"

namespace {

using Cell = std::pair<int, int>;  // row (0 at the bottom), column

struct UndoCase {
  const char* name;
  BoardText lowerRows;  // empty: the seed's deal
  std::vector<Cell> presses;
  int movesKept;  // positions after the deal that Undo can reach back through
};

const UndoCase UndoCases[] = {
    // Every press removes a group; none is a lone tile.
    {"Removals", {"aabbcc", "aabbcc"}, {{0, 0}, {0, 0}, {0, 0}}, 3},
    // A lone tile's press changes nothing and is no move to undo.
    {"LoneTilePressIsNoMove", {"abba"}, {{0, 0}, {0, 1}, {0, 0}}, 2},
    // The last group clears the board: the level, the bonus and the next level's random deal come back
    // exactly.
    {"LevelClear", {"bb", "aa"}, {{0, 0}, {0, 0}}, 2},
    // A real deal, played at its first group again and again.
    {"DealtBoard", {}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0},
};

class UndoTable : public testing::TestWithParam<UndoCase> {};

TEST_P(UndoTable, UndoGoesBackToTheDealAndRedoForwardToTheEndExactly) {
  const UndoCase& c = GetParam();
  DealFirstBoard(7);
  if (!c.lowerRows.empty()) {
    SetLowerRows(c.lowerRows);
  }
  Game game;
  std::vector<Snapshot> seen{Take()};
  for (const Cell& press : c.presses) {
    // A press on a lone tile or an empty cell is no move: Redo and Undo stay as they were.
    const bool moves = GroupSizeAt(press.first, press.second) >= 2;
    PressCell(game, press.first, press.second);
    if (moves) {
      seen.push_back(Take());
    }
    if (game.IsOver()) {
      break;
    }
  }
  if (c.movesKept != 0) {
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.movesKept) + 1);
  }
  EXPECT_EQ(game.CanUndo(), seen.size() > 1);
  EXPECT_FALSE(game.CanRedo());

  for (std::size_t i = seen.size() - 1; i > 0; --i) {
    ASSERT_TRUE(game.Undo()) << "undo to position " << i - 1;
    EXPECT_EQ(Take(), seen[i - 1]) << "undo to position " << i - 1;
    EXPECT_FALSE(game.IsOver());
  }
  EXPECT_FALSE(game.CanUndo());
  EXPECT_FALSE(game.Undo());
  EXPECT_EQ(Take(), seen[0]);

  for (std::size_t i = 1; i < seen.size(); ++i) {
    ASSERT_TRUE(game.Redo()) << "redo to position " << i;
    EXPECT_EQ(Take(), seen[i]) << "redo to position " << i;
  }
  EXPECT_FALSE(game.CanRedo());
  EXPECT_FALSE(game.Redo());
  EXPECT_TRUE(game.UndoWasUsed() || seen.size() == 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoTable, testing::ValuesIn(UndoCases),
                         [](const testing::TestParamInfo<UndoCase>& info) { return info.param.name; });

using UndoTest = StartedGame<3>;

TEST_F(UndoTest, ANewMoveAfterUndoEndsRedo) {
  SetLowerRows({"aabbcc"});
  Press(0, 0);
  Press(0, 0);
  ASSERT_TRUE(game.Undo());
  EXPECT_TRUE(game.CanRedo());
  Press(0, 2);  // the 'cc' beside the 'bb' the undo brought back
  EXPECT_FALSE(game.CanRedo());
  EXPECT_EQ(ReadBoard().back(), "bb" + std::string(BoardColumns - 2, '0'));
}

TEST_F(UndoTest, ANewGameForgetsTheLastOnesMoves) {
  SetLowerRows({"aabbcc"});
  Press(0, 0);
  Press(0, 0);
  game.Undo();
  game.StartNormal();
  EXPECT_FALSE(game.CanUndo());
  EXPECT_FALSE(game.CanRedo());
  EXPECT_FALSE(game.UndoWasUsed());
}

TEST_F(UndoTest, TheSpeedGameHasNoUndo) {
  game.StartSpeed(1, 2);
  SetLowerRows({"aabbcc"});
  Press(0, 0, 0);  // uncovers and starts the clock
  Press(0, 0, 10);
  Press(0, 0, 20);
  const Snapshot played = Take();
  EXPECT_FALSE(game.CanUndo());
  EXPECT_FALSE(game.Undo());
  EXPECT_FALSE(game.Redo());
  EXPECT_EQ(Take(), played);
}

TEST_F(UndoTest, AGameEndedAfterUndoIsNotRankedAndSaysSo) {
  SetLowerRows({"aabb"});
  Press(0, 0);
  game.Undo();
  game.Redo();
  SetLowerRows({"ab"});
  Press(0, 0);  // a lone tile: the board is stuck, the game ends
  ASSERT_TRUE(game.IsOver());
  EXPECT_EQ(game.TakeFinished(), std::nullopt);
  EXPECT_EQ(game.Notice(0).line, NoticeLine{NoticeKind::GameOverUnranked});
  EXPECT_EQ(game.Notice(0).endPanel, (std::vector<NoticeLine>{{NoticeKind::GameOver},
                                                              {NoticeKind::FinalScore, 4},
                                                              {NoticeKind::Unranked},
                                                              {NoticeKind::NewGameHint}}));
}

TEST_F(UndoTest, UndoAtTheEndTakesBackTheLastMoveAndTheGameGoesOn) {
  SetLowerRows({"aab"});
  Press(0, 0);
  ASSERT_TRUE(game.IsOver());
  ASSERT_TRUE(game.TakeFinished().has_value());  // recorded as it ended, before any undo
  ASSERT_TRUE(game.Undo());
  EXPECT_FALSE(game.IsOver());
  EXPECT_EQ(game.Notice(0), BoardNotice{});
  ASSERT_TRUE(game.Redo());
  EXPECT_TRUE(game.IsOver());
  EXPECT_EQ(game.TakeFinished(), std::nullopt);  // never recorded twice, and not after an undo
}

TEST(GroupWorth, CountsTheGroupWithoutChangingTheBoardAndNamesNothingForALoneTile) {
  SetBoard({"abb0", "aab0", "caaa"});
  const BoardText before = ReadBoard();
  struct Case {
    int row, column, tiles;
    NoticeLine worth;
  } const cases[] = {
      {0, 1, 6, {NoticeKind::GroupWorth, 6, 36}},
      {2, 0, 6, {NoticeKind::GroupWorth, 6, 36}},
      {2, 1, 3, {NoticeKind::GroupWorth, 3, 9}},
      {0, 0, 1, {}},  // a lone tile
      {2, 3, 0, {}},  // an empty cell
      {5, 0, 0, {}},  // outside the board
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GroupSizeAt(c.row, c.column), c.tiles) << c.row << "," << c.column;
    EXPECT_EQ(GroupWorth(GroupSizeAt(c.row, c.column)), c.worth) << c.row << "," << c.column;
  }
  EXPECT_EQ(ReadBoard(), before);
  EXPECT_EQ(GroupWorth(12), (NoticeLine{NoticeKind::GroupWorth, 12, 144}));
}

}  // namespace
