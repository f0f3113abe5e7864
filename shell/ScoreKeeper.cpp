// The high-score file on disk: read afresh, merged and written under a lock at each game's end, renamed after
// the name dialog, read for View Highscores; an unreadable file moved aside, an unwritable folder lived with.
#include "shell/ScoreKeeper.h"

#include "presentation/Texts.h"

#include <algorithm>
#include <iostream>

#include "shell/FileStore.h"

namespace {

void ReportProblems(const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) {
    std::cerr << "brixel: high-score file: " << problem << '\n';
  }
}

}  // namespace

// Every message goes to the error stream each time; only the first per flag reaches the player.
void ScoreKeeper::TellOnce(bool& told, std::string text, ScoreOutcome& outcome) {
  std::cerr << "brixel: " << text << '\n';
  if (!told) {
    told = true;
    outcome.tell.push_back(std::move(text));
  }
}

bool ScoreKeeper::Enter(ScoreOutcome& outcome, std::optional<FolderLock>& lock, bool& mayWrite,
                        bool waitForLock) {
  // The folder is looked for only once; after a failure, folderTrouble_ keeps the reason and later
  // visits repeat it without looking again.
  if (!folderLooked_) {
    folderLooked_ = true;
    if (!folder_) {
      folder_ = OwnFolder(CSIDL_LOCAL_APPDATA, folderTrouble_);
    }
  }
  if (!folder_) {
    TellOnce(toldUnwritable_, FormatText(IDS_SCORES_UNSAVED, folderTrouble_.c_str()), outcome);
    mayWrite = false;
    return false;
  }
  // A visit with nothing new to write does not wait: the file is whole whenever it is read.
  lock.emplace(*folder_, HighScoreLockName, waitForLock ? LockWaitMilliseconds : 0);
  // A lock that cannot be opened is not busy, so such a visit still writes, though unlocked; only
  // another game's hold stops writing.
  mayWrite = !lock->Busy();
  if (!lock->Trouble().empty()) {
    TellOnce(toldLock_,
             FormatText(IDS_SCORES_LOCK_UNUSABLE, (*folder_ + "/" + HighScoreLockName).c_str(),
                        lock->Trouble().c_str()),
             outcome);
  } else if (lock->Busy() && waitForLock && !lock->QuitAsked()) {
    TellOnce(toldBusy_, LoadText(IDS_SCORES_BUSY), outcome);
  }
  // True even when the lock is busy; Load checks folder_ on its own.
  return true;
}

std::optional<std::string> ScoreKeeper::Load(ScoreOutcome& outcome, bool& mayWrite) {
  std::optional<std::string> text;
  if (folder_) {
    const FileReading file = ReadOwnFile(*folder_ + "/" + HighScoreFileName);
    text = file.text;
    // Trouble starts as the read's reason; a file that was read swaps in the parser's verdict.
    std::string trouble = file.reason;
    if (text) {
      const HighScoreReading reading = ParseHighScores(*text);
      ReportProblems(reading.problems);
      // Problems in a readable file go only to the error stream, never to the player.
      trouble = reading.readable ? "" : reading.unreadableReason;
    }
    if (!trouble.empty()) {
      text.reset();
      // Only a visit holding the lock moves the file: another game may be about to replace it.
      if (mayWrite) {
        const SetAside aside = SetAsideUnreadable(*folder_, HighScoreFileName, trouble,
                                                  IDS_SCORES_MOVED_ASIDE, IDS_SCORES_LEFT_AS_IS);
        // A file that cannot be moved aside stops this visit's write, so the unreadable file is
        // never written over.
        mayWrite = !aside.leaveAlone;
        TellOnce(toldUnreadable_, aside.tell, outcome);
      }
    }
  }
  // With nothing kept for later, the disk's text (nullopt when missing or unreadable) is returned
  // untouched.
  if (unsaved_.empty()) {
    return text;
  }
  HighScoreBook book = text ? ParseHighScores(*text).book : HighScoreBook{};
  for (const Unsaved& kept : unsaved_) {
    HighScoreTable& table = book.TableFor(kept.category);
    // An entry already in the table is not inserted a second time.
    if (std::find(table.entries.begin(), table.entries.end(), kept.entry) == table.entries.end()) {
      InsertEntry(table, kept.entry);
    }
  }
  return FormatHighScores(book);
}

void ScoreKeeper::Keep(const std::string& text, bool mayWrite, ScoreOutcome& outcome, const Unsaved* entry) {
  std::string reason;
  // A successful write carries every kept entry, since Load put them back into the text, so the
  // whole list is cleared.
  if (mayWrite && ReplaceOwnFile(*folder_, HighScoreFileName, text, reason)) {
    unsaved_.clear();
    return;
  }
  // A failed write keeps the entry once, matched by category and entry.
  if (entry != nullptr && std::find_if(unsaved_.begin(), unsaved_.end(), [&](const Unsaved& kept) {
                            return kept.category == entry->category && kept.entry == entry->entry;
                          }) == unsaved_.end()) {
    unsaved_.push_back(*entry);
  }
  // A busy lock or a file left as is already accounts for the missing write, so only a failed
  // attempt is told as unwritable.
  if (mayWrite) {
    TellOnce(toldUnwritable_, FormatText(IDS_SCORES_UNSAVED_IN, folder_->c_str(), reason.c_str()), outcome);
  }
}

ScoreOutcome ScoreKeeper::Record(const std::string& category, const HighScoreEntry& entry) {
  ScoreOutcome outcome;
  std::optional<FolderLock> lock;
  bool mayWrite = false;
  // The game's end brings an entry not yet kept, so this visit waits for the lock.
  Enter(outcome, lock, mayWrite, true);
  const HighScoreMerge merge = MergeNewEntry(Load(outcome, mayWrite), category, entry);
  outcome.book = merge.book;
  outcome.rank = merge.rank;
  outcome.pointsLacking = merge.pointsLacking;
  // When the merge gives no text to write, the file is left as it is.
  if (merge.write) {
    const Unsaved kept{category, entry};
    Keep(*merge.write, mayWrite, outcome, &kept);
  }
  return outcome;
}

ScoreOutcome ScoreKeeper::Rename(const std::string& category, const HighScoreEntry& recorded,
                                 const std::string& newName) {
  ScoreOutcome outcome;
  std::optional<FolderLock> lock;
  bool mayWrite = false;
  // An entry already kept for later (the lock was busy at the game's end) is renamed without a second wait.
  const bool kept = std::any_of(unsaved_.begin(), unsaved_.end(), [&](const Unsaved& entry) {
    return entry.category == category && entry.entry == recorded;
  });
  Enter(outcome, lock, mayWrite, !kept);
  const HighScoreMerge merge = MergeRename(Load(outcome, mayWrite), category, recorded, newName);
  outcome.book = merge.book;
  outcome.rank = merge.rank;
  HighScoreEntry renamed = recorded;
  renamed.name = newName;
  // The kept copy takes the new name too, so a later write carries the renamed entry.
  for (Unsaved& kept : unsaved_) {
    if (kept.category == category && kept.entry == recorded) {
      kept.entry = renamed;
    }
  }
  if (merge.write) {
    const Unsaved kept{category, renamed};
    Keep(*merge.write, mayWrite, outcome, &kept);
  }
  return outcome;
}

ScoreOutcome ScoreKeeper::Read() {
  ScoreOutcome outcome;
  std::optional<FolderLock> lock;
  bool mayWrite = false;
  // The visit waits and writes back only when this run kept entries; the text Load returns already
  // holds them.
  const bool hadUnsaved = !unsaved_.empty();
  Enter(outcome, lock, mayWrite, hadUnsaved);
  if (const std::optional<std::string> text = Load(outcome, mayWrite)) {
    outcome.book = ParseHighScores(*text).book;
    if (hadUnsaved) {
      Keep(*text, mayWrite, outcome, nullptr);
    }
  }
  return outcome;
}

ScoreOutcome ScoreKeeper::SaveKeptEntries() {
  // With nothing kept, the file is not visited at all and an empty outcome comes back.
  if (unsaved_.empty()) {
    return {};
  }
  return Read();
}
