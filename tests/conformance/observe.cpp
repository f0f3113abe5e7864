// The report's writer: the same bytes on both builds ("\n" line ends, no buffering surprises at exit).
#include "tests/conformance/observe.h"

#include <cstdarg>

namespace {
std::FILE* report = nullptr;
}  // namespace

void set_report(std::FILE* file) {
  report = file;
}

void observe(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::vfprintf(report, format, arguments);
  va_end(arguments);
  std::fputc('\n', report);
  std::fflush(report);
}
