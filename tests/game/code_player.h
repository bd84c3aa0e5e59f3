// Plays whole games on the real program from outside, like a person: keys
// go in through xdotool, and each guess's feedback pegs are read off the
// history strip of the window's picture; each next guess is the first code
// that fits all the feedback read so far. Shared by the tests that need a
// won game (play_e2e_test, the install test).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/x11_probe.h"

namespace zplay {

using zprobe::Picture;
using zprobe::Rgb;
using Code = std::array<int, 4>;

// The 480 by 640 window shows 360 by 480 virtual pixels: the pad's first
// button is at (120, 300), the buttons 60 apart; the history strip spans
// y 204 to 268, its feedback pegs at y 212 + 16k.
using zprobe::Px;
using zprobe::ShowsMenu;

bool IsStrip(Rgb c) { return std::abs(c.r - 140) <= 14 && std::abs(c.g - 140) <= 14 && std::abs(c.b - 100) <= 14; }
// What lies behind the pegs of the strip: the strip itself, the dark backing
// of the feedback pegs (40, 40, 60), or a blend of the two where the
// backing's edge falls inside a screen pixel.
inline bool IsGround(Rgb c) {
    if (IsStrip(c)) return true;
    const float t = (c.r - 40) / 100.0f;  // 0 on the backing, 1 on the strip
    return t > -0.1f && t < 1.1f && std::abs(c.g - c.r) <= 10 && std::abs(c.b - (60 + 40 * t)) <= 10;
}
bool IsDark(Rgb c) { return c.r + c.g + c.b < 180; }
bool IsBright(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

// The character panel's light grey in its top right corner, clear of the
// strip (whose left end holds the first column's feedback backing) and
// shaded over once the game is over.
bool ShowsGameInPlay(const Picture& p) { return p.Near(Px(352), Px(10), {180, 180, 200}, 8); }

// White "Drawn by" text of a worn piece: position 0 (hat) 30, 1 (top) 86,
// 2 (trousers) 140, 3 (shoes) 170, left of the character panel; only its
// right half is looked at, clear of the pause icon in the corner.
inline bool Credited(const Picture& p, int position) {
    static const float kY[4] = {30, 86, 140, 170};
    int bright = 0;
    for (int y = Px(kY[position] - 4); y <= Px(kY[position] + 4); ++y) {
        for (int x = Px(36); x <= Px(72); ++x) bright += IsBright(p.At(x, y));
    }
    return bright > 12;
}
inline int Credits(const Picture& p) {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += Credited(p, i);
    return n;
}

// Marks of one peg row of the strip: runs of columns that hold a pixel other
// than the strip or the feedback backing within 5 virtual pixels of the
// row's centre line.
inline std::vector<std::pair<int, int>> Blobs(const Picture& p, int y) {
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
inline int StripMarks(const Picture& p) {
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
inline bool ReadFeedback(const Picture& p, int* exact, int* kind) {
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
inline int RingAt(const Picture& p) {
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
inline void Score(const Code& code, const Code& guess, int* exact, int* kind) {
    int e = 0, common = 0;
    for (int i = 0; i < 4; ++i) e += code[i] == guess[i];
    for (int k = 1; k <= 9; ++k) {
        common += std::min(std::count(code.begin(), code.end(), k), std::count(guess.begin(), guess.end(), k));
    }
    *exact = e;
    *kind = common - e;
}

inline std::vector<Code> AllCodes() {
    std::vector<Code> out;
    for (int a = 1; a <= 9; ++a)
        for (int b = 1; b <= 9; ++b)
            for (int c = 1; c <= 9; ++c)
                for (int d = 1; d <= 9; ++d) out.push_back({a, b, c, d});
    return out;
}

class Player {
public:
    Player(zprobe::Screen& screen, unsigned long win) : screen_(screen), win_(win) {}

    Picture Look() { return zprobe::Look(screen_, win_); }

    // A key held long enough for an update to see it, with the window
    // focused; repeated (up to three times) until `effect` shows.
    bool Press(const std::string& key, const std::function<bool(const Picture&)>& effect, double wait = 1.5) {
        return zprobe::PressUntil(screen_, win_, key, effect, wait);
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
                zprobe::WaitFor(1, [&] { return RingAt(Look()) != at; });
            }
            ASSERT_EQ(RingAt(Look()), target) << "ring not on peg " << guess[i];
            ASSERT_TRUE(Press("Return", credited)) << "Enter for position " << i;
        }
        ASSERT_TRUE(zprobe::WaitFor(15, [&] { return Credits(Look()) == 0; })) << "the reveal did not end";
        if (!ShowsGameInPlay(Look())) {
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
        EXPECT_TRUE(Press("Return", ShowsGameInPlay, 3)) << "Enter did not start a game";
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

private:
    zprobe::Screen& screen_;
    unsigned long win_;
};

}  // namespace zplay
