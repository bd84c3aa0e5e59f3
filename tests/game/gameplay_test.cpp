// Judging of guesses, checked without a window: a table of cases and a
// property check against the counting rule over many random codes.
#include "game/app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <random>
#include <string>

namespace {

// One expected judging: the black and white counts and the four feedback values, with 7 for each
// exact peg, then 3 for each right kind in the wrong place, then 8 for the rest.
struct JudgeCase {
    std::array<int, 4> code;
    std::array<int, 4> guess;
    int black;
    int white;
    std::array<int, 4> feedback;
};

std::string Show(const std::array<int, 4>& a) {
    return std::to_string(a[0]) + " " + std::to_string(a[1]) + " " + std::to_string(a[2]) + " " + std::to_string(a[3]);
}

// Lets gtest name a failing parameter by its code and guess instead of dumping the struct's bytes.
void PrintTo(const JudgeCase& c, std::ostream* os) { *os << "code " << Show(c.code) << " guess " << Show(c.guess); }

class JudgeTable : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeTable, GivesCountsAndFeedback) {
    const JudgeCase& c = GetParam();
    // Filled with -1 so that an output the judge leaves unwritten fails the test instead of
    // matching by chance.
    std::array<int, 4> feedback{-1, -1, -1, -1};
    int black = -1;
    int white = -1;
    bb_Zorbel_Judge(c.code.data(), c.guess.data(), feedback.data(), &black, &white);
    EXPECT_EQ(black, c.black) << "code " << Show(c.code) << " guess " << Show(c.guess);
    EXPECT_EQ(white, c.white) << "code " << Show(c.code) << " guess " << Show(c.guess);
    EXPECT_EQ(feedback, c.feedback) << "code " << Show(c.code) << " guess " << Show(c.guess);
}

// Example for the first case: code 1 1 2 2 and guess 1 2 1 2 agree at places 0 and 3, so black is
// 2; each kind appears twice in both, so 4 are common and white is 4 - 2 = 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeTable,
    ::testing::Values(
        JudgeCase{{1, 1, 2, 2}, {1, 2, 1, 2}, 2, 2, {7, 7, 3, 3}},
        JudgeCase{{1, 1, 1, 1}, {1, 2, 3, 4}, 1, 0, {7, 8, 8, 8}},
        JudgeCase{{1, 2, 3, 4}, {4, 3, 2, 1}, 0, 4, {3, 3, 3, 3}},
        JudgeCase{{5, 5, 6, 6}, {6, 6, 6, 5}, 1, 2, {7, 3, 3, 8}},
        JudgeCase{{9, 8, 7, 6}, {9, 8, 7, 6}, 4, 0, {7, 7, 7, 7}},
        JudgeCase{{1, 2, 3, 4}, {5, 6, 7, 8}, 0, 0, {8, 8, 8, 8}},
        JudgeCase{{2, 2, 2, 3}, {3, 2, 2, 2}, 2, 2, {7, 7, 3, 3}},
        JudgeCase{{1, 2, 3, 4}, {1, 1, 1, 1}, 1, 0, {7, 8, 8, 8}},
        JudgeCase{{4, 4, 1, 1}, {1, 1, 4, 4}, 0, 4, {3, 3, 3, 3}}));

// The rule that the exact and kind passes must agree with: kind pegs are the
// sum over kinds of the smaller count in code and guess, minus exact pegs.
TEST(JudgeProperty, MatchesCountingRuleForRandomCodes) {
    // A fixed seed makes every run check the same 200000 pairs, so a failure repeats.
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int> peg(1, 9);
    std::uniform_int_distribution<int> narrow(1, 3);  // many repeats
    for (int round = 0; round < 200000; ++round) {
        std::array<int, 4> code;
        std::array<int, 4> guess;
        // Odd rounds draw only from 1 to 3, so repeated kinds come up often; even rounds use all
        // nine kinds.
        bool repeats = round % 2 == 1;
        for (int i = 0; i < 4; ++i) {
            code[i] = repeats ? narrow(rng) : peg(rng);
            guess[i] = repeats ? narrow(rng) : peg(rng);
        }
        std::array<int, 4> feedback{};
        int black = -1;
        int white = -1;
        bb_Zorbel_Judge(code.data(), guess.data(), feedback.data(), &black, &white);

        int exact = 0;
        for (int i = 0; i < 4; ++i) exact += code[i] == guess[i];
        int common = 0;
        for (int kind = 1; kind <= 9; ++kind) {
            // For code 5 5 6 6 and guess 6 6 6 5: kind 5 gives min(2, 1) = 1 and kind 6 gives
            // min(2, 3) = 2, so common is 3; one place agrees, so white is 3 - 1 = 2.
            common += std::min(std::count(code.begin(), code.end(), kind), std::count(guess.begin(), guess.end(), kind));
        }
        ASSERT_EQ(black, exact) << "code " << Show(code) << " guess " << Show(guess);
        ASSERT_EQ(white, common - exact) << "code " << Show(code) << " guess " << Show(guess);
        for (int k = 0; k < 4; ++k) {
            // Black 1 and white 2 give the order 7 3 3 8.
            int want = k < black ? 7 : (k < black + white ? 3 : 8);
            ASSERT_EQ(feedback[k], want) << "peg " << k << " code " << Show(code) << " guess " << Show(guess);
        }
    }
}

}  // namespace
