// Tests of the score file's text: round trip, corrupt files, bad lines, and the merges run under the lock.
#include "model/HighScoreFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every formatted file begins with this header line and its newline, so the expected writes below
// are built on it.
const std::string Header = std::string(HighScoreFileHeader) + "\n";

// A file holding every kind of thing the game writes: names in other scripts, every category, a tie.
const std::string GoodFile = Header +
                             "normal\tAda\t4\t0\t21342\t2025-03-14\n"
                             "normal\t\xd0\x90\xd0\xbd\xd1\x8f\t3\t0\t9000\t2025-03-15\n"
                             "normal\tGrace\t3\t0\t9000\t2024-02-29\n"
                             "speed-1\tLin\t2\t1\t5001\t2025-01-01\n"
                             "speed-2\t\xe5\xb1\xb1\xe7\x94\xb0\t7\t6\t9999999\t2025-01-02\n"
                             "speed-5\tA b\t5\t3\t77\t2025-01-03\n"
                             "speed-10\tZ\t1\t1\t1\t2025-01-04\n";

// Formatting what was parsed gives back the same bytes. So the formatter keeps this category
// order, writes each table best first and keeps the two 9000 scores in the order they were read.
TEST(HighScoreFileTest, RoundTrip) {
  const HighScoreReading reading = ParseHighScores(GoodFile);
  ASSERT_TRUE(reading.readable);
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_EQ(FormatHighScores(reading.book), GoodFile);

  const HighScoreTable& normal = reading.book.Table(NormalCategory);
  ASSERT_EQ(normal.entries.size(), 3u);
  // The fields after the category key are name, ending level, starting level, score and date, in
  // the order the braces list them.
  EXPECT_EQ(normal.entries[0], (HighScoreEntry{"Ada", 4, 0, 21342, "2025-03-14"}));
  // In the speed-2 line "7\t6" the second number is the starting level, so the first entry there
  // started at level 6.
  EXPECT_EQ(reading.book.Table("speed-2").entries[0].startingLevel, 6);
}

TEST(HighScoreFileTest, HeaderOnlyIsAnEmptyBookAndCarriageReturnsAreLineEnds) {
  // The header with no newline after it still counts as a readable file with no tables.
  const HighScoreReading empty = ParseHighScores(std::string(HighScoreFileHeader));
  EXPECT_TRUE(empty.readable);
  EXPECT_TRUE(empty.book.categories.empty());

  // Each "\r\n" ends a line as "\n" does, and the blank line that the last pair leaves is passed
  // over without a problem.
  const HighScoreReading crlf =
      ParseHighScores(std::string(HighScoreFileHeader) + "\r\nnormal\tAda\t4\t0\t21342\t2025-03-14\r\n\r\n");
  EXPECT_TRUE(crlf.problems.empty());
  EXPECT_EQ(crlf.book.Table(NormalCategory).entries.size(), 1u);
}

// Keys outside the game's own categories, here speed-3 and weekly-7, are parsed like any other and
// formatted back unchanged.
TEST(HighScoreFileTest, UnknownCategoryIsKeptAndWrittenBack) {
  const std::string text = Header + "normal\tAda\t4\t0\t21342\t2025-03-14\n" +
                           "speed-3\tOld\t9\t2\t555\t2020-05-05\n" + "weekly-7\tNew\t1\t0\t10\t2030-01-01\n";
  const HighScoreReading reading = ParseHighScores(text);
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_EQ(FormatHighScores(reading.book), text);

  HighScoreEntry entry{"Lin", 2, 0, 30000, "2025-03-20"};
  // A merge into normal rewrites the whole file, and the other tables must still come through it.
  const HighScoreMerge merge = MergeNewEntry(text, NormalCategory, entry);
  ASSERT_TRUE(merge.write);
  EXPECT_NE(merge.write->find("weekly-7\tNew"), std::string::npos);
  EXPECT_NE(merge.write->find("speed-3\tOld"), std::string::npos);
}

// what labels the case and, through the name lambda at the instantiation, becomes the test's name;
// text is the whole file content.
struct UnreadableCase {
  const char* what;
  std::string text;
};

// Prints only the label, so failure output never shows the raw bytes of cases such as Zeros.
void PrintTo(const UnreadableCase& file, std::ostream* out) {
  *out << file.what;
}

class UnreadableFileTest : public testing::TestWithParam<UnreadableCase> {};

// An unreadable file yields a reason and an empty book. A merge into it ranks the new entry first
// and writes a file holding only the header and that entry.
TEST_P(UnreadableFileTest, IsUnreadableAndAMergeStartsAFreshBook) {
  const UnreadableCase& file = GetParam();
  const HighScoreReading reading = ParseHighScores(file.text);
  EXPECT_FALSE(reading.readable);
  EXPECT_FALSE(reading.unreadableReason.empty());
  EXPECT_TRUE(reading.book.categories.empty());

  const HighScoreMerge merge = MergeNewEntry(file.text, NormalCategory, {"Ada", 1, 0, 10, "2025-03-14"});
  EXPECT_FALSE(merge.reading.readable);  // the shell moves the file aside before it writes
  EXPECT_EQ(merge.rank, 1);
  // write is an optional string, so comparing it with a string checks both that a write is due and
  // its exact text.
  EXPECT_EQ(merge.write, Header + "normal\tAda\t1\t0\t10\t2025-03-14\n");
}

// The header must be the very first line, with the right tag and a bare version number with
// nothing after it. Binary and Zeros pass an explicit length so that their NUL bytes stay in the
// string.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileTest,
    testing::Values(UnreadableCase{"Empty", ""}, UnreadableCase{"TruncatedHeader", "brixel-highsc"},
                    UnreadableCase{"WrongVersion",
                                   "brixel-highscores 2\nnormal\tAda\t4\t0\t21342\t2025-03-14\n"},
                    UnreadableCase{"VersionNotANumber", "brixel-highscores one\n"},
                    UnreadableCase{"VersionWithTrailingText", "brixel-highscores 1 beta\n"},
                    UnreadableCase{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
                    UnreadableCase{"Zeros", std::string(4096, '\0')},
                    UnreadableCase{"AnotherFormat", "brixel-choices 1\ntileset=apples\n"},
                    UnreadableCase{"LeadingBlankLine", "\nbrixel-highscores 1\n"}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.what; });

struct BadLineCase {
  const char* what;
  std::string line;
  std::string problem;
};

void PrintTo(const BadLineCase& bad, std::ostream* out) {
  *out << bad.what;
}

class BadLineTest : public testing::TestWithParam<BadLineCase> {};

// The bad line sits between two good ones; both good ones are kept, the bad one is reported by number.
TEST_P(BadLineTest, IsSkippedAndReported) {
  const BadLineCase& bad = GetParam();
  const HighScoreReading reading = ParseHighScores(Header + "normal\tAda\t4\t0\t21342\t2025-03-14\n" +
                                                   bad.line + "\nnormal\tGrace\t3\t0\t9000\t2025-03-15\n");
  ASSERT_TRUE(reading.readable);
  // There is exactly one problem, for the bad line, and Ada and Grace both survive it.
  EXPECT_EQ(reading.problems, std::vector<std::string>{"line 3: " + bad.problem + ", skipped"});
  EXPECT_EQ(reading.book.Table(NormalCategory).entries.size(), 2u);
}

// Fields are split on tabs only, so the spaced line is one field. The 300-byte name trips the
// 256-byte line limit before the name rule. 2147483648 and "+4" are out of range, and a score must
// be 1 to 9999999. A normal game starts at level 0, and a speed game starts at 6 at most and never
// above its ending level. Dates must be real days.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadLineTest,
    testing::Values(
        BadLineCase{"TooFewFields", "normal\tAda\t4\t0\t21342", "5 fields, not 6"},
        BadLineCase{"TooManyFields", "normal\tAda\t4\t0\t21342\t2025-03-14\tx", "7 fields, not 6"},
        BadLineCase{"TruncatedMidDate", "normal\tAda\t4\t0\t21342\t2025-0", "not a date"},
        BadLineCase{"SpacesForTabs", "normal Ada 4 0 21342 2025-03-14", "1 field, not 6"},
        BadLineCase{"TooLong", "normal\t" + std::string(300, 'a') + "\t4\t0\t21342\t2025-03-14",
                    "longer than 256 bytes"},
        BadLineCase{"NameTooLong", "normal\t" + std::string(33, 'a') + "\t4\t0\t21342\t2025-03-14",
                    "the name is not clean text of at most 32 characters"},
        BadLineCase{"NameEmpty", "normal\t\t4\t0\t21342\t2025-03-14",
                    "the name is not clean text of at most 32 characters"},
        BadLineCase{"NameNotUtf8", "normal\tJ\xfcrgen\t4\t0\t21342\t2025-03-14",
                    "the name is not clean text of at most 32 characters"},
        BadLineCase{"NameWithEscape", "normal\tA\x1b[2Jda\t4\t0\t21342\t2025-03-14",
                    "the name is not clean text of at most 32 characters"},
        BadLineCase{"KeyWithCapitals", "Normal\tAda\t4\t0\t21342\t2025-03-14", "not a category key"},
        BadLineCase{"LevelZero", "normal\tAda\t0\t0\t21342\t2025-03-14", "ending level out of range"},
        BadLineCase{"LevelOverflow", "normal\tAda\t2147483648\t0\t21342\t2025-03-14",
                    "ending level out of range"},
        BadLineCase{"LevelSigned", "normal\tAda\t+4\t0\t21342\t2025-03-14", "ending level out of range"},
        BadLineCase{"NormalWithStartingLevel", "normal\tAda\t4\t1\t21342\t2025-03-14",
                    "starting level out of range"},
        BadLineCase{"SpeedStartingLevelSeven", "speed-2\tAda\t9\t7\t21342\t2025-03-14",
                    "starting level out of range"},
        BadLineCase{"SpeedEndedBelowItsStart", "speed-2\tAda\t2\t3\t21342\t2025-03-14",
                    "starting level out of range"},
        BadLineCase{"ScoreZero", "normal\tAda\t4\t0\t0\t2025-03-14", "score out of range"},
        BadLineCase{"ScoreTooHigh", "normal\tAda\t4\t0\t10000000\t2025-03-14", "score out of range"},
        BadLineCase{"ScoreNegative", "normal\tAda\t4\t0\t-5\t2025-03-14", "score out of range"},
        BadLineCase{"NotADay", "normal\tAda\t4\t0\t21342\t2025-02-30", "not a date"},
        BadLineCase{"Binary", std::string("\0\0\xff\xfe\0\x01", 6), "1 field, not 6"}),
    [](const testing::TestParamInfo<BadLineCase>& info) { return info.param.what; });

// Twelve speed-5 entries arrive worst first. The parse sorts them best first, keeps ten, drops
// scores 1 and 2 and reports that as one problem for the table.
TEST(HighScoreFileTest, AnUnsortedOrOverfullTableIsSettled) {
  std::string text = Header;
  for (int score = 1; score <= 12; ++score) {
    // Ending and starting level are both 1, which a speed line allows, so every line is valid on
    // its own.
    text += "speed-5\tP" + std::to_string(score) + "\t1\t1\t" + std::to_string(score) + "\t2025-03-14\n";
  }
  const HighScoreReading reading = ParseHighScores(text);
  EXPECT_EQ(reading.problems, std::vector<std::string>{"speed-5: 12 entries, the 2 lowest dropped"});
  const HighScoreTable& table = reading.book.Table("speed-5");
  ASSERT_EQ(table.entries.size(), 10u);
  EXPECT_EQ(table.entries.front().score, 12);
  EXPECT_EQ(table.entries.back().score, 3);
}

// Two games end at once in two processes: each merges into what the other wrote, so both entries are kept
// and each rank is the one in the table as written.
TEST(HighScoreFileTest, TwoGamesEndingTogetherKeepBothEntries) {
  // This one-entry file, Ada at 5000, is what is on disk before either game merges.
  const std::string disk = Header + "normal\tAda\t4\t0\t5000\t2025-03-14\n";
  const HighScoreEntry first{"Player", 3, 0, 4000, "2025-03-20"};
  const HighScoreEntry second{"Player", 5, 0, 6000, "2025-03-20"};

  // 4000 lands below Ada's 5000, at rank 2.
  const HighScoreMerge one = MergeNewEntry(disk, NormalCategory, first);
  ASSERT_TRUE(one.write);
  EXPECT_EQ(one.rank, 2);
  // The second game merges into the first game's write, not into disk, so 6000 goes above both, at
  // rank 1.
  const HighScoreMerge two = MergeNewEntry(*one.write, NormalCategory, second);
  ASSERT_TRUE(two.write);
  EXPECT_EQ(two.rank, 1);
  EXPECT_EQ(*two.write, Header + "normal\tPlayer\t5\t0\t6000\t2025-03-20\n" +
                            "normal\tAda\t4\t0\t5000\t2025-03-14\n" +
                            "normal\tPlayer\t3\t0\t4000\t2025-03-20\n");

  // The first game's name dialog closes afterwards: its entry is found where it now stands.
  const HighScoreMerge renamed = MergeRename(*two.write, NormalCategory, first, "Lin");
  // The rename matches the whole first entry, not its old rank, and finds it at rank 3, below 6000
  // and 5000.
  EXPECT_EQ(renamed.rank, 3);
  ASSERT_TRUE(renamed.write);
  EXPECT_NE(renamed.write->find("normal\tLin\t3\t0\t4000"), std::string::npos);
  EXPECT_NE(renamed.write->find("normal\tPlayer\t5\t0\t6000"), std::string::npos);
}

TEST(HighScoreFileTest, MergeWithoutAFileOrWithoutEntering) {
  // With no file at all the reading counts as readable and the book starts empty, so the entry
  // takes rank 1 in a new speed-10 table.
  const HighScoreMerge first =
      MergeNewEntry(std::nullopt, SpeedCategory(10), {"Ada", 3, 2, 700, "2025-03-14"});
  EXPECT_TRUE(first.reading.readable);
  EXPECT_EQ(first.rank, 1);
  EXPECT_EQ(first.write, Header + "speed-10\tAda\t3\t2\t700\t2025-03-14\n");

  std::string full = Header;
  for (int i = 0; i < 10; ++i) {
    // Ten normal entries scoring 1000 down to 991 fill the table.
    full += "normal\tP\t1\t0\t" + std::to_string(1000 - i) + "\t2025-03-14\n";
  }
  const HighScoreMerge missed = MergeNewEntry(full, NormalCategory, {"Ada", 1, 0, 900, "2025-03-14"});
  // 900 is below the tenth score, 991, and a tie would not enter. It needed 992, which is 92
  // points more, so nothing is written.
  EXPECT_EQ(missed.rank, 0);
  EXPECT_EQ(missed.pointsLacking, 92);
  EXPECT_FALSE(missed.write);
  EXPECT_EQ(missed.book.Table(NormalCategory).entries.size(), 10u);

  // A rename of an entry no longer there, or to the name it has, writes nothing.
  EXPECT_FALSE(MergeRename(full, NormalCategory, {"Ada", 1, 0, 900, "2025-03-14"}, "Lin").write);
  // The entry is found at rank 1, but with the same name there is nothing to change and no write.
  const HighScoreMerge same = MergeRename(full, NormalCategory, {"P", 1, 0, 1000, "2025-03-14"}, "P");
  EXPECT_EQ(same.rank, 1);
  EXPECT_FALSE(same.write);
}

}  // namespace
