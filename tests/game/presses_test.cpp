// Every press counts: presses shorter than an update, several presses
// between two updates and a release followed at once by a new press each act
// once, at the place they went down; holding still acts once. Run on the
// real application through the host's entry points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/driver.h"

namespace {

// Window position of pad peg n in the 480 by 640 window (360 by 480
// virtual, pad origin (120, 300), pegs 60 apart, 4/3 pixels each).
float PegX(int n) { return (120 + 60 * (n % 3)) * 4.0f / 3.0f; }
float PegY(int n) { return (300 + 60 * (n / 3)) * 4.0f / 3.0f; }

// Mouse events between updates, then updates.
struct Event {
    char kind;  // 'd' button down at peg, 'u' button up, 'f' one update and render
    int peg;
};

struct PegCase {
    const char* name;
    std::vector<Event> events;
    std::vector<int> placed;  // peg kinds (1..9) placed, in order
};

void Play(GameDriver& d, const std::vector<Event>& events) {
    for (const Event& e : events) {
        if (e.kind == 'd') d.MouseDown(PegX(e.peg), PegY(e.peg));
        if (e.kind == 'u') d.MouseUp(PegX(e.peg), PegY(e.peg));
        if (e.kind == 'f') d.Frame();
    }
    d.Frame(5);
}

TEST(Presses, EachPegPressActsOnceAtItsPlace) {
    const std::vector<PegCase> cases = {
        {"press and release between two updates", {{'d', 4}, {'u', 4}, {'f', 0}}, {5}},
        {"held still for half a second", {{'d', 2}, {'f', 0}, {'f', 0}, {'f', 0}, {'f', 0}}, {3}},
        {"two short presses between two updates",
         {{'d', 0}, {'u', 0}, {'d', 8}, {'u', 8}, {'f', 0}},
         {1, 9}},
        {"three short presses, then one more later",
         {{'d', 1}, {'u', 1}, {'d', 3}, {'u', 3}, {'d', 5}, {'u', 5}, {'f', 0}, {'d', 7}, {'u', 7}},
         {2, 4, 6, 8}},
        {"release and a new held press between two updates",
         {{'d', 6}, {'f', 0}, {'f', 0}, {'u', 6}, {'d', 7}, {'f', 0}, {'f', 0}, {'f', 0}},
         {7, 8}},
    };
    for (const PegCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver d;
        d.StartAndLoad();
        d.BeginGame(1);
        c_MyApp* app = d.App();
        Play(d, c.events);
        d.Frame(30);  // holding keeps the latch: nothing more happens
        std::vector<int> placed;
        for (int k = 0; k < 16 && app->m_Guesses[k] > 0; ++k) placed.push_back(app->m_Guesses[k]);
        EXPECT_EQ(placed, c.placed);
        if (!c.events.empty() && c.events[c.events.size() - 1].kind != 'u') d.MouseUp(0, 0);
    }
}

// Keys: a tap shorter than an update and two taps between two updates act
// like the same taps held over updates.
TEST(Presses, ShortKeyTapsActOnceEach) {
    GameDriver d;
    d.StartAndLoad();
    d.Frame(40);
    c_MyApp* app = d.App();
    ASSERT_EQ(app->m_Mode, 1);
    app->m_Difficulty = 1;
    d.KeyDown(40);  // down arrow, twice between two updates
    d.KeyUp(40);
    d.KeyDown(40);
    d.KeyUp(40);
    d.Frame(6);
    EXPECT_EQ(app->m_Difficulty, 3);
    d.KeyDown(38);  // up arrow held: one step
    d.Frame(20);
    d.KeyUp(38);
    d.Frame();
    EXPECT_EQ(app->m_Difficulty, 2);
    d.KeyDown(13);  // Enter, shorter than an update, starts a game
    d.KeyUp(13);
    d.Frame(3);
    EXPECT_EQ(app->m_Mode, 10);
    EXPECT_EQ(app->m_Difficulty, 2);
    d.KeyDown(27);  // Escape, shorter than an update, pauses it
    d.KeyUp(27);
    d.Frame();
    EXPECT_EQ(app->m_Paused, 1);
}

}  // namespace
