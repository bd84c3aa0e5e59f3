/*
 * Turns finished games into checked history lines and back, folds a parsed history into
 * per-difficulty and daily statistics, and reads and writes the settings text. HistoryLine formats
 * the fields and appends a TextCheck of them. ParseHistoryLine verifies that check before reading
 * any field, then rejects values HistoryLine would never write, such as a score that does not
 * match the rows. ParseHistory keeps the good lines in file order, which ComputeStatistics relies
 * on for streaks and the last game's bar.
 */
#include "game/history.h"

#include "framework/translate.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace zorbel {

namespace {

// Reads exactly `digits` decimal digits.
bool Fixed(const char*& p, const char* end, int digits, int* out) {
    // Checking the length first keeps the loop inside the range; on failure p is left partly
    // advanced, and every caller then rejects the whole line.
    if (end - p < digits) return false;
    int v = 0;
    for (int i = 0; i < digits; ++i, ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
    }
    *out = v;
    return true;
}

// Reads 1 to 9 decimal digits.
bool Number(const char*& p, const char* end, int* out) {
    int v = 0, n = 0;
    while (p != end && *p >= '0' && *p <= '9') {
        // At most nine digits keeps v below 10^9, so it cannot overflow an int.
        if (++n > 9) return false;
        v = v * 10 + (*p++ - '0');
    }
    *out = v;
    return n > 0;
}

bool Expect(const char*& p, const char* end, char c) {
    if (p == end || *p != c) return false;
    ++p;
    return true;
}

}  // namespace

int RowsOfDifficulty(int difficulty) { return difficulty == 1 ? 16 : difficulty == 3 ? 8 : 12; }

std::string HistoryLine(const FinishedGame& g) {
    char buf[96];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d|%d|%d|%d|%d|%d", g.date.year % 10000,
                          g.date.month % 100, g.date.day % 100, g.hour % 100, g.minute % 100, g.second % 100,
                          g.difficulty, g.daily ? 1 : 0, g.rows, g.won ? 1 : 0, g.score);
    // Ten bytes are kept free for "|", eight hex digits and the terminator; a line that would not
    // fit becomes empty rather than truncated.
    if (n < 0 || n >= int(sizeof buf) - 10) return std::string();
    std::snprintf(buf + n, sizeof buf - size_t(n), "|%08x", TextCheck(buf, buf + n));
    return buf;
}

bool ParseHistoryLine(const char* begin, const char* end, FinishedGame* out) {
    // The check: the last field, eight hex digits over all before its "|".
    if (end - begin < 10 || end[-9] != '|') return false;
    uint32_t stored = 0;
    for (const char* p = end - 8; p != end; ++p) {
        // Only lower-case hex digits are accepted, as "%08x" writes them.
        int v = *p >= '0' && *p <= '9' ? *p - '0' : *p >= 'a' && *p <= 'f' ? *p - 'a' + 10 : -1;
        if (v < 0) return false;
        stored = stored << 4 | uint32_t(v);
    }
    const char* fieldsEnd = end - 9;
    if (TextCheck(begin, fieldsEnd) != stored) return false;

    FinishedGame g;
    int daily = 0, won = 0;
    const char* p = begin;
    if (!(Fixed(p, fieldsEnd, 4, &g.date.year) && Expect(p, fieldsEnd, '-') &&
          Fixed(p, fieldsEnd, 2, &g.date.month) && Expect(p, fieldsEnd, '-') &&
          Fixed(p, fieldsEnd, 2, &g.date.day) && Expect(p, fieldsEnd, ' ') && Fixed(p, fieldsEnd, 2, &g.hour) &&
          Expect(p, fieldsEnd, ':') && Fixed(p, fieldsEnd, 2, &g.minute) && Expect(p, fieldsEnd, ':') &&
          Fixed(p, fieldsEnd, 2, &g.second) && Expect(p, fieldsEnd, '|') && Number(p, fieldsEnd, &g.difficulty) &&
          Expect(p, fieldsEnd, '|') && Number(p, fieldsEnd, &daily) && Expect(p, fieldsEnd, '|') &&
          Number(p, fieldsEnd, &g.rows) && Expect(p, fieldsEnd, '|') && Number(p, fieldsEnd, &won) &&
          Expect(p, fieldsEnd, '|') && Number(p, fieldsEnd, &g.score) && p == fieldsEnd))
        return false;
    // A second of 60 is let through for a leap second.
    if (!ValidDate(g.date) || g.hour > 23 || g.minute > 59 || g.second > 60) return false;
    if (g.difficulty < 1 || g.difficulty > 3 || daily > 1 || won > 1) return false;
    g.daily = daily == 1;
    g.won = won == 1;
    // A daily game is always medium.
    if (g.daily && g.difficulty != 2) return false;
    const int rows = RowsOfDifficulty(g.difficulty);
    // Together these keep winsByRows[rows - 1] in range in ComputeStatistics; a win needs at least
    // one row, while a loss or quit may have 0.
    if (g.rows > rows || (g.won && g.rows < 1)) return false;
    const int base = rows + 1 - g.rows;
    // Medium won with the 3rd row: base = 12 + 1 - 3 = 10, so the score must be 100.
    if (g.score != (g.won ? base * base : 0)) return false;
    *out = g;
    return true;
}

History ParseHistory(const std::string& text) {
    History h;
    h.games.reserve(text.size() / 40);
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* nl = std::find(p, end, '\n');
        const char* lineEnd = nl;
        // A "\r" before the newline is dropped, so CRLF files parse too.
        if (lineEnd > p && lineEnd[-1] == '\r') --lineEnd;
        // Empty lines are neither games nor damaged.
        if (lineEnd > p) {
            FinishedGame g;
            if (ParseHistoryLine(p, lineEnd, &g)) {
                h.games.push_back(g);
            } else {
                h.damaged += 1;
            }
        }
        p = nl == end ? end : nl + 1;
    }
    return h;
}

// Adding played before dividing by 2 * played rounds halves up: 2 won of 3 gives (400 + 3) / 6 =
// 67.
int DifficultyStatistics::WonPercent() const { return played > 0 ? (200 * won + played) / (2 * played) : 0; }

int DifficultyStatistics::AverageWinRowsTenths() const {
    // Same rounding in tenths: 7 rows over 2 wins gives (140 + 2) / 4 = 35, shown as 3.5.
    return won > 0 ? (20 * winRowsTotal + won) / (2 * won) : 0;
}

Statistics ComputeStatistics(const History& history, const Date& today) {
    Statistics s;
    for (int d = 0; d < 3; ++d) s.difficulty[d].winsByRows.assign(size_t(RowsOfDifficulty(d + 1)), 0);
    std::vector<long> solvedDays;
    for (const FinishedGame& g : history.games) {
        // Every parsed game has difficulty 1 to 3, so the index is in range.
        DifficultyStatistics& st = s.difficulty[g.difficulty - 1];
        st.played += 1;
        s.games += 1;
        if (g.won) {
            st.won += 1;
            // Streaks follow file order, so the last game decides currentStreak and lastWinRows.
            st.currentStreak += 1;
            st.bestStreak = std::max(st.bestStreak, st.currentStreak);
            st.winRowsTotal += g.rows;
            st.winsByRows[size_t(g.rows - 1)] += 1;
            st.lastWinRows = g.rows;
            if (g.daily) solvedDays.push_back(DayNumber(g.date));
        } else {
            st.currentStreak = 0;
            st.lastWinRows = 0;
        }
    }
    // Days in a row with a solved daily.
    std::sort(solvedDays.begin(), solvedDays.end());
    // Two solved dailies on one day count as one day of the streak.
    solvedDays.erase(std::unique(solvedDays.begin(), solvedDays.end()), solvedDays.end());
    int run = 0;
    for (size_t i = 0; i < solvedDays.size(); ++i) {
        // After the loop run is the streak ending at the latest solved day.
        run = i > 0 && solvedDays[i] == solvedDays[i - 1] + 1 ? run + 1 : 1;
        s.dailyBestStreak = std::max(s.dailyBestStreak, run);
    }
    const long todayNumber = DayNumber(today);
    // That streak is current only while its last day is today or yesterday; otherwise
    // dailyCurrentStreak stays 0.
    if (!solvedDays.empty() && solvedDays.back() >= todayNumber - 1 && solvedDays.back() <= todayNumber)
        s.dailyCurrentStreak = run;
    return s;
}

namespace {

// The value of the last valid line "key=value" of the settings text.
std::string SettingsValue(const std::string& text, const std::string& key, bool (*valid)(const std::string&)) {
    std::string found;
    size_t p = 0;
    while (p < text.size()) {
        size_t nl = text.find('\n', p);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(p, nl - p);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The "=" must follow the key directly, so a longer key sharing its start never matches.
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=') {
            const std::string value = line.substr(key.size() + 1);
            // An invalid value leaves any earlier valid one in place, and a later valid line
            // replaces it.
            if (valid(value)) found = value;
        }
        p = nl + 1;
    }
    return found;
}

bool ValidDifficultyText(const std::string& v) { return v.size() == 1 && v[0] >= '1' && v[0] <= '3'; }
bool ValidLanguageText(const std::string& v) { return LanguageIndex(v) >= 0; }

}  // namespace

int SettingsDifficulty(const std::string& text, int fallback) {
    const std::string v = SettingsValue(text, "difficulty", ValidDifficultyText);
    // The value passed ValidDifficultyText, so v[0] is '1' to '3'.
    return v.empty() ? fallback : v[0] - '0';
}

std::string SettingsLanguage(const std::string& text) { return SettingsValue(text, "language", ValidLanguageText); }

std::string SettingsText(int difficulty, const std::string& language) {
    // A difficulty outside 1 to 3 is written as 2.
    std::string text = "difficulty=" + std::to_string(difficulty >= 1 && difficulty <= 3 ? difficulty : 2) + "\n";
    // An unknown language writes no line, as when the game follows the system's language.
    if (LanguageIndex(language) >= 0) text += "language=" + language + "\n";
    return text;
}

}  // namespace zorbel
