// Whole games through the test driver: the real application receives host
// events (keys, mouse at window positions) and a controlled clock; the tests
// read its fields, its display list and the sound channels it started.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/game/driver.h"
#include "tests/game/screen_helpers.h"

namespace {

using screens::SoundLog;

const int kUp = 38, kEnter = 13, kEscape = 27, kLeft = 37;

// Reference rule: exact pegs by position; kind pegs from the counts.
void Expected(const std::array<int, 4>& code, const std::array<int, 4>& guess, std::array<int, 4>* feedback) {
    int exact = 0, common = 0;
    for (int i = 0; i < 4; ++i) exact += code[i] == guess[i];
    for (int kind = 1; kind <= 9; ++kind) {
        common += std::min(std::count(code.begin(), code.end(), kind), std::count(guess.begin(), guess.end(), kind));
    }
    for (int k = 0; k < 4; ++k) (*feedback)[k] = k < exact ? 7 : (k < common ? 3 : 8);
}

std::array<int, 4> Code(c_MyApp* app) { return {app->m_Code[0], app->m_Code[1], app->m_Code[2], app->m_Code[3]}; }

// Virtual position of the pad button of peg kind p (1..9).
void PegPosition(int p, float* x, float* y) {
    int n = p - 1;
    *x = static_cast<float>(static_cast<int>(0.5f * bb_Zorbel_jscrw - 60) + 60 * (n % 3));
    *y = static_cast<float>(static_cast<int>(bb_Zorbel_jscrh - 180) + 60 * (n / 3));
}

void ClickPeg(GameDriver& d, int p) {
    float x, y;
    PegPosition(p, &x, &y);
    d.ClickVirtual(x, y);
}

// A kind that does not occur in the code.
int MissingKind(const std::array<int, 4>& code) {
    for (int kind = 1; kind <= 9; ++kind) {
        if (std::find(code.begin(), code.end(), kind) == code.end()) return kind;
    }
    return 1;
}

// Enters a guess; afterwards the row is judged and its reveal has begun.
void EnterGuess(GameDriver& d, const std::array<int, 4>& guess) {
    for (int p : guess) ClickPeg(d, p);
}

// Runs updates until the reveal of the current row has advanced.
int RunReveal(GameDriver& d) {
    c_MyApp* app = d.App();
    int updates = 0;
    while (app->m_Phase == 3 && updates < 400) {
        d.Update();
        ++updates;
    }
    return updates;
}

TEST(Playthrough, WinAtDifficultyOneByKeysAndClicks) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.Frame(40);  // the menu has slid in
    ASSERT_EQ(app->m_Mode, 1);
    ASSERT_EQ(app->m_Difficulty, 2);

    // Choose difficulty 1 by key, start with Enter.
    d.Tap(kUp);
    EXPECT_EQ(app->m_Difficulty, 1);
    d.Tap(kEnter);
    ASSERT_EQ(app->m_Mode, 10);
    ASSERT_EQ(app->m_Phase, 0);

    // The first update of the game: the body without clothing, no tap taken.
    float px, py;
    PegPosition(5, &px, &py);
    d.MouseDownVirtual(px, py);
    d.Frame();
    EXPECT_EQ(app->m_Phase, 1);
    EXPECT_EQ(app->m_PegsPlaced, 0);
    std::vector<DrawRecord> recs = d.Records();
    EXPECT_EQ(screens::Images(recs, 5, 1).size(), 1u) << "body";
    for (int slot : {6, 7, 8, 9}) {
        for (const DrawRecord& r : recs) EXPECT_FALSE(r.IsImage(slot)) << "clothing slot " << slot;
    }
    d.MouseUp(px * app->m_ScaleX, py * app->m_ScaleY);
    d.Frame();

    // Ten distinct artwork frames and a code of kinds 1..9.
    std::set<int> art;
    for (int n = 0; n < 10; ++n) {
        EXPECT_GE(app->m_PegArt[n], 0);
        EXPECT_LE(app->m_PegArt[n], bb_Zorbel_MostImgs);
        art.insert(app->m_PegArt[n]);
    }
    EXPECT_EQ(art.size(), 10u);
    const std::array<int, 4> code = Code(app);
    for (int c : code) {
        EXPECT_GE(c, 1);
        EXPECT_LE(c, 9);
    }

    // A wrong first guess: every position differs from the code.
    std::array<int, 4> guess;
    for (int i = 0; i < 4; ++i) guess[i] = code[i] % 9 + 1;
    SoundLog sounds(app);
    for (int i = 0; i < 4; ++i) {
        ClickPeg(d, guess[i]);
        EXPECT_EQ(app->m_Guesses[i], guess[i]);
        EXPECT_EQ(sounds.Take(), std::vector<int>{99}) << "peg " << i;
    }
    // The fourth peg was judged in the update that placed it; the reveal ran once.
    ASSERT_EQ(app->m_Phase, 3);
    EXPECT_EQ(app->m_PhaseTimer, 118);
    EXPECT_EQ(app->m_PegsPlaced, 0);
    std::array<int, 4> want;
    Expected(code, guess, &want);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(app->m_Feedback[k], want[k]) << "feedback " << k;
    EXPECT_EQ(app->m_Black, 0);

    // The character wears the guess: hat, shoes, trousers, top in that order,
    // each credited.
    recs = d.Records();
    const int fontSlot = app->m_FontImg;
    size_t at[4] = {0, 0, 0, 0};
    const int slots[4] = {6, 9, 8, 7};
    const int position[4] = {0, 3, 2, 1};
    for (int o = 0; o < 4; ++o) {
        bool found = false;
        for (size_t i = 0; i < recs.size(); ++i) {
            if (recs[i].IsImage(slots[o])) {
                EXPECT_EQ(recs[i].frame, static_cast<float>(app->m_PegArt[guess[position[o]] - 1]));
                at[o] = i;
                found = true;
            }
        }
        EXPECT_TRUE(found) << "slot " << slots[o];
    }
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
    EXPECT_LT(at[2], at[3]);
    EXPECT_EQ(screens::FindText(recs, fontSlot, "Drawn by").size(), 4u);
    for (int i = 0; i < 4; ++i) {
        String name = app->p_Creator(app->m_PegArt[guess[i] - 1]);
        std::string text;
        for (int k = 0; k < name.Length(); ++k) text += static_cast<char>(name[k]);
        EXPECT_TRUE(screens::HasText(recs, fontSlot, text)) << "credit " << text;
    }

    // A tap during the reveal places nothing and plays nothing.
    ClickPeg(d, 1);
    EXPECT_EQ(app->m_PegsPlaced, 0);
    EXPECT_TRUE(sounds.Take().empty());

    // Reveal: the feedback pegs sound at 110, 80, 50 and 20.
    std::vector<std::pair<int, std::vector<int>>> heard;
    while (app->m_Phase == 3) {
        d.Update();
        std::vector<int> s = sounds.Take();
        if (!s.empty()) heard.push_back({app->m_PhaseTimer, s});
    }
    const int soundOf[9] = {0, 0, 0, 1, 0, 0, 0, 2, 3};  // 3 -> 1, 7 -> 2, 8 -> 3
    ASSERT_EQ(heard.size(), 4u);
    const int timers[4] = {110, 80, 50, 20};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(heard[k].first, timers[k]);
        EXPECT_EQ(heard[k].second, std::vector<int>{soundOf[want[k]]}) << "feedback peg " << k;
    }
    // The advance: next row, strip column sliding in.
    EXPECT_EQ(app->m_Phase, 1);
    EXPECT_EQ(app->m_Row, 1);
    EXPECT_EQ(app->m_PhaseTimer, 120);
    EXPECT_EQ(app->m_StripSlide, static_cast<int>(bb_Zorbel_jscrw + 32) - 24);

    // After the slide and the drift, the strip shows the row: guess pegs and,
    // 24 to the right, the feedback pegs, at a fifth of their size.
    d.Frame(60);
    recs = d.Records();
    float columnX = -1e9f;
    for (int k = 0; k < 4; ++k) {
        bool found = false;
        for (const DrawRecord& r : recs) {
            if (r.IsImage(1) && screens::Close(r.w, 0.2f) && screens::Close(r.y, 212.0f + 16 * k) &&
                r.frame == static_cast<float>(guess[k] - 1) && (columnX < -1e8f || screens::Close(r.x, columnX))) {
                columnX = r.x;
                found = true;
            }
        }
        EXPECT_TRUE(found) << "guess peg " << k << " in the strip";
    }
    for (int k = 0; k < 4; ++k) {
        bool found = false;
        for (const DrawRecord& r : recs) {
            found = found || (r.IsImage(1) && screens::Close(r.w, 0.2f) && screens::Close(r.x, columnX + 24) &&
                              screens::Close(r.y, 212.0f + 16 * k) && r.frame == static_cast<float>(want[k]));
        }
        EXPECT_TRUE(found) << "feedback peg " << k << " in the strip";
    }
    // Released, the judged column has drifted to within 12 of the centre.
    EXPECT_LE(std::fabs(columnX - 0.5f * bb_Zorbel_jscrw), 12.0f);

    // Dragging the strip moves it one and a half times the pointer.
    d.MouseDownVirtual(90, 230);
    d.Frame();
    int scroll = app->m_StripScroll;
    d.MouseMove(129 * app->m_ScaleX, 230 * app->m_ScaleY);
    d.Frame();
    int moved = app->m_MouseX - app->m_PrevMouseX;
    EXPECT_NEAR(moved, 39, 1);
    EXPECT_EQ(app->m_StripScroll, static_cast<int>(scroll + moved * 1.5f));
    d.MouseUp(129 * app->m_ScaleX, 230 * app->m_ScaleY);
    scroll = app->m_StripScroll;
    d.Frame();
    EXPECT_EQ(app->m_StripScroll, scroll - 12) << "drifts back after release";
    d.Frame(60);

    // The second guess is the code: won, scored (17 - 2) squared.
    sounds.Take();
    EnterGuess(d, code);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(app->m_Feedback[4 + k], 7);
    while (app->m_Phase == 3) d.Update();
    ASSERT_EQ(app->m_Phase, 10);
    std::vector<int> s = sounds.Take();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back(), 4);
    EXPECT_EQ(app->m_Score, 225);
    EXPECT_EQ(app->m_PhaseTimer, 239);
    d.Update(238);
    EXPECT_EQ(app->m_GameOverFlag, 0);
    d.Update();
    EXPECT_EQ(app->m_GameOverFlag, 1) << "ends 240 updates after the final advance";
    EXPECT_EQ(app->m_GameOverTimer, 1);
    // After the win the character keeps wearing the last guess.
    d.Render();
    recs = d.Records();
    EXPECT_EQ(screens::Images(recs, 6, app->m_PegArt[code[0] - 1]).size(), 1u);

    // The overlay counts to 90, then the score is recorded and saved.
    // At 90 the mode becomes 2 and the timer 75, and the same update's
    // menu-side overlay step already fades it to 73.
    d.Update(89);
    EXPECT_EQ(app->m_Mode, 2);
    EXPECT_EQ(app->m_GameOverTimer, 73);
    d.Update();
    EXPECT_EQ(app->m_Mode, 1);
    EXPECT_EQ(app->m_GameOverTimer, 71);
    EXPECT_EQ(app->m_Scores[0], 225) << "best list of difficulty 1";
    EXPECT_EQ(app->m_Scores[30], 225) << "last list of difficulty 1";
    std::string state = d.ReadStateFile();
    EXPECT_NE(state.find("|225|225|"), std::string::npos) << state;
}

TEST(Playthrough, LossAtDifficultyThreeScoresZero) {
    // Earlier recent scores of difficulty 3 move down when the loss is recorded.
    int settings[25] = {0};
    settings[5] = 1;
    settings[10] = settings[11] = 64;
    settings[12] = 10;
    bool badges[256] = {false};
    int scores[60] = {0};
    scores[20] = 50;  // best 0 of difficulty 3
    scores[50] = 50;  // recent 0 of difficulty 3
    String text = bb_Zorbel_StateText(settings, badges, scores);
    GameDriver::Options options;
    for (int i = 0; i < text.Length(); ++i) options.stateText += static_cast<char>(text[i]);
    GameDriver d(options);
    d.StartAndLoad();
    c_MyApp* app = d.App();
    ASSERT_EQ(app->m_Scores[50], 50);
    d.BeginGame(3);
    ASSERT_EQ(app->m_Mode, 10);
    ASSERT_EQ(app->m_Phase, 1);
    const std::array<int, 4> code = Code(app);
    const int miss = MissingKind(code);

    SoundLog sounds(app);
    for (int row = 0; row < 8; ++row) {
        ASSERT_EQ(app->m_Row, row);
        // Holding the button on a peg enters it once.
        float x, y;
        PegPosition(miss, &x, &y);
        d.MouseDownVirtual(x, y);
        d.Frame(3);
        EXPECT_EQ(app->m_PegsPlaced, 1);
        d.MouseUp(x * app->m_ScaleX, y * app->m_ScaleY);
        d.Frame();
        for (int i = 1; i < 4; ++i) ClickPeg(d, miss);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(app->m_Feedback[4 * row + k], 8);
        RunReveal(d);
        if (row < 7) ASSERT_EQ(app->m_Phase, 1) << "row " << row;
    }
    ASSERT_EQ(app->m_Phase, 12) << "the eighth guess is the last at difficulty 3";
    std::vector<int> s = sounds.Take();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back(), 5);
    EXPECT_EQ(app->m_Score, 0);
    EXPECT_EQ(app->m_PhaseTimer, 119);
    d.Update(73);
    EXPECT_EQ(app->m_GameOverFlag, 0);
    d.Update();
    EXPECT_EQ(app->m_GameOverFlag, 1) << "a loss ends 75 updates after the final advance";
    d.Update(90);
    EXPECT_EQ(app->m_Mode, 1);
    EXPECT_EQ(app->m_Scores[20], 50) << "a zero does not enter the best list";
    EXPECT_EQ(app->m_Scores[21], 0);
    EXPECT_EQ(app->m_Scores[50], 0) << "newest recent score";
    EXPECT_EQ(app->m_Scores[51], 50);
}

TEST(Playthrough, QuitFromPauseMenuRecordsTheCurrentScore) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.BeginGame(2);
    ClickPeg(d, 1);
    d.Tap(kEscape);
    EXPECT_EQ(app->m_Paused, 1);
    d.Frame(20);
    d.Tap(kLeft);
    EXPECT_EQ(app->m_PauseSel, -1);
    d.Tap(kEnter);
    EXPECT_EQ(app->m_GameOverFlag, 1);
    EXPECT_EQ(app->m_Paused, 0);
    int frames = 0;
    while (app->m_Mode != 1 && frames < 200) {
        d.Frame();
        ++frames;
    }
    EXPECT_EQ(app->m_Mode, 1);
    EXPECT_EQ(app->m_Scores[40], 0);
    std::string zeros;
    for (int i = 0; i < 9 + 63; ++i) zeros += "0|";
    EXPECT_EQ(d.ReadStateFile(), "0|0|0|0|0|1|0|0|0|0|64|64|10|0|0|0|0|0|0|0|0|0|0|0|0|1469|" + zeros);
}

TEST(Playthrough, TappedPegBouncesThroughOneSinePeriod) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.BeginGame(2);
    float x, y;
    PegPosition(5, &x, &y);
    auto padSize = [&]() {
        for (const DrawRecord& r : d.Records()) {
            if (r.IsImage(1) && r.frame == 4.0f && screens::Close(r.x, x) && screens::Close(r.y, y)) return r.w;
        }
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(padSize(), 0.75f);
    d.MouseDownVirtual(x, y);
    d.Update();
    EXPECT_EQ(app->m_PegsPlaced, 1);
    EXPECT_FLOAT_EQ(app->m_PegPulse[4], 30.0f);
    d.MouseUp(x * app->m_ScaleX, y * app->m_ScaleY);
    for (int pulse = 30; pulse >= 1; --pulse) {
        d.Update();
        float want = 0.75f + 0.2f * static_cast<float>(std::sin(pulse * 12.0 * 3.14159265358979 / 180.0));
        EXPECT_NEAR(padSize(), want, 1e-4) << "pulse " << pulse;
    }
    d.Update();
    EXPECT_FLOAT_EQ(padSize(), 0.75f);
    EXPECT_EQ(app->m_PegPulse[4], 0.0f);
}

TEST(GameRandom, RandFollowsTheGenerator) {
    GameDriver d;
    d.Start();
    c_MyApp* app = d.App();
    bb_random_Seed = 1234;
    // First step from 1234: state 3067928073, r = 11984094 / 2^24.
    int v = app->p_Rand(0, 10);
    EXPECT_EQ(static_cast<unsigned int>(bb_random_Seed), 3067928073u);
    double r = 11984094.0 / 16777216.0;
    EXPECT_EQ(v, static_cast<int>(std::floor(0 + (10 + 0.99) * r)));
    int low = 100, high = -100;
    for (int i = 0; i < 20000; ++i) {
        int n = app->p_Rand(1, 9);
        low = std::min(low, n);
        high = std::max(high, n);
    }
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 9);
}

TEST(GameRandom, CreatorNamesFollowTheIndexRanges) {
    GameDriver d;
    d.Start();
    c_MyApp* app = d.App();
    auto name = [&](int i) {
        String s = app->p_Creator(i);
        std::string out;
        for (int k = 0; k < s.Length(); ++k) out += static_cast<char>(s[k]);
        return out;
    };
    EXPECT_EQ(name(-1), "");
    const int groups[5][2] = {{0, 5}, {6, 8}, {9, 10}, {11, 11}, {12, 40}};
    std::set<std::string> names;
    for (const auto& g : groups) {
        for (int i = g[0]; i <= g[1]; ++i) EXPECT_EQ(name(i), name(g[0])) << "index " << i;
        EXPECT_FALSE(name(g[0]).empty());
        EXPECT_LE(name(g[0]).size(), 8u) << "a short handle";
        names.insert(name(g[0]));
    }
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(name(100), name(12));
}

}  // namespace

// A new game's strip starts at its start, whatever the last game left: its
// first column's label is drawn at x 12 (column 0 at scroll 0).
TEST(Playthrough, EachNewGameStartsAtTheStartOfTheStrip) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.BeginGame(1);
    EnterGuess(d, {1, 2, 3, 4});
    d.Frame(125);
    ASSERT_EQ(app->m_Row, 1);
    // Drag the strip 100 window pixels to the left and let go mid-way.
    d.MouseDown(300, 315);
    d.Frame();
    d.MouseMove(200, 315);
    d.Frame();
    ASSERT_NE(app->m_StripScroll, 0);
    d.MouseUp(200, 315);
    app->m_GameOverFlag = 1;  // as the pause menu's quit does
    for (int frames = 0; app->m_Mode != 1 && frames < 200; ++frames) d.Frame();
    ASSERT_EQ(app->m_Mode, 1);
    d.BeginGame(1);
    EXPECT_EQ(app->m_StripScroll, 0);
    EXPECT_EQ(app->m_StripSlide, 0);
    // Label " 1" of column 0: its digit is the second glyph of two, 7 apart,
    // centred on x 12.
    const std::vector<DrawRecord> recs = d.Records();
    bool found = false;
    for (const DrawRecord& r : recs) {
        if (r.IsImage(app->m_FontImg) && r.frame == static_cast<float>('1' - 32) && r.y < 210 && r.y > 190) {
            found = found || std::fabs(r.x - 15.5f) < 0.01f;
        }
    }
    EXPECT_TRUE(found) << "the first column's label is not at the strip's start";
}
