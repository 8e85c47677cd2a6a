/*
 * Runs the benchmarks; exits with 2 on an unknown argument, 1 after a wrong result.
 */
#include <benchmark/benchmark.h>

#include "result_check.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return wrongResultCount == 0 ? 0 : 1;
}
