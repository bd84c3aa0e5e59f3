// Playing without the mouse and the aids around it, through the test driver:
// the pad's focus ring under keys, the iCade and a gamepad; digits; undo by
// every route; the codes-still-possible count; the how-to-play page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/driver.h"
#include "tests/game/screen_helpers.h"

namespace {

using screens::HasText;
using screens::Images;

const int kEscape = 27, kEnter = 13, kSpace = 32, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
const int kF1 = 112, kX = 88;
const int kFont = 90;

// The pad's origin: the first button is at (trunc(w / 2 - 60), trunc(h - 180))
// and the buttons are 60 apart.
float PadX(int n) { return static_cast<float>(static_cast<int>(0.5f * bb_Zorbel_jscrw - 60) + 60 * (n % 3)); }
float PadY(int n) { return static_cast<float>(static_cast<int>(bb_Zorbel_jscrh - 180) + 60 * (n / 3)); }

// A game at difficulty 1 in its input phase, with a code the test chooses.
struct Game {
    GameDriver d;
    c_MyApp* app;
    explicit Game(std::vector<int> code = {1, 2, 3, 4}) {
        d.StartAndLoad();
        app = d.App();
        d.BeginGame(1);
        if (app->m_Phase == 0) d.Frame();
        for (int i = 0; i < 4; ++i) app->m_Code[i] = code[i];
    }
    std::vector<int> Row(int row) const {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) out.push_back(app->m_Guesses[4 * row + i]);
        return out;
    }
    // The focus ring's records (icon frame 6 of slot 97).
    std::vector<DrawRecord> Rings() const { return Images(d.Records(), 97, 6); }
    // Worn pieces: records of the hat, top, trousers and shoes slots.
    int Worn() const {
        int n = 0;
        for (const DrawRecord& r : d.Records()) n += r.kind >= 6 && r.kind <= 9;
        return n;
    }
    int Credits() const { return static_cast<int>(screens::FindText(d.Records(), kFont, "Drawn by").size()); }
    void RunReveal() {
        for (int i = 0; i < 200 && app->m_Phase == 3; ++i) d.Frame();
    }
};

}  // namespace

TEST(PadKeys, RingMovesAndStopsAtThePadEdges) {
    Game g;
    EXPECT_TRUE(g.Rings().empty()) << "no ring before a key is used";
    EXPECT_EQ(g.app->m_PadFocus, 4) << "the ring starts on the middle button";
    // Each step: key, then the focused button (0..8, row by row).
    struct Step {
        int key;
        int focus;
    };
    const Step steps[] = {
        {kUp, 1},    {kUp, 1},   {kLeft, 0},  {kLeft, 0},  {kDown, 3}, {kDown, 6}, {kDown, 6},
        {kRight, 7}, {kRight, 8}, {kRight, 8}, {kUp, 5},    {kUp, 2},   {kUp, 2},   {kRight, 2},
        {87, 2},     {65, 1},    {83, 4},     {68, 5},     {kLeft, 4},
    };
    for (const Step& s : steps) {
        g.d.Tap(s.key);
        EXPECT_EQ(g.app->m_PadFocus, s.focus) << "key " << s.key;
        auto rings = g.Rings();
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_FLOAT_EQ(rings[0].x, PadX(s.focus));
        EXPECT_FLOAT_EQ(rings[0].y, PadY(s.focus));
    }
    EXPECT_EQ(g.app->m_PegsPlaced, 0) << "moving places nothing";
    // Holding a direction moves once.
    g.d.KeyDown(kLeft);
    g.d.Frame(20);
    g.d.KeyUp(kLeft);
    g.d.Frame();
    EXPECT_EQ(g.app->m_PadFocus, 3);
    // The mouse moving hides the ring; a key brings it back.
    g.d.MouseMove(5, 5);
    g.d.Frame();
    EXPECT_TRUE(g.Rings().empty());
    g.d.Tap(kRight);
    EXPECT_EQ(g.Rings().size(), 1u);
}

TEST(PadKeys, ConfirmAndDigitsPlacePegsOncePerPress) {
    Game g({5, 7, 8, 1});
    screens::SoundLog sounds(g.app);
    g.d.Tap(kEnter);  // the middle button: peg 5
    EXPECT_EQ(g.Row(0), (std::vector<int>{5, 0, 0, 0}));
    EXPECT_EQ(sounds.Take(), std::vector<int>{99}) << "the peg click";
    // A digit held for many updates enters one peg and moves the ring to it.
    g.d.KeyDown('7');
    g.d.Frame(15);
    g.d.KeyUp('7');
    g.d.Frame();
    EXPECT_EQ(g.Row(0), (std::vector<int>{5, 7, 0, 0}));
    EXPECT_EQ(g.app->m_PadFocus, 6);
    g.d.Tap(kRight);
    g.d.Tap(kSpace);  // peg 8
    EXPECT_EQ(g.app->m_PegsPlaced, 3);
    EXPECT_EQ(g.Worn(), 3);
    // The fourth peg completes the row at once: it is judged in that update.
    g.d.KeyDown('1');
    g.d.Frame();
    EXPECT_EQ(g.app->m_Phase, 3);
    EXPECT_EQ(g.app->m_PegsPlaced, 0);
    EXPECT_EQ(g.Row(0), (std::vector<int>{5, 7, 8, 1}));
    EXPECT_EQ(g.app->m_Black, 4);
    g.d.KeyUp('1');
    g.d.Frame();
    // Keys place nothing during the reveal, and the digits 0 and the
    // keypad's are not pad keys.
    g.d.Tap('3');
    g.d.Tap(kEnter);
    EXPECT_EQ(g.Row(1), (std::vector<int>{0, 0, 0, 0}));
    g.RunReveal();
    EXPECT_EQ(g.app->m_Phase, 10) << "won";
}

TEST(PadKeys, ICadeAndGamepadMoveTheRingPlaceAndTakeBack) {
    Game g({9, 9, 9, 9});
    // iCade: D/C right, X/Z down, H/R button A, J/N button B.
    g.app->p_iCade(1);
    auto icade = [&](char press, char release) {
        g.d.Char(press);
        g.d.Frame();
        g.d.Char(release);
        g.d.Frame();
    };
    icade('d', 'c');
    EXPECT_EQ(g.app->m_PadFocus, 5);
    icade('X', 'Z');
    EXPECT_EQ(g.app->m_PadFocus, 8);
    EXPECT_EQ(g.Rings().size(), 1u);
    icade('h', 'r');
    EXPECT_EQ(g.Row(0), (std::vector<int>{9, 0, 0, 0}));
    icade('j', 'n');
    EXPECT_EQ(g.Row(0), (std::vector<int>{0, 0, 0, 0}));
    g.app->p_iCade(0);
    g.d.Frame();  // all released: the key latch clears

    // A gamepad: d-pad buttons 8..11 (left, up, right, down), the stick,
    // button 0 (A) enters, button 1 (B) takes back.
    auto pad = [&](std::vector<int> buttons, float sx = 0, float sy = 0) {
        g.d.SetPad(true, buttons, sx, sy);
        g.d.Frame();
        g.d.SetPad(true, {});
        g.d.Frame();
    };
    pad({9});
    EXPECT_EQ(g.app->m_PadFocus, 5);
    pad({8});
    EXPECT_EQ(g.app->m_PadFocus, 4);
    pad({}, -0.9f, 0);
    EXPECT_EQ(g.app->m_PadFocus, 3);
    pad({}, 0, 0.9f);
    EXPECT_EQ(g.app->m_PadFocus, 6);
    pad({10});
    EXPECT_EQ(g.app->m_PadFocus, 7);
    pad({0});
    pad({11});  // already on the bottom row
    pad({0});
    EXPECT_EQ(g.Row(0), (std::vector<int>{8, 8, 0, 0}));
    pad({1});
    EXPECT_EQ(g.Row(0), (std::vector<int>{8, 0, 0, 0}));
    // A button held over many updates acts once.
    g.d.SetPad(true, {0});
    g.d.Frame(10);
    g.d.SetPad(true, {});
    g.d.Frame();
    EXPECT_EQ(g.Row(0), (std::vector<int>{8, 8, 0, 0}));
}

TEST(Undo, TakesBackTheLastPegUntilTheRowIsComplete) {
    // Undo routes: the key X (button B), the right mouse button, the back
    // button beside the pad (right of the pad's bottom row). One game per
    // route; each case starts from an empty row.
    enum Route { kKey, kRightButton, kBackButton };
    for (Route route : {kKey, kRightButton, kBackButton}) {
        Game g({9, 9, 9, 9});
        for (int placed = 0; placed <= 3; ++placed) {
            SCOPED_TRACE("route " + std::to_string(route) + ", pegs " + std::to_string(placed));
            const int pegs[3] = {2, 6, 4};
            for (int i = 0; i < placed; ++i) g.d.Tap('0' + pegs[i]);
            ASSERT_EQ(g.app->m_PegsPlaced, placed);
            EXPECT_EQ(g.Worn(), placed);
            EXPECT_EQ(g.Credits(), placed);
            // The back button is dimmed while there is nothing to take back.
            auto back = Images(g.d.Records(), 97, 13);
            ASSERT_EQ(back.size(), 1u);
            EXPECT_FLOAT_EQ(back[0].x, PadX(8) + 60);
            EXPECT_FLOAT_EQ(back[0].y, PadY(8));
            EXPECT_EQ(back[0].alpha == 1.0f, placed > 0);
            screens::SoundLog sounds(g.app);
            if (route == kKey) g.d.Tap(kX);
            if (route == kRightButton) g.d.RightClick();
            if (route == kBackButton) g.d.ClickVirtual(PadX(8) + 60, PadY(8));
            const int left = placed > 0 ? placed - 1 : 0;
            EXPECT_EQ(g.app->m_PegsPlaced, left);
            std::vector<int> row = {0, 0, 0, 0};
            for (int i = 0; i < left; ++i) row[i] = pegs[i];
            EXPECT_EQ(g.Row(0), row);
            EXPECT_EQ(g.Worn(), left) << "the character undresses the piece";
            EXPECT_EQ(g.Credits(), left) << "its credit goes";
            EXPECT_EQ(sounds.Take().size(), placed > 0 ? 1u : 0u) << "a sound only when a peg came back";
            // A new peg goes where the taken one was.
            g.d.Tap('7');
            EXPECT_EQ(g.app->m_Guesses[left], 7);
            // Empty the row for the next case.
            for (int i = 0; i <= left; ++i) g.d.Tap(kX);
            ASSERT_EQ(g.app->m_PegsPlaced, 0);
        }
    }
}

TEST(Undo, NothingComesBackOnceTheFourthPegIsIn) {
    Game g({9, 9, 9, 9});
    for (int p : {1, 2, 3, 4}) g.d.Tap('0' + p);
    ASSERT_EQ(g.app->m_Phase, 3);
    g.d.Tap(kX);
    g.d.RightClick();
    g.d.ClickVirtual(PadX(8) + 60, PadY(8));
    EXPECT_EQ(g.Row(0), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(g.app->m_Feedback[0], 8);
    g.RunReveal();
    ASSERT_EQ(g.app->m_Phase, 1);
    EXPECT_EQ(g.app->m_Row, 1);
    g.d.Tap(kX);
    EXPECT_EQ(g.Row(0), (std::vector<int>{1, 2, 3, 4})) << "an empty new row takes nothing from the last";
}

TEST(PossibleCodes, CountsCodesThatFitEveryFeedback) {
    // Worked by hand. Code 1 2 3 4 against 1 1 2 2 gives one exact and one
    // kind: codes with one 1 and one 2 placed so that exactly one is exact
    // (4 placings x 7 x 7 others = 196), or two or more 1s and no 2 with
    // exactly one 1 in the first two places (2 x 7 x (8 x 8 - 7 x 7) = 210),
    // or the same with 2s (210): 616. If 3 3 4 4 then gives two exact and no
    // kind (as for the code 1 2 4 4), the two other pegs must be 3s or 4s,
    // exact twice: 12 codes.
    struct Case {
        const char* name;
        std::vector<int> guesses;
        std::vector<int> feedback;
        int count;
    };
    const Case cases[] = {
        {"no row", {}, {}, 6561},
        {"one exact one kind", {1, 1, 2, 2}, {7, 3, 8, 8}, 616},
        {"then two exact", {1, 1, 2, 2, 3, 3, 4, 4}, {7, 3, 8, 8, 7, 7, 8, 8}, 12},
        {"no 1 at all: 8^4", {1, 1, 1, 1}, {8, 8, 8, 8}, 4096},
        {"all kinds, none in place: the 9 derangements", {1, 2, 3, 4}, {3, 3, 3, 3}, 9},
        {"solved", {5, 6, 5, 6}, {7, 7, 7, 7}, 1},
        {"feedback that contradicts", {1, 1, 1, 1, 1, 1, 1, 1}, {8, 8, 8, 8, 7, 8, 8, 8}, 0},
    };
    for (const Case& c : cases) {
        int rows = static_cast<int>(c.guesses.size() / 4);
        EXPECT_EQ(bb_Zorbel_CountPossible(c.guesses.data(), c.feedback.data(), rows), c.count) << c.name;
    }
}

TEST(PossibleCodes, PauseMenuShowsTheCountOfTheGame) {
    // The code 1 2 4 4 answers 1 1 2 2 with one exact and one kind, and
    // 3 3 4 4 with two exact: the sequence worked by hand above.
    Game g({1, 2, 4, 4});
    auto pauseShows = [&](const std::string& text) {
        g.d.Tap(kEscape);
        g.d.Frame(12);
        bool shown = HasText(g.d.Records(), kFont, text);
        g.d.Tap(kEscape);
        g.d.Frame(12);
        return shown;
    };
    EXPECT_TRUE(pauseShows("Codes still possible: 6561"));
    for (int p : {1, 1, 2, 2}) g.d.Tap('0' + p);
    EXPECT_EQ(g.app->m_PossibleCodes, 616) << "counted when the row is judged";
    g.RunReveal();
    for (int p : {3, 3, 4, 4}) g.d.Tap('0' + p);
    g.RunReveal();
    EXPECT_EQ(g.Row(0), (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(g.Row(1), (std::vector<int>{3, 3, 4, 4}));
    EXPECT_EQ(g.app->m_PossibleCodes, 12);
    EXPECT_TRUE(pauseShows("Codes still possible: 12"));
    EXPECT_EQ(g.app->m_Score, 0) << "the count changes no score";
}

TEST(Help, OpensFromTitleAndPauseAndClosesByClickEscapeOrBack) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.Frame(40);
    const float w = bb_Zorbel_jscrw, h = bb_Zorbel_jscrh;
    auto open = [&] { return HasText(d.Records(), kFont, "How to play"); };
    EXPECT_FALSE(open());
    // F1 opens it; keys under it do nothing; Escape closes it.
    d.Tap(kF1);
    EXPECT_TRUE(open());
    d.Tap(kDown);
    d.Tap(kLeft);
    EXPECT_EQ(app->m_Difficulty, 2) << "the menu under the page ignores keys";
    EXPECT_TRUE(open());
    d.Tap(kEscape);
    EXPECT_FALSE(open());
    EXPECT_EQ(app->m_Mode, 1) << "the closing key starts nothing";
    // The help button, bottom left; a click closes.
    d.ClickVirtual(32, h - 32);
    EXPECT_TRUE(open());
    d.ClickVirtual(0.2f * w, 0.7f * h);  // over a difficulty button
    EXPECT_FALSE(open());
    EXPECT_EQ(app->m_Mode, 1) << "the closing click starts no game";
    // The controller's back button (button 7) closes it too.
    d.Tap(kF1);
    d.SetPad(true, {7});
    d.Frame();
    d.SetPad(true, {});
    d.Frame();
    EXPECT_FALSE(open());

    // From the pause menu: down from resume reaches the help button.
    d.BeginGame(2);
    ASSERT_EQ(app->m_Mode, 10);
    ASSERT_FALSE(open());
    d.Tap(kEscape);
    d.Frame(12);
    ASSERT_EQ(app->m_Paused, 1);
    d.Tap(kDown);
    EXPECT_EQ(app->m_PauseSel, 2);
    d.Tap(kEnter);
    EXPECT_TRUE(open());
    EXPECT_EQ(app->m_Paused, 1);
    d.Tap(kEscape);
    EXPECT_FALSE(open());
    EXPECT_EQ(app->m_Paused, 1) << "closing the page leaves the pause menu open";
    d.Tap(kUp);
    EXPECT_EQ(app->m_PauseSel, 0);
}

TEST(Help, FitsEveryWindowShape) {
    const int sizes[][2] = {{640, 480}, {480, 640}, {1280, 480}, {320, 960}, {200, 900}, {1000, 300}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
        GameDriver::Options o;
        o.windowWidth = s[0];
        o.windowHeight = s[1];
        GameDriver d(o);
        d.StartAndLoad();
        d.Frame(2);
        d.Tap(kF1);
        auto recs = d.Records();
        ASSERT_TRUE(HasText(recs, kFont, "Click, Escape or Back closes this page."));
        ASSERT_TRUE(HasText(recs, kFont, "right kind in the wrong place"));
        const float w = bb_Zorbel_jscrw, h = bb_Zorbel_jscrh;
        // Every glyph and peg picture after the page's backdrop lies inside
        // the visible screen, each glyph at least 4 window pixels wide.
        size_t from = 0;
        for (size_t i = 0; i < recs.size(); ++i) {
            if (recs[i].IsRect() && recs[i].w >= w && recs[i].h >= h && recs[i].b == 40) from = i + 1;
        }
        ASSERT_GT(from, 0u);
        int glyphs = 0;
        for (size_t i = from; i < recs.size(); ++i) {
            const DrawRecord& r = recs[i];
            if (!r.IsImage(kFont) && !r.IsImage(1)) continue;
            const float half = r.IsImage(kFont) ? 3.5f * r.w : 32 * r.w;
            EXPECT_GE(r.x - half, 0.0f);
            EXPECT_LE(r.x + half, w);
            EXPECT_GE(r.y - half, 0.0f);
            EXPECT_LE(r.y + half, h);
            if (r.IsImage(kFont)) {
                ++glyphs;
                EXPECT_GE(7 * r.w * d.App()->m_ScaleX, 4.0f);
            }
        }
        EXPECT_GT(glyphs, 500);
    }
}
