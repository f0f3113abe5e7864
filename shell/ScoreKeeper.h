// The high-score file on disk: read afresh, merged and written under a lock at each game's end, renamed after
// the name dialog, read for View Highscores; an unreadable file moved aside, an unwritable folder lived with.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/HighScoreFile.h"
#include "model/HighScores.h"
#include "shell/FileStore.h"

// The score file's name in the game's data folder, and the lock file beside it.
inline constexpr const char* HighScoreFileName = "highscores.txt";
inline constexpr const char* HighScoreLockName = "highscores.lock";

// What one visit to the file gave.
struct ScoreOutcome {
  HighScoreBook book;             // the tables as they now stand, this run's unsaved entries included
  int rank = 0;                   // the entry's rank in its merged table; 0 when it is not there
  int pointsLacking = 0;          // for an entry that did not enter: the points it needed
  std::vector<std::string> tell;  // for the player, each kind of trouble once per run
};

class ScoreKeeper {
 public:
  // The file lives in `folder`; none: the game's folder among the user's data (found and made at first use).
  explicit ScoreKeeper(std::optional<std::string> folder = std::nullopt) : folder_(std::move(folder)) {}

  // A finished game's entry goes into its category's table as it is on disk now, and is written at once.
  ScoreOutcome Record(const std::string& category, const HighScoreEntry& entry);
  // The entry Record wrote takes the name typed in the name dialog (clean).
  ScoreOutcome Rename(const std::string& category, const HighScoreEntry& recorded,
                      const std::string& newName);
  // The tables for View Highscores; this run's entries kept for later are written now if they can be.
  ScoreOutcome Read();
  // At the game's end: this run's entries kept for later are written if they can be.
  ScoreOutcome SaveKeptEntries();

 private:
  struct Unsaved {
    std::string category;
    HighScoreEntry entry;
  };
  // The game's folder, found once, and its lock taken (waited for with the window alive when
  // `waitForLock`: the visit brings an entry not yet kept); false (told once) when there is no folder to
  // write in. Another game holding the lock makes mayWrite false, and past a wait is told once; a lock file
  // that cannot be opened is told once and the visit goes on unlocked.
  bool Enter(ScoreOutcome& outcome, std::optional<FolderLock>& lock, bool& mayWrite, bool waitForLock);
  // The text a visit starts from: the file as it is on disk now (an unreadable one moved aside first, and
  // told, when the visit may write; when it cannot be moved, mayWrite turns false so it is never written
  // over), with this run's unsaved entries put back in.
  std::optional<std::string> Load(ScoreOutcome& outcome, bool& mayWrite);
  // Writes the visit's text; when it cannot be written, keeps the entry (if any) for this run (told once).
  void Keep(const std::string& text, bool mayWrite, ScoreOutcome& outcome, const Unsaved* entry);
  void TellOnce(bool& told, std::string text, ScoreOutcome& outcome);

  std::optional<std::string> folder_;
  std::string folderTrouble_;
  bool folderLooked_ = false;
  std::vector<Unsaved> unsaved_;  // entries this run could not write: shown, and written when it can
  bool toldUnreadable_ = false;
  bool toldUnwritable_ = false;
  bool toldBusy_ = false;
  bool toldLock_ = false;
};
