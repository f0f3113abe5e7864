// Tests of the name rules: what is kept of typed text, bad bytes, the length limit and the default name.
#include "model/PlayerName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// typed is what the player entered; kept is what CleanName must make of it.
struct NameCase {
  const char* what;
  std::string typed;
  std::string kept;
};

void PrintTo(const NameCase& name, std::ostream* out) {
  *out << name.what;
}

class CleanNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(CleanNameTest, Keeps) {
  const NameCase& name = GetParam();
  EXPECT_EQ(CleanName(name.typed), name.kept);
  // What is kept is kept again unchanged, and is what the score file accepts.
  EXPECT_EQ(CleanName(name.kept), name.kept);
  EXPECT_EQ(IsCleanName(name.kept), !name.kept.empty());
}

// The limit is 32 characters, and the 40-character name shows the cut.
const std::string Forty(40, 'x');
const std::string ThirtyTwo(32, 'x');

// OtherControls has an explicit length of 10 to keep its NUL; controls are dropped, including the
// two-byte \xc2\x85. CutThenTrimmed has 36 characters, and the cut to 32 leaves a trailing space
// that trimming removes. CountedInCharacters keeps 20 + 5 + 7 = 32 characters, 37 bytes. Literals
// are split after a hex escape so that the escape cannot swallow the hex letters that follow.
INSTANTIATE_TEST_SUITE_P(
    Names, CleanNameTest,
    testing::Values(
        NameCase{"Plain", "Ada", "Ada"}, NameCase{"InnerSpacesKept", "Ada  Lovelace", "Ada  Lovelace"},
        NameCase{"Tabs", "\tAda\tLovelace\t", "AdaLovelace"},
        NameCase{"Newlines", "Ada\r\nLovelace\n", "AdaLovelace"},
        NameCase{"OtherControls", std::string("A\0d\x1b[31ma\x7f", 10) + "\xc2\x85", "Ad[31ma"},
        NameCase{"Blanks", "   \t  ", ""}, NameCase{"Empty", "", ""},
        NameCase{"TrimmedBothEnds", "  Ada \xe3\x80\x80", "Ada"},  // an ideographic space at the end
        NameCase{"FortyCut", Forty, ThirtyTwo}, NameCase{"ThirtyTwoKept", ThirtyTwo, ThirtyTwo},
        NameCase{"CutThenTrimmed", std::string(31, 'x') + "   yy", std::string(31, 'x')},
        NameCase{"CountedInCharacters",
                 std::string(20, 'x') + "\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96" + Forty,
                 std::string(20, 'x') + "\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96" + std::string(7, 'x')},
        NameCase{"Cyrillic", "\xd0\x90\xd0\xbd\xd1\x8f", "\xd0\x90\xd0\xbd\xd1\x8f"},
        NameCase{"Japanese", "\xe5\xb1\xb1\xe7\x94\xb0", "\xe5\xb1\xb1\xe7\x94\xb0"},
        NameCase{"ArabicWithSpace", "\xd8\xb9\xd9\x84\xd9\x8a \xd8\xb9", "\xd8\xb9\xd9\x84\xd9\x8a \xd8\xb9"},
        NameCase{"Emoji", "\xf0\x9f\x98\x80 Ada", "\xf0\x9f\x98\x80 Ada"},
        // Bad bytes: one U+FFFD per broken sequence, the byte that broke it read afresh.
        NameCase{"Latin1", "J\xfcrgen", "J\xef\xbf\xbdrgen"},
        NameCase{"TruncatedAtEnd", "Ada\xe3\x80", "Ada\xef\xbf\xbd"},
        NameCase{"BrokenByAscii",
                 "\xe3\x80"
                 "A",
                 "\xef\xbf\xbd"
                 "A"},
        NameCase{"Overlong", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
        NameCase{"Surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        NameCase{"BeyondUnicode", "\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        NameCase{"LoneContinuation",
                 "\x80"
                 "Ada",
                 "\xef\xbf\xbd"
                 "Ada"}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.what; });

TEST(PlayerNameTest, EmptyTypedNameMeansTheDefault) {
  // A name that cleans to nothing gives the default; otherwise the cleaned, trimmed name is used.
  EXPECT_EQ(NameOrDefault(" \t\n ", "Ada"), "Ada");
  EXPECT_EQ(NameOrDefault(" Grace ", "Ada"), "Grace");
}

TEST(PlayerNameTest, DefaultIsTheFirstSourceWithAName) {
  // The sources are tried in order, and the first that cleans to something non-empty wins. With
  // none, FallbackName is used, and a chosen source is cleaned too, so 40 r become 32.
  EXPECT_EQ(DefaultName("Ada", "Ada Lovelace", "ada"), "Ada");
  EXPECT_EQ(DefaultName("", "Ada Lovelace", "ada"), "Ada Lovelace");
  EXPECT_EQ(DefaultName(" \t", "", "ada"), "ada");
  EXPECT_EQ(DefaultName("", "\n", ""), FallbackName);
  EXPECT_EQ(DefaultName("", std::string(40, 'r'), "ada"), std::string(32, 'r'));
}

}  // namespace
