// The one way the checked containers give up: a line on standard error, then exit status 1.
#pragma once

// Both end the process through exit(1), so exit handlers and the destructors of static objects still run.
[[noreturn]] void VectorIndexFault(int index, int length);
[[noreturn]] void MatrixIndexFault(int row, int rows);
