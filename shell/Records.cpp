// The high scores as the window sees them: each finished game's entry with its name dialog and table, and
// View Highscores.
#include "shell/Records.h"

#include "presentation/Texts.h"

#include "model/GameState.h"
#include "model/HighScores.h"
#include "model/PlayerName.h"
#include "shell/GameCourse.h"
#include "shell/HighScoreDialogs.h"
#include "shell/KeptChoices.h"
#include "shell/ScoreKeeper.h"

namespace {

// One keeper serves the whole run, so its entries kept for later and its told-once flags carry
// over from one finished game to the next.
ScoreKeeper Scores;

std::string Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return FormatDate(now.wYear, now.wMonth, now.wDay);
}

// Both size counters start at the buffer's size; when the call fails, an empty string comes back
// and DefaultName falls back to the next name in its order.
std::string AccountName(bool realName) {
  char name[256] = "";
  DWORD size = sizeof name;
  ULONG realSize = sizeof name;
  const bool found =
      realName ? GetUserNameExA(NameDisplay, name, &realSize) != 0 : GetUserNameA(name, &size) != 0;
  return found ? name : "";
}

}  // namespace

std::string DefaultPlayerName() {
  return DefaultName(PlayerChoices.lastName, AccountName(true), AccountName(false));
}

void TellPlayer(HWND window, const std::vector<std::string>& sentences) {
  for (const std::string& sentence : sentences) {
    MessageBoxA(window, sentence.c_str(), "Brixel", MB_OK | MB_ICONWARNING);
  }
}

void RecordFinishedGame(HWND window, const FinishedGame& game) {
  // A game scoring zero or less leaves no entry, no dialog and no table.
  if (game.score <= 0) {
    return;
  }
  const HighScoreEntry entry{DefaultPlayerName(), game.endingLevel, game.startingLevel, game.score, Today()};
  // Written before the dialog opens, so the entry never depends on how the dialog ends.
  ScoreOutcome outcome = Scores.Record(game.category, entry);
  TellPlayer(window, outcome.tell);
  HighScoreView view{outcome.book, game.category, outcome.rank, ""};
  // An entry short of the table gets no name dialog; the note says how many points it lacked.
  if (outcome.rank == 0) {
    view.note = FormatText(IDS_SHORT_OF_TABLE, outcome.pointsLacking);
  } else if (const std::optional<std::string> name = AskPlayerName(window, entry.name)) {
    ChooseLastName(*name);
    // A name equal to the default one costs no second visit to the file. Cancel leaves the entry
    // under the default name and the kept last name as it was.
    if (*name != entry.name) {
      outcome = Scores.Rename(game.category, entry, *name);
      TellPlayer(window, outcome.tell);
      view.book = outcome.book;
      view.markedRank = outcome.rank;
    }
  }
  ShowHighScores(window, view);
}

void SaveKeptScores() {
  Scores.SaveKeptEntries();
}

void ViewHighScores(HWND window) {
  // Reading also writes any entries this run could not write before, so its messages are shown
  // too.
  const ScoreOutcome outcome = Scores.Read();
  TellPlayer(window, outcome.tell);
  // Rank 0: nothing is marked, since no new entry comes with this view.
  ShowHighScores(window, HighScoreView{outcome.book, CurrentGame.Category(), 0, ""});
}
