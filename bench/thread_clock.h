// The processor time this thread has used, for benchmarks on a shared machine where wall time would also
// count other processes' turns.
#pragma once

#include <time.h>

namespace bench {

inline double thread_ns() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

}  // namespace bench
