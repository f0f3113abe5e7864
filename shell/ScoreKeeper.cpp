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

void ScoreKeeper::TellOnce(bool& told, std::string text, ScoreOutcome& outcome) {
  std::cerr << "brixel: " << text << '\n';
  if (!told) {
    told = true;
    outcome.tell.push_back(std::move(text));
  }
}

bool ScoreKeeper::FindFolder(ScoreOutcome& outcome) {
  if (!folderLooked_) {
    folderLooked_ = true;
    if (!folder_) {
      folder_ = OwnFolder(CSIDL_LOCAL_APPDATA, folderTrouble_);
    }
  }
  if (!folder_) {
    TellOnce(toldUnwritable_, FormatText(IDS_SCORES_UNSAVED, folderTrouble_.c_str()), outcome);
  }
  return folder_.has_value();
}

std::optional<std::string> ScoreKeeper::Load(ScoreOutcome& outcome, bool& mayWrite) {
  std::optional<std::string> text;
  mayWrite = folder_.has_value();
  if (folder_) {
    const FileReading file = ReadOwnFile(*folder_ + "/" + HighScoreFileName);
    text = file.text;
    std::string trouble = file.reason;
    if (text) {
      const HighScoreReading reading = ParseHighScores(*text);
      ReportProblems(reading.problems);
      trouble = reading.readable ? "" : reading.unreadableReason;
    }
    if (!trouble.empty()) {
      text.reset();
      std::string reason;
      if (const std::optional<std::string> aside =
              MoveAside(*folder_, HighScoreFileName, "unreadable", reason)) {
        TellOnce(toldUnreadable_,
                 FormatText(IDS_SCORES_MOVED_ASIDE, trouble.c_str(), aside->c_str(), folder_->c_str()),
                 outcome);
      } else {
        mayWrite = false;
        TellOnce(toldUnreadable_,
                 FormatText(IDS_SCORES_LEFT_AS_IS, (*folder_ + "/" + HighScoreFileName).c_str(),
                            trouble.c_str(), reason.c_str()),
                 outcome);
      }
    }
  }
  if (unsaved_.empty()) {
    return text;
  }
  HighScoreBook book = text ? ParseHighScores(*text).book : HighScoreBook{};
  for (const Unsaved& kept : unsaved_) {
    HighScoreTable& table = book.TableFor(kept.category);
    if (std::find(table.entries.begin(), table.entries.end(), kept.entry) == table.entries.end()) {
      InsertEntry(table, kept.entry);
    }
  }
  return FormatHighScores(book);
}

void ScoreKeeper::Keep(const std::string& text, bool mayWrite, ScoreOutcome& outcome, const Unsaved& entry) {
  std::string reason;
  if (mayWrite && ReplaceOwnFile(*folder_, HighScoreFileName, text, reason)) {
    unsaved_.clear();
    return;
  }
  if (std::find_if(unsaved_.begin(), unsaved_.end(), [&](const Unsaved& kept) {
        return kept.category == entry.category && kept.entry == entry.entry;
      }) == unsaved_.end()) {
    unsaved_.push_back(entry);
  }
  if (mayWrite) {
    TellOnce(toldUnwritable_, FormatText(IDS_SCORES_UNSAVED_IN, folder_->c_str(), reason.c_str()), outcome);
  }
}

ScoreOutcome ScoreKeeper::Record(const std::string& category, const HighScoreEntry& entry) {
  ScoreOutcome outcome;
  std::optional<FolderLock> lock;
  if (FindFolder(outcome)) {
    lock.emplace(*folder_, HighScoreLockName);
  }
  bool mayWrite = false;
  const HighScoreMerge merge = MergeNewEntry(Load(outcome, mayWrite), category, entry);
  outcome.book = merge.book;
  outcome.rank = merge.rank;
  outcome.pointsLacking = merge.pointsLacking;
  if (merge.write) {
    Keep(*merge.write, mayWrite, outcome, {category, entry});
  }
  return outcome;
}

ScoreOutcome ScoreKeeper::Rename(const std::string& category, const HighScoreEntry& recorded,
                                 const std::string& newName) {
  ScoreOutcome outcome;
  std::optional<FolderLock> lock;
  if (FindFolder(outcome)) {
    lock.emplace(*folder_, HighScoreLockName);
  }
  bool mayWrite = false;
  const HighScoreMerge merge = MergeRename(Load(outcome, mayWrite), category, recorded, newName);
  outcome.book = merge.book;
  outcome.rank = merge.rank;
  HighScoreEntry renamed = recorded;
  renamed.name = newName;
  for (Unsaved& kept : unsaved_) {
    if (kept.category == category && kept.entry == recorded) {
      kept.entry = renamed;
    }
  }
  if (merge.write) {
    Keep(*merge.write, mayWrite, outcome, {category, renamed});
  }
  return outcome;
}

ScoreOutcome ScoreKeeper::Read() {
  ScoreOutcome outcome;
  std::optional<FolderLock> lock;
  if (FindFolder(outcome)) {
    lock.emplace(*folder_, HighScoreLockName);
  }
  bool mayWrite = false;
  if (const std::optional<std::string> text = Load(outcome, mayWrite)) {
    outcome.book = ParseHighScores(*text).book;
  }
  return outcome;
}
