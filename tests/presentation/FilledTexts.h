// The game's texts with directives, filled as the game fills them, beside what they must read: checked on
// Linux by presentation_tests and on Windows, under Wine, by texts_check.exe (tests/windows), so a C runtime
// that reads directives differently shows.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "presentation/TextDirectives.h"
#include "presentation/TextIds.h"
#include "presentation/Texts.h"

namespace filled_texts {

struct FilledText {
  const char* what;
  std::string filled;
  std::string expected;
};

inline std::string Fill(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FillDirectives(format, args);
  va_end(args);
  return text;
}

inline std::vector<FilledText> GameTextsFilled() {
  return {
      {"IDS_GROUP_WORTH", FormatText(IDS_GROUP_WORTH, 12, 144), "12 tiles: 144"},
      {"the group's worth as the scene shows it", NoticeText({NoticeKind::GroupWorth, 12, 144}),
       "12 tiles: 144"},
      {"IDS_COVER_DETAIL", FormatText(IDS_COVER_DETAIL, 3, 5), "Level 3, 5 min"},
      {"IDS_SCORES_MOVED_ASIDE",
       FormatText(IDS_SCORES_MOVED_ASIDE, "a bad first line", "highscores.txt.unreadable-1", "C:\\brixel"),
       "The high-score file could not be read (a bad first line). It was kept as highscores.txt.unreadable-1 "
       "in C:\\brixel, and a fresh table starts."},
      {"IDS_RANK", FormatText(IDS_RANK, 2), "Rank 2"},
      {"IDS_CLOCK", FormatText(IDS_CLOCK, "1:59"), "Time: 1:59"},
      {"a translation's reordering", Fill("%2$d points for %1$d tiles, %3$s", 3, 9, "well done"),
       "9 points for 3 tiles, well done"},
      {"flags, width and precision", Fill("%2$05d|%1$-4.2s|%2$x%%", "abc", 255), "00255|ab  |ff%"},
  };
}

}  // namespace filled_texts
