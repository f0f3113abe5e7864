// The one way the checked containers give up: a line on standard error, then exit status 1.
#include "model/IndexFault.h"

#include <cstdlib>
#include <iostream>

void VectorIndexFault(int index, int length) {
  // The bound is printed as length - 1, so an empty vector reports -1.
  std::cerr << "Illegal vector index: " << index << " max index = " << length - 1 << '\n' << std::flush;
  std::exit(1);
}

void MatrixIndexFault(int row, int rows) {
  std::cerr << "Illegal matrix index: " << row << " max index = " << rows - 1 << '\n' << std::flush;
  std::exit(1);
}
