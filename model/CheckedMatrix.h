// A rectangular array built as a checked vector of checked rows; cells are reached as matrix[row][column].
#pragma once

#include <cstdint>

#include "model/CheckedVector.h"
#include "model/IndexFault.h"

template <typename T>
class CheckedMatrix {
 public:
  constexpr CheckedMatrix() : rows(0), columns(0), rowVector(0) {}

  CheckedMatrix(const CheckedMatrix& source)
      : rows(source.rows), columns(source.columns), rowVector(source.rows) {
    for (int i = 0; i < rows; ++i) {
      rowVector[i] = source.rowVector[i];
    }
  }

  CheckedMatrix& operator=(const CheckedMatrix& source) {
    if (this == &source) {
      return *this;
    }
    rowVector.Resize(source.rows);
    rows = source.rows;
    columns = source.columns;
    for (int i = 0; i < rows; ++i) {
      rowVector[i] = source.rowVector[i];
    }
    return *this;
  }

  int RowCount() const { return rows; }
  int ColumnCount() const { return columns; }

  // The row's own index operator then tests the column.
  CheckedVector<T>& operator[](int row) {
    if (row < 0 || row >= rows) {
      MatrixIndexFault(row, rows);
    }
    return rowVector[row];
  }

  // Same test, for readers that hold the matrix read-only.
  const CheckedVector<T>& operator[](int row) const {
    if (row < 0 || row >= rows) {
      MatrixIndexFault(row, rows);
    }
    return rowVector[row];
  }

  // Keeps the cells with the lowest row and column indices; new cells start value-initialised.
  void Resize(int newRows, int newColumns) {
    rowVector.Resize(newRows);
    for (int i = 0; i < newRows; ++i) {
      rowVector[i].Resize(newColumns);
    }
    rows = newRows;
    columns = newColumns;
  }

 private:
  std::int32_t rows;
  std::int32_t columns;
  CheckedVector<CheckedVector<T>> rowVector;
};
