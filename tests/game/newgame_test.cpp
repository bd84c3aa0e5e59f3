// A new game draws its hidden code and its peg artwork from the clock: the
// generator is reseeded with the milliseconds of the game's first update.
#include <gtest/gtest.h>

#include <array>

#include "tests/game/driver.h"

namespace {

// Worked out from the generator (state x 1664525 + 1013904223 mod 2^32, the
// top 24 bits as a fraction) and the dealing rule: ten distinct artwork
// frames from 0..32, then four pegs from 1..9, each floor(lo + (hi + 0.99 -
// lo) r).
struct Deal {
    double ms;  // clock of the game's first update (a multiple of 1/8 s, exact in binary)
    std::array<int, 10> art;
    std::array<int, 4> code;
};

TEST(NewGame, CodeAndArtworkFollowTheClockOfTheFirstUpdate) {
    const Deal deals[] = {
        {250000, {4, 7, 29, 25, 31, 11, 19, 9, 23, 6}, {8, 9, 3, 7}},
        {250125, {5, 18, 15, 12, 8, 26, 13, 29, 30, 1}, {3, 2, 6, 4}},
        {1000000, {26, 1, 3, 21, 16, 12, 19, 2, 14, 29}, {8, 5, 7, 7}},
    };
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    for (const Deal& deal : deals) {
        SCOPED_TRACE("game started at " + std::to_string(deal.ms) + " ms");
        app->m_Difficulty = 2;
        app->m_Mode = 11;
        d.UpdateAtMs(deal.ms - 125);  // the menu's start: p_LoadGame
        ASSERT_EQ(app->m_Phase, 0);
        d.UpdateAtMs(deal.ms);  // the game's first update deals
        ASSERT_EQ(app->m_Phase, 1);
        std::array<int, 10> art;
        for (int n = 0; n < 10; ++n) art[n] = app->m_PegArt[n];
        std::array<int, 4> code;
        for (int n = 0; n < 4; ++n) code[n] = app->m_Code[n];
        EXPECT_EQ(art, deal.art);
        EXPECT_EQ(code, deal.code);
    }
}

}  // namespace
