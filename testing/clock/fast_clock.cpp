// Test support, preloaded into the real game: its monotonic clock runs faster, so a speed game's minutes pass
// in seconds. The game itself reads nothing of this; only tests start it with this library preloaded.
#include <dlfcn.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>

namespace {

using ClockGetTime = int (*)(clockid_t, timespec*);

constexpr std::int64_t NsPerSecond = 1000000000;

std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * NsPerSecond + t.tv_nsec;
}

// How many times faster the monotonic clock runs, from BRIXEL_TEST_CLOCK_SCALE (1 when unset or bad).
std::int64_t Scale() {
  static const std::int64_t scale = [] {
    const char* text = std::getenv("BRIXEL_TEST_CLOCK_SCALE");
    const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 1;
    return value >= 1 && value <= 1000 ? static_cast<std::int64_t>(value) : std::int64_t{1};
  }();
  return scale;
}

}  // namespace

// CLOCK_MONOTONIC, which GetTickCount reads, runs `Scale()` times faster from its first reading on; the other
// clocks are left alone, so the desktop library's own waits keep real time.
extern "C" int clock_gettime(clockid_t clock, timespec* out) {
  static const auto real = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
  const int result = real(clock, out);
  if (result != 0 || clock != CLOCK_MONOTONIC) {
    return result;
  }
  static const std::int64_t start = Nanoseconds(*out);
  const std::int64_t scaled = start + (Nanoseconds(*out) - start) * Scale();
  out->tv_sec = static_cast<time_t>(scaled / NsPerSecond);
  out->tv_nsec = static_cast<long>(scaled % NsPerSecond);
  return 0;
}
