// The daily code and the text a player shares about it.
//
// Every calendar day has one code, the same for every player and platform:
// it depends on nothing but the date. The date is written as the number
// YYYYMMDD (2026-12-12 is 20261212) and mixed with the SplitMix64 finaliser:
//
//   z = n + 0x9E3779B97F4A7C15
//   z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9
//   z = (z ^ (z >> 27)) * 0x94D049BB133111EB
//   z =  z ^ (z >> 31)
//
// (all arithmetic modulo 2^64). Peg i of the code (i = 0 to 3, left to
// right) is 1 + ((z >> (16 * i)) & 0xFFFF) % 9, one of the nine peg kinds.
// The random numbers of ordinary games are never involved, so a player's
// own games cannot change the daily code, nor the daily code theirs.
//
// The share text tells how a daily went without giving anything away: a
// first line "Zorbel daily YYYY-MM-DD R/12" (R the rows used, "X/12" for a
// loss), then one line a row with that row's feedback only, in the order the
// game shows it: exact pegs, then right kinds, then misses, one mark each.
#ifndef ZORBEL_GAME_DAILY_H
#define ZORBEL_GAME_DAILY_H

#include <cstdint>
#include <string>
#include <vector>

namespace zorbel {

struct Date {
    int year = 1970, month = 1, day = 1;
    bool operator==(const Date& o) const { return year == o.year && month == o.month && day == o.day; }
    bool operator!=(const Date& o) const { return !(*this == o); }
};

// True for a date of the proleptic Gregorian calendar between the years 1
// and 9999.
bool ValidDate(const Date& d);
// Days since 1970-01-01 (negative before it), and back.
long DayNumber(const Date& d);
Date FromDayNumber(long days);
// "YYYY-MM-DD".
std::string IsoDate(const Date& d);

uint64_t DailyMix(uint64_t n);
// The four pegs (1 to 9) of the date's code.
void DailyCode(const Date& d, int code[4]);

// The daily is played at medium difficulty: twelve rows.
const int kDailyRows = 12;

// One judged row's feedback, as counts.
struct RowFeedback {
    int exact = 0, kind = 0, miss = 0;
};

// The marks of the share text.
extern const char* const kShareExact;
extern const char* const kShareKind;
extern const char* const kShareMiss;

// The whole share text, lines ended by "\n" except the last.
std::string ShareText(const Date& d, bool won, const std::vector<RowFeedback>& rows);

// "YYYY-MM-DD" (the date as IsoDate writes it, and a valid one) to a date.
bool ParseIsoDate(const char* begin, const char* end, Date* out);

// The 32-bit FNV-1a hash of the bytes: the check of the game's own lines.
uint32_t TextCheck(const char* begin, const char* end);

// How a date's daily went, kept until the next day's so that each daily is
// played once. Its text is one line:
//
//   2026-12-13|1|2:1:1 3:1:0 4:0:0|1a2b3c4d
//
// the date, 1 for solved (0 for a loss or a daily given up), each judged
// row's exact, kind and miss counts (each row's adding up to 4; a solved
// daily ends on 4:0:0, and only there), and the check: eight lower-case hex
// digits of TextCheck over everything before the last "|".
struct DailyResult {
    Date date;
    bool won = false;
    std::vector<RowFeedback> rows;
};
std::string DailyResultText(const DailyResult& r);
// False (and *out untouched) when the text, its check or any field does not
// hold. One end of line after it is allowed.
bool ParseDailyResult(const std::string& text, DailyResult* out);

}  // namespace zorbel

#endif
