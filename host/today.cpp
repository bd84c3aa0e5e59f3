// BBGame::LocalTime and the clipboard default: the local date and time from
// the system clock, the date from the environment where it fixes one.
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/host.h"

namespace {

// "YYYY-MM-DD" with digits in their places and a month and day in range
// (the day's fit to its month is the game's to check).
bool LooksLikeDate(const char* s) {
    if (!s) return false;
    for (int i = 0; i < 10; ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? s[i] != '-' : (s[i] < '0' || s[i] > '9')) return false;
    }
    if (s[10] != 0) return false;
    const int month = (s[5] - '0') * 10 + (s[6] - '0');
    const int day = (s[8] - '0') * 10 + (s[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

String BBGame::LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buf[32];
    if (!localtime_r(&now, &local) || std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local) != 19)
        std::memcpy(buf, "1970-01-01 00:00:00", 20);
    const char* fixed = std::getenv("ZORBEL_TODAY");
    if (LooksLikeDate(fixed)) std::memcpy(buf, fixed, 10);
    return String(buf);
}

int BBGame::CopyText(const char*) { return -1; }
