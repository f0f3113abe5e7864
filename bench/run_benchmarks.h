// The end of every Google Benchmark main: parse the flags, refuse unknown ones, run the chosen benchmarks.
#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// Runs the benchmarks named on the command line; 1 when an argument is not Google Benchmark's, else 0.
inline int run_benchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
