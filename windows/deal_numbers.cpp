// One seed deals one board on every system: the game deals with rand(), and Windows' C library numbers differ
// from Linux's, so the Windows build brings its own rand and srand (found by the linker before the C
// library's) that give the numbers of Linux's C library: an additive generator, each number the sum of the
// ones 31 and 3 places before it, its first 344 started from the seed by a multiplicative step and dropped.
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kHistory = 34;
std::uint32_t history[kHistory];
unsigned long long made = 0;

std::uint32_t back(unsigned long long places) {
  return history[(made - places) % kHistory];
}

std::uint32_t next_number() {
  const std::uint32_t number = back(31) + back(3);
  history[made % kHistory] = number;
  ++made;
  return number;
}

void seed_numbers(unsigned int seed) {
  std::int32_t word = static_cast<std::int32_t>(seed == 0 ? 1 : seed);
  history[0] = static_cast<std::uint32_t>(word);
  for (int i = 1; i < 31; ++i) {
    const std::int64_t step = (16807LL * word) % 2147483647LL;
    word = static_cast<std::int32_t>(step < 0 ? step + 2147483647LL : step);
    history[i] = static_cast<std::uint32_t>(word);
  }
  for (int i = 31; i < kHistory; ++i) {
    history[i] = history[i - 31];
  }
  made = kHistory;
  while (made < 344) {
    next_number();
  }
}

// Seeded as srand(1) is, for a program that never calls srand.
const bool kSeeded = (seed_numbers(1), true);

}  // namespace

extern "C" void srand(unsigned int seed) {
  seed_numbers(seed);
}

extern "C" int rand() {
  return static_cast<int>(next_number() >> 1);
}
