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
  // LoadStringA copies at most MaxTextBytes - 1 characters plus a terminator and returns how many
  // it copied, 0 when the id has no string, so a longer string comes back cut short.
  const int length = LoadStringA(NULL, id, buffer, MaxTextBytes);
  // The string is built from the returned count rather than the terminator, so a zero or negative
  // count gives an empty string without reading the buffer.
  return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

// Callers pass, in order, an int for each %d-like directive and a const char* for each %s of the
// loaded text; a text FillDirectives rejects comes back unfilled, with no argument read.
std::string FormatText(UINT id, ...) {
  const std::string format = LoadText(id);
  va_list args;
  va_start(args, id);
  std::string text = FillDirectives(format.c_str(), args);
  va_end(args);
  return text;
}

// Each kind passes only the fields its text uses: first alone for one-number lines, first then
// second for SpeedLevelAndTime and GroupWorth.
std::string NoticeText(const NoticeLine& line) {
  switch (line.kind) {
    case NoticeKind::None:
      return "";
    case NoticeKind::LevelCleared:
      return FormatText(IDS_LEVEL_CLEARED, line.first);
    case NoticeKind::NewBoard:
      return LoadText(IDS_NEW_BOARD);
    case NoticeKind::GameOver:
      return LoadText(IDS_GAME_OVER);
    case NoticeKind::GameOverUnranked:
      return LoadText(IDS_GAME_OVER_UNRANKED);
    case NoticeKind::ClickToStart:
      return LoadText(IDS_CLICK_TO_START);
    case NoticeKind::Paused:
      return LoadText(IDS_PAUSED);
    case NoticeKind::SpeedLevelAndTime:
      return FormatText(IDS_COVER_DETAIL, line.first, line.second);
    case NoticeKind::LevelReached:
      return FormatText(IDS_BANNER_LEVEL, line.first);
    case NoticeKind::Bonus:
      return FormatText(IDS_BONUS, line.first);
    case NoticeKind::FinalScore:
      return FormatText(IDS_FINAL_SCORE, line.first);
    case NoticeKind::Unranked:
      return LoadText(IDS_UNRANKED);
    case NoticeKind::NewGameHint:
      return LoadText(IDS_NEW_GAME_HINT);
    case NoticeKind::GroupWorth:
      return FormatText(IDS_GROUP_WORTH, line.first, line.second);
  }
  // Reached only by a kind value outside the listed cases.
  return "";
}

// Rank 1 takes its own text with no number; any other rank, zero or negative included, fills
// IDS_RANK's directive.
std::string RankMark(int rank) {
  return rank == 1 ? LoadText(IDS_NEW_HIGH_SCORE) : FormatText(IDS_RANK, rank);
}
