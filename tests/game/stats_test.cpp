// The statistics page, the daily and the difficulty last played, through the
// test driver: the figures a hand-made history (with damaged lines) shows,
// worked out by hand; the empty page; the page inside the window at every
// shape from 1:4 to 4:1; the title menu's S and D beside the arrows; a daily
// played to its end, its history line, result file and page, which fits every
// shape too; the game over's statistics; the title buttons; the settings
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/driver.h"
#include "tests/game/screen_helpers.h"
#include "tests/game/x11_probe.h"

namespace {

using screens::FindText;
using screens::HasText;

const int kFont = 90;
const int kEscape = 27, kDown = 40, kUp = 38;
const int kKeyS = 'S', kKeyD = 'D', kKeyC = 'C';

// Ten lines: eight games, one line whose check does not match its fields
// (the 49 game, whose check ends in ...ced) and one that is no line at all.
// Checks: FNV-1a of each line's fields, worked out apart from the game.
const char kHistory[] =
    "2026-12-10 09:00:00|2|1|4|1|81|09065ce5\n"
    "2026-12-11 09:00:00|2|1|5|1|64|7787c2b2\n"
    "2026-12-12 08:00:00|2|0|6|1|49|6e987cee\n"
    "2026-12-12 09:00:00|2|0|12|0|0|709a7487\n"
    "2026-12-12 10:00:00|1|0|7|1|100|aa7a8a6e\n"
    "garbage\n"
    "2026-12-12 11:00:00|3|0|3|1|36|4aa157ad\n"
    "2026-12-12 12:00:00|2|0|4|1|81|d5399f5e\n"
    "2026-12-12 13:00:00|2|0|2|0|0|5b881dd1\n"
    "2026-12-12 14:00:00|2|0|4|1|81|740117d4\n";

using zprobe::ReadFile;
using zprobe::WriteFile;

// A driver whose game starts with the given side files and today fixed.
using Files = std::vector<std::pair<std::string, std::string>>;

struct Started {
    GameDriver d;
    c_MyApp* app = nullptr;
    Started(const Files& files, const char* today = "2026-12-13", int width = 0, int height = 0)
        : d(Window(width, height)) {
        setenv("ZORBEL_TODAY", today, 1);
        for (const auto& f : files) WriteFile(d.WorkDir() + "/" + f.first, f.second);
        d.StartAndLoad();
        app = d.App();
        d.Frame(40);
    }
    // The driver's own window, or one of the given size.
    static GameDriver::Options Window(int width, int height) {
        GameDriver::Options o;
        if (width > 0) {
            o.windowWidth = width;
            o.windowHeight = height;
        }
        return o;
    }
    ~Started() { unsetenv("ZORBEL_TODAY"); }
    bool Shows(const std::string& text) const { return HasText(d.Records(), kFont, text); }
};

// The records drawn after the page's backdrop (the full-window rectangle of
// colour 0, 0, 40).
std::vector<DrawRecord> PageRecords(const std::vector<DrawRecord>& recs) {
    const float w = bb_Zorbel_jscrw, h = bb_Zorbel_jscrh;
    size_t from = recs.size();
    for (size_t i = 0; i < recs.size(); ++i) {
        if (recs[i].IsRect() && recs[i].w >= w && recs[i].h >= h && recs[i].r == 0 && recs[i].b == 40) from = i + 1;
    }
    return std::vector<DrawRecord>(recs.begin() + static_cast<long>(std::min(from, recs.size())), recs.end());
}

std::vector<DrawRecord> RectsOfColour(const std::vector<DrawRecord>& recs, float r, float g, float b) {
    std::vector<DrawRecord> out;
    for (const DrawRecord& rec : recs) {
        if (rec.IsRect() && rec.r == r && rec.g == g && rec.b == b) out.push_back(rec);
    }
    return out;
}

}  // namespace

// The figures of the hand-made history, worked out by hand:
//   medium: W4 (daily), W5 (daily), loss, W4, quit after 2 rows, W4:
//     played 6, won 4 = 66.7 -> 67%, streak 1 (the last game), best 2,
//     average win (4 + 5 + 4 + 4) / 4 = 4.25 -> 4.3; bars: 4 rows 3 wins,
//     5 rows 1 win; the last game (medium, 4 rows) marks the 4-row bar.
//   easy: one win in 7 rows: played 1, 100%, streak 1, best 1, 7.0.
//   hard: one win in 3 rows: played 1, 100%, streak 1, best 1, 3.0.
//   daily: solved the 10th and 11th, today the 13th: current 0, best 2.
TEST(StatsPage, HandMadeHistoryShowsTheFiguresWorkedByHand) {
    Started run(Files{{".gorvanhistory", kHistory}});
    EXPECT_EQ(run.app->m_History.damaged, 2);
    ASSERT_FALSE(run.Shows("Statistics"));
    run.d.Tap(kKeyS);
    ASSERT_EQ(run.app->m_StatsOpen, 1);
    EXPECT_EQ(run.app->m_Difficulty, 2) << "S opens the page and moves nothing";
    const std::vector<DrawRecord> page = PageRecords(run.d.Records());
    for (const char* text : {"Statistics", "Medium (12 rows)", "Played 6  Won 67%", "Streak 1  Best 2",
                             "Average win 4.3 rows", "Easy (16 rows)", "Played 1  Won 100%", "Average win 7.0 rows",
                             "Hard (8 rows)", "Average win 3.0 rows", "Daily streak 0  Best 2"}) {
        EXPECT_TRUE(HasText(page, kFont, text)) << text;
    }
    EXPECT_EQ(FindText(page, kFont, "Streak 1  Best 1").size(), 2u) << "easy and hard";
    EXPECT_FALSE(HasText(page, kFont, "No games yet."));

    // Bars: easy 7 and hard 3 (one win each, full height), medium 5 (one
    // win: a third of the 4-row bar) in the plain colour; the medium 4-row
    // bar (three wins) marked.
    const std::vector<DrawRecord> plain = RectsOfColour(page, 100, 200, 255);
    const std::vector<DrawRecord> marked = RectsOfColour(page, 255, 200, 100);
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(marked.size(), 1u);
    std::vector<float> heights;
    for (const DrawRecord& r : plain) heights.push_back(r.h);
    std::sort(heights.begin(), heights.end());
    EXPECT_NEAR(heights[0] * 3, marked[0].h, 0.01f);
    EXPECT_NEAR(heights[1], marked[0].h, 0.01f);
    EXPECT_NEAR(heights[2], marked[0].h, 0.01f);
    // The marked bar stands left of the medium 5-row bar, one slot apart.
    const DrawRecord* five = nullptr;
    for (const DrawRecord& r : plain) {
        if (std::fabs(r.h - heights[0]) < 0.01f) five = &r;
    }
    ASSERT_NE(five, nullptr);
    EXPECT_LT(marked[0].x, five->x);
    EXPECT_NEAR(five->x - marked[0].x, marked[0].w / 0.7f, 0.05f);

    run.d.Tap(kEscape);
    EXPECT_EQ(run.app->m_StatsOpen, 0);
    EXPECT_EQ(run.app->m_Mode, 1);
}

TEST(StatsPage, WithoutGamesTheChartsAreEmptyAndSayHowToFillThem) {
    Started run(Files{});
    run.d.Tap(kKeyS);
    ASSERT_EQ(run.app->m_StatsOpen, 1);
    const std::vector<DrawRecord> page = PageRecords(run.d.Records());
    EXPECT_EQ(FindText(page, kFont, "No games yet.").size(), 3u);
    EXPECT_EQ(FindText(page, kFont, "Finish a game to fill this").size(), 3u);
    EXPECT_FALSE(HasText(page, kFont, "Played"));
    EXPECT_FALSE(HasText(page, kFont, "0%"));
    EXPECT_TRUE(RectsOfColour(page, 100, 200, 255).empty());
    EXPECT_TRUE(RectsOfColour(page, 255, 200, 100).empty());
    // The empty charts still have their base lines.
    EXPECT_EQ(RectsOfColour(page, 160, 160, 190).size(), 3u);
}

// Every glyph and bar of the page lies inside the window, from 1:4 to 4:1,
// and no glyph is smaller than 4 window pixels.
TEST(StatsPage, FitsEveryWindowShape) {
    const int sizes[][2] = {{200, 800}, {800, 200}, {480, 640}, {640, 480}, {1280, 480}, {300, 900}, {1600, 400}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
        Started run({{".gorvanhistory", kHistory}}, "2026-12-13", s[0], s[1]);
        GameDriver& d = run.d;
        d.Tap(kKeyS);
        const std::vector<DrawRecord> page = PageRecords(d.Records());
        ASSERT_TRUE(HasText(page, kFont, "Click, Escape or Back closes this page."));
        ASSERT_TRUE(HasText(page, kFont, "Daily streak 0  Best 2"));
        const float w = bb_Zorbel_jscrw, h = bb_Zorbel_jscrh;
        int glyphs = 0;
        for (const DrawRecord& r : page) {
            if (r.IsImage(kFont)) {
                ++glyphs;
                const float half = 3.5f * r.w;
                EXPECT_GE(r.x - half, 0.0f);
                EXPECT_LE(r.x + half, w);
                EXPECT_GE(r.y - half, 0.0f);
                EXPECT_LE(r.y + half, h);
                EXPECT_GE(7 * r.w * d.App()->m_ScaleX, 4.0f);
            } else if (r.IsRect()) {
                EXPECT_GE(r.x, 0.0f);
                EXPECT_LE(r.x + r.w, w);
                EXPECT_GE(r.y, 0.0f);
                EXPECT_LE(r.y + r.h, h);
            }
        }
        EXPECT_GT(glyphs, 250);
        unsetenv("ZORBEL_TODAY");
    }
}

// On the title menu S opens the statistics and D the daily; they never move
// the selected difficulty, and the arrows still do.
TEST(TitleKeys, SAndDOpenTheirPagesAndArrowsStillMove) {
    Started run(Files{});
    c_MyApp* app = run.app;
    ASSERT_EQ(app->m_Difficulty, 2);
    run.d.Tap(kDown);
    EXPECT_EQ(app->m_Difficulty, 3);
    run.d.Tap(kUp);
    EXPECT_EQ(app->m_Difficulty, 2);
    run.d.Tap(kKeyS);
    EXPECT_EQ(app->m_StatsOpen, 1);
    EXPECT_EQ(app->m_Difficulty, 2);
    run.d.Tap(kKeyS);
    EXPECT_EQ(app->m_StatsOpen, 1) << "S on the page is one of its keys, not a new opening";
    run.d.Tap(kEscape);
    EXPECT_EQ(app->m_StatsOpen, 0);
    // The arrow and S pressed within one update: each takes its turn, the
    // arrow moving and S then opening the page.
    run.d.KeyDown(kDown);
    run.d.KeyDown(kKeyS);
    run.d.Frame();
    run.d.KeyUp(kKeyS);
    run.d.KeyUp(kDown);
    run.d.Frame(2);
    EXPECT_EQ(app->m_Difficulty, 3) << "the arrow's press is not lost";
    EXPECT_EQ(app->m_StatsOpen, 1) << "nor is the S press";
    run.d.Tap(kEscape);
    run.d.Tap(kUp);
    ASSERT_EQ(app->m_Difficulty, 2);
    ASSERT_EQ(app->m_StatsOpen, 0);
    // D begins today's daily at medium difficulty with the date's code
    // (2026-12-13: 9 5 5 5, worked out from the mixing rule by hand).
    run.d.Tap(kKeyD);
    run.d.Frame(2);
    ASSERT_EQ(app->m_Mode, 10);
    EXPECT_EQ(app->m_Daily, 1);
    EXPECT_EQ(app->m_Difficulty, 2);
    EXPECT_EQ((std::vector<int>{app->m_Code[0], app->m_Code[1], app->m_Code[2], app->m_Code[3]}),
              (std::vector<int>{9, 5, 5, 5}));
}

// A daily played to its end: its history line (daily flag), its result file,
// and the daily button then shows the result instead of a new game.
TEST(Daily, PlayedOnceThenShowsItsResult) {
    Started run(Files{{".gorvansettings", "difficulty=3\n"}});
    c_MyApp* app = run.app;
    EXPECT_EQ(app->m_Difficulty, 3) << "the menu opens on the difficulty last played";
    run.d.Tap(kKeyD);
    run.d.Frame(2);
    ASSERT_EQ(app->m_Daily, 1);
    auto reveal = [&] {
        for (int i = 0; i < 200 && app->m_Phase == 3; ++i) run.d.Frame();
    };
    for (int p : {1, 2, 3, 4}) run.d.Tap('0' + p);
    reveal();
    for (int p : {9, 5, 5, 5}) run.d.Tap('0' + p);
    reveal();
    for (int i = 0; i < 600 && app->m_Mode != 1; ++i) run.d.Frame();
    ASSERT_EQ(app->m_Mode, 1);
    // Won in 2 rows at medium: (13 - 2)^2 = 121.
    const std::string history = ReadFile(run.d.WorkDir() + "/.gorvanhistory");
    ASSERT_EQ(history.size(), 41u) << history;
    EXPECT_EQ(history.substr(0, 11), "2026-12-13 ");
    EXPECT_EQ(history.substr(19, 13), "|2|1|2|1|121|");
    EXPECT_EQ(ReadFile(run.d.WorkDir() + "/.gorvandaily"), "2026-12-13|1|0:0:4 4:0:0|79bb281f\n");
    EXPECT_EQ(ReadFile(run.d.WorkDir() + "/.gorvansettings"), "difficulty=2\n");
    run.d.Frame(60);
    EXPECT_TRUE(run.Shows("2/12")) << "the daily button shows the result";
    run.d.Tap(kKeyD);
    EXPECT_EQ(app->m_Mode, 1) << "no second daily";
    EXPECT_EQ(app->m_DailyOpen, 1);
    EXPECT_TRUE(run.Shows("Daily 2026-12-13"));
    EXPECT_TRUE(run.Shows("Solved in 2 of 12 rows"));
    run.d.Tap(kKeyC);
    EXPECT_EQ(app->m_DailyOpen, 1) << "C copies and leaves the page open";
    EXPECT_GT(app->m_CopiedTimer, 0);
    run.d.Tap(kEscape);
    EXPECT_EQ(app->m_DailyOpen, 0);
    EXPECT_EQ(app->m_Mode, 1);

    // The next day the daily is new again.
    setenv("ZORBEL_TODAY", "2026-12-14", 1);
    run.d.Frame();
    EXPECT_TRUE(run.Shows("Daily"));
    EXPECT_FALSE(run.Shows("2/12"));
}

// A damaged result file counts as no result: today's daily can be played.
TEST(Daily, DamagedResultFileIsIgnored) {
    Started run(Files{{".gorvandaily", "2026-12-13|1|0:0:4 4:0:0|79bb2820\n"}});
    EXPECT_EQ(run.app->m_DailyResultValid, 0);
    run.d.Tap(kKeyD);
    run.d.Frame(2);
    EXPECT_EQ(run.app->m_Mode, 10);
    EXPECT_EQ(run.app->m_Daily, 1);
}

// After a game, its game over offers the statistics (a button and S), and
// the page already counts the game just finished.
TEST(GameOverStats, StatisticsOnePressAwayCountTheGameJustFinished) {
    Started run(Files{});
    c_MyApp* app = run.app;
    run.d.BeginGame(3);
    if (app->m_Phase == 0) run.d.Frame();
    for (int i = 0; i < 4; ++i) app->m_Code[i] = i + 1;
    for (int p : {1, 2, 3, 4}) run.d.Tap('0' + p);
    for (int i = 0; i < 400 && !(app->m_GameOverFlag > 0 && app->m_GameOverTimer > 5); ++i) run.d.Frame();
    ASSERT_EQ(app->m_Mode, 10);
    EXPECT_TRUE(run.Shows("Statistics (S)"));
    EXPECT_FALSE(run.Shows("Share (C)")) << "only a daily has a share text";
    run.d.Tap(kKeyS);
    ASSERT_EQ(app->m_StatsOpen, 1);
    // Hard, won with the first row: played 1, 100%, average 1.0.
    const std::vector<DrawRecord> page = PageRecords(run.d.Records());
    EXPECT_TRUE(HasText(page, kFont, "Played 1  Won 100%"));
    EXPECT_TRUE(HasText(page, kFont, "Average win 1.0 rows"));
    EXPECT_EQ(FindText(page, kFont, "No games yet.").size(), 2u) << "easy and medium";
    // The page stays over the title menu the game over gives way to.
    for (int i = 0; i < 200 && app->m_Mode != 1; ++i) run.d.Frame();
    EXPECT_EQ(app->m_Mode, 1);
    EXPECT_EQ(app->m_StatsOpen, 1);
    run.d.Tap(kEscape);
    EXPECT_EQ(app->m_StatsOpen, 0);
}

// The statistics and daily buttons work by a click at every window shape.
TEST(TitleButtons, ClicksOpenTheStatisticsAndStartTheDaily) {
    const int sizes[][2] = {{200, 800}, {800, 200}, {480, 640}, {640, 480}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
        Started run({}, "2026-12-13", s[0], s[1]);
        GameDriver& d = run.d;
        c_MyApp* app = d.App();
        const float h = bb_Zorbel_jscrh;
        const bool landscape = app->m_Landscape != 0;
        // Where the menu draws them (menus.cpp): the chart's backing square
        // and the star.
        const float statsX = 32, statsY = landscape ? 0.5f * h - 130 : 32;
        const float dailyX = landscape ? 32 : 88, dailyY = landscape ? 0.5f * h - 70 : 32;
        d.ClickVirtual(statsX, statsY);
        EXPECT_EQ(app->m_StatsOpen, 1);
        d.Tap(kEscape);
        ASSERT_EQ(app->m_StatsOpen, 0);
        d.ClickVirtual(dailyX, dailyY);
        d.Frame(2);
        EXPECT_EQ(app->m_Mode, 10);
        EXPECT_EQ(app->m_Daily, 1);
        unsetenv("ZORBEL_TODAY");
    }
}

// Today's result of a lost daily (twelve rows, each one right kind and three
// misses) fits every window shape: glyphs and pegs inside, one row of
// feedback pictures per row, "Not solved".
TEST(DailyPage, TwelveRowsFitEveryWindowShape) {
    const char kLost[] =
        "2026-12-13|0|0:1:3 0:1:3 0:1:3 0:1:3 0:1:3 0:1:3 0:1:3 0:1:3 0:1:3 0:1:3 0:1:3 0:1:3|bb85015c\n";
    const int sizes[][2] = {{200, 800}, {800, 200}, {480, 640}, {640, 480}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
        Started run({{".gorvandaily", kLost}}, "2026-12-13", s[0], s[1]);
        GameDriver& d = run.d;
        d.Tap(kKeyD);
        ASSERT_EQ(d.App()->m_DailyOpen, 1);
        ASSERT_EQ(d.App()->m_Mode, 1);
        const std::vector<DrawRecord> page = PageRecords(d.Records());
        ASSERT_TRUE(HasText(page, kFont, "Not solved"));
        ASSERT_TRUE(HasText(page, kFont, "Copy (C)"));
        const float w = bb_Zorbel_jscrw, h = bb_Zorbel_jscrh;
        int kinds = 0, misses = 0;
        for (const DrawRecord& r : page) {
            if (!r.IsImage(kFont) && !r.IsImage(1)) continue;
            const float half = r.IsImage(kFont) ? 3.5f * r.w : 32 * r.w;
            EXPECT_GE(r.x - half, 0.0f);
            EXPECT_LE(r.x + half, w);
            EXPECT_GE(r.y - half, 0.0f);
            EXPECT_LE(r.y + half, h);
            if (r.IsImage(1)) {
                kinds += r.frame == 3;
                misses += r.frame == 8;
            }
        }
        EXPECT_EQ(kinds, 12);
        EXPECT_EQ(misses, 36);
        unsetenv("ZORBEL_TODAY");
    }
}
