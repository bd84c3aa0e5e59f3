// The daily code, the share text, the history file's lines and the
// statistics drawn from them. Every expected value was worked out by hand
// from the rules in game/daily.h and game/history.h (the SplitMix64 values
// and FNV-1a checks with a calculator), not read from the code.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/daily.h"
#include "game/history.h"

namespace {

using zorbel::Date;

TEST(DailyCode, IsAFunctionOfTheDateAlone) {
    struct Case {
        Date date;
        uint64_t mixed;
        int code[4];
    } cases[] = {
        {{2026, 12, 12}, 0x9edd4a23e1003dbfull, {4, 1, 8, 8}},
        {{2024, 2, 29}, 0x293cc02aea25e48aull, {7, 2, 1, 9}},  // a leap day
        {{2031, 7, 4}, 0xee8c7a3be7354cd7ull, {7, 6, 8, 4}},
        {{1999, 12, 31}, 0x6f5207858a776477ull, {7, 6, 9, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zorbel::IsoDate(c.date));
        EXPECT_EQ(zorbel::DailyMix(uint64_t(c.date.year) * 10000 + c.date.month * 100 + c.date.day), c.mixed);
        int code[4];
        zorbel::DailyCode(c.date, code);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(code[i], c.code[i]) << "peg " << i;
    }
}

TEST(DailyCode, DayNumbersCountCalendarDays) {
    struct Case {
        Date date;
        long days;
    } cases[] = {
        {{1970, 1, 1}, 0},      {{1969, 12, 31}, -1}, {{2000, 3, 1}, 11017},
        {{2024, 2, 29}, 19782}, {{2024, 3, 1}, 19783}, {{2026, 12, 12}, 20799},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zorbel::DayNumber(c.date), c.days) << zorbel::IsoDate(c.date);
        EXPECT_TRUE(zorbel::FromDayNumber(c.days) == c.date) << c.days;
    }
    EXPECT_TRUE(zorbel::ValidDate({2024, 2, 29}));
    EXPECT_FALSE(zorbel::ValidDate({2026, 2, 29}));
    EXPECT_FALSE(zorbel::ValidDate({1900, 2, 29}));
    EXPECT_TRUE(zorbel::ValidDate({2000, 2, 29}));
    EXPECT_FALSE(zorbel::ValidDate({2026, 4, 31}));
}

TEST(ShareText, GivesTheFeedbackOnlyInTheGamesOrder) {
    const std::string g = zorbel::kShareExact, y = zorbel::kShareKind, w = zorbel::kShareMiss;
    // A win in three rows.
    EXPECT_EQ(zorbel::ShareText({2026, 12, 12}, true, {{0, 2, 2}, {2, 1, 1}, {4, 0, 0}}),
              "Zorbel daily 2026-12-12 3/12\n" + y + y + w + w + "\n" + g + g + y + w + "\n" + g + g + g + g);
    // A loss: twelve rows, none of them whole.
    std::vector<zorbel::RowFeedback> rows(12, zorbel::RowFeedback{1, 0, 3});
    std::string expected = "Zorbel daily 2024-02-29 X/12";
    for (int i = 0; i < 12; ++i) expected += "\n" + g + w + w + w;
    EXPECT_EQ(zorbel::ShareText({2024, 2, 29}, false, rows), expected);
}

TEST(History, LinesCarryTheirOwnCheck) {
    zorbel::FinishedGame g;
    g.date = {2026, 12, 12};
    g.hour = 23;
    g.minute = 4;
    g.second = 5;
    g.difficulty = 2;
    g.daily = true;
    g.rows = 7;
    g.won = true;
    g.score = 36;
    const std::string line = zorbel::HistoryLine(g);
    EXPECT_EQ(line, "2026-12-12 23:04:05|2|1|7|1|36|66faf82f");
    zorbel::FinishedGame back;
    ASSERT_TRUE(zorbel::ParseHistoryLine(line.data(), line.data() + line.size(), &back));
    EXPECT_TRUE(back.date == g.date);
    EXPECT_EQ(back.hour * 3600 + back.minute * 60 + back.second, 23 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(back.difficulty, 2);
    EXPECT_TRUE(back.daily);
    EXPECT_EQ(back.rows, 7);
    EXPECT_TRUE(back.won);
    EXPECT_EQ(back.score, 36);

    const char* rejected[] = {
        "2026-12-12 23:04:05|2|1|8|1|36|66faf82f",   // a field changed, check as it was
        "2026-12-12 23:04:05|2|1|7|1|36|66faf82e",   // the check changed
        "2026-12-12 23:04:05|2|1|7|1|36",            // no check
        "2026-12-12 10:00:00|2|0|5|1|50|53ed56d7",   // score is not (13 - 5)^2
        "2026-02-29 10:00:00|2|0|5|1|64|a076ff61",   // no such day
        "2026-12-12 10:00:00|1|1|5|1|144|0cb7b33b",  // the daily is medium
        "",
        "|",
    };
    for (const char* r : rejected) {
        const std::string s = r;
        EXPECT_FALSE(zorbel::ParseHistoryLine(s.data(), s.data() + s.size(), &back)) << s;
    }
}

TEST(Statistics, FiguresOfAHandMadeHistory) {
    const std::string text =
        "2026-12-08 10:00:00|2|1|5|1|64|1bc572ae\n"
        "2026-12-09 10:00:00|2|1|3|1|100|b807d0c4\n"
        "2026-12-10 10:00:00|2|1|12|0|0|7a382ae6\n"
        "2026-12-10 11:00:00|2|0|5|1|64|1bc572ae\n"  // damaged: not its check
        "2026-12-11 10:00:00|2|1|4|1|81|c61b813c\r\n"
        "\n"
        "2026-12-12 09:00:00|2|0|4|1|81|246e04b6\n"
        "2026-12-12 09:30:00|1|0|16|1|1|716fd9d3\n"
        "2026-12-12 09:40:00|1|0|0|0|0|26a32169\n"
        "hello\n"
        "2026-12-12 10:00:00|3|0|2|1|49|3aa1fa4b";  // no end of line
    const zorbel::History h = zorbel::ParseHistory(text);
    EXPECT_EQ(h.damaged, 2);
    ASSERT_EQ(h.games.size(), 8u);
    const zorbel::Statistics s = zorbel::ComputeStatistics(h, {2026, 12, 12});
    EXPECT_EQ(s.games, 8);

    // Medium: W W L W W (in file order).
    const auto& m = s.difficulty[1];
    EXPECT_EQ(m.played, 5);
    EXPECT_EQ(m.won, 4);
    EXPECT_EQ(m.WonPercent(), 80);
    EXPECT_EQ(m.currentStreak, 2);
    EXPECT_EQ(m.bestStreak, 2);
    EXPECT_EQ(m.AverageWinRowsTenths(), 40);  // (5 + 3 + 4 + 4) / 4
    std::vector<int> bars(12, 0);
    bars[2] = 1;
    bars[3] = 2;
    bars[4] = 1;
    EXPECT_EQ(m.winsByRows, bars);
    EXPECT_EQ(m.lastWinRows, 4);

    // Easy: a win in 16 rows, then a game quit before its first row.
    const auto& e = s.difficulty[0];
    EXPECT_EQ(e.played, 2);
    EXPECT_EQ(e.won, 1);
    EXPECT_EQ(e.WonPercent(), 50);
    EXPECT_EQ(e.currentStreak, 0);
    EXPECT_EQ(e.bestStreak, 1);
    EXPECT_EQ(e.AverageWinRowsTenths(), 160);
    EXPECT_EQ(e.winsByRows.size(), 16u);
    EXPECT_EQ(e.winsByRows[15], 1);
    EXPECT_EQ(e.lastWinRows, 0);

    const auto& hard = s.difficulty[2];
    EXPECT_EQ(hard.played, 1);
    EXPECT_EQ(hard.WonPercent(), 100);
    EXPECT_EQ(hard.currentStreak, 1);
    EXPECT_EQ(hard.winsByRows.size(), 8u);
    EXPECT_EQ(hard.winsByRows[1], 1);
    EXPECT_EQ(hard.lastWinRows, 2);

    // Dailies solved on the 8th, 9th and 11th (the 10th was lost).
    EXPECT_EQ(s.dailyBestStreak, 2);
    EXPECT_EQ(s.dailyCurrentStreak, 1);  // the 11th is yesterday
    EXPECT_EQ(zorbel::ComputeStatistics(h, {2026, 12, 13}).dailyCurrentStreak, 0);
}

TEST(Statistics, DailyStreakRunsAcrossTheYearAndRoundingIsToTheNearest) {
    const std::string text =
        "2025-12-31 10:00:00|2|1|6|1|49|da3bd20d\n"
        "2026-01-01 10:00:00|2|1|6|1|49|0cc9457b\n";
    const zorbel::History h = zorbel::ParseHistory(text);
    ASSERT_EQ(h.games.size(), 2u);
    EXPECT_EQ(zorbel::ComputeStatistics(h, {2026, 1, 1}).dailyCurrentStreak, 2);
    EXPECT_EQ(zorbel::ComputeStatistics(h, {2026, 1, 2}).dailyCurrentStreak, 2);
    EXPECT_EQ(zorbel::ComputeStatistics(h, {2026, 1, 3}).dailyCurrentStreak, 0);
    EXPECT_EQ(zorbel::ComputeStatistics(h, {2026, 1, 3}).dailyBestStreak, 2);

    zorbel::DifficultyStatistics st;
    st.played = 3;
    st.won = 2;
    st.winRowsTotal = 11;  // wins in 5 and 6 rows
    EXPECT_EQ(st.WonPercent(), 67);           // 66.7
    EXPECT_EQ(st.AverageWinRowsTenths(), 55);  // 5.5
    st.won = 1;
    EXPECT_EQ(st.WonPercent(), 33);  // 33.3
    const zorbel::Statistics none = zorbel::ComputeStatistics(zorbel::History{}, {2026, 1, 1});
    EXPECT_EQ(none.games, 0);
    EXPECT_EQ(none.difficulty[1].WonPercent(), 0);
    EXPECT_EQ(none.difficulty[1].AverageWinRowsTenths(), 0);
    EXPECT_EQ(none.dailyBestStreak, 0);
}

}  // namespace

namespace {

struct DailyResultCase {
    const char* text;
    bool valid;
};

// Checks worked out apart from the game (FNV-1a of the fields).
const DailyResultCase kDailyResults[] = {
    {"2026-12-13|1|0:0:4 4:0:0|79bb281f", true},
    {"2026-12-13|1|0:0:4 4:0:0|79bb281f\n", true},
    {"2026-12-14|0|0:1:3 2:2:0 1:0:3|1b184595", true},
    {"2026-12-13|1|0:0:4 4:0:0|79bb2820", false},  // check off by one
    {"2026-12-13|1|0:0:4 4:0:0", false},           // no check
    {"2026-12-13|1|0:0:4 4:0:0|79BB281F", false},  // check in capitals
    {"", false},
};

}  // namespace

TEST(DailyResult, TextsAreCheckedAndRoundTrip) {
    for (const DailyResultCase& c : kDailyResults) {
        SCOPED_TRACE(c.text);
        zorbel::DailyResult r;
        EXPECT_EQ(zorbel::ParseDailyResult(c.text, &r), c.valid);
    }
    zorbel::DailyResult r;
    ASSERT_TRUE(zorbel::ParseDailyResult("2026-12-14|0|0:1:3 2:2:0 1:0:3|1b184595", &r));
    EXPECT_EQ(r.date, (Date{2026, 12, 14}));
    EXPECT_FALSE(r.won);
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[1].exact, 2);
    EXPECT_EQ(r.rows[1].kind, 2);
    EXPECT_EQ(r.rows[2].miss, 3);
    EXPECT_EQ(zorbel::DailyResultText(r), "2026-12-14|0|0:1:3 2:2:0 1:0:3|1b184595");
}

// Rows that cannot be: the check is right for each text, the fields not.
TEST(DailyResult, ImpossibleRowsAreRefused) {
    auto withCheck = [](const std::string& fields) {
        char check[16];
        std::snprintf(check, sizeof check, "|%08x", zorbel::TextCheck(fields.data(), fields.data() + fields.size()));
        return fields + check;
    };
    const char* const kImpossible[] = {
        "2026-12-13|1|0:0:4 3:0:1",    // solved, but the last row is not 4:0:0
        "2026-12-13|0|4:0:0",          // a 4:0:0 row in a loss
        "2026-12-13|1|4:0:0 4:0:0",    // a 4:0:0 row before the last
        "2026-12-13|0|1:1:1",          // a row of three pegs
        "2026-12-13|1|",               // solved with no row
        "2026-02-30|0|0:0:4",          // no such date
        "2026-12-13|2|0:0:4",          // neither won nor lost
        "2026-12-13|0|0:0:4 ",         // a trailing space
        "2026-12-13|0|0:0:4 0:0:4 0:0:4 0:0:4 0:0:4 0:0:4 0:0:4 0:0:4 0:0:4 0:0:4 0:0:4 0:0:4 0:0:4",  // 13 rows
    };
    for (const char* fields : kImpossible) {
        SCOPED_TRACE(fields);
        zorbel::DailyResult r;
        EXPECT_FALSE(zorbel::ParseDailyResult(withCheck(fields), &r));
    }
    zorbel::DailyResult r;
    EXPECT_TRUE(zorbel::ParseDailyResult(withCheck("2026-12-13|0|"), &r)) << "a daily given up before its first row";
    EXPECT_TRUE(r.rows.empty());
}

TEST(Settings, DifficultyLineAndFallback) {
    EXPECT_EQ(zorbel::SettingsDifficulty("difficulty=3\n", 2), 3);
    EXPECT_EQ(zorbel::SettingsDifficulty("sound=1\r\ndifficulty=1\r\n", 2), 1);
    EXPECT_EQ(zorbel::SettingsDifficulty("difficulty=4\n", 2), 2);
    EXPECT_EQ(zorbel::SettingsDifficulty("difficulty=33\n", 2), 2);
    EXPECT_EQ(zorbel::SettingsDifficulty(" difficulty=3\n", 1), 1);
    EXPECT_EQ(zorbel::SettingsDifficulty("", 2), 2);
    EXPECT_EQ(zorbel::SettingsText(3, ""), "difficulty=3\n");
    EXPECT_EQ(zorbel::SettingsText(0, ""), "difficulty=2\n");
}

TEST(Settings, LanguageLineKeptBesideTheDifficulty) {
    struct Case {
        const char* text;
        const char* language;
    } cases[] = {
        {"difficulty=2\nlanguage=de\n", "de"},
        {"language=pt_BR\r\ndifficulty=1\r\n", "pt_BR"},
        {"language=en\n", "en"},
        {"language=xx\n", ""},          // not a language of the game
        {"language=../../etc\n", ""},
        {"language=de\nlanguage=uk\n", "uk"},  // the last line holds
        {"difficulty=3\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(zorbel::SettingsLanguage(c.text), c.language) << c.text;
    EXPECT_EQ(zorbel::SettingsText(1, "ru"), "difficulty=1\nlanguage=ru\n");
    EXPECT_EQ(zorbel::SettingsText(3, "xx"), "difficulty=3\n");
    // Written and read back, both settings come back.
    const std::string text = zorbel::SettingsText(1, "cs");
    EXPECT_EQ(zorbel::SettingsDifficulty(text, 2), 1);
    EXPECT_EQ(zorbel::SettingsLanguage(text), "cs");
}
