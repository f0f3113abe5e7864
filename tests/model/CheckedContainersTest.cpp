// Tests of the checked vector and matrix: faults, resizing, assignment and deep copies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>

#include "model/CheckedMatrix.h"
#include "model/CheckedVector.h"

namespace {

// Fills a matrix so that every cell tells where it lies.
CheckedMatrix<char> NumberedMatrix(int rows, int columns) {
  CheckedMatrix<char> matrix;
  matrix.Resize(rows, columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Each cell gets 'A' plus its row-major position modulo 58, which keeps every letter between
      // 'A' and 'z'. For example, in a 12x18 matrix cell [1][2] is position 1*18+2 = 20, which
      // gives 'U'.
      matrix[r][c] = static_cast<char>('A' + (r * columns + c) % 58);
    }
  }
  return matrix;
}

// Checks that the top-left rows x columns block still holds the letters NumberedMatrix gave it.
// originalColumns is the width the matrix had when it was numbered, because a resize does not
// renumber cells and the expected position must be computed with the old width.
void ExpectNumberedPart(const CheckedMatrix<char>& matrix, int rows, int columns, int originalColumns) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      EXPECT_EQ(matrix[r][c], static_cast<char>('A' + (r * originalColumns + c) % 58)) << r << "," << c;
    }
  }
}

// One out-of-range access: access must end the process, and line is the exact single line it must
// write to stderr.
struct FaultCase {
  const char* name;
  std::function<void()> access;
  const char* line;
};

// Keeps test names and failure output readable.
void PrintTo(const FaultCase& fault, std::ostream* out) {
  *out << fault.name;
}

// Each case runs in a child process. The DeathTest suffix makes gtest run these suites before the
// others.
class CheckedContainersDeathTest : public testing::TestWithParam<FaultCase> {};

TEST_P(CheckedContainersDeathTest, BadIndexWritesOneLineAndExitsWithOne) {
  const FaultCase& fault = GetParam();
  // The anchors ^ and \n$ require stderr to hold exactly this one line and nothing else. The
  // expected lines contain no regex special characters, so they match literally. Exit code 1 rules
  // out abort or a signal.
  EXPECT_EXIT(fault.access(), testing::ExitedWithCode(1), std::string("^") + fault.line + "\n$");
}

// Reads land here so that the compiler cannot drop them.
volatile char Sink;

// The last argument names each instance after its case, so a failure shows as .../VectorPastEnd
// rather than a bare index.
INSTANTIATE_TEST_SUITE_P(
    Faults, CheckedContainersDeathTest,
    testing::Values(FaultCase{"VectorBelowZero",
                              [] {
                                CheckedVector<char> v(18);
                                // A length of 18 makes 0..17 the valid indices, so -1 is reported
                                // against max index 17.
                                v[-1] = 'a';
                              },
                              "Illegal vector index: -1 max index = 17"},
                    FaultCase{"VectorPastEnd",
                              [] {
                                CheckedVector<char> v(18);
                                v[18] = 'a';
                              },
                              "Illegal vector index: 18 max index = 17"},
                    FaultCase{"ReadOnlyVectorPastEnd",
                              [] {
                                const CheckedVector<char> v(18);
                                Sink = v[18];
                              },
                              "Illegal vector index: 18 max index = 17"},
                    FaultCase{"EmptyVector",
                              [] {
                                CheckedVector<int> v;
                                // A default vector has length 0, so even index 0 fails and the
                                // reported max index is -1.
                                v[0] = 1;
                              },
                              "Illegal vector index: 0 max index = -1"},
                    FaultCase{"EmptyMatrix",
                              [] {
                                CheckedMatrix<char> m;
                                Sink = m[0][0];
                              },
                              "Illegal matrix index: 0 max index = -1"},
                    FaultCase{"MatrixRowPastTop",
                              [] {
                                CheckedMatrix<char> m;
                                m.Resize(12, 18);
                                // The row index is checked first, against RowCount - 1 = 11, under
                                // the matrix message.
                                m[12][0] = 'a';
                              },
                              "Illegal matrix index: 12 max index = 11"},
                    FaultCase{"MatrixRowBelowZero",
                              [] {
                                CheckedMatrix<char> m;
                                m.Resize(12, 18);
                                Sink = m[-1][0];
                              },
                              "Illegal matrix index: -1 max index = 11"},
                    // A bad column is the row's own fault, told against the row's length.
                    FaultCase{"MatrixColumnPastEnd",
                              [] {
                                CheckedMatrix<char> m;
                                m.Resize(12, 18);
                                m[11][18] = 'a';
                              },
                              "Illegal vector index: 18 max index = 17"},
                    FaultCase{"ReadOnlyMatrixRow",
                              [] {
                                CheckedMatrix<char> source;
                                source.Resize(2, 2);
                                const CheckedMatrix<char>& m = source;
                                // Reading through a const reference goes through the const row
                                // accessor, which must report the same fault as the writable one.
                                Sink = m[2][0];
                              },
                              "Illegal matrix index: 2 max index = 1"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(CheckedContainersExitDeathTest, FaultEndsThroughExitSoStaticObjectsAreTornDown) {
  struct Farewell {
    ~Farewell() { std::cerr << "static objects torn down\n"; }
  };
  // The function-local static is built before the fault. Its destructor line must appear after the
  // fault message, which shows the fault ends through exit, because exit runs static destructors
  // and abort does not.
  EXPECT_EXIT(
      {
        static Farewell farewell;
        CheckedVector<char> v(2);
        v[5] = 'a';
      },
      testing::ExitedWithCode(1), "^Illegal vector index: 5 max index = 1\nstatic objects torn down\n$");
}

TEST(CheckedVectorTest, EveryIndexInsideIsUsable) {
  CheckedVector<char> v(18);
  ASSERT_EQ(v.Length(), 18);
  // Writing every index from 0 to 17 shows that no bounds check trips anywhere inside the range.
  for (int i = 0; i < 18; ++i) {
    v[i] = static_cast<char>('a' + i);
  }
  const CheckedVector<char>& readOnly = v;
  EXPECT_EQ(readOnly[0], 'a');
  EXPECT_EQ(readOnly[17], 'a' + 17);
}

TEST(CheckedVectorTest, RowsOfANewListStartEmpty) {
  // The elements are default-constructed, so each inner vector starts with length 0.
  CheckedVector<CheckedVector<char>> rows(3);
  ASSERT_EQ(rows.Length(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i].Length(), 0);
  }
}

TEST(CheckedVectorTest, ResizeKeepsTheLowestElements) {
  CheckedVector<int> v(5);
  for (int i = 0; i < 5; ++i) {
    v[i] = i * 10;
  }
  v.Resize(3);
  ASSERT_EQ(v.Length(), 3);
  EXPECT_EQ(v[2], 20);
  // After growing, only the kept elements 0..2 are checked; nothing is assumed about the values at
  // indices 3..5.
  v.Resize(6);
  ASSERT_EQ(v.Length(), 6);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[2], 20);
}

TEST(CheckedVectorTest, CopiesAreDeepBothWays) {
  CheckedVector<CheckedVector<char>> source(2);
  source[0].Resize(1);
  source[0][0] = 'a';

  // Copy construction and copy assignment must each get their own inner vectors: writes to either
  // copy leave the source at 'a', and the later write to the source leaves both copies alone.
  CheckedVector<CheckedVector<char>> constructed(source);
  CheckedVector<CheckedVector<char>> assigned;
  assigned = source;
  constructed[0][0] = 'x';
  assigned[0][0] = 'y';
  EXPECT_EQ(source[0][0], 'a');

  source[0][0] = 'z';
  EXPECT_EQ(constructed[0][0], 'x');
  EXPECT_EQ(assigned[0][0], 'y');

  const CheckedVector<CheckedVector<char>>& itself = assigned;
  // Self-assignment through a const alias must keep the length of 2 and the 'y'.
  assigned = itself;
  EXPECT_EQ(assigned.Length(), 2);
  EXPECT_EQ(assigned[0][0], 'y');
}

TEST(CheckedMatrixTest, DefaultIsEmpty) {
  const CheckedMatrix<char> m;
  EXPECT_EQ(m.RowCount(), 0);
  EXPECT_EQ(m.ColumnCount(), 0);
}

TEST(CheckedMatrixTest, ResizeToTheGameBoard) {
  CheckedMatrix<char> m;
  m.Resize(12, 18);
  EXPECT_EQ(m.RowCount(), 12);
  EXPECT_EQ(m.ColumnCount(), 18);
  // Every row must get the full column count, not only the first row.
  for (int r = 0; r < 12; ++r) {
    EXPECT_EQ(m[r].Length(), 18);
  }
}

TEST(CheckedMatrixTest, ResizeKeepsTheCellsWithLowestIndices) {
  CheckedMatrix<char> m = NumberedMatrix(12, 18);
  m.Resize(3, 4);
  ASSERT_EQ(m.RowCount(), 3);
  ASSERT_EQ(m.ColumnCount(), 4);
  // The kept cells were numbered with 18 columns, so cell [1][2] must still hold 'A'+20 even
  // though the matrix is now 4 wide.
  ExpectNumberedPart(m, 3, 4, 18);

  // Growing to 5x6 keeps the 3x4 block and gives the new row 4 the new width of 6.
  m.Resize(5, 6);
  ASSERT_EQ(m[4].Length(), 6);
  ExpectNumberedPart(m, 3, 4, 18);
}

TEST(CheckedMatrixTest, AssignmentTakesSizeAndContents) {
  const CheckedMatrix<char> big = NumberedMatrix(12, 18);
  const CheckedMatrix<char> small = NumberedMatrix(3, 4);

  CheckedMatrix<char> target;
  target = big;
  ASSERT_EQ(target.RowCount(), 12);
  ASSERT_EQ(target.ColumnCount(), 18);
  ExpectNumberedPart(target, 12, 18, 18);

  // Assigning a smaller matrix after a larger one must shrink both counts, not just overwrite the
  // first cells. The expected letters use width 4 because small was numbered 4 wide.
  target = small;
  ASSERT_EQ(target.RowCount(), 3);
  ASSERT_EQ(target.ColumnCount(), 4);
  ExpectNumberedPart(target, 3, 4, 4);

  const CheckedMatrix<char>& itself = target;
  target = itself;
  ASSERT_EQ(target.RowCount(), 3);
  ExpectNumberedPart(target, 3, 4, 4);
}

TEST(CheckedMatrixTest, CopiesAreDeepBothWays) {
  CheckedMatrix<char> source = NumberedMatrix(12, 18);
  CheckedMatrix<char> constructed(source);
  CheckedMatrix<char> assigned;
  assigned = source;

  constructed[5][7] = '0';
  assigned[5][7] = '1';
  ExpectNumberedPart(source, 12, 18, 18);

  source[11][17] = '2';
  // The numbered value at [11][17] is position 11*18+17 = 215, and 215 % 58 = 41, which is 'j'. So
  // a copy that still reads 'j' there shows it no longer shares cells with the source.
  EXPECT_NE(constructed[11][17], '2');
  EXPECT_NE(assigned[11][17], '2');
  EXPECT_EQ(constructed[5][7], '0');
  EXPECT_EQ(assigned[5][7], '1');
}

}  // namespace
