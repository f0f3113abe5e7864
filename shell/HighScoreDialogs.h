// Placeholder until the dialogs land: the name dialog and the table (replaced by their real files).
#pragma once
#include <optional>
#include <string>
#include "model/HighScores.h"
#include "platform/winapi.h"
std::optional<std::string> AskPlayerName(HWND owner, const std::string& defaultName);
struct HighScoreView {
  HighScoreBook book;
  std::string category;
  int markedRank = 0;
  std::string note;
};
void ShowHighScores(HWND owner, const HighScoreView& view);
