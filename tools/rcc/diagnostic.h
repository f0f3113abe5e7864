// Where a fault in a resource script lies, and the error that stops the compile there.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace brixel::rcc {

// The file name is a view into names the preprocessor keeps for the whole compile.
struct Location {
  std::string_view file;
  int line = 0;
};

// The compile stops at the first fault: scripts are short, and one exact message is what their author needs.
// what() is the whole "file:line: message" line.
class CompileError : public std::runtime_error {
 public:
  CompileError(Location where, const std::string& message)
      : std::runtime_error(std::string(where.file) + ":" + std::to_string(where.line) + ": " + message) {}
};

}  // namespace brixel::rcc
