// The high-score tables: ten best finished games per category, how a score ranks and how it enters.
#include "model/HighScores.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstddef>

namespace {

// The place of a key among the known ones; past them all for any other key.
std::size_t KnownOrder(std::string_view key) {
  const std::vector<std::string>& known = KnownCategories();
  return static_cast<std::size_t>(std::find(known.begin(), known.end(), key) - known.begin());
}

// The index the entry takes: after every entry whose score is at least its own.
std::size_t PlaceFor(const HighScoreTable& table, int score) {
  const auto after = std::find_if(table.entries.begin(), table.entries.end(),
                                  [score](const HighScoreEntry& entry) { return entry.score < score; });
  return static_cast<std::size_t>(after - table.entries.begin());
}

bool ParseNumber(std::string_view digits, int& value) {
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

std::string SpeedCategory(int minutes) {
  return "speed-" + std::to_string(minutes);
}

const std::vector<std::string>& KnownCategories() {
  static const std::vector<std::string> keys = {NormalCategory, SpeedCategory(1), SpeedCategory(2),
                                                SpeedCategory(5), SpeedCategory(10)};
  return keys;
}

const HighScoreTable& HighScoreBook::Table(std::string_view key) const {
  static const HighScoreTable none;
  for (const Category& category : categories) {
    if (category.key == key) {
      return category.table;
    }
  }
  return none;
}

HighScoreTable& HighScoreBook::TableFor(std::string_view key) {
  for (Category& category : categories) {
    if (category.key == key) {
      return category.table;
    }
  }
  const std::size_t order = KnownOrder(key);
  const auto place = std::find_if(categories.begin(), categories.end(), [order](const Category& category) {
    return KnownOrder(category.key) > order;
  });
  return categories.insert(place, Category{std::string(key), {}})->table;
}

int RankForScore(const HighScoreTable& table, int score) {
  if (score <= 0) {
    return 0;
  }
  const std::size_t place = PlaceFor(table, score);
  return place < static_cast<std::size_t>(HighScoreRanks) ? static_cast<int>(place) + 1 : 0;
}

int PointsLacking(const HighScoreTable& table, int score) {
  if (RankForScore(table, score) != 0) {
    return 0;
  }
  // Entering takes one point more than the tenth entry of a full table, and one point at least.
  const bool full = table.entries.size() >= static_cast<std::size_t>(HighScoreRanks);
  const int lowestEntering = full ? table.entries[HighScoreRanks - 1].score + 1 : 1;
  return lowestEntering - std::max(score, 0);
}

int InsertEntry(HighScoreTable& table, const HighScoreEntry& entry) {
  const int rank = RankForScore(table, entry.score);
  if (rank == 0) {
    return 0;
  }
  table.entries.insert(table.entries.begin() + (rank - 1), entry);
  if (table.entries.size() > static_cast<std::size_t>(HighScoreRanks)) {
    table.entries.resize(HighScoreRanks);
  }
  return rank;
}

int RenameEntry(HighScoreTable& table, const HighScoreEntry& inserted, const std::string& newName) {
  // Alike entries can only come from games that ended on the same day with the same name and score, so which
  // of them takes the name changes nothing but their order; the lowest is the one inserted last.
  for (std::size_t i = table.entries.size(); i-- > 0;) {
    if (table.entries[i] == inserted) {
      table.entries[i].name = newName;
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

std::string RankText(int rank) {
  assert(rank >= 1);
  return rank == 1 ? "New high score!" : "Rank " + std::to_string(rank);
}

std::string ShortOfTableText(int pointsLacking) {
  return std::to_string(pointsLacking) + (pointsLacking == 1 ? " point" : " points") + " short of the table";
}

bool IsDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return false;
  }
  const auto allDigits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const std::string_view yearText = text.substr(0, 4);
  const std::string_view monthText = text.substr(5, 2);
  const std::string_view dayText = text.substr(8, 2);
  int year = 0;
  int month = 0;
  int day = 0;
  if (!allDigits(yearText) || !allDigits(monthText) || !allDigits(dayText) || !ParseNumber(yearText, year) ||
      !ParseNumber(monthText, month) || !ParseNumber(dayText, day)) {
    return false;
  }
  return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

std::string FormatDate(int year, int month, int day) {
  std::string text = std::to_string(year);
  text.insert(0, text.size() < 4 ? 4 - text.size() : 0, '0');
  text += month < 10 ? "-0" : "-";
  text += std::to_string(month);
  text += day < 10 ? "-0" : "-";
  text += std::to_string(day);
  return text;
}
