// BBGame::LocalTime: "YYYY-MM-DD HH:MM:SS" from the clock, the date fixed by
// ZORBEL_TODAY when it holds one written that way, the clock's otherwise; and
// the clipboard of a host without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "host/host.h"

namespace {

std::string Narrow(const String& s) {
    std::vector<unsigned char> bytes;
    s.Save(bytes);
    return std::string(bytes.begin(), bytes.end());
}

bool TimeShape(const std::string& t) {
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
        if (t[size_t(i)] < '0' || t[size_t(i)] > '9') return false;
    }
    return true;
}

std::string ClockDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

}  // namespace

TEST(LocalTime, TheEnvironmentFixesTheDateOnly) {
    BBGame game;
    struct Case {
        const char* value;
        bool fixes;
    } cases[] = {
        {"2026-12-13", true}, {"1999-01-31", true}, {"2026-13-01", false}, {"2026-12-32", false},
        {"2026-1-13", false}, {"2026-12-13 ", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setenv("ZORBEL_TODAY", c.value, 1);
        const std::string t = Narrow(game.LocalTime());
        EXPECT_TRUE(TimeShape(t)) << t;
        // Around midnight the clock's date may move on between the two reads.
        const std::string date = t.substr(0, 10);
        if (c.fixes) {
            EXPECT_EQ(date, c.value);
        } else {
            const std::string clock = ClockDate();
            EXPECT_TRUE(date == clock || date < clock) << date << " against the clock's " << clock;
        }
    }
    unsetenv("ZORBEL_TODAY");
    EXPECT_TRUE(TimeShape(Narrow(game.LocalTime())));
}

TEST(CopyText, AHostWithoutAClipboardSaysSo) {
    BBGame game;
    EXPECT_EQ(game.CopyText("Zorbel daily"), -1);
}
