// The game's own texts, from the resource script's STRINGTABLE in the player's language (LoadStringA).
#include "presentation/Texts.h"

#include <cstdarg>
#include <cstdio>

#include "presentation/TextDirectives.h"
#include "presentation/TextIds.h"

namespace {

// The longest string of the table with room to spare in any language.
constexpr int MaxTextBytes = 1024;

}  // namespace

std::string LoadText(UINT id) {
  char buffer[MaxTextBytes];
  const int length = LoadStringA(NULL, id, buffer, MaxTextBytes);
  return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::string FormatText(UINT id, ...) {
  const std::string format = LoadText(id);
  va_list args;
  va_start(args, id);
  std::string text = FillDirectives(format.c_str(), args);
  va_end(args);
  return text;
}

std::string NoticeText(const std::string& modelText) {
  struct Fixed {
    const char* english;
    UINT id;
  };
  static constexpr Fixed FixedNotices[] = {
      {"Game over", IDS_GAME_OVER},
      {"New board", IDS_NEW_BOARD},
      {"Click to start", IDS_CLICK_TO_START},
      {"Paused: click to resume", IDS_PAUSED},
      {"Game over (Undo used: not ranked)", IDS_GAME_OVER_UNRANKED},
      {"Undo was used: not ranked", IDS_UNRANKED},
      {"Press F2 or click for a new game", IDS_NEW_GAME_HINT},
  };
  for (const Fixed& notice : FixedNotices) {
    if (modelText == notice.english) {
      return LoadText(notice.id);
    }
  }
  int level = 0;
  int used = 0;
  if (std::sscanf(modelText.c_str(), "Level %d +5000%n", &level, &used) == 1 &&
      used == static_cast<int>(modelText.size())) {
    return FormatText(IDS_LEVEL_CLEARED, level);
  }
  int minutes = 0;
  if (std::sscanf(modelText.c_str(), "Level %d, %d min%n", &level, &minutes, &used) == 2 &&
      used == static_cast<int>(modelText.size())) {
    return FormatText(IDS_COVER_DETAIL, level, minutes);
  }
  if (std::sscanf(modelText.c_str(), "Level %d%n", &level, &used) == 1 &&
      used == static_cast<int>(modelText.size())) {
    return FormatText(IDS_BANNER_LEVEL, level);
  }
  int score = 0;
  if (std::sscanf(modelText.c_str(), "Score: %d%n", &score, &used) == 1 &&
      used == static_cast<int>(modelText.size())) {
    return FormatText(IDS_FINAL_SCORE, score);
  }
  int tiles = 0;
  int worth = 0;
  if (std::sscanf(modelText.c_str(), "%d tiles: %d%n", &tiles, &worth, &used) == 2 &&
      used == static_cast<int>(modelText.size())) {
    return FormatText(IDS_GROUP_WORTH, tiles, worth);
  }
  return modelText;
}

std::string RankMark(int rank) {
  return rank == 1 ? LoadText(IDS_NEW_HIGH_SCORE) : FormatText(IDS_RANK, rank);
}
