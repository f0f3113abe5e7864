#include "shell/HighScoreDialogs.h"
std::optional<std::string> AskPlayerName(HWND, const std::string&) {
  return std::nullopt;
}
void ShowHighScores(HWND, const HighScoreView&) {}
