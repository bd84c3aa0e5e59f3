// Opening the statistics: a whole history file read, every line checked and
// the figures of every difficulty worked out. Goal: a history of 100,000
// games within one frame's budget (16.7 ms at 60 updates a second), so the
// statistics screen never stalls. Each benchmark reports the goal (goal_ms)
// beside its own time, and the lines it kept.
//
//   BM_ParseHistory/N        N lines to games (every line checked)
//   BM_OpenStatistics/N      N lines to the figures shown on the screen
//   BM_CopyHistoryText/N     the floor: one pass over the same bytes
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/game/made_history.h"
#include "bench/smoke.h"
#include "game/history.h"

namespace {

// A varied history of n games over consecutive days, every difficulty,
// dailies, wins and losses.
std::string MakeHistory(int n) {
    std::string text;
    text.reserve(size_t(n) * 42);
    for (int i = 0; i < n; ++i) {
        const zorbel::FinishedGame g = MadeUpGame(i);
        text += zorbel::HistoryLine(g);
        text += '\n';
    }
    return text;
}

int Lines(int n) { return zorbel_bench::Smoke() ? std::min(n, 100) : n; }

void BM_ParseHistory(benchmark::State& state) {
    const std::string text = MakeHistory(Lines(int(state.range(0))));
    size_t kept = 0;
    for (auto _ : state) {
        zorbel::History h = zorbel::ParseHistory(text);
        kept = h.games.size();
        benchmark::DoNotOptimize(h.games.data());
    }
    state.counters["games"] = double(kept);
    state.counters["goal_ms"] = 16.7;
}

void BM_OpenStatistics(benchmark::State& state) {
    const std::string text = MakeHistory(Lines(int(state.range(0))));
    int games = 0;
    for (auto _ : state) {
        zorbel::Statistics s = zorbel::ComputeStatistics(zorbel::ParseHistory(text), {2026, 12, 12});
        games = s.games;
        benchmark::DoNotOptimize(s);
    }
    state.counters["games"] = games;
    state.counters["goal_ms"] = 16.7;
}

void BM_CopyHistoryText(benchmark::State& state) {
    const std::string text = MakeHistory(Lines(int(state.range(0))));
    for (auto _ : state) {
        std::string copy = text;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(BM_ParseHistory)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenStatistics)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyHistoryText)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
