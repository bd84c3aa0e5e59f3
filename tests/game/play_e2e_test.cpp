// Playing the real program without the mouse, watched from outside: zorbel
// runs under the X display in a fresh folder, gets real key presses and
// clicks (xdotool), and is read back from pictures of its window and from its
// state file. The test plays like a person: it reads each guess's feedback
// pegs off the history strip and keeps only the codes that fit.
#include "tests/game/x11_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifndef ZORBEL_EXE
#error "ZORBEL_EXE must name the zorbel executable"
#endif
#ifndef ZORBEL_DATA_DIR
#error "ZORBEL_DATA_DIR must name the generated data folder"
#endif

namespace {

using zprobe::Picture;
using zprobe::Rgb;
using Code = std::array<int, 4>;

// Right of the middle of the 1600 pixel wide test display.
const int kWindowLeft = 1100;

// The 480 by 640 window shows 360 by 480 virtual pixels: the pad's first
// button is at (120, 300), the buttons 60 apart; the history strip spans
// y 204 to 268, its feedback pegs at y 212 + 16k.
int Px(float v) { return static_cast<int>(v * 4.0f / 3.0f + 0.5f); }

bool IsStrip(Rgb c) { return std::abs(c.r - 140) <= 14 && std::abs(c.g - 140) <= 14 && std::abs(c.b - 100) <= 14; }
// What lies behind the pegs of the strip: the strip itself, the dark backing
// of the feedback pegs (40, 40, 60), or a blend of the two where the
// backing's edge falls inside a screen pixel.
bool IsGround(Rgb c) {
    if (IsStrip(c)) return true;
    const float t = (c.r - 40) / 100.0f;  // 0 on the backing, 1 on the strip
    return t > -0.1f && t < 1.1f && std::abs(c.g - c.r) <= 10 && std::abs(c.b - (60 + 40 * t)) <= 10;
}
bool IsDark(Rgb c) { return c.r + c.g + c.b < 180; }
bool IsBright(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

bool ShowsMenu(const Picture& p) {
    return p.Near(Px(3), Px(3), {0, 0, 80}, 6) && p.Near(Px(224), Px(235), {0, 0, 48}, 8);
}
// The character panel's light grey in its top right corner, clear of the
// strip (whose left end holds the first column's feedback backing) and
// shaded over once the game is over.
bool ShowsGame(const Picture& p) { return p.Near(Px(352), Px(10), {180, 180, 200}, 8); }

// White "Drawn by" text of a worn piece: position 0 (hat) 30, 1 (top) 86,
// 2 (trousers) 140, 3 (shoes) 170, left of the character panel; only its
// right half is looked at, clear of the pause icon in the corner.
bool Credited(const Picture& p, int position) {
    static const float kY[4] = {30, 86, 140, 170};
    int bright = 0;
    for (int y = Px(kY[position] - 4); y <= Px(kY[position] + 4); ++y) {
        for (int x = Px(36); x <= Px(72); ++x) bright += IsBright(p.At(x, y));
    }
    return bright > 12;
}
int Credits(const Picture& p) {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += Credited(p, i);
    return n;
}

// Marks of one peg row of the strip: runs of columns that hold a pixel other
// than the strip or the feedback backing within 5 virtual pixels of the
// row's centre line.
std::vector<std::pair<int, int>> Blobs(const Picture& p, int y) {
    std::vector<std::pair<int, int>> out;
    for (int x = 0; x < p.width; ++x) {
        bool mark = false;
        for (int yy = y - Px(5); yy <= y + Px(5) && !mark; ++yy) mark = !IsGround(p.At(x, yy));
        if (!mark) continue;
        if (!out.empty() && x - out.back().second <= 3) {
            out.back().second = x;
        } else {
            out.push_back({x, x});
        }
    }
    return out;
}

// Number of pixels in the strip's lower band that are neither strip nor
// feedback backing.
int StripMarks(const Picture& p) {
    int n = 0;
    for (int y = Px(214); y <= Px(266); ++y) {
        for (int x = 0; x < p.width; ++x) n += !IsGround(p.At(x, y));
    }
    return n;
}

// The newest column is the rightmost one; its feedback pegs are the
// rightmost marks of the four peg rows: a dark ticked block is an exact peg,
// a white ball a kind peg, a grey ring a miss. Returns false when a row has
// no mark.
bool ReadFeedback(const Picture& p, int* exact, int* kind) {
    *exact = 0;
    *kind = 0;
    for (int k = 0; k < 4; ++k) {
        const int y = Px(212 + 16 * k);
        auto blobs = Blobs(p, y);
        if (blobs.empty()) return false;
        const auto last = blobs.back();
        int dark = 0, bright = 0, all = 0;
        for (int yy = y - Px(5); yy <= y + Px(5); ++yy) {
            for (int x = last.first; x <= last.second; ++x) {
                Rgb c = p.At(x, yy);
                if (IsGround(c)) continue;
                ++all;
                dark += IsDark(c);
                bright += IsBright(c);
            }
        }
        // The ball is mostly white; the block is dark inside a light rim;
        // the ring is grey with dark edges and nothing white.
        if (bright > dark) {
            ++*kind;
        } else if (bright * 6 >= all) {
            ++*exact;
        }
    }
    return true;
}

// The pad button (0..8) with the most ring-yellow pixels around it, or -1.
int RingAt(const Picture& p) {
    int best = -1, bestCount = 30;
    for (int n = 0; n < 9; ++n) {
        const int cx = Px(120 + 60 * (n % 3)), cy = Px(300 + 60 * (n / 3));
        int count = 0;
        for (int dy = -Px(32); dy <= Px(32); ++dy) {
            for (int dx = -Px(32); dx <= Px(32); ++dx) {
                const int d2 = dx * dx + dy * dy;
                if (d2 < Px(26) * Px(26) || d2 > Px(32) * Px(32)) continue;
                Rgb c = p.At(cx + dx, cy + dy);
                count += c.r > 180 && c.g > 180 && c.b < 130;
            }
        }
        if (count > bestCount) {
            bestCount = count;
            best = n;
        }
    }
    return best;
}

// Exact and kind pegs of a guess against a code, from the rules: exact by
// position; exact plus kind is the sum over the kinds of the smaller count.
void Score(const Code& code, const Code& guess, int* exact, int* kind) {
    int e = 0, common = 0;
    for (int i = 0; i < 4; ++i) e += code[i] == guess[i];
    for (int k = 1; k <= 9; ++k) {
        common += std::min(std::count(code.begin(), code.end(), k), std::count(guess.begin(), guess.end(), k));
    }
    *exact = e;
    *kind = common - e;
}

std::vector<Code> AllCodes() {
    std::vector<Code> out;
    for (int a = 1; a <= 9; ++a)
        for (int b = 1; b <= 9; ++b)
            for (int c = 1; c <= 9; ++c)
                for (int d = 1; d <= 9; ++d) out.push_back({a, b, c, d});
    return out;
}

using zprobe::WaitFor;

std::vector<std::string> Fields(const std::string& state) {
    std::vector<std::string> out;
    std::stringstream in(state);
    for (std::string f; std::getline(in, f, '|');) out.push_back(f);
    return out;
}

class PlayEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Ok()) << screen_.Error();
        ASSERT_FALSE(folder_.Path().empty()) << "no temporary folder";
    }

    // Starts the program and waits for the title menu.
    void Launch(const std::string& name) {
        const std::string conf = folder_.WriteWaveConfig(folder_.File(name + ".wav"));
        game_.reset(new zprobe::Process(ZORBEL_EXE, folder_.Path(), {"ALSOFT_CONF=" + conf}, folder_.File(name + ".txt")));
        win_ = screen_.FindWindow(game_->Pid(), 30);
        ASSERT_NE(win_, 0ul) << "no window; output:\n" << game_->Output();
        screen_.Move(win_, kWindowLeft, 0);
        ASSERT_TRUE(WaitFor(30, [&] { return ShowsMenu(Look()); })) << "no menu; output:\n" << game_->Output();
        zprobe::Sleep(0.8);
    }

    void Quit() {
        screen_.Close(win_);
        ASSERT_TRUE(game_->Wait(15)) << "still running after the close button";
        EXPECT_EQ(game_->ExitCode(), 0) << game_->Output();
        game_.reset();
    }

    Picture Look() {
        screen_.Raise(win_);
        zprobe::Sleep(0.05);
        return screen_.Grab(win_);
    }

    // A key held long enough for an update to see it, with the window
    // focused; repeated (up to three times) until `effect` shows.
    bool Press(const std::string& key, const std::function<bool(const Picture&)>& effect, double wait = 1.5) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            screen_.Raise(win_);
            if (!zprobe::PressIn(win_, key, 0.15)) return false;
            if (WaitFor(wait, [&] { return effect(Look()); })) return true;
        }
        return false;
    }

    // Enters a guess, peg by peg, each checked by its credit appearing; the
    // fourth completes the row. Then waits for the reveal to end: either the
    // character undresses for the next row and the feedback is read, or, for
    // the code itself, the game-over overlay darkens everything (the score
    // in the state file tells later whether that was a win).
    void EnterGuess(const Code& guess, bool arrows, int* exact, int* kind) {
        for (int i = 0; i < 4; ++i) {
            const int target = guess[i] - 1;
            auto credited = [&](const Picture& p) { return Credited(p, i); };
            if (!arrows) {
                ASSERT_TRUE(Press(std::to_string(guess[i]), credited)) << "digit " << guess[i] << " for position " << i;
                continue;
            }
            // Move the ring to the button, checking where it is after each step.
            for (int step = 0; step < 12; ++step) {
                int at = RingAt(Look());
                if (at == target) break;
                std::string key;
                if (at < 0) {
                    key = "Left";  // shows the ring without leaving the pad
                } else if (at / 3 != target / 3) {
                    key = at / 3 < target / 3 ? "Down" : "Up";
                } else {
                    key = at % 3 < target % 3 ? "Right" : "Left";
                }
                ASSERT_TRUE(zprobe::PressIn(win_, key, 0.12));
                WaitFor(1, [&] { return RingAt(Look()) != at; });
            }
            ASSERT_EQ(RingAt(Look()), target) << "ring not on peg " << guess[i];
            ASSERT_TRUE(Press("Return", credited)) << "Enter for position " << i;
        }
        ASSERT_TRUE(WaitFor(15, [&] { return Credits(Look()) == 0; })) << "the reveal did not end";
        if (!ShowsGame(Look())) {
            *exact = 4;
            *kind = 0;
            return;
        }
        zprobe::Sleep(0.8);  // the new column slides in, the strip settles
        ASSERT_TRUE(ReadFeedback(Look(), exact, kind)) << "no feedback pegs in the strip";
    }

    // Plays a whole game at difficulty 1 (chosen with Up from the default 2,
    // started with Enter): each guess is the first code that fits all the
    // feedback read so far. Returns the number of guesses used.
    int WinGame(bool arrows) {
        EXPECT_TRUE(Press("Up", [](const Picture&) { return true; }, 0.3));
        EXPECT_TRUE(Press("Return", ShowsGame, 3)) << "Enter did not start a game";
        zprobe::Sleep(0.3);
        std::vector<Code> left = AllCodes();
        for (int row = 1; row <= 16; ++row) {
            if (left.empty()) {
                ADD_FAILURE() << "no code fits the feedback read";
                return -1;
            }
            const Code guess = row == 1 ? Code{1, 1, 2, 2} : left.front();
            int exact = 0, kind = 0;
            EnterGuess(guess, arrows, &exact, &kind);
            if (::testing::Test::HasFatalFailure()) return -1;
            std::printf("guess %d: %d%d%d%d -> %d exact, %d kind (%zu codes fitted before)\n", row, guess[0],
                        guess[1], guess[2], guess[3], exact, kind, left.size());
            if (exact == 4) return row;
            std::vector<Code> next;
            for (const Code& c : left) {
                int e, k;
                Score(c, guess, &e, &k);
                if (e == exact && k == kind) next.push_back(c);
            }
            left.swap(next);
        }
        ADD_FAILURE() << "not solved in 16 guesses";
        return -1;
    }

    zprobe::Screen screen_;
    zprobe::GameFolder folder_{ZORBEL_DATA_DIR};
    std::unique_ptr<zprobe::Process> game_;
    unsigned long win_ = 0;
};

// Difficulty 1 scores (17 - guesses used) squared. The state file keeps the
// settings (25 and a checksum), the badges (8 words and a checksum), then per
// difficulty ten pairs of best and recent score and a checksum weighting best
// score i by i + 4 and recent score i by i + 3.
TEST_F(PlayEndToEnd, WinsByDigitsThenByArrowsAndEnter) {
    Launch("keys");
    const std::string statePath = folder_.File(".gorvanstate");
    int scores[2] = {0, 0};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "digits" : "arrows and Enter");
        const int guesses = WinGame(round == 1);
        ASSERT_GT(guesses, 0);
        scores[round] = (17 - guesses) * (17 - guesses);
        // The win: the game-over overlay, then the menu, and the score saved.
        ASSERT_TRUE(WaitFor(20, [&] { return ShowsMenu(Look()); })) << "menu did not return";
        std::vector<std::string> f;
        ASSERT_TRUE(WaitFor(5, [&] {
            f = Fields(zprobe::ReadFile(statePath));
            return f.size() >= 56 && f[36] == std::to_string(scores[round]);
        })) << "state: " << zprobe::ReadFile(statePath);
        const int best = std::max(scores[0], scores[1]);
        const int second = round == 0 ? 0 : std::min(scores[0], scores[1]);
        EXPECT_EQ(f[35], std::to_string(best)) << "best score 0 of difficulty 1";
        EXPECT_EQ(f[37], std::to_string(second)) << "best score 1";
        EXPECT_EQ(f[38], std::to_string(round == 0 ? 0 : scores[0])) << "recent score 1";
        const int sum = 4 * best + 3 * scores[round] + 5 * second + 4 * (round == 0 ? 0 : scores[0]);
        EXPECT_EQ(f[55], std::to_string(sum)) << "checksum of difficulty 1";
        zprobe::Sleep(0.5);
    }
    Quit();
}

// Undo on the real program: two pegs by digits, then the right mouse button
// and the X key each take one back; the credits beside the character go and
// the character looks as it did undressed; the strip stays empty; four pegs
// after that make a judged column.
TEST_F(PlayEndToEnd, UndoByRightClickAndKey) {
    Launch("undo");
    ASSERT_TRUE(Press("Return", ShowsGame, 3));
    zprobe::Sleep(0.4);
    const Picture bare = Look();
    ASSERT_EQ(Credits(bare), 0);
    auto panel = [](const Picture& p) {
        std::vector<uint32_t> out;
        for (int y = Px(10); y < Px(200); ++y)
            for (int x = Px(110); x < p.width; ++x) out.push_back(p.pixels[static_cast<size_t>(y) * p.width + x]);
        return out;
    };
    ASSERT_TRUE(Press("3", [](const Picture& p) { return Credits(p) == 1; }));
    ASSERT_TRUE(Press("6", [](const Picture& p) { return Credits(p) == 2; }));
    EXPECT_NE(panel(Look()), panel(bare)) << "the character wears two pieces";

    // Right click in an empty corner of the game screen.
    bool undone = false;
    for (int attempt = 0; attempt < 3 && !undone; ++attempt) {
        screen_.Raise(win_);
        ASSERT_TRUE(zprobe::Xdo("mousemove --window " + std::to_string(win_) + " " + std::to_string(Px(20)) + " " +
                                std::to_string(Px(450)) + " sleep 0.05 mousedown 3 sleep 0.12 mouseup 3"));
        undone = WaitFor(1.5, [&] { return Credits(Look()) == 1; });
    }
    ASSERT_TRUE(undone) << "right click took nothing back";
    EXPECT_TRUE(Credited(Look(), 0)) << "the first piece stays";
    ASSERT_TRUE(Press("x", [](const Picture& p) { return Credits(p) == 0; })) << "X took nothing back";
    zprobe::Sleep(0.3);
    const Picture after = Look();
    EXPECT_EQ(panel(after), panel(bare)) << "the character is undressed again";
    EXPECT_EQ(StripMarks(after), 0) << "nothing was judged";

    for (const char* d : {"9", "8", "7"}) ASSERT_TRUE(Press(d, [](const Picture&) { return true; }, 0.3));
    const int before = Credits(Look());
    ASSERT_TRUE(Press("1", [&](const Picture& p) { return Credits(p) == 4; })) << "credits: " << before;
    ASSERT_TRUE(WaitFor(15, [&] { return StripMarks(Look()) > 100; })) << "no judged column";
    Quit();
}

}  // namespace
