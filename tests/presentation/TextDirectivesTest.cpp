// Filling a text's directives: in order and numbered, with flags, width and precision, and the texts that
// come back unfilled because filling them would read arguments wrongly.
#include "presentation/TextDirectives.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "tests/presentation/FilledTexts.h"

namespace presentation_test {
namespace {

using filled_texts::Fill;

TEST(TextDirectives, NumbersAndStringsInOrderOrNumbered) {
  struct Case {
    const char* format;
    const char* expected;
  };
  // Every row is given the numbers 3, 9 and 27.
  static constexpr Case NumberCases[] = {
      {"%d tiles: %d", "3 tiles: 9"},
      {"%1$d tiles: %2$d", "3 tiles: 9"},
      {"%3$d, %2$d, %1$d", "27, 9, 3"},
      {"%1$d, %2$d and %2$d again", "3, 9 and 9 again"},
      {"%03d|%-3d|%+d", "003|9  |+27"},
      {"%3$x|%3$X|%1$d|%2$d", "1b|1B|3|9"},
      {"100%% sure, %d%%", "100% sure, 3%"},
      {"no directive", "no directive"},
      {"", ""},
  };
  for (const Case& row : NumberCases) {
    EXPECT_EQ(Fill(row.format, 3, 9, 27), row.expected) << row.format;
  }
  // Every row is given the strings "why", "aside.txt" and "/home/ada".
  static constexpr Case TextCases[] = {
      {"%s %s %s", "why aside.txt /home/ada"},
      {"%3$s/%2$s (%1$s)", "/home/ada/aside.txt (why)"},
      {"%3$.5s|%1$5s|%1$-5s|%2$s", "/home|  why|why  |aside.txt"},
  };
  for (const Case& row : TextCases) {
    EXPECT_EQ(Fill(row.format, "why", "aside.txt", "/home/ada"), row.expected) << row.format;
  }
  EXPECT_EQ(Fill("[%s]", static_cast<const char*>(nullptr)), "[(null)]");
  EXPECT_EQ(Fill("%c%c", 'o', 'k'), "ok");
}

TEST(TextDirectives, ATextThatCannotBeFilledSafelyComesBackAsItIs) {
  // None of these reads an argument: each is given none.
  static constexpr const char* Unfillable[] = {
      "%1$d and %d",    // numbered and unnumbered mixed
      "%2$d alone",     // the first argument's kind, and so where the second starts, is unknown
      "%10$d",          // past the ninth argument
      "%0$d",           // arguments are counted from 1
      "%1$d and %1$s",  // one argument as two kinds
      "%f",             // a kind the game's texts never take
      "%ld",            // a size modifier
      "%*d",            // a width from the arguments
      "%1000d",         // a width of a thousand
      "%.1000s",        // a precision of a thousand
      "ends with %",    // unfinished
      "%-",             // unfinished after a flag
  };
  for (const char* format : Unfillable) {
    EXPECT_EQ(Fill(format), format);
  }
}

TEST(TextDirectives, TheGamesTextsReadAsTheyMust) {
  for (const filled_texts::FilledText& text : filled_texts::GameTextsFilled()) {
    EXPECT_EQ(text.filled, text.expected) << text.what;
  }
}

}  // namespace
}  // namespace presentation_test
