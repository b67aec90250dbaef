#pragma once
// A benchmark runs at its full size by hand. With PALQUIN_BENCH_SHORT set (as CTest runs it) it runs each
// case once at a small size, so that a benchmark that breaks fails the test run.
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace bench {

inline bool shortRun() {
    const char* value = std::getenv("PALQUIN_BENCH_SHORT");
    return value && *value && *value != '0';
}

inline int fullOrShort(int full, int small) {
    return shortRun() ? small : full;
}

// For BENCHMARK(...)->Apply(): one iteration in a short run, whatever the case asks by hand.
inline void onceWhenShort(benchmark::internal::Benchmark* b) {
    if (shortRun()) b->Iterations(1);
}

} // namespace bench
