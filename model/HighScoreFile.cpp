// The score file's text: its format, reading it line by line, and the merges the shell runs under its lock.
#include "model/HighScoreFile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>

#include "model/PlayerName.h"
#include "model/TextLines.h"

namespace {

// The header's first word and its space: a first line that starts with it but is not exactly
// HighScoreFileHeader is told apart as another version of the format, not a foreign file.
constexpr std::string_view HeaderWord = "brixel-highscores ";
constexpr int FieldCount = 6;
constexpr std::size_t MaxKeyLength = 32;

// Keys are what the game writes: lower-case letters, digits and dashes. Nothing else is echoed to stderr.
bool IsCategoryKey(std::string_view key) {
  return !key.empty() && key.size() <= MaxKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// Decimal digits only (no sign, no space) within [low, high].
bool ParseField(std::string_view text, int low, int high, int& value) {
  // The digit check comes first because from_chars alone would accept a leading minus sign, so
  // "-5", "+5" and " 5" all fail here.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits past the range of int make from_chars report result_out_of_range, so a value like
  // "99999999999" fails instead of wrapping; the ptr test rejects any unparsed tail.
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= low && value <= high;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // Each tab ends one field, so n tabs give n + 1 fields: "a\tb\t" gives "a", "b" and an empty
  // last field, and an empty line gives one empty field.
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) {
      return fields;
    }
    start = tab + 1;
  }
}

// The allowed starting levels: none for a normal game, the menu's six for a speed game, and for a category
// this game does not know, anything up to the ending level.
bool StartingLevelFits(std::string_view key, int startingLevel, int endingLevel) {
  if (key == NormalCategory) {
    return startingLevel == 0;
  }
  const auto& known = KnownCategories();
  if (std::find(known.begin(), known.end(), key) != known.end()) {
    // A speed entry must start at a menu level no higher than where it ended: speed-2 with
    // starting level 3 and ending level 2 is refused.
    return startingLevel >= 1 && startingLevel <= 6 && startingLevel <= endingLevel;
  }
  // ParseField has already required at least 0 here, so an unknown category takes 0 up to the
  // ending level.
  return startingLevel <= endingLevel;
}

// An entry from one line, or the reason it is none.
struct LineReading {
  std::string key;
  HighScoreEntry entry;
  std::string problem;
};

LineReading ReadEntryLine(std::string_view line) {
  LineReading reading;
  // The length is checked before splitting, so an overlong line is refused on its length alone.
  if (line.size() > static_cast<std::size_t>(MaxHighScoreLineBytes)) {
    reading.problem = "longer than " + std::to_string(MaxHighScoreLineBytes) + " bytes";
    return reading;
  }
  const std::vector<std::string_view> fields = SplitFields(line);
  if (fields.size() != static_cast<std::size_t>(FieldCount)) {
    reading.problem = std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") + ", not " +
                      std::to_string(FieldCount);
    return reading;
  }
  HighScoreEntry& entry = reading.entry;
  // The fields are checked in order and the first failure is the only reason given; the ending
  // level is parsed before the starting level because StartingLevelFits compares the two.
  if (!IsCategoryKey(fields[0])) {
    reading.problem = "not a category key";
  } else if (!IsCleanName(fields[1])) {
    reading.problem =
        "the name is not clean text of at most " + std::to_string(MaxNameCharacters) + " characters";
  } else if (!ParseField(fields[2], 1, INT_MAX, entry.endingLevel)) {
    reading.problem = "ending level out of range";
  } else if (!ParseField(fields[3], 0, INT_MAX, entry.startingLevel) ||
             !StartingLevelFits(fields[0], entry.startingLevel, entry.endingLevel)) {
    reading.problem = "starting level out of range";
  } else if (!ParseField(fields[4], 1, MaxHighScore, entry.score)) {
    reading.problem = "score out of range";
  } else if (!IsDate(fields[5])) {
    reading.problem = "not a date";
  } else {
    // The key is filled only on success, so a reading with no problem always carries its key.
    reading.key = std::string(fields[0]);
    entry.name = std::string(fields[1]);
    entry.date = std::string(fields[5]);
  }
  return reading;
}

HighScoreReading Unreadable(std::string reason) {
  HighScoreReading reading;
  reading.readable = false;
  reading.unreadableReason = std::move(reason);
  return reading;
}

// A table's entries best first, older before newer among equal scores, the ten best kept.
void SettleTable(const std::string& key, HighScoreTable& table, std::vector<std::string>& problems) {
  // stable_sort keeps the file's order among equal scores, so their written order survives a read.
  std::stable_sort(table.entries.begin(), table.entries.end(),
                   [](const HighScoreEntry& a, const HighScoreEntry& b) { return a.score > b.score; });
  // For example, 12 entries give the problem "2 lowest dropped" and keep the first 10 after
  // sorting.
  if (table.entries.size() > static_cast<std::size_t>(HighScoreRanks)) {
    problems.push_back(key + ": " + std::to_string(table.entries.size()) + " entries, the " +
                       std::to_string(table.entries.size() - HighScoreRanks) + " lowest dropped");
    table.entries.resize(HighScoreRanks);
  }
}

}  // namespace

HighScoreReading ParseHighScores(std::string_view text) {
  if (text.empty()) {
    // Checked before TextLines, so an empty file gets its own reason.
    return Unreadable("the file is empty");
  }
  const std::vector<std::string_view> lines = TextLines(text);
  const std::string_view header = lines.front();
  if (!header.starts_with(HeaderWord)) {
    return Unreadable("not a score file");
  }
  // Only an exact match is read; any other text after the header word counts as an unknown
  // version.
  if (header != HighScoreFileHeader) {
    return Unreadable("a format version this game does not know");
  }

  HighScoreReading reading;
  for (std::size_t index = 1; index < lines.size(); ++index) {
    const std::string_view line = lines[index];
    const int lineNumber = static_cast<int>(index) + 1;
    // Blank lines are skipped without a problem message.
    if (line.empty()) {
      continue;
    }
    LineReading entryLine = ReadEntryLine(line);
    if (!entryLine.problem.empty()) {
      reading.problems.push_back("line " + std::to_string(lineNumber) + ": " + entryLine.problem +
                                 ", skipped");
      continue;
    }
    // TableFor places each new category by known order, unknown keys after them, whatever order
    // the file lists them in.
    reading.book.TableFor(entryLine.key).entries.push_back(std::move(entryLine.entry));
  }
  // Tables are settled only after every line is read, so a category whose lines are scattered
  // through the file is sorted and trimmed as a whole.
  for (HighScoreBook::Category& category : reading.book.categories) {
    SettleTable(category.key, category.table, reading.problems);
  }
  return reading;
}

std::string FormatHighScores(const HighScoreBook& book) {
  std::string text = std::string(HighScoreFileHeader) + "\n";
  for (const HighScoreBook::Category& category : book.categories) {
    for (const HighScoreEntry& entry : category.table.entries) {
      // One line per entry, its fields in the order ReadEntryLine checks them.
      text += category.key + '\t' + entry.name + '\t' + std::to_string(entry.endingLevel) + '\t' +
              std::to_string(entry.startingLevel) + '\t' + std::to_string(entry.score) + '\t' + entry.date +
              '\n';
    }
  }
  return text;
}

namespace {

// The file as it is now: a missing file is an empty book; an unreadable one gives a fresh book too.
HighScoreMerge StartMerge(const std::optional<std::string>& diskText) {
  HighScoreMerge merge;
  // With no file the reading keeps its defaults: readable, no problems and an empty book.
  if (diskText) {
    merge.reading = ParseHighScores(*diskText);
  }
  // The book is copied, so reading.book stays the file as read while merge.book takes the change.
  merge.book = merge.reading.book;
  return merge;
}

}  // namespace

HighScoreMerge MergeNewEntry(const std::optional<std::string>& diskText, const std::string& category,
                             const HighScoreEntry& entry) {
  HighScoreMerge merge = StartMerge(diskText);
  HighScoreTable& table = merge.book.TableFor(category);
  merge.rank = InsertEntry(table, entry);
  // A score that does not enter leaves the book unchanged and writes nothing; with a full table
  // whose tenth entry has 500 points, a score of 450 lacks 51.
  if (merge.rank == 0) {
    merge.pointsLacking = PointsLacking(table, entry.score);
    return merge;
  }
  // The whole book is written back, so every other category read from disk is kept as it was.
  merge.write = FormatHighScores(merge.book);
  return merge;
}

HighScoreMerge MergeRename(const std::optional<std::string>& diskText, const std::string& category,
                           const HighScoreEntry& inserted, const std::string& newName) {
  HighScoreMerge merge = StartMerge(diskText);
  merge.rank = RenameEntry(merge.book.TableFor(category), inserted, newName);
  // A name that is unchanged writes nothing but still reports where the entry stands; an entry
  // that is gone gives rank 0 and no write.
  if (merge.rank != 0 && newName != inserted.name) {
    merge.write = FormatHighScores(merge.book);
  }
  return merge;
}
