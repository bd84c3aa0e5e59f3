// Smoke runs of the benchmarks.
//
// CI runs every benchmark once at a tiny size, only to show that it still
// runs to its end; the timings of such a run mean nothing and are not
// checked. The smoke tests (bench/CMakeLists.txt) set ZORBEL_BENCH_SMOKE=1
// and pass --benchmark_min_time=0, which is enough for benchmarks that leave
// their iteration count to the library. A benchmark that fixes its own
// iteration count, minimum time or duration shrinks them through Count,
// MinTime or Smoke():
//
//   BENCHMARK(BM_Frame)->MinTime(zorbel_bench::MinTime(2.0));
//   BENCHMARK(BM_Start)->Iterations(zorbel_bench::Count(5));
#ifndef ZORBEL_BENCH_SMOKE_H
#define ZORBEL_BENCH_SMOKE_H

#include <cstdlib>

namespace zorbel_bench {

inline bool Smoke() {
    const char* v = std::getenv("ZORBEL_BENCH_SMOKE");
    return v && *v && *v != '0';
}

// An iteration count: 1 in a smoke run.
inline int Count(int n) { return Smoke() ? 1 : n; }

// A minimum time in seconds: short enough for one iteration in a smoke run.
inline double MinTime(double seconds) { return Smoke() ? 1e-9 : seconds; }

}  // namespace zorbel_bench

#endif
