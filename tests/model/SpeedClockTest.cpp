// Tests of the speed game's clock: the countdown less paused time, its m:ss text and when that text changes.
#include "model/SpeedClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

TEST(SpeedClockTest, Text) {
  const struct {
    std::uint32_t remainingMs;
    const char* shown;
  } cases[] = {{120000, "2:00"}, {119999, "2:00"}, {119000, "1:59"}, {60001, "1:01"}, {60000, "1:00"},
               {9001, "0:10"},   {1000, "0:01"},   {1, "0:01"},      {0, "0:00"},     {600000, "10:00"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ClockText(c.remainingMs), c.shown) << c.remainingMs;
  }
}

TEST(SpeedClockTest, CountsOnlyWhileRunning) {
  SpeedClock clock(60000);
  EXPECT_EQ(clock.RemainingMs(5000), 60000u);  // not started: the whole time is left
  EXPECT_EQ(clock.MsUntilNextChange(5000), std::nullopt);

  clock.Start(10000);
  EXPECT_EQ(clock.RemainingMs(10000), 60000u);
  EXPECT_EQ(clock.RemainingMs(25500), 44500u);
  clock.Pause(25500);
  EXPECT_EQ(clock.RemainingMs(900000), 44500u);  // however long the pause
  EXPECT_EQ(clock.MsUntilNextChange(900000), std::nullopt);
  clock.Resume(900000);
  EXPECT_EQ(clock.RemainingMs(900500), 44000u);
  clock.Start(950000);  // a second start is no restart
  EXPECT_EQ(clock.RemainingMs(944500), 0u);
  EXPECT_EQ(clock.RemainingMs(999999), 0u);
}

TEST(SpeedClockTest, AcrossTheTickCountersWrap) {
  SpeedClock clock(120000);
  const ClockTicks start = 0xFFFFFFFFu - 999;
  clock.Start(start);
  EXPECT_EQ(clock.RemainingMs(start + 31000), 89000u);  // wrapped past zero
  clock.Pause(start + 31000);
  clock.Resume(start + 50000);
  EXPECT_EQ(clock.RemainingMs(start + 50500), 88500u);
}

TEST(SpeedClockTest, NextChangeIsTheNextWholeSecondDown) {
  SpeedClock clock(120000);
  clock.Start(0);
  const struct {
    ClockTicks now;
    std::uint32_t due;
  } cases[] = {{0, 1000},   {1, 999},    {999, 1},    {1000, 1000},
               {1250, 750}, {119999, 1}, {120000, 0}, {150000, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(clock.MsUntilNextChange(c.now), c.due) << c.now;
    // Exactly then, the text shows one second less (or 0:00).
    if (c.due != 0) {
      EXPECT_NE(ClockText(clock.RemainingMs(c.now + c.due)), ClockText(clock.RemainingMs(c.now))) << c.now;
      EXPECT_EQ(ClockText(clock.RemainingMs(c.now + c.due - 1)), ClockText(clock.RemainingMs(c.now)))
          << c.now;
    }
  }
}

}  // namespace
