// Cost of counting the codes that still fit every feedback, which the game
// does once each time a row is judged. Goal: under 0.2 ms for 16 rows, so
// the count never shows in a 16.7 ms frame. Each benchmark reports the goal
// (goal_us) beside its own time and the codes it found.
//
//   BM_CountOneRow          one judged row
//   BM_CountSixteenRows     16 judged rows of a varied game (most codes drop
//                           out at the first rows)
//   BM_CountSixteenSameRows 16 rows of the same guess with one exact peg:
//                           2048 codes fit (repeated rows are checked once)
//   BM_CountSixteenSlowRows the slow case of distinct rows: 16 guesses of one
//                           kind each, answered as the code 1 2 3 4 would,
//                           which keep many codes alive for many rows
#include <benchmark/benchmark.h>

#include "game/app.h"

namespace {

struct Board {
    int guesses[64];
    int feedback[64];
};

Board VariedGame() {
    static const int kCode[4] = {1, 2, 3, 4};
    Board b{};
    for (int r = 0; r < 16; ++r) {
        int guess[4];
        for (int i = 0; i < 4; ++i) guess[i] = (r * 5 + i * 7 + r * i) % 9 + 1;
        int black, white;
        bb_Zorbel_Judge(kCode, guess, b.feedback + 4 * r, &black, &white);
        for (int i = 0; i < 4; ++i) b.guesses[4 * r + i] = guess[i];
    }
    return b;
}

Board SameRows() {
    Board b{};
    for (int r = 0; r < 16; ++r) {
        static const int kFeedback[4] = {7, 8, 8, 8};
        for (int i = 0; i < 4; ++i) {
            b.guesses[4 * r + i] = 1;
            b.feedback[4 * r + i] = kFeedback[i];
        }
    }
    return b;
}

Board SlowRows() {
    static const int kCode[4] = {1, 2, 3, 4};
    Board b{};
    for (int r = 0; r < 16; ++r) {
        int guess[4];
        // 5555, 6666, ... then pairs such as 5566: each row rules out little.
        for (int i = 0; i < 4; ++i) guess[i] = r < 5 ? 5 + r : 5 + (r + i / 2) % 5;
        int black, white;
        bb_Zorbel_Judge(kCode, guess, b.feedback + 4 * r, &black, &white);
        for (int i = 0; i < 4; ++i) b.guesses[4 * r + i] = guess[i];
    }
    return b;
}

void Run(benchmark::State& state, const Board& b, int rows) {
    int count = 0;
    for (auto _ : state) {
        count = bb_Zorbel_CountPossible(b.guesses, b.feedback, rows);
        benchmark::DoNotOptimize(count);
    }
    state.counters["codes"] = count;
    state.counters["goal_us"] = 200;
}

void BM_CountOneRow(benchmark::State& state) { Run(state, VariedGame(), 1); }
void BM_CountSixteenRows(benchmark::State& state) { Run(state, VariedGame(), 16); }
void BM_CountSixteenSameRows(benchmark::State& state) { Run(state, SameRows(), 16); }
void BM_CountSixteenSlowRows(benchmark::State& state) { Run(state, SlowRows(), 16); }

}  // namespace

BENCHMARK(BM_CountOneRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountSixteenRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountSixteenSameRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountSixteenSlowRows)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
