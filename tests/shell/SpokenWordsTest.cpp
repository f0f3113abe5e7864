// The words of spoken play: a tile's name in each set, a cell, a place, what a press did, the clock.
#include "shell/SpokenWords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SpokenWords, CellsByTheirColourAndEmblemInEachSet) {
  const struct {
    TileSet set;
    char code;
    int group;
    const char* said;
  } rows[] = {
      {Spheres, 'a', 12, "red heart, group of 12, 144 points"},
      {Spheres, 'f', 1, "purple four dots"},
      {Apples, 'f', 2, "pink four dots, group of 2, 4 points"},
      {Original, 'e', 0, "grey ring"},
      {Original, 'f', 3, "black four dots, group of 3, 9 points"},
      {Spheres, '0', 0, "Empty"},
      {Apples, 'g', 5, "Empty"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CellPhrase(row.set, row.code, row.group), row.said) << row.set << " " << row.code;
  }
}

TEST(SpokenWords, WhatAPressDidInOnePhrase) {
  EXPECT_EQ(AfterPressPhrase(144, 1344, 0, false, 0), "plus 144, score 1344");
  EXPECT_EQ(AfterPressPhrase(4, 1004, 3, false, 0), "plus 4, score 1004. Level 3, plus 5000");
  EXPECT_EQ(AfterPressPhrase(9, 109, 0, true, 109), "plus 9, score 109. Game over, final score 109");
  EXPECT_EQ(AfterPressPhrase(0, 0, 0, true, 7000), "Game over, final score 7000");
  EXPECT_EQ(AfterPressPhrase(0, 500, 0, false, 0), "");
}

TEST(SpokenWords, TheClockInWords) {
  const struct {
    const char* clock;
    int seconds;
    const char* said;
  } rows[] = {
      {"2:00", 120, "2 minutes left"},   {"1:05", 65, "1 minute 5 seconds left"},
      {"0:10", 10, "10 seconds left"},   {"0:01", 1, "1 second left"},
      {"10:00", 600, "10 minutes left"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ClockSeconds(row.clock), row.seconds) << row.clock;
    EXPECT_EQ(TimeLeftPhrase(row.seconds), row.said) << row.clock;
  }
  for (const char* notAClock : {"", ":00", "1:6", "1:60", "a:00", "1:000"}) {
    EXPECT_EQ(ClockSeconds(notAClock), -1) << notAClock;
  }
  EXPECT_EQ(StatusPhrase(2, 1200, -1), "Level 2, score 1200");
  EXPECT_EQ(StatusPhrase(3, 0, 70), "Level 3, score 0, 1 minute 10 seconds left");
  EXPECT_EQ(PlacePhrase(0, 17), "row 1, column 18");
}

}  // namespace
