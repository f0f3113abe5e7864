// Tests of the high-score tables: who enters, at which rank, ties, a full table, renaming, the categories.
#include "model/HighScores.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Only name and score vary; ending level 2, starting level 0 and the date are the same for every
// test entry.
HighScoreEntry Entry(const std::string& name, int score) {
  return HighScoreEntry{name, 2, 0, score, "2025-03-14"};
}

// A table of the scores given, best first, named e1, e2, ... in that order.
HighScoreTable TableOf(std::initializer_list<int> scores) {
  HighScoreTable table;
  for (const int score : scores) {
    // The name comes from the size before the push, so the first entry is e1.
    table.entries.push_back(Entry("e" + std::to_string(table.entries.size() + 1), score));
  }
  return table;
}

// Collects the names in table order, which is rank order, so whole tables can be compared at once.
std::vector<std::string> Names(const HighScoreTable& table) {
  std::vector<std::string> names;
  for (const HighScoreEntry& entry : table.entries) {
    names.push_back(entry.name);
  }
  return names;
}

struct InsertCase {
  const char* what;
  std::vector<int> table;
  int score;
  int rank;                        // 0: does not enter
  int lacking;                     // points it needed when it does not enter
  std::vector<std::string> after;  // the names in the table afterwards ("new" for the new entry)
};

void PrintTo(const InsertCase& insert, std::ostream* out) {
  *out << insert.what;
}

class InsertEntryTest : public testing::TestWithParam<InsertCase> {};

// Rank and points lacking are asked before the insert. InsertEntry must then return that same rank
// and leave the table as listed, with "new" where it went in.
TEST_P(InsertEntryTest, RanksAndInserts) {
  const InsertCase& insert = GetParam();
  HighScoreTable table;
  for (const int score : insert.table) {
    table.entries.push_back(Entry("e" + std::to_string(table.entries.size() + 1), score));
  }
  EXPECT_EQ(RankForScore(table, insert.score), insert.rank);
  EXPECT_EQ(PointsLacking(table, insert.score), insert.lacking);
  EXPECT_EQ(InsertEntry(table, Entry("new", insert.score)), insert.rank);
  EXPECT_EQ(Names(table), insert.after);
}

// A full table holds ten entries, and 50 is the score to beat.
const std::vector<int> Full = {900, 800, 700, 600, 500, 400, 300, 200, 100, 50};
const std::vector<std::string> FullNames = {"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9", "e10"};

// A tie goes below the entries it ties with, so 700 takes rank 4 and 100 takes rank 10, pushing
// out 50. Points lacking is the tenth score minus the score plus one: 50 - 7 + 1 = 44, and 0 needs
// 51. A short table takes any score above zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertEntryTest,
    testing::Values(
        InsertCase{"FirstOfAnEmptyTable", {}, 10, 1, 0, {"new"}},
        InsertCase{"ZeroNeverEnters", {}, 0, 0, 1, {}},
        InsertCase{"ZeroNeverEntersAShortTable", {30, 20}, 0, 0, 1, {"e1", "e2"}},
        InsertCase{"BelowAllOfAShortTableEnters", {30, 20}, 1, 3, 0, {"e1", "e2", "new"}},
        InsertCase{"TopOfAFullTable",
                   Full,
                   1000,
                   1,
                   0,
                   {"new", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9"}},
        InsertCase{
            "TieAtRankThreeRanksBelow", {900, 800, 700, 600}, 700, 4, 0, {"e1", "e2", "e3", "new", "e4"}},
        InsertCase{
            "OneAboveRankThreeTakesIt", {900, 800, 700, 600}, 701, 3, 0, {"e1", "e2", "new", "e3", "e4"}},
        InsertCase{"TieWithTheTenthDoesNotEnter", Full, 50, 0, 1, FullNames},
        InsertCase{"OneAboveTheTenthEnters",
                   Full,
                   51,
                   10,
                   0,
                   {"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9", "new"}},
        InsertCase{"TieWithTheNinthTakesTheTenth",
                   Full,
                   100,
                   10,
                   0,
                   {"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9", "new"}},
        InsertCase{"FarBelowAFullTable", Full, 7, 0, 44, FullNames},
        InsertCase{"ZeroAgainstAFullTable", Full, 0, 0, 51, FullNames}),
    [](const testing::TestParamInfo<InsertCase>& info) { return info.param.what; });

// Each new equal score goes below those already there, so the three keep the order in which they
// were inserted.
TEST(HighScoresTest, EqualScoresKeepTheOrderTheyCameIn) {
  HighScoreTable table;
  for (const char* name : {"first", "second", "third"}) {
    InsertEntry(table, Entry(name, 500));
  }
  EXPECT_EQ(Names(table), (std::vector<std::string>{"first", "second", "third"}));
}

TEST(HighScoresTest, RenameFindsTheEntryWhereverItNowStands) {
  HighScoreTable table = TableOf({900, 500, 100});
  const HighScoreEntry mine = Entry("Player", 400);
  // Among 900, 500 and 100, the 400 ranks third.
  ASSERT_EQ(InsertEntry(table, mine), 3);
  // Another game entered above it meanwhile.
  InsertEntry(table, Entry("other", 950));

  // RenameEntry finds the entry by its fields wherever it now stands and returns that rank, here
  // fourth once 950 went in above it.
  EXPECT_EQ(RenameEntry(table, mine, "Ada"), 4);
  EXPECT_EQ(Names(table), (std::vector<std::string>{"other", "e1", "e2", "Ada", "e3"}));
  // Gone from the table (or renamed already): nothing to rename.
  EXPECT_EQ(RenameEntry(table, mine, "Grace"), 0);
}

TEST(HighScoresTest, RenameOfTwoAlikeEntriesTakesTheLowerOne) {
  HighScoreTable table;
  InsertEntry(table, Entry("Player", 300));
  InsertEntry(table, Entry("Player", 300));
  // Of two identical entries, the lower one, at rank 2, is the one renamed.
  EXPECT_EQ(RenameEntry(table, Entry("Player", 300), "Ada"), 2);
  EXPECT_EQ(Names(table), (std::vector<std::string>{"Player", "Ada"}));
}

TEST(HighScoresTest, CategoriesKeepTheGamesOrderThenOthers) {
  HighScoreBook book;
  // TableFor creates a missing table on first use. The entry added here checks that the table it
  // returns is the one kept in the book.
  book.TableFor("speed-42").entries.push_back(Entry("x", 1));
  book.TableFor(SpeedCategory(10));
  book.TableFor(NormalCategory);
  book.TableFor(SpeedCategory(2));
  std::vector<std::string> keys;
  for (const auto& category : book.categories) {
    keys.push_back(category.key);
  }
  // Known categories come first in the game's order whatever the order of creation, then the
  // others. Empty tables created by TableFor are still listed.
  EXPECT_EQ(keys, (std::vector<std::string>{"normal", "speed-2", "speed-10", "speed-42"}));
  EXPECT_EQ(book.Table("speed-42").entries.size(), 1u);
  // Table on a key that was never created gives an empty table.
  EXPECT_TRUE(book.Table("speed-5").entries.empty());
  EXPECT_EQ(KnownCategories(),
            (std::vector<std::string>{"normal", "speed-1", "speed-2", "speed-5", "speed-10"}));
}

TEST(HighScoresTest, Words) {
  // Rank 1 has its own words, and a shortfall of 1 uses the singular "point".
  EXPECT_EQ(RankText(1), "New high score!");
  EXPECT_EQ(RankText(4), "Rank 4");
  EXPECT_EQ(ShortOfTableText(1), "1 point short of the table");
  EXPECT_EQ(ShortOfTableText(120), "120 points short of the table");
}

TEST(HighScoresTest, Dates) {
  // The year is padded to four digits, so 987 becomes 0987.
  EXPECT_EQ(FormatDate(2025, 3, 4), "2025-03-04");
  EXPECT_EQ(FormatDate(987, 12, 31), "0987-12-31");
  for (const char* good : {"2025-03-14", "2024-02-29", "2000-02-29", "0001-01-01"}) {
    EXPECT_TRUE(IsDate(good)) << good;
  }
  // Only YYYY-MM-DD with a real day passes. 1900 is no leap year while 2000 is, and year 0000, a
  // sign, other separators, single digits and trailing text all fail.
  for (const char* bad :
       {"", "2025-3-14", "2025-13-01", "2025-00-10", "2023-02-29", "1900-02-29", "2025-04-31", "0000-01-01",
        "2025/03/14", "+025-03-14", "2025-03-14 ", "20250314xx"}) {
    EXPECT_FALSE(IsDate(bad)) << bad;
  }
}

}  // namespace
