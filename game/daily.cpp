#include "game/daily.h"

#include <cstdio>

namespace zorbel {

const char* const kShareExact = "\xF0\x9F\x9F\xA9";  // U+1F7E9 green square
const char* const kShareKind = "\xF0\x9F\x9F\xA8";   // U+1F7E8 yellow square
const char* const kShareMiss = "\xE2\xAC\x9C";       // U+2B1C white square

namespace {

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}

}  // namespace

bool ValidDate(const Date& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= DaysInMonth(d.year, d.month);
}

// Civil dates to day numbers by eras of 400 years (146097 days), each era
// counted from March so that the leap day falls at the end of its year.
long DayNumber(const Date& d) {
    const long y = d.month <= 2 ? d.year - 1 : d.year;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    const long monthFromMarch = d.month > 2 ? d.month - 3 : d.month + 9;
    const long dayOfYear = (153 * monthFromMarch + 2) / 5 + d.day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

Date FromDayNumber(long days) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long monthFromMarch = (5 * dayOfYear + 2) / 153;
    Date d;
    d.day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    d.month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    d.year = int(yearOfEra + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

std::string IsoDate(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
    return buf;
}

uint64_t DailyMix(uint64_t n) {
    uint64_t z = n + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void DailyCode(const Date& d, int code[4]) {
    const uint64_t z = DailyMix(uint64_t(d.year) * 10000 + uint64_t(d.month) * 100 + uint64_t(d.day));
    for (int i = 0; i < 4; ++i) code[i] = 1 + int(((z >> (16 * i)) & 0xFFFF) % 9);
}

std::string ShareText(const Date& d, bool won, const std::vector<RowFeedback>& rows) {
    std::string text = "Zorbel daily " + IsoDate(d) + " ";
    text += won ? std::to_string(rows.size()) : std::string("X");
    text += "/" + std::to_string(kDailyRows);
    for (const RowFeedback& row : rows) {
        text += "\n";
        for (int i = 0; i < row.exact; ++i) text += kShareExact;
        for (int i = 0; i < row.kind; ++i) text += kShareKind;
        for (int i = 0; i < row.miss; ++i) text += kShareMiss;
    }
    return text;
}

}  // namespace zorbel
