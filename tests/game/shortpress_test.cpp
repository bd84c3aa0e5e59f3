// Short presses on the real program: zorbel runs under the X display in a
// window 1200 by 480 (a virtual screen of the same size, wide enough to show
// every column of the history strip) and gets XTEST presses faster than its
// updates: mouse presses of 1 ms with 20 ms between them on four different
// pegs, and rows of digits typed with rollover, in bursts within one frame
// and with the same digit twice. Every row is read back from the strip, peg
// by peg: a lost, doubled or misplaced press shows as a wrong peg or a
// column missing.
#include "tests/game/real_program.h"
#include "tests/game/x11_probe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using zprobe::Picture;
using zprobe::Rgb;

// Virtual pixels are window pixels in the 1200 by 480 window; the menu's
// side panel stands at its right.
int Px(float virtualPixels) { return zprobe::Px(virtualPixels, 1); }
bool ShowsWideMenu(const Picture& p) { return zprobe::ShowsMenuAt(p, 1, 1200 - 76); }
bool ShowsWideGame(const Picture& p) { return zprobe::ShowsGameAt(p, 1); }

using zprobe::Look;
using zprobe::WaitFor;

// Judged columns in the strip: runs of window columns holding pegs (below
// the labels), parted by at least 20 virtual pixels of bare strip. A
// column's guess pegs and its feedback pegs 24 to the right (12 apart) make
// one run; columns are 64 apart.
int JudgedColumns(const Picture& p) {
    int runs = 0, gap = 1000;
    for (int x = 0; x < p.width; ++x) {
        bool marked = false;
        for (int y = Px(214); y <= Px(266) && !marked; ++y) marked = !p.Near(x, y, {140, 140, 100}, 12);
        if (marked) {
            if (gap >= Px(20)) ++runs;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return runs;
}

// Strip pegs are 0.2 of their 64-pixel frames, centred 16 apart from y 212;
// a column's guess pegs start its run of marked window columns. Each kind
// has its own fill colour (the generator's): kind 8 is a black block and
// kind 9 a hollow ring.
bool IsStripColour(Rgb c, int tol) {
    return std::abs(c.r - 140) <= tol && std::abs(c.g - 140) <= tol && std::abs(c.b - 100) <= tol;
}

int PegKindAt(const Picture& p, int left, int cy) {
    static const Rgb kFill[7] = {{0xe8, 0x34, 0x4e}, {0xf9, 0x8c, 0x1f}, {0xf7, 0xd2, 0x1e}, {0xf8, 0xf6, 0xf0},
                                 {0x3d, 0xbb, 0x4f}, {0x2f, 0x7c, 0xf6}, {0x9b, 0x59, 0xe0}};
    int marked = 0, dark = 0, bright = 0;
    long r = 0, g = 0, b = 0;
    for (int y = cy - 6; y <= cy + 6; ++y) {
        for (int x = left; x <= left + 13; ++x) {
            const Rgb c = p.At(x, y);
            if (IsStripColour(c, 16)) continue;
            // The drop shadow: the strip darkened.
            if (std::abs(c.r - 101) <= 18 && std::abs(c.g - 101) <= 18 && std::abs(c.b - 72) <= 18) continue;
            ++marked;
            if (std::max(c.r, std::max(c.g, c.b)) < 75) {
                ++dark;
                continue;
            }
            ++bright;
            r += c.r;
            g += c.g;
            b += c.b;
        }
    }
    if (marked < 20) return 0;
    // The ring's hole shows the strip at its centre.
    int hole = 0;
    for (int y = cy - 1; y <= cy + 1; ++y) {
        for (int x = left + 5; x <= left + 8; ++x) hole += IsStripColour(p.At(x, y), 20) ? 1 : 0;
    }
    if (hole >= 6) return 9;
    if (dark * 10 > marked * 6 || bright == 0) return 8;
    const Rgb mean = {static_cast<int>(r / bright), static_cast<int>(g / bright), static_cast<int>(b / bright)};
    int best = 0;
    long bestD = -1;
    for (int k = 0; k < 7; ++k) {
        const long dr = mean.r - kFill[k].r, dg = mean.g - kFill[k].g, db = mean.b - kFill[k].b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = k + 1;
        }
    }
    return best;
}

// The guess pegs of every judged column in the strip, left to right.
std::vector<std::vector<int>> StripRows(const Picture& p) {
    std::vector<std::vector<int>> rows;
    int gap = 1000;
    for (int x = 0; x < p.width; ++x) {
        bool marked = false;
        for (int y = Px(214); y <= Px(266) && !marked; ++y) marked = !p.Near(x, y, {140, 140, 100}, 12);
        if (marked) {
            if (gap >= Px(20)) {
                std::vector<int> row;
                for (int k = 0; k < 4; ++k) row.push_back(PegKindAt(p, x, Px(212 + 16 * k)));
                rows.push_back(row);
            }
            gap = 0;
        } else {
            ++gap;
        }
    }
    return rows;
}

std::string Show(const std::vector<std::vector<int>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        out += "[";
        for (int k : row) out += std::to_string(k);
        out += "] ";
    }
    return out;
}

// The real program in a 1200 by 480 window, at the title menu.
class RealGame : public RealProgramTest {
protected:
    void SetUp() override {
        RealProgramTest::SetUp();
        if (HasFatalFailure()) return;
        zprobe::Started started = zprobe::StartProgram(screen_, folder_, ZORBEL_EXE, "out", 0);
        game_ = std::move(started.process);
        win_ = started.window;
        ASSERT_NE(win_, 0ul) << "no window; output:\n" << game_->Output();
        screen_.Move(win_, 0, 600);
        screen_.Resize(win_, 1200, 480);
        int ww = 0, wh = 0;
        ASSERT_TRUE(WaitFor(5, [&] { return screen_.Size(win_, &ww, &wh) && ww == 1200 && wh == 480; }));
        ASSERT_TRUE(WaitFor(30, [&] { return ShowsWideMenu(Look(screen_, win_)); })) << game_->Output();
        zprobe::Sleep(0.8);  // the menu has slid in
    }
    void TearDown() override {
        if (win_) screen_.Close(win_);
        if (game_) EXPECT_TRUE(game_->Wait(10));
    }
    // Starts a game from the menu: `moves` (xdotool key names) then Return.
    void StartGame(const std::string& moves) {
        for (int attempt = 0; attempt < 3 && !ShowsWideGame(Look(screen_, win_)); ++attempt) {
            if (!moves.empty()) ASSERT_TRUE(zprobe::Xdo("windowfocus " + std::to_string(win_) + " " + moves));
            ASSERT_TRUE(zprobe::PressIn(win_, "Return", 0.1));
            WaitFor(2, [&] { return ShowsWideGame(Look(screen_, win_)); });
        }
        ASSERT_TRUE(ShowsWideGame(Look(screen_, win_))) << "no game started";
        ASSERT_EQ(JudgedColumns(Look(screen_, win_)), 0);
    }
    // Waits for `want` judged columns and checks their pegs.
    void ExpectStrip(const std::vector<std::vector<int>>& want) {
        std::vector<std::vector<int>> rows;
        EXPECT_TRUE(WaitFor(12, [&] { return (rows = StripRows(Look(screen_, win_))) == want; }))
            << "strip shows " << Show(rows) << "instead of " << Show(want);
    }
};

TEST_F(RealGame, OneMillisecondClicksOnFourPegsPlaceThoseFour) {
    // Return starts a game at the default difficulty (12 rows).
    StartGame("");
    // Pad origin (540, 300), pegs 60 apart. Each row is one xdotool run:
    // move, press, 1 ms, release, 20 ms, and so on.
    const int rows[5][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 0, 4, 8}, {2, 4, 6, 1}, {3, 5, 7, 0}};
    const std::string w = std::to_string(win_);
    std::vector<std::vector<int>> want;
    for (int r = 0; r < 5; ++r) {
        std::string args;
        std::vector<int> pegs;
        for (int n : rows[r]) {
            args += "mousemove --window " + w + " " + std::to_string(Px(540 + 60 * (n % 3))) + " " +
                    std::to_string(Px(300 + 60 * (n / 3))) + " mousedown 1 sleep 0.001 mouseup 1 sleep 0.02 ";
            pegs.push_back(n + 1);
        }
        want.push_back(pegs);
        screen_.Raise(win_);
        ASSERT_TRUE(zprobe::Xdo(args));
        // The reveal of a row takes 119 updates (2 s, longer on a busy
        // machine); the row's column shows once it is over, and from that
        // update on the pad takes the next row's presses.
        SCOPED_TRACE("row " + std::to_string(r + 1));
        ExpectStrip(want);
        if (HasFailure()) return;
    }
}

// Eight rows at the hard difficulty, typed as fast typists type: with
// rollover (each digit down 30 ms after the last, before the last is up; the
// last up 15 ms after it went down), four digits within one frame (5 ms
// apart), and rows holding the same digit twice 30 ms apart. After the
// eighth row the game ends and is recorded in the state file.
TEST_F(RealGame, RowsTypedFastPlaceEveryDigitInOrder) {
    StartGame("key Down");  // hard: 8 rows
    const std::string w = std::to_string(win_);
    auto rollover = [](const std::vector<int>& d) {
        std::string a;
        for (size_t i = 0; i < d.size(); ++i) {
            a += "keydown " + std::to_string(d[i]) + " ";
            if (i > 0) a += "keyup " + std::to_string(d[i - 1]) + " ";
            a += i + 1 < d.size() ? "sleep 0.03 " : "sleep 0.015 keyup " + std::to_string(d[i]) + " ";
        }
        return a;
    };
    auto burst = [](const std::vector<int>& d) {
        std::string a;
        for (int k : d) a += "keydown " + std::to_string(k) + " keyup " + std::to_string(k) + " sleep 0.005 ";
        return a;
    };
    auto twice = [](const std::vector<int>& d) {
        std::string a;
        for (int k : d) a += "keydown " + std::to_string(k) + " sleep 0.015 keyup " + std::to_string(k) + " sleep 0.015 ";
        return a;
    };
    struct Row {
        std::string keys;
        std::vector<int> pegs;
    };
    const Row rows[8] = {
        {rollover({1, 2, 3, 4}), {1, 2, 3, 4}}, {burst({1, 2, 3, 4}), {1, 2, 3, 4}},
        {twice({5, 5, 7, 7}), {5, 5, 7, 7}},    {rollover({9, 8, 6, 5}), {9, 8, 6, 5}},
        {burst({7, 3, 9, 1}), {7, 3, 9, 1}},    {twice({2, 2, 2, 6}), {2, 2, 2, 6}},
        {rollover({4, 8, 1, 6}), {4, 8, 1, 6}}, {burst({6, 9, 2, 3}), {6, 9, 2, 3}},
    };
    const std::string statePath = folder_.File(".gorvanstate");
    std::vector<std::vector<int>> want;
    for (int r = 0; r < 8; ++r) {
        SCOPED_TRACE("row " + std::to_string(r + 1));
        screen_.Raise(win_);
        ASSERT_TRUE(zprobe::Xdo("windowfocus --sync " + w + " " + rows[r].keys));
        want.push_back(rows[r].pegs);
        if (r < 7) {
            ExpectStrip(want);
            if (HasFailure()) return;
        }
    }
    // The eighth judged row ends the game (lost, unless a row was the code):
    // it is recorded, and the state file written, at once.
    std::string state;
    ASSERT_TRUE(WaitFor(15, [&] { return zprobe::FileSize(statePath) > 0 && !(state = zprobe::ReadFile(statePath)).empty(); }))
        << "the game did not end";
    EXPECT_EQ(std::count(state.begin(), state.end(), '|'), 98) << state;
}

}  // namespace
