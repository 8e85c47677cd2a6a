#pragma once

#include <benchmark/benchmark.h>

inline int wrongResultCount = 0;

// A figure counts only if the work was done: a wrong result withdraws it and makes kvbench fail.
inline void checkResult(benchmark::State& state, bool isRight, const char* whatIsWrong) {
  if (isRight) return;
  ++wrongResultCount;
  state.SkipWithError(whatIsWrong);
}
