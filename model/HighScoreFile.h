// The score file's text: its format, reading it line by line, and the merges the shell runs under its lock.
//
// The file is small UTF-8 text. The first line names the format and its version; each further line is one
// entry, its fields separated by tabs (which no name can hold), tables in rank order:
//
//   brixel-highscores 1
//   normal<TAB>Ada<TAB>4<TAB>0<TAB>21342<TAB>2025-03-14
//   speed-2<TAB>Grace<TAB>3<TAB>2<TAB>9120<TAB>2025-03-15
//
// The fields are category key, name, ending level, starting level (0 for a normal game), score and date.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/HighScores.h"

// The first line of every score file this game writes.
inline constexpr const char* HighScoreFileHeader = "brixel-highscores 1";

// A line longer than this many bytes (its line end not counted) is no entry of ours.
inline constexpr int MaxHighScoreLineBytes = 256;

// What reading the score file's text gave.
struct HighScoreReading {
  // False for text that is not a score file of this version: empty, another format, binary, another version.
  // The caller moves such a file aside, tells the player once, and starts a fresh book.
  bool readable = true;
  std::string unreadableReason;  // why not, in a few words
  HighScoreBook book;            // every good entry; empty when unreadable
  // One message per line skipped ("line 3: 5 fields, not 6") or entry dropped, for standard error.
  std::vector<std::string> problems;
};

HighScoreReading ParseHighScores(std::string_view text);

// The file's text for the book: the header, then every category's entries in rank order, "\n" line ends.
std::string FormatHighScores(const HighScoreBook& book);

// What a merge gives the shell, which holds the file's lock while it reads, merges and writes.
struct HighScoreMerge {
  HighScoreReading reading;          // the file as read: when not readable, move it aside before writing
  HighScoreBook book;                // the merged book: the table to show is book.Table(category)
  int rank = 0;                      // the entry's rank in the merged table; 0 when it is not there
  int pointsLacking = 0;             // for a new entry that did not enter: how many points it needed
  std::optional<std::string> write;  // the file's new text; none when nothing changed
};

// At a game's end: diskText is the file read afresh under the lock (none when there is no file yet). The
// entry goes into its category's table of what is on disk now, so a game that ended meanwhile in another
// process keeps its entry, and the rank comes from the merged table.
HighScoreMerge MergeNewEntry(const std::optional<std::string>& diskText, const std::string& category,
                             const HighScoreEntry& entry);

// After the name dialog: the entry written at the game's end, found afresh on disk, takes the typed name
// (clean it first). The rank is where the entry stands now; 0 (and nothing to write) when it is gone.
HighScoreMerge MergeRename(const std::optional<std::string>& diskText, const std::string& category,
                           const HighScoreEntry& inserted, const std::string& newName);
