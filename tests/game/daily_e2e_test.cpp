// The daily's share text on the real program: a won and a lost daily played
// by keys under the X display, with the date fixed by ZORBEL_TODAY so that the
// code is known (2026-12-13: 9 5 5 5; 2026-12-14: 1 2 6 6, worked out from
// the mixing rule by hand), then D (today's result) and C (copy); the text is
// read back from the X clipboard with xclip while the game still owns it. It
// holds the feedback only: no guess and no code.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/real_program.h"
#include "tests/game/x11_probe.h"
#include "tests/scratch.h"

namespace {

using zprobe::Picture;
using zprobe::WaitFor;

const char kMiss[] = "\xE2\xAC\x9C";         // white square
const char kExact[] = "\xF0\x9F\x9F\xA9";    // green square

std::string Clipboard() {
    FILE* f = popen("xclip -o -selection clipboard 2>/dev/null", "r");
    if (!f) return std::string();
    std::string text;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    pclose(f);
    return text;
}

class DailyEndToEnd : public RealProgramTest {
protected:
    // Starts the game on the given day and waits for its title menu.
    void Start(const std::string& today) {
        zprobe::Started started = zprobe::StartProgram(screen_, folder_, ZORBEL_EXE, "daily-" + today, 0,
                                                       {"ZORBEL_TODAY=" + today}, scratch::File("daily-" + today + ".txt"));
        game_ = std::move(started.process);
        win_ = started.window;
        ASSERT_NE(win_, 0ul) << game_->Output();
        ASSERT_TRUE(WaitFor(30, [&] { return ShowsMenu(screen_.Grab(win_)); })) << "no menu: " << game_->Output();
    }
    // One row by the digit keys, then the wait for its judging and reveal
    // (two seconds of updates).
    void Row(unsigned long win, const std::string& digits) {
        for (char c : digits) {
            ASSERT_TRUE(zprobe::PressIn(win, std::string(1, c), 0.08));
            zprobe::Sleep(0.08);
        }
        zprobe::Sleep(2.4);
    }
    // D on the title menu, the daily played row by row, the game over, then D
    // (today's result) and C; returns the clipboard's text.
    std::string PlayAndCopy(const std::string& today, const std::vector<std::string>& rows) {
        Start(today);
        if (HasFatalFailure()) return std::string();
        const unsigned long win = win_;
        EXPECT_TRUE(zprobe::PressUntil(screen_, win, "d", [](const Picture& p) { return ShowsGame(p); }, 2))
            << "D did not start the daily";
        for (const std::string& row : rows) Row(win, row);
        EXPECT_TRUE(WaitFor(20, [&] { return zprobe::FileSize(folder_.File(".gorvandaily")) > 0; }))
            << "no daily result: " << game_->Output();
        EXPECT_TRUE(WaitFor(20, [&] { return ShowsMenu(zprobe::Look(screen_, win)); })) << "no menu after the daily";
        EXPECT_TRUE(zprobe::PressUntil(screen_, win, "d", [](const Picture& p) { return !ShowsMenu(p); }, 1))
            << "D did not open today's result";
        EXPECT_TRUE(zprobe::PressIn(win, "c", 0.1));
        std::string text;
        WaitFor(5, [&] { return !(text = Clipboard()).empty(); });
        EXPECT_TRUE(game_->Running()) << game_->Output();
        return text;
    }
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

// 2026-12-13, code 9 5 5 5: 1 2 3 4 (four misses), then 9 5 5 5.
TEST_F(DailyEndToEnd, WonDailyCopiesItsFeedbackOnly) {
    const std::string text = PlayAndCopy("2026-12-13", {"1234", "9555"});
    EXPECT_EQ(text, "Zorbel daily 2026-12-13 2/12\n" + Repeat(kMiss, 4) + "\n" + Repeat(kExact, 4));
}

// 2026-12-14, code 1 2 6 6: twelve rows of 3 3 3 3, each four misses.
TEST_F(DailyEndToEnd, LostDailyCopiesItsFeedbackOnly) {
    const std::string text = PlayAndCopy("2026-12-14", std::vector<std::string>(12, "3333"));
    std::string want = "Zorbel daily 2026-12-14 X/12";
    for (int i = 0; i < 12; ++i) want += "\n" + Repeat(kMiss, 4);
    EXPECT_EQ(text, want);
}
