// The local date and time in a zone the test sets, and the process's identifier.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/winapi.h"

namespace {

TEST(LocalTime, FollowsTheTimeZone) {
  const char* saved = std::getenv("TZ");
  const std::string saved_zone = saved != nullptr ? saved : "";
  const struct {
    const char* zone;
    int east_minutes;
  } cases[] = {{"UTC0", 0}, {"<+0530>-5:30", 330}, {"<-10>10", -600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    setenv("TZ", c.zone, 1);
    tzset();
    SYSTEMTIME local{};
    const time_t before = time(nullptr);
    GetLocalTime(&local);
    const time_t after = time(nullptr);
    tm expected_parts{};
    tm read{};
    read.tm_year = local.wYear - 1900;
    read.tm_mon = local.wMonth - 1;
    read.tm_mday = local.wDay;
    read.tm_hour = local.wHour;
    read.tm_min = local.wMinute;
    read.tm_sec = local.wSecond;
    // The fields read as UTC, less the zone's offset, are the moment of the call.
    const time_t moment = timegm(&read) - c.east_minutes * 60;
    EXPECT_GE(moment, before);
    EXPECT_LE(moment, after);
    const time_t at_moment = moment + c.east_minutes * 60;
    gmtime_r(&at_moment, &expected_parts);
    EXPECT_EQ(local.wDayOfWeek, expected_parts.tm_wday) << "0 is Sunday";
    EXPECT_LT(local.wMilliseconds, 1000);
  }
  if (saved != nullptr) {
    setenv("TZ", saved_zone.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(LocalTime, TheProcessIdIsTheSystems) {
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

}  // namespace
