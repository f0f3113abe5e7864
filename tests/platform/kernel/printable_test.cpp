// Quoting outside text in a message: control characters made harmless, long values cut short.
#include "platform/kernel/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using brixel::kernel::printable;

TEST(Printable, ControlCharactersBecomeQuestionMarksAndLongTextIsCut) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"/usr/share/games/brixel", "/usr/share/games/brixel"},
      {"\x1b]0;title\a", "?]0;title?"},
      {"tab\there\nnew\x7f", "tab?here?new?"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 is text, not control
      {std::string(120, 'x'), std::string(120, 'x')},
      {std::string(121, 'x'), std::string(120, 'x') + "... (121 bytes)"},
      {std::string(100000, '\a'), std::string(120, '?') + "... (100000 bytes)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printable(c.in), c.out);
  }
}

}  // namespace
