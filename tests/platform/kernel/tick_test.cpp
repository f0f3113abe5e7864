// GetTickCount counts real milliseconds and never runs backwards.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/winapi.h"

TEST(GetTickCount, AdvancesWithTheClock) {
  const DWORD before = GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const DWORD elapsed = GetTickCount() - before;  // unsigned: survives the 32-bit wrap
  EXPECT_GE(elapsed, 30u);
  EXPECT_LT(elapsed, 5000u);
}
