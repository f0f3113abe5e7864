// The high-score tables: ten best finished games per category, how a score ranks and how it enters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Each table keeps this many entries, best first.
inline constexpr int HighScoreRanks = 10;

// The highest score the game can reach (the seven digits of the score counter).
inline constexpr int MaxHighScore = 9999999;

// The untranslated keys the tables are kept by: one for the normal game, one per speed-game time.
inline constexpr const char* NormalCategory = "normal";
// "speed-1", "speed-2", "speed-5", "speed-10" for the four times a speed game can run, in minutes.
std::string SpeedCategory(int minutes);
// The five keys the game itself plays into, in the order the tables are shown and written.
const std::vector<std::string>& KnownCategories();

// One finished game in a table.
struct HighScoreEntry {
  std::string name;       // a clean name (PlayerName.h)
  int endingLevel = 1;    // the level the game ended at
  int startingLevel = 0;  // a speed game's chosen level; 0 for a normal game
  int score = 0;          // 1 to MaxHighScore
  std::string date;       // the day the game ended, "YYYY-MM-DD"
  bool operator==(const HighScoreEntry&) const = default;
};

// One category's entries, best first; at most HighScoreRanks. Among equal scores the older entry ranks
// higher.
struct HighScoreTable {
  std::vector<HighScoreEntry> entries;
};

// Every table of the score file, by category key: the known ones and any other the file held, which is kept
// and written back as it was.
struct HighScoreBook {
  struct Category {
    std::string key;
    HighScoreTable table;
  };
  std::vector<Category> categories;

  // The table of the key; empty when the book has none.
  const HighScoreTable& Table(std::string_view key) const;
  // The table of the key, added (empty) when missing: known keys in their order, others after them.
  HighScoreTable& TableFor(std::string_view key);
};

// The rank a new score would take, 1 to HighScoreRanks, or 0 when it does not enter: a score of 0 never
// enters, and a score equal to an entry's ranks below it.
int RankForScore(const HighScoreTable& table, int score);

// How many more points the score would have needed to enter (0 when it enters).
int PointsLacking(const HighScoreTable& table, int score);

// Puts the entry in its place, the last entry falling out of a full table; returns its rank, or 0 when it
// does not enter (the table is left as it was).
int InsertEntry(HighScoreTable& table, const HighScoreEntry& entry);

// Gives the entry that equals `inserted` (the one ranked lowest, should two be alike) the new name; returns
// its rank, or 0 when the table no longer holds it. The name must be clean.
int RenameEntry(HighScoreTable& table, const HighScoreEntry& inserted, const std::string& newName);

// The word beside a new entry: "New high score!" at rank 1, "Rank 4" below it.
std::string RankText(int rank);

// The line for a score that did not enter: "1 point short of the table", "120 points short of the table".
std::string ShortOfTableText(int pointsLacking);

// True for a real calendar day written "YYYY-MM-DD" (years 1 to 9999).
bool IsDate(std::string_view text);

// The day as "YYYY-MM-DD"; the shell gives the local date of the game's end.
std::string FormatDate(int year, int month, int day);
