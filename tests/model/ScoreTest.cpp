// Tests of the score counter: digit-wise addition with carries, and the ceiling of seven digits.
#include "model/Score.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

namespace {

struct AddCase {
  const char* before;
  int amount;
  const char* after;
};

void PrintTo(const AddCase& add, std::ostream* out) {
  *out << add.before << " + " << add.amount;
}

class AddToScoreTest : public testing::TestWithParam<AddCase> {
 protected:
  void TearDown() override { ResetScore(); }
};

TEST_P(AddToScoreTest, Adds) {
  const AddCase& add = GetParam();
  std::memcpy(ScoreText, add.before, 7);
  AddToScore(add.amount);
  EXPECT_EQ(std::string(ScoreText), add.after);
  EXPECT_EQ(ScoreText[7], '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, AddToScoreTest,
    testing::Values(AddCase{"0000000", 4, "0000004"}, AddCase{"0000096", 9, "0000105"},
                    AddCase{"0000999", 5000, "0005999"}, AddCase{"0999999", 1, "1000000"},
                    AddCase{"1234567", 0, "1234567"}, AddCase{"0009999", 1, "0010000"},
                    AddCase{"0000000", 46656, "0046656"}, AddCase{"0000000", 12345678, "2345678"},
                    AddCase{"1999999", 8888889, "9999999"},
                    // Scores from nine million up are ordinary sums until the seventh digit runs out.
                    AddCase{"8999999", 1, "9000000"}, AddCase{"9000000", 4, "9000004"},
                    AddCase{"9123456", 46656, "9170112"}, AddCase{"9999990", 8, "9999998"},
                    // Past the seventh digit the counter stays at its highest.
                    AddCase{"9999999", 1, "9999999"}, AddCase{"9990000", 46656, "9999999"},
                    AddCase{"8000000", 12345678, "9999999"}, AddCase{"9999999", 9999999, "9999999"},
                    // The game never subtracts.
                    AddCase{"0000100", -1, "0000100"}, AddCase{"0000100", INT32_MIN, "0000100"}),
    [](const testing::TestParamInfo<AddCase>& info) {
      const int amount = info.param.amount;
      return std::string(info.param.before) + "_plus_" +
             (amount < 0 ? "minus" + std::to_string(-static_cast<long long>(amount))
                         : std::to_string(amount));
    });

TEST(ScoreTest, ResetKeepsTheTerminator) {
  std::memcpy(ScoreText, "1234567", 7);
  ResetScore();
  EXPECT_EQ(std::string(ScoreText), "0000000");
  EXPECT_EQ(ScoreText[7], '\0');
}

}  // namespace
