// The high-score dialogs: the name a new entry is kept under, and the tables themselves.
#pragma once

#include <optional>
#include <string>

#include "model/HighScores.h"
#include "platform/winapi.h"

// Opens dialog IDD_NAME_ENTRY over the window with defaultName in its edit box, all of it selected so that
// typing replaces it. Enter or OK: the typed name, cleaned (the default when nothing is left of it). Esc,
// Cancel, closing the dialog or the program's quit: nullopt, and the caller keeps the default name.
std::optional<std::string> AskPlayerName(HWND owner, const std::string& defaultName);

// What the table dialog shows.
struct HighScoreView {
  HighScoreBook book;
  std::string category;  // the table it opens on (NormalCategory, "speed-1", ...)
  int markedRank = 0;    // 1-10: the new entry's row, marked, with RankText(rank) beside it; 0: none
  std::string note;      // a line under the table (e.g. ShortOfTableText(n)); empty: none
};

// Opens dialog IDD_HIGHSCORES over the window on the view's category until OK, Enter or Esc closes it. The
// buttons above the table (by mouse, Tab and Enter or Space, or their underlined letters) show the normal
// game's table or a speed time's. The marked row and the note belong to the view's category and show only
// while it is shown.
void ShowHighScores(HWND owner, const HighScoreView& view);
