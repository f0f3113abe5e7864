// The end of every Google Benchmark main: parse the flags, refuse unknown ones, run the chosen benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include "testing/desktop/PrivateHome.h"

namespace bench {

// Runs the benchmarks named on the command line; 1 when an argument is not Google Benchmark's, else 0.
// The layer writes its font cache under the user's home: a benchmark run leaves the real one alone.
inline int run_benchmarks(int argc, char** argv) {
  const e2e::PrivateHome home;
  home.enter();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
