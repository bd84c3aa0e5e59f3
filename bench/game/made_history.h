// Game i of a made-up history for the benchmarks: consecutive days (five
// games a day), every difficulty in turn, a daily among the medium games,
// three wins in four with varied rows, and the score each one earns.
#ifndef ZORBEL_BENCH_GAME_MADE_HISTORY_H
#define ZORBEL_BENCH_GAME_MADE_HISTORY_H

#include "game/history.h"

inline zorbel::FinishedGame MadeUpGame(int i) {
    zorbel::FinishedGame g;
    g.date = zorbel::FromDayNumber(20000 + i / 5);
    g.hour = i % 24;
    g.minute = (i * 7) % 60;
    g.second = (i * 13) % 60;
    g.difficulty = 1 + i % 3;
    g.daily = g.difficulty == 2 && i % 5 == 1;
    const int rows = zorbel::RowsOfDifficulty(g.difficulty);
    g.won = i % 4 != 3;
    g.rows = g.won ? 1 + (i * 11) % rows : rows;
    g.score = g.won ? (rows + 1 - g.rows) * (rows + 1 - g.rows) : 0;
    return g;
}

#endif
