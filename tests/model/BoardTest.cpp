// Tests of the board's rules: the deal, removable cells, removing a group and settling.
#include "model/Board.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "tests/model/BoardText.h"

namespace {

class BoardTest : public testing::Test {
 protected:
  // Shrinking the shared Board to 0 x 0 keeps one test's cells from reaching the next test.
  void TearDown() override { Board.Resize(0, 0); }
};

// rows and columns are the size passed to DealBoard; colours is how many letters from 'a' upward
// the deal may draw.
struct DealCase {
  int level;
  int rows;
  int columns;
  int colours;
};

void PrintTo(const DealCase& deal, std::ostream* out) {
  *out << "level " << deal.level << ", " << deal.rows << " x " << deal.columns;
}

// Test names allow only letters, digits and '_'.
std::string LevelName(int level) {
  // Negating through long long avoids overflow for INT_MIN. For -7 this gives "Minus7", so the
  // test is named "LevelMinus7_2x2".
  return level < 0 ? "Minus" + std::to_string(-static_cast<long long>(level)) : std::to_string(level);
}

class DealTest : public BoardTest, public testing::WithParamInterface<DealCase> {};

// Reseeding with the same seed and replaying rand() pins down the order: one draw per cell, row 0
// first, columns in order. Each draw gives 'a' + rand() % colours, so with 3 colours every cell is
// one of 'a' to 'c'. Two seeds guard against a lucky match.
TEST_P(DealTest, OneDrawPerCellRowZeroFirst) {
  const DealCase& deal = GetParam();
  for (unsigned seed : {1u, 20240613u}) {
    std::srand(seed);
    DealBoard(deal.level, deal.rows, deal.columns);
    ASSERT_EQ(Board.RowCount(), deal.rows);
    ASSERT_EQ(Board.ColumnCount(), deal.columns);

    std::srand(seed);
    for (int r = 0; r < deal.rows; ++r) {
      for (int c = 0; c < deal.columns; ++c) {
        const char expected = static_cast<char>('a' + std::rand() % deal.colours);
        ASSERT_EQ(Board[r][c], expected) << "cell " << r << "," << c << " seed " << seed;
      }
    }
  }
}

// Never more colours than 'a' .. 'f', which have pictures.
INSTANTIATE_TEST_SUITE_P(Levels, DealTest,
                         testing::Values(DealCase{1, 12, 18, 3}, DealCase{2, 12, 18, 4},
                                         DealCase{3, 12, 18, 5}, DealCase{4, 12, 18, 6},
                                         DealCase{5, 12, 18, 6}, DealCase{10, 12, 18, 6},
                                         DealCase{INT_MAX, 12, 18, 6}, DealCase{1, 3, 5, 3},
                                         DealCase{0, 2, 2, 2}, DealCase{-7, 2, 2, 1}),
                         [](const testing::TestParamInfo<DealCase>& info) {
                           const DealCase& deal = info.param;
                           // Produces names such as "Level1_12x18"; INT_MAX is spelled out in
                           // digits.
                           return "Level" + LevelName(deal.level) + "_" + std::to_string(deal.rows) + "x" +
                                  std::to_string(deal.columns);
                         });

// Starting from a 2 x 3 board of '0', a level-1 deal must reach full size and leave only 'a' to
// 'c', so no earlier cell survives.
TEST_F(BoardTest, DealReplacesEveryCellAndSize) {
  SetBoard({"000", "000"});
  DealBoard(1, BoardRows, BoardColumns);
  ASSERT_EQ(Board.RowCount(), BoardRows);
  for (const std::string& row : ReadBoard()) {
    EXPECT_EQ(row.find_first_not_of("abc"), std::string::npos) << row;
  }
}

TEST_F(BoardTest, RemovableCellsCountWholeGroups) {
  // The chessboard has no two equal orthogonal neighbours, so nothing can be removed.
  SetChessboard();
  EXPECT_EQ(CountRemovableCells(), 0);

  Board[4][7] = 'a';
  Board[4][8] = 'a';
  EXPECT_EQ(CountRemovableCells(), 2);
  EXPECT_TRUE(HasSameNeighbour(4, 7));
  EXPECT_TRUE(HasSameNeighbour(4, 8));
  EXPECT_FALSE(HasSameNeighbour(4, 6));

  SetBoard({"a0", "aa"});
  EXPECT_EQ(CountRemovableCells(), 3);
  // The '0' in the text is the cell at (1,1).
  EXPECT_FALSE(HasSameNeighbour(1, 1)) << "an empty cell is never removable";
}

TEST_F(BoardTest, NothingHappensWithoutASameNeighbour) {
  // No two equal letters touch orthogonally. Each press, including the one on the empty cell, must
  // remove nothing and change nothing.
  SetBoard({"b0", "ab", "ba"});
  const BoardText before = ReadBoard();
  const std::pair<int, int> cells[] = {{0, 0}, {1, 1}, {2, 1}, {0, 1}, {2, 0}};
  for (const auto& [row, column] : cells) {
    EXPECT_EQ(RemoveGroupAt(row, column), 0) << row << "," << column;
    EXPECT_EQ(ReadBoard(), before);
  }
}

TEST_F(BoardTest, WorkedExampleThreeByThree) {
  SetBoard({"abc", "abb", "cab"});

  CheckedMatrix<char> copy(Board);
  int removed = 0;
  // FloodClear on a copy only empties the four connected 'b' cells, leaving the gaps in place.
  // RemoveGroupAt also settles: in the right column, text "c", "b", "b" becomes "c", "0", "0", and
  // after settling the 'c' falls to give "0", "0", "c".
  FloodClear(copy, 1, 1, 'b', ' ', removed);
  EXPECT_EQ(removed, 4);
  EXPECT_EQ(ReadBoard(copy), (BoardText{"a0c", "a00", "ca0"}));

  EXPECT_EQ(RemoveGroupAt(1, 1), 4);
  EXPECT_EQ(ReadBoard(), (BoardText{"a00", "a00", "cac"}));
}

TEST_F(BoardTest, EmptyMiddleColumnClosesUp) {
  // Removing the two middle 'b' cells empties column 1. Column 2 then moves left into it, and the
  // last column is left empty.
  SetBoard({"aba", "aba"});
  EXPECT_EQ(RemoveGroupAt(0, 1), 2);
  EXPECT_EQ(ReadBoard(), (BoardText{"aa0", "aa0"}));
}

TEST_F(BoardTest, TilesAboveARemovedPairFallTwoRows) {
  SetChessboard();
  // Every cell in column 9 from row 5 up takes the tile two rows higher, and the two topmost cells
  // become empty; for example, (5,9) takes before[7][9]. Tiles therefore fall toward row 0.
  Board[5][9] = 'a';
  Board[6][9] = 'a';
  const CheckedMatrix<char> before(Board);

  EXPECT_EQ(RemoveGroupAt(5, 9), 2);
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardColumns; ++c) {
      char expected = before[r][c];
      if (c == 9 && r >= 5) {
        expected = r + 2 < BoardRows ? before[r + 2][c] : '0';
      }
      EXPECT_EQ(Board[r][c], expected) << r << "," << c;
    }
  }
}

TEST_F(BoardTest, WholeColumnsMoveTheRestLeftInOneSettling) {
  SetChessboard();
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 3; c <= 5; ++c) {
      Board[r][c] = 'a';
    }
  }
  const CheckedMatrix<char> before(Board);

  // Three full columns of 12 rows make 36 cells. Every column from 3 on takes the tile from three
  // columns to its right, and the last three (15 to 17 of 18) end up empty, all in one removal.
  EXPECT_EQ(RemoveGroupAt(7, 4), 36);
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardColumns; ++c) {
      const char expected = c < 3 ? before[r][c] : c < 15 ? before[r][c + 3] : '0';
      EXPECT_EQ(Board[r][c], expected) << r << "," << c;
    }
  }
}

// A group of 'a' laid into the chessboard, pressed at one of its cells, and where each cell should end up.
struct EdgeCase {
  const char* name;
  // inGroup picks the cells overwritten with 'a'; removed is the count RemoveGroupAt must return.
  std::function<bool(int, int)> inGroup;
  int pressRow;
  int pressColumn;
  int removed;
  // The cell of the board before the press that lands on (row, column), or none for an empty cell.
  std::function<std::pair<int, int>(int, int)> source;
};

void PrintTo(const EdgeCase& edge, std::ostream* out) {
  *out << edge.name;
}

class EdgeGroupTest : public BoardTest, public testing::WithParamInterface<EdgeCase> {};

// Laying the group over the chessboard and pressing the given cell must remove exactly the group.
// Every cell must then hold the tile that source names, with None meaning empty; ASSERT stops at
// the first wrong cell.
TEST_P(EdgeGroupTest, RemovedWithoutLeavingTheBoard) {
  const EdgeCase& edge = GetParam();
  SetChessboard();
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardColumns; ++c) {
      if (edge.inGroup(r, c)) {
        Board[r][c] = 'a';
      }
    }
  }
  const CheckedMatrix<char> before(Board);

  EXPECT_EQ(RemoveGroupAt(edge.pressRow, edge.pressColumn), edge.removed);
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardColumns; ++c) {
      const auto [fromRow, fromColumn] = edge.source(r, c);
      const char expected = fromRow < 0 ? '0' : before[fromRow][fromColumn];
      ASSERT_EQ(Board[r][c], expected) << r << "," << c;
    }
  }
}

constexpr int Top = BoardRows - 1;
constexpr int Right = BoardColumns - 1;
// A row of -1 marks an empty cell; the test checks only fromRow < 0.
constexpr std::pair<int, int> None{-1, -1};

bool OnBorder(int r, int c) {
  return r == 0 || r == Top || c == 0 || c == Right;
}

// Once the whole border is gone, everything falls one row and moves left one column, so (r, c)
// takes (r + 1, c + 1). Row Top - 1 and column Right - 1 would draw from the border, so they
// become empty; with 12 x 18, (0,0) takes (1,1), while (10,5) is None.
std::pair<int, int> InsideOfBorder(int r, int c) {
  return r < Top - 1 && c < Right - 1 ? std::pair{r + 1, c + 1} : None;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EdgeGroupTest,
    testing::Values(EdgeCase{"BottomRow", [](int r, int) { return r == 0; }, 0, 5, BoardColumns,
                             [](int r, int c) {
                               // With the bottom row gone, every column falls by one and the top
                               // row empties.
                               return r < Top ? std::pair{r + 1, c} : None;
                             }},
                    EdgeCase{"TopRow", [](int r, int) { return r == Top; }, Top, Right, BoardColumns,
                             [](int r, int c) {
                               // With the top row gone, nothing moves; only that row is left
                               // empty.
                               return r < Top ? std::pair{r, c} : None;
                             }},
                    EdgeCase{"LeftColumn", [](int, int c) { return c == 0; }, Top, 0, BoardRows,
                             [](int r, int c) {
                               // With column 0 gone, every column shifts left by one and the
                               // rightmost column empties.
                               return c < Right ? std::pair{r, c + 1} : None;
                             }},
                    EdgeCase{"RightColumn", [](int, int c) { return c == Right; }, 0, Right, BoardRows,
                             [](int r, int c) {
                               // With the right column gone, nothing moves; only that column is
                               // left empty.
                               return c < Right ? std::pair{r, c} : None;
                             }},
                    EdgeCase{"BorderFromBottomLeft", OnBorder, 0, 0, 2 * BoardColumns + 2 * (BoardRows - 2),
                             InsideOfBorder},
                    EdgeCase{"BorderFromTopRight", OnBorder, Top, Right,
                             2 * BoardColumns + 2 * (BoardRows - 2), InsideOfBorder},
                    EdgeCase{"WholeBoard", [](int, int) { return true; }, 6, 9, BoardRows* BoardColumns,
                             [](int, int) { return None; }}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

struct SettleCase {
  const char* name;
  BoardText before;
  BoardText after;
};

void PrintTo(const SettleCase& settle, std::ostream* out) {
  *out << settle.name;
}

class SettleTest : public BoardTest, public testing::WithParamInterface<SettleCase> {};

// SettleBoard runs alone here, on a hand-made board with no removal first.
TEST_P(SettleTest, Settles) {
  SetBoard(GetParam().before);
  SettleBoard();
  EXPECT_EQ(ReadBoard(), GetParam().after);
}

// Closing columns makes one sweep per row and does not look again at a column that has just moved in,
// so boards of few rows can keep gaps; the game's 12 rows close every gap of its 18 columns.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, SettleTest,
    testing::Values(
        SettleCase{"OneRowOneSweep", {"00a"}, {"0a0"}}, SettleCase{"OneRowLongGap", {"000a"}, {"0a00"}},
        SettleCase{"TwoRowsTwoSweeps", {"0000", "000a"}, {"0000", "a000"}},
        SettleCase{"TwelveRowsCloseEighteenColumns",
                   {"000000000000000000", "000000000000000000", "000000000000000000", "000000000000000000",
                    "000000000000000000", "000000000000000000", "000000000000000000", "000000000000000000",
                    "000000000000000000", "000000000000000000", "00000000000000000b", "00000000000000000a"},
                   {"000000000000000000", "000000000000000000", "000000000000000000", "000000000000000000",
                    "000000000000000000", "000000000000000000", "000000000000000000", "000000000000000000",
                    "000000000000000000", "000000000000000000", "b00000000000000000", "a00000000000000000"}},
        SettleCase{"GapsInAColumnCloseInOrder", {"b", "0", "a", "0"}, {"0", "0", "b", "a"}},
        SettleCase{"EmptyBoard", {}, {}}),
    [](const testing::TestParamInfo<SettleCase>& info) { return std::string(info.param.name); });

TEST_F(BoardTest, ColoursPerLevel) {
  // Every pair fits level + 2 held between 1 and 6: 4 gives 6, INT_MAX stays capped at 6, 0 gives
  // 2, and INT_MIN floors at 1.
  const std::pair<int, int> cases[] = {{1, 3}, {2, 4}, {4, 6}, {5, 6}, {INT_MAX, 6}, {0, 2}, {INT_MIN, 1}};
  for (const auto& [level, colours] : cases) {
    EXPECT_EQ(TileColoursForLevel(level), colours) << level;
  }
}

}  // namespace
