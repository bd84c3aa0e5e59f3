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

// Presses of keys, pad buttons and the mouse, in every interleaving of
// downs and ups, act once each and in the order they went down: a digit
// places its peg even while another key is held, several presses between two
// updates place several pegs, and presses during a row's reveal are dropped.
struct Step {
    char kind;  // 'k' key down, 'r' key up (framework code), 'd' / 'u' mouse at peg,
                // 'R' / 'Q' right button down / up, 'p' pad buttons held (bit mask),
                // 'i' iCade on, 'c' a typed character (iCade letter),
                // 'f' one update, 'F' 150 updates (past a reveal)
    int arg;
};

struct OrderCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> placed;  // peg kinds (1..9) in the first rows, in order
    int rows;                 // rows judged and revealed at the end
};

TEST(Presses, KeysButtonsAndClicksActOnceEachInTheirOrder) {
    const std::vector<OrderCase> cases = {
        {"rollover: each digit down before the last is up",
         {{'k', 49}, {'f', 0}, {'k', 50}, {'f', 0}, {'r', 49}, {'k', 51}, {'f', 0}, {'r', 50}, {'k', 52}, {'r', 51},
          {'f', 0}, {'r', 52}},
         {1, 2, 3, 4}, 0},
        {"four digits between two updates",
         {{'k', 49}, {'r', 49}, {'k', 50}, {'r', 50}, {'k', 51}, {'r', 51}, {'k', 52}, {'r', 52}, {'f', 0}},
         {1, 2, 3, 4}, 0},
        {"four digits going down together, released later",
         {{'k', 52}, {'k', 51}, {'k', 50}, {'k', 49}, {'f', 0}, {'f', 0}, {'r', 49}, {'r', 50}, {'r', 51}, {'r', 52}},
         {4, 3, 2, 1}, 0},
        {"the same digit twice between two updates", {{'k', 53}, {'r', 53}, {'k', 53}, {'r', 53}, {'f', 0}}, {5, 5}, 0},
        {"a click on the pad while a digit is held",
         {{'k', 49}, {'f', 0}, {'d', 7}, {'f', 0}, {'u', 7}, {'r', 49}},
         {1, 8}, 0},
        {"clicks and digits between two updates",
         {{'d', 1}, {'u', 1}, {'k', 51}, {'r', 51}, {'d', 8}, {'u', 8}, {'f', 0}},
         {2, 3, 9}, 0},
        {"digit, take-back key, digit between two updates",
         {{'k', 49}, {'r', 49}, {'k', 88}, {'r', 88}, {'k', 50}, {'r', 50}, {'f', 0}},
         {2}, 0},
        {"digit, right click, digit between two updates",
         {{'k', 49}, {'r', 49}, {'R', 0}, {'Q', 0}, {'k', 50}, {'r', 50}, {'f', 0}},
         {2}, 0},
        {"Enter while a digit is held places the ringed peg",
         {{'k', 54}, {'f', 0}, {'k', 13}, {'f', 0}, {'r', 13}, {'r', 54}},
         {6, 6}, 0},
        {"digit, ring move and Enter between two updates",
         {{'k', 49}, {'r', 49}, {'k', 39}, {'r', 39}, {'k', 13}, {'r', 13}, {'f', 0}},
         {1, 2}, 0},
        {"pad button A while a digit is held",
         {{'k', 52}, {'f', 0}, {'p', 1}, {'f', 0}, {'p', 0}, {'r', 52}},
         {4, 4}, 0},
        {"iCade: ring right and place typed together act in their order",
         {{'i', 0}, {'c', 'd'}, {'c', 'c'}, {'c', 'h'}, {'c', 'r'}, {'f', 0}},
         {6}, 0},
        {"iCade: take back pressed while place is held",
         {{'i', 0}, {'c', 'h'}, {'f', 0}, {'c', 'j'}, {'f', 0}, {'f', 0}, {'c', 'r'}, {'c', 'n'}},
         {}, 0},
        {"eight digits in one burst judge one row; the next starts empty",
         {{'k', 49}, {'r', 49}, {'k', 50}, {'r', 50}, {'k', 51}, {'r', 51}, {'k', 52}, {'r', 52}, {'k', 53}, {'r', 53},
          {'k', 54}, {'r', 54}, {'k', 55}, {'r', 55}, {'k', 56}, {'r', 56}, {'f', 0}, {'F', 0}},
         {1, 2, 3, 4}, 1},
        {"a digit during the reveal is dropped",
         {{'k', 49}, {'r', 49}, {'k', 50}, {'r', 50}, {'k', 51}, {'r', 51}, {'k', 52}, {'r', 52}, {'f', 0}, {'f', 0},
          {'f', 0}, {'f', 0}, {'f', 0}, {'k', 53}, {'f', 0}, {'r', 53}, {'F', 0}},
         {1, 2, 3, 4}, 1},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver d;
        d.StartAndLoad();
        d.BeginGame(1);
        c_MyApp* app = d.App();
        for (const Step& s : c.steps) {
            switch (s.kind) {
            case 'k': d.KeyDown(s.arg); break;
            case 'r': d.KeyUp(s.arg); break;
            case 'd': d.MouseDown(PegX(s.arg), PegY(s.arg)); break;
            case 'u': d.MouseUp(PegX(s.arg), PegY(s.arg)); break;
            case 'R': d.RightDown(); break;
            case 'Q': d.RightUp(); break;
            case 'p': {
                std::vector<int> held;
                for (int b = 0; b < 8; ++b) {
                    if (s.arg & (1 << b)) held.push_back(b);
                }
                d.SetPad(true, held);
                break;
            }
            case 'i': app->p_iCade(1); break;
            case 'c': d.Char(s.arg); break;
            case 'f': d.Frame(); break;
            case 'F': d.Frame(150); break;
            default: break;
            }
        }
        d.Frame(30);
        std::vector<int> placed;
        for (int k = 0; k < 16 && app->m_Guesses[k] > 0; ++k) placed.push_back(app->m_Guesses[k]);
        EXPECT_EQ(placed, c.placed);
        EXPECT_EQ(app->m_Row, c.rows);
        if (c.rows > 0) EXPECT_EQ(app->m_PegsPlaced, 0);
        d.SetPad(false);
        app->p_iCade(0);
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

// A held stick acts once; a key pressed meanwhile that does nothing on the
// screen does not let the stick act again.
TEST(Presses, HeldStickActsOnceThoughOtherKeysArePressed) {
    GameDriver d;
    d.StartAndLoad();
    d.Frame(40);
    c_MyApp* app = d.App();
    ASSERT_EQ(app->m_Mode, 1);
    app->m_Difficulty = 1;
    d.SetPad(true, {}, 0, 0.9f);  // stick down: one step
    d.Frame(5);
    EXPECT_EQ(app->m_Difficulty, 2);
    d.KeyDown(53);  // a digit: nothing on the title menu
    d.KeyUp(53);
    d.Frame(5);
    EXPECT_EQ(app->m_Difficulty, 2);
    d.SetPad(false);
    d.Frame(2);
}

}  // namespace
