/*
 * Turns civil dates into day numbers and back, derives each date's four-peg code by mixing its
 * YYYYMMDD number, and writes the share text and a one-line record of a played daily.
 * DailyResultText and ParseDailyResult are a pair: the writer appends a TextCheck hash, and the
 * parser rejects any line whose hash, date, row counts or win rule does not hold. ParseDailyResult
 * reads the date through ParseIsoDate, which reads it through ValidDate.
 */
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
    // Rounds toward minus infinity so that negative years still land in the right era.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    const long monthFromMarch = d.month > 2 ? d.month - 3 : d.month + 9;
    const long dayOfYear = (153 * monthFromMarch + 2) / 5 + d.day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Subtracting 719468 makes 1970-01-01 day 0: y=1969 gives era 4, yearOfEra 369, dayOfYear 306,
    // dayOfEra 135080, and 4*146097+135080 is 719468.
    return era * 146097 + dayOfEra - 719468;
}

Date FromDayNumber(long days) {
    days += 719468;
    // Floor division again, so day numbers before the first era's start still map to a
    // non-negative dayOfEra.
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    // Removes the leap days counted so far (at 1460, 36524 and 146096 days into the era) before
    // dividing by 365, so the last day of a leap year is not pushed into the next year.
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the (153*m+2)/5 month-start formula used by DayNumber.
    const long monthFromMarch = (5 * dayOfYear + 2) / 153;
    Date d;
    d.day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    d.month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    d.year = int(yearOfEra + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

std::string IsoDate(const Date& d) {
    char buf[16];
    // The modulo bounds each field's digit count, so the text always fits the 16-byte buffer.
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
    // Each peg takes its own 16-bit slice of z, using all 64 bits across the four pegs.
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

namespace zorbel {

bool ParseIsoDate(const char* begin, const char* end, Date* out) {
    // Only exact length 10 with dashes at offsets 4 and 7 gets through to the digit checks.
    if (end - begin != 10 || begin[4] != '-' || begin[7] != '-') return false;
    int v[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, digits[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < digits[f]; ++i) {
            const char c = begin[from[f] + i];
            if (c < '0' || c > '9') return false;
            v[f] = v[f] * 10 + (c - '0');
        }
    }
    Date d;
    d.year = v[0];
    d.month = v[1];
    d.day = v[2];
    // Well-formed digits can still name no day, such as month 13 or 2025-02-29; these fail here
    // and leave *out unchanged.
    if (!ValidDate(d)) return false;
    *out = d;
    return true;
}

uint32_t TextCheck(const char* begin, const char* end) {
    uint32_t h = 2166136261u;
    for (const char* p = begin; p != end; ++p) {
        h ^= static_cast<unsigned char>(*p);
        h *= 16777619u;
    }
    return h;
}

std::string DailyResultText(const DailyResult& r) {
    std::string text = IsoDate(r.date) + (r.won ? "|1|" : "|0|");
    for (size_t i = 0; i < r.rows.size(); ++i) {
        if (i) text += ' ';
        text += std::to_string(r.rows[i].exact) + ":" + std::to_string(r.rows[i].kind) + ":" +
                std::to_string(r.rows[i].miss);
    }
    char check[16];
    // Lower-case hex, the only form ParseDailyResult accepts for the check.
    std::snprintf(check, sizeof check, "|%08x", TextCheck(text.data(), text.data() + text.size()));
    return text + check;
}

bool ParseDailyResult(const std::string& text, DailyResult* out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (end > begin && end[-1] == '\n') --end;
    // Trims one "\n", then one "\r", so "\r\n" endings also pass.
    if (end > begin && end[-1] == '\r') --end;
    // 22 is the 10-character date, "|1|" and "|" plus eight hex digits: a record with no rows.
    if (end - begin < 22 || end[-9] != '|') return false;
    uint32_t stored = 0;
    for (const char* p = end - 8; p != end; ++p) {
        const int v = *p >= '0' && *p <= '9' ? *p - '0' : *p >= 'a' && *p <= 'f' ? *p - 'a' + 10 : -1;
        if (v < 0) return false;
        stored = stored << 4 | uint32_t(v);
    }
    const char* fieldsEnd = end - 9;
    // The hash covers exactly the bytes DailyResultText hashed, everything before the last "|".
    if (TextCheck(begin, fieldsEnd) != stored) return false;
    DailyResult r;
    if (!ParseIsoDate(begin, begin + 10, &r.date)) return false;
    const char* p = begin + 10;
    if (fieldsEnd - p < 3 || p[0] != '|' || (p[1] != '0' && p[1] != '1') || p[2] != '|') return false;
    r.won = p[1] == '1';
    p += 3;
    while (p < fieldsEnd) {
        // One row: three single digits with ":" between, then a space or the end.
        if (fieldsEnd - p < 5 || p[1] != ':' || p[3] != ':') return false;
        RowFeedback row;
        int* counts[3] = {&row.exact, &row.kind, &row.miss};
        for (int i = 0; i < 3; ++i) {
            const char c = p[2 * i];
            if (c < '0' || c > '4') return false;
            *counts[i] = c - '0';
        }
        if (row.exact + row.kind + row.miss != 4) return false;
        r.rows.push_back(row);
        p += 5;
        // A row must be followed by one space unless it ends the fields.
        if (p < fieldsEnd && *p++ != ' ') return false;
        // Rejects a trailing space right before the check.
        if (p == fieldsEnd && p[-1] == ' ') return false;
    }
    if (r.rows.size() > size_t(kDailyRows)) return false;
    for (size_t i = 0; i < r.rows.size(); ++i) {
        const bool solvedRow = r.rows[i].exact == 4;
        const bool last = i + 1 == r.rows.size();
        // A 4:0:0 row is allowed only as the last row of a won daily, and a won daily must end on
        // one.
        if (solvedRow != (r.won && last)) return false;
    }
    if (r.won && r.rows.empty()) return false;
    *out = r;
    return true;
}

}  // namespace zorbel

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The page's read-only test hook Module._zorbel_daily_code(yyyymmdd): the
// date's code as a four-digit number, pegs left to right (9555 for
// 2026-12-13), or 0 for no such date.
extern "C" EMSCRIPTEN_KEEPALIVE int zorbel_daily_code(int yyyymmdd) {
    zorbel::Date d;
    d.year = yyyymmdd / 10000;
    d.month = yyyymmdd / 100 % 100;
    d.day = yyyymmdd % 100;
    if (!zorbel::ValidDate(d)) return 0;
    int code[4];
    zorbel::DailyCode(d, code);
    return ((code[0] * 10 + code[1]) * 10 + code[2]) * 10 + code[3];
}
#endif
