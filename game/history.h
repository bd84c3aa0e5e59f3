// The history of finished games and the statistics drawn from it.
//
// Every finished game (won, lost or quit) is one line of the history file,
// appended and never rewritten:
//
//   2026-12-12 23:04:05|2|1|7|1|36|66faf82f
//
// local date and time the game ended, difficulty (1 easy, 2 medium, 3 hard),
// 1 for the daily code, rows used (judged rows; 0 for a game quit before its
// first row was judged), 1 for a win, the score, and the line's own check:
// eight lower-case hex digits of the 32-bit FNV-1a hash of everything before
// the last "|". A line whose check or fields do not hold is skipped and
// counted, and the lines around it still count: one damaged line never costs
// the whole history.
//
// The statistics of each difficulty: games played, the share won, the
// current and best winning streaks (wins in a row, in the order the games
// ended; a loss or a quit ends a streak), the average rows of a win, and
// the wins by rows used (one bar per row count, the last game's bar marked
// when it was a win). The daily code has a streak of its own: calendar days
// in a row whose daily was solved; the current one still runs while its last
// day is today or yesterday.
#ifndef ZORBEL_GAME_HISTORY_H
#define ZORBEL_GAME_HISTORY_H

#include <string>
#include <vector>

#include "game/daily.h"

namespace zorbel {

struct FinishedGame {
    Date date;
    int hour = 0, minute = 0, second = 0;
    int difficulty = 2;  // 1 to 3
    bool daily = false;
    int rows = 0;        // rows judged
    bool won = false;
    int score = 0;
};

// Rows a game of the difficulty has: 16, 12 or 8.
int RowsOfDifficulty(int difficulty);

// The line of a game, without its end of line.
std::string HistoryLine(const FinishedGame& g);
// One line (without its end of line) to a game; false when its check or any
// field does not hold.
bool ParseHistoryLine(const char* begin, const char* end, FinishedGame* out);

struct History {
    std::vector<FinishedGame> games;  // in file order
    int damaged = 0;                  // lines skipped
};
// A whole history file's text. Empty lines are passed over; a last line
// without its end of line counts like any other.
History ParseHistory(const std::string& text);

struct DifficultyStatistics {
    int played = 0;
    int won = 0;
    int currentStreak = 0;
    int bestStreak = 0;
    int winRowsTotal = 0;
    std::vector<int> winsByRows;  // [r - 1]: wins in r rows, r = 1 to the difficulty's rows
    int lastWinRows = 0;          // rows of the last game when it was a win, else 0

    // Rounded to the nearest whole per cent; 0 with no games.
    int WonPercent() const;
    // Average rows of a win, in tenths of a row, rounded; 0 with no wins.
    int AverageWinRowsTenths() const;
};

struct Statistics {
    DifficultyStatistics difficulty[3];  // easy, medium, hard
    int dailyCurrentStreak = 0;
    int dailyBestStreak = 0;
    int games = 0;                       // games counted, every difficulty
};

Statistics ComputeStatistics(const History& history, const Date& today);

// The settings file: "key=value" lines. The game keeps "difficulty", the
// difficulty last played (1 to 3), and "language", the language the player
// chose on the language page (a catalogue's name, "en" for English; no line
// while the game follows the system's language). Lines it does not know are
// passed over. SettingsDifficulty gives `fallback` where the text has no
// valid difficulty, SettingsLanguage "" where it has no language of the
// game's.
int SettingsDifficulty(const std::string& text, int fallback);
std::string SettingsLanguage(const std::string& text);
std::string SettingsText(int difficulty, const std::string& language);

}  // namespace zorbel

#endif
