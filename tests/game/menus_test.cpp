// Title menu, game-over overlay, rank and score recording, run in the real
// application through the test driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/driver.h"
#include "tests/game/screen_helpers.h"
#include "tests/game/text_helpers.h"

namespace {

using texts::Narrow;

using screens::HasText;
using screens::Images;
using screens::SoundLog;

const int kUp = 38, kDown = 40, kLeft = 37, kRight = 39, kEnter = 13, kSpace = 32, kEscape = 27;

// A valid state text with the given scores and sound setting.
std::string StateWith(const int* scores60, int sound) {
    int settings[25] = {0};
    settings[5] = sound;
    settings[10] = settings[11] = 64;
    settings[12] = 10;
    bool badges[256] = {false};
    return Narrow(bb_Zorbel_StateText(settings, badges, scores60));
}

// A driver with the menu loaded and slid in.
void ToMenu(GameDriver& d) {
    d.StartAndLoad();
    d.Frame(40);
    ASSERT_EQ(d.App()->m_Mode, 1);
    ASSERT_EQ(d.App()->m_MenuOffset, 0);
}

// Presses the mouse at a virtual position for one frame and releases it.
void ClickAt(GameDriver& d, float vx, float vy) { d.ClickVirtual(vx, vy); }

TEST(Menu, SlidesInFromMinus32) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    ASSERT_EQ(app->m_MenuOffset, -32);
    d.Frame();
    EXPECT_EQ(app->m_MenuOffset, -31);
    d.Frame(30);
    EXPECT_EQ(app->m_MenuOffset, -1);
    d.Frame(5);
    EXPECT_EQ(app->m_MenuOffset, 0);
}

TEST(Menu, KeysMoveTheDifficultyOncePerPressWithinOneToThree) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    SoundLog sounds(app);
    struct Step {
        int key;
        int difficulty;
        bool sound;
    };
    const Step steps[] = {{kUp, 1, true},    {kUp, 1, false},   {kDown, 2, true}, {kRight, 3, true},
                          {kDown, 3, false}, {kLeft, 2, true},  {kLeft, 1, true}, {kLeft, 1, false}};
    for (const Step& s : steps) {
        d.KeyDown(s.key);
        d.Frame(6);  // held: acts once
        d.KeyUp(s.key);
        d.Frame();
        EXPECT_EQ(app->m_Difficulty, s.difficulty) << "key " << s.key;
        std::vector<int> heard = sounds.Take();
        EXPECT_EQ(heard, s.sound ? std::vector<int>{98} : std::vector<int>{}) << "key " << s.key;
        EXPECT_EQ(app->m_Mode, 1);
    }
}

// On the title menu W and A move like up and left, while S and D open the
// statistics and the daily instead of moving down and right; the arrows
// still move.
TEST(Menu, LettersSAndDOpenTheirPagesInsteadOfMoving) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    ASSERT_EQ(app->m_Difficulty, 2);
    d.Tap('A');
    EXPECT_EQ(app->m_Difficulty, 1);
    d.Tap('S');
    EXPECT_EQ(app->m_Difficulty, 1) << "S does not move down";
    EXPECT_EQ(app->m_StatsOpen, 1);
    d.Tap(kEscape);
    ASSERT_EQ(app->m_StatsOpen, 0);
    d.Tap(kDown);
    EXPECT_EQ(app->m_Difficulty, 2);
    d.Tap('W');
    EXPECT_EQ(app->m_Difficulty, 1);
    d.Tap('D');
    d.Frame(2);
    EXPECT_EQ(app->m_Mode, 10) << "D starts the daily";
    EXPECT_EQ(app->m_Daily, 1);
    EXPECT_EQ(app->m_Difficulty, 2) << "the daily is played at medium";
}

TEST(Menu, ActionKeyStartsTheSelectedDifficulty) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    d.Tap(kDown);
    ASSERT_EQ(app->m_Difficulty, 3);
    SoundLog sounds(app);
    d.KeyDown(kSpace);
    d.Frame();
    EXPECT_EQ(app->m_Mode, 11);
    EXPECT_EQ(app->m_KeyLatch, 1);
    EXPECT_EQ(app->m_TouchLatch, 1);
    EXPECT_EQ(sounds.Take(), std::vector<int>{98});
    d.KeyUp(kSpace);
    d.Frame();
    EXPECT_EQ(app->m_Mode, 10);
    EXPECT_EQ(app->m_Difficulty, 3);
}

struct LayoutCase {
    int width, height;  // window
    float vw, vh;       // visible virtual size
    float pos[3][2];    // difficulty buttons after the slide-in
    float sound[2];     // sound button
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class MenuLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MenuLayout, DifficultyButtonsAndHighlight) {
    const LayoutCase& c = GetParam();
    GameDriver::Options options;
    options.windowWidth = c.width;
    options.windowHeight = c.height;
    GameDriver d(options);
    ToMenu(d);
    c_MyApp* app = d.App();
    ASSERT_FLOAT_EQ(bb_Zorbel_jscrw, c.vw);
    ASSERT_FLOAT_EQ(bb_Zorbel_jscrh, c.vh);
    std::vector<DrawRecord> recs = d.Records();
    for (int k = 0; k < 3; ++k) {
        std::vector<DrawRecord> b = Images(recs, 95, k);
        ASSERT_EQ(b.size(), 1u) << "button " << k + 1;
        EXPECT_NEAR(b[0].x, c.pos[k][0], 0.01) << "button " << k + 1;
        EXPECT_NEAR(b[0].y, c.pos[k][1], 0.01) << "button " << k + 1;
        EXPECT_FLOAT_EQ(b[0].w, 1.5f);
    }
    std::vector<DrawRecord> hl = Images(recs, 95, 15);
    ASSERT_EQ(hl.size(), 1u);
    EXPECT_NEAR(hl[0].x, c.pos[1][0], 0.01);
    EXPECT_NEAR(hl[0].y, c.pos[1][1], 0.01);
    EXPECT_FLOAT_EQ(hl[0].alpha, 0.75f);
    std::vector<DrawRecord> sound = Images(recs, 97, 4);
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_NEAR(sound[0].x, c.sound[0], 0.01);
    EXPECT_NEAR(sound[0].y, c.sound[1], 0.01);

    // Clicking the third button starts a game at difficulty 3.
    ClickAt(d, c.pos[2][0], c.pos[2][1]);
    EXPECT_EQ(app->m_Difficulty, 3);
    EXPECT_EQ(app->m_Mode, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MenuLayout,
    ::testing::Values(
        // Portrait 480 by 640: 360 by 480 visible.
        LayoutCase{480, 640, 360, 480, {{108, 216}, {108, 312}, {108, 408}}, {180, 32}},
        // Landscape 640 by 480: the whole design space.
        LayoutCase{640, 480, 640, 480, {{128, 336}, {256, 336}, {384, 336}}, {32, 240}}));

struct RowsCase {
    int width, height;
    int rows;
    float visibleHeight;  // non-zero: the menu is drawn again for this visible height
};

void PrintTo(const RowsCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " rows " << c.rows;
    if (c.visibleHeight > 0) *os << " at height " << c.visibleHeight;
}

class MenuRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(MenuRows, ListLengthFollowsTheVisibleHeight) {
    const RowsCase& c = GetParam();
    int scores[60] = {0};
    for (int i = 0; i < 10; ++i) {
        scores[10 + i] = 910 - i;  // best of difficulty 2
        scores[40 + i] = 810 - i;  // last of difficulty 2
    }
    GameDriver::Options options;
    options.windowWidth = c.width;
    options.windowHeight = c.height;
    options.stateText = StateWith(scores, 1);
    GameDriver d(options);
    ToMenu(d);
    if (c.visibleHeight > 0) {
        // No window shape shows less than 480 virtual pixels of height any
        // more; the rule for shorter screens is checked on the menu itself.
        bb_Zorbel_jscrh = c.visibleHeight;
        d.App()->p_Menu();
    }
    const int font = d.App()->m_FontImg;
    std::vector<DrawRecord> recs = d.Records();
    if (c.rows == 1) {
        EXPECT_TRUE(HasText(recs, font, "Highscore"));
        EXPECT_TRUE(HasText(recs, font, "Last"));
        EXPECT_FALSE(HasText(recs, font, "Top"));
    } else {
        EXPECT_TRUE(HasText(recs, font, "Top " + std::to_string(c.rows)));
        EXPECT_TRUE(HasText(recs, font, "Last " + std::to_string(c.rows)));
    }
    for (int i = 0; i < 10; ++i) {
        bool shown = i < c.rows;
        EXPECT_EQ(HasText(recs, font, std::to_string(910 - i)), shown) << "best row " << i;
        EXPECT_EQ(HasText(recs, font, std::to_string(810 - i)), shown) << "last row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, MenuRows,
                         ::testing::Values(RowsCase{480, 640, 10, 0}, RowsCase{640, 480, 10, 0},
                                           // Wide windows show the whole 480 of height.
                                           RowsCase{640, 340, 10, 0}, RowsCase{640, 200, 10, 0},
                                           RowsCase{640, 480, 5, 340}, RowsCase{640, 480, 1, 200}));

TEST(Menu, SoundButtonTogglesAndClicksOnlyWhenTurnedOn) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    SoundLog sounds(app);
    ASSERT_EQ(app->m_Settings[5], 1);
    ClickAt(d, 180, 32);
    EXPECT_EQ(app->m_Settings[5], 0);
    EXPECT_TRUE(sounds.Take().empty()) << "turning sound off is silent";
    EXPECT_EQ(Images(d.Records(), 97, 5).size(), 1u);
    ClickAt(d, 180, 32);
    EXPECT_EQ(app->m_Settings[5], 1);
    EXPECT_EQ(sounds.Take(), std::vector<int>{98});
    EXPECT_EQ(Images(d.Records(), 97, 4).size(), 1u);
}

// A stored sound value outside 0 and 1 (older files could hold 2 and 3)
// reads by what it sounded like: 2 played the effects (on), 3 and anything
// else played nothing (off). The speaker shows it, a click plays the effect
// only when sound is on, and one click gives the other value.
TEST(Menu, StoredSoundValueReadsAsOnOrOff) {
    struct Case {
        int stored, setting;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {-1, 0}, {7, 0}};
    for (const Case& c : cases) {
        int scores[60] = {0};
        GameDriver::Options options;
        options.stateText = StateWith(scores, c.stored);
        GameDriver d(options);
        ToMenu(d);
        c_MyApp* app = d.App();
        EXPECT_EQ(app->m_Settings[5], c.setting) << "stored " << c.stored;
        EXPECT_EQ(Images(d.Records(), 97, c.setting ? 4 : 5).size(), 1u) << "stored " << c.stored;
        SoundLog sounds(app);
        app->p_PlaySFX(98, 1, 0.5f, 0);
        EXPECT_EQ(sounds.Take(), c.setting ? std::vector<int>{98} : std::vector<int>{}) << "stored " << c.stored;
        ClickAt(d, 180, 32);
        EXPECT_EQ(app->m_Settings[5], 1 - c.setting) << "stored " << c.stored;
    }
}

TEST(Menu, ControllerButtonSwitchesTheICadeMapping) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    SoundLog sounds(app);
    ASSERT_EQ(bb_Zorbel_iCadeControls, 0);
    EXPECT_EQ(Images(d.Records(), 92, 0).size(), 1u);
    ClickAt(d, 360 - 38, 38);
    EXPECT_EQ(bb_Zorbel_iCadeControls, 1);
    EXPECT_EQ(sounds.Take(), std::vector<int>{99});
    EXPECT_EQ(Images(d.Records(), 92, 1).size(), 1u);
    ClickAt(d, 360 - 38, 38);
    EXPECT_EQ(bb_Zorbel_iCadeControls, 0);
}

// The lists' text is made once and kept while nothing it shows changes:
// a new score, another difficulty or another language shows at
// the next update.
TEST(Menu, ScoreListsFollowTheScoresTheDifficultyAndTheLanguage) {
    int scores[60] = {0};
    for (int i = 0; i < 10; ++i) {
        scores[i] = 610 - i;       // best of difficulty 1
        scores[10 + i] = 910 - i;  // best of difficulty 2
        scores[40 + i] = 810 - i;  // last of difficulty 2
    }
    GameDriver::Options options;
    options.stateText = StateWith(scores, 1);
    GameDriver d(options);
    ToMenu(d);
    c_MyApp* app = d.App();
    const int font = app->m_FontImg;
    auto shows = [&](const std::string& text) { return HasText(d.Records(), font, text); };
    ASSERT_TRUE(shows("910") && shows("810") && shows("Top 10") && shows("Last 10"));

    app->m_Scores[10] = 977;
    app->m_Scores[49] = 4321;
    d.Frame();
    EXPECT_TRUE(shows("977"));
    EXPECT_FALSE(shows("910"));
    EXPECT_TRUE(shows("4321"));
    EXPECT_FALSE(shows("801"));

    d.Tap(kUp);
    ASSERT_EQ(app->m_Difficulty, 1);
    EXPECT_TRUE(shows("610"));
    EXPECT_FALSE(shows("977"));

    // The translations beside the working folder's data, as in the build
    // folder.
    std::filesystem::create_directory_symlink(ZORBEL_LOCALE_DIR, d.WorkDir() + "/locale");
    app->p_ChooseLanguage("de");
    d.Frame();
    EXPECT_TRUE(shows("Letzte 10"));
    app->p_ChooseLanguage("en");
    d.Frame();
    EXPECT_TRUE(shows("Last 10"));
}

TEST(Menu, WhileCreditsAreOpenOnlyTheSoundButtonActs) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    const int font = app->m_FontImg;
    EXPECT_TRUE(HasText(d.Records(), font, "Top 10"));

    // The studio logo opens the box; the opening click does not close it.
    float logoX, logoY;
    screens::LogoPlace(d.Records(), &logoX, &logoY);
    ClickAt(d, logoX, logoY);
    ASSERT_EQ(app->m_CreditsOpen, 1);
    d.Frame(40);
    EXPECT_EQ(app->m_CreditsOpen, 1);
    EXPECT_EQ(app->m_CreditsSlide, 30);
    EXPECT_FALSE(HasText(d.Records(), font, "Top 10")) << "lists hidden";
    EXPECT_FALSE(HasText(d.Records(), font, "Last 10")) << "lists hidden";

    // Keys do nothing in the menu.
    d.Tap(kDown);
    EXPECT_EQ(app->m_Difficulty, 2);
    d.Tap(kEnter);
    EXPECT_EQ(app->m_Mode, 1);
    EXPECT_EQ(app->m_CreditsOpen, 1);

    // The sound button works and the box stays open.
    ClickAt(d, 180, 32);
    EXPECT_EQ(app->m_Settings[5], 0);
    EXPECT_EQ(app->m_CreditsOpen, 1);

    // A difficulty button does not start a game; the click closes the box.
    ClickAt(d, 108, 408);
    EXPECT_EQ(app->m_Mode, 1);
    EXPECT_EQ(app->m_Difficulty, 2);
    EXPECT_EQ(app->m_CreditsOpen, 0);
    d.Frame(30);
    EXPECT_EQ(app->m_CreditsSlide, 0);
    EXPECT_TRUE(HasText(d.Records(), font, "Top 10"));
}

TEST(Menu, EscapeClosesTheCreditsThenReachesTheMenu) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    float logoX, logoY;
    screens::LogoPlace(d.Records(), &logoX, &logoY);
    ClickAt(d, logoX, logoY);
    d.Frame(30);
    ASSERT_EQ(app->m_CreditsOpen, 1);
    d.KeyDown(kEscape);
    d.Frame();
    EXPECT_EQ(app->m_CreditsOpen, 0);
    EXPECT_EQ(app->m_KeyLatch, 1);
    EXPECT_EQ(app->m_TouchLatch, 1);
    d.KeyUp(kEscape);
    d.Frame();
    EXPECT_EQ(app->m_KeyLatch, 0);
    d.Tap(kEscape);
    EXPECT_EQ(app->m_CreditsOpen, 0);
    EXPECT_EQ(app->m_Mode, 1);
}

struct RankCase {
    int score;
    bool fullTable;  // best list 100, 90, ..., 10; otherwise all 0
    int rank;
    const char* text;
};

void PrintTo(const RankCase& c, std::ostream* os) { *os << "score " << c.score << (c.fullTable ? " full" : " empty"); }

class Rank : public ::testing::TestWithParam<RankCase> {};

// A score with points ranks at the place it enters the best list, below
// equal scores; 0 points, or a score that does not enter, has no rank. The
// rank shown over the game is the place the score is about to take; after
// it is recorded, over the menu, the place it took.
TEST_P(Rank, PlaceTheScoreTakesInTheBestList) {
    const RankCase& c = GetParam();
    GameDriver d;
    d.Start();
    c_MyApp* app = d.App();
    app->m_Difficulty = 2;
    for (int i = 0; i < 10; ++i) app->m_Scores[10 + i] = c.fullTable ? 100 - 10 * i : 0;
    app->m_Score = c.score;
    app->m_Mode = 10;
    EXPECT_EQ(Narrow(app->p_MyNth()), c.text);
    EXPECT_EQ(app->m_N, c.rank);
    app->p_LoadMenu();
    app->m_Mode = 1;
    EXPECT_EQ(Narrow(app->p_MyNth()), c.text) << "after recording";
    EXPECT_EQ(app->m_N, c.rank);
    if (c.rank > 0) EXPECT_EQ(app->m_Scores[10 + c.rank - 1], c.score);
}

INSTANTIATE_TEST_SUITE_P(Ranks, Rank,
                         ::testing::Values(RankCase{0, false, 0, ""}, RankCase{5, false, 1, "1st!"},
                                           RankCase{0, true, 0, ""}, RankCase{100, true, 2, "2nd"},
                                           RankCase{95, true, 2, "2nd"}, RankCase{80, true, 4, "4th"},
                                           RankCase{70, true, 5, "5th"}, RankCase{55, true, 6, "6th"},
                                           RankCase{30, true, 9, "9th"}, RankCase{20, true, 10, "10th"},
                                           RankCase{10, true, 0, ""}, RankCase{9, true, 0, ""},
                                           RankCase{500, true, 1, "1st!"}));

struct RecordCase {
    int score;
    std::vector<int> best;    // best list after recording (difficulty 2)
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << "score " << c.score; }

class Recording : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Recording, InsertsBelowEqualScoresAndAlwaysUpdatesTheLastList) {
    const RecordCase& c = GetParam();
    GameDriver d;
    d.Start();
    c_MyApp* app = d.App();
    app->m_Difficulty = 2;
    for (int i = 0; i < 10; ++i) {
        app->m_Scores[10 + i] = 100 - 10 * i;  // 100 .. 10
        app->m_Scores[40 + i] = 200 + i;       // last list
        app->m_Scores[i] = 7;                  // difficulty 1 untouched
    }
    app->m_Score = c.score;
    app->p_LoadMenu();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(app->m_Scores[10 + i], c.best[i]) << "best " << i;
    EXPECT_EQ(app->m_Scores[40], c.score);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(app->m_Scores[40 + i], 200 + i - 1) << "last " << i;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(app->m_Scores[i], 7);
    // Saved at once.
    std::string state = d.ReadStateFile();
    EXPECT_NE(state.find("|" + std::to_string(c.best[0]) + "|" + std::to_string(c.score) + "|"), std::string::npos)
        << state;
}

INSTANTIATE_TEST_SUITE_P(
    Scores, Recording,
    ::testing::Values(RecordCase{55, {100, 90, 80, 70, 60, 55, 50, 40, 30, 20}},
                      RecordCase{50, {100, 90, 80, 70, 60, 50, 50, 40, 30, 20}},
                      RecordCase{10, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}},
                      RecordCase{0, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}},
                      RecordCase{101, {101, 100, 90, 80, 70, 60, 50, 40, 30, 20}}));

TEST(GameOver, OverlayRankMessageAndFadeOnTheMenu) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.BeginGame(2);
    const int font = app->m_FontImg;
    app->m_GameOverFlag = 1;  // as the pause menu's quit does
    d.Frame();
    EXPECT_EQ(app->m_GameOverTimer, 1);
    d.Frame(10);
    std::vector<DrawRecord> recs = d.Records();
    // Drawn with T = 10: shade 0.25, bands 2 x 120 wide, "GAME" at (0.35w, 120).
    auto rect = [&](float x, float y, float w, float h) -> const DrawRecord* {
        for (const DrawRecord& r : recs) {
            if (r.IsRect() && screens::Close(r.x, x) && screens::Close(r.y, y) && screens::Close(r.w, w) &&
                screens::Close(r.h, h))
                return &r;
        }
        return nullptr;
    };
    const DrawRecord* shade = rect(-1, -1, 362, 482);
    ASSERT_NE(shade, nullptr);
    EXPECT_FLOAT_EQ(shade->alpha, 0.25f);
    const DrawRecord* yellow = rect(-1, 0.45f * 480 - 8, 240, 16);
    ASSERT_NE(yellow, nullptr);
    EXPECT_EQ(yellow->b, 0);
    EXPECT_FLOAT_EQ(yellow->alpha, 0.5f);
    EXPECT_NE(rect(360 - 240, 0.55f * 480 - 8, 241, 16), nullptr);
    std::vector<size_t> game = screens::FindText(recs, font, "GAME");
    ASSERT_EQ(game.size(), 1u);
    EXPECT_FLOAT_EQ(recs[game[0]].w, 4.0f);
    EXPECT_TRUE(HasText(recs, font, "GAME"));
    EXPECT_TRUE(HasText(recs, font, "OVER"));
    // A game quit with 0 points has no rank, even against an empty table.
    EXPECT_FALSE(HasText(recs, font, "New Highscore"));
    EXPECT_FALSE(HasText(recs, font, "1st!"));
    int frames = 11;
    while (app->m_Mode == 10 && frames < 200) {
        d.Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 90) << "the overlay leaves the game after 90 updates";
    EXPECT_EQ(app->m_Mode, 2);
    EXPECT_EQ(app->m_GameOverTimer, 73);
    d.Frame();
    EXPECT_EQ(app->m_Mode, 1);
    EXPECT_EQ(app->m_GameOverTimer, 71);
    EXPECT_TRUE(HasText(d.Records(), font, "GAME")) << "still fading over the menu";
    d.Frame(35);
    EXPECT_EQ(app->m_GameOverTimer, 1);
    EXPECT_TRUE(HasText(d.Records(), font, "OVER"));
    d.Frame();
    EXPECT_EQ(app->m_GameOverTimer, 0);
    d.Frame();
    EXPECT_FALSE(HasText(d.Records(), font, "GAME"));
}

}  // namespace
