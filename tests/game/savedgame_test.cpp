// The game in progress kept in ".gorvangame": damaged files ignored with one
// message, a game kept on suspension and continued from the title menu
// exactly as it was left, the file gone once the game is over or a new one
// starts, and "Continue" clear of every other button in every window shape.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/savedgame.h"
#include "tests/game/driver.h"
#include "tests/game/text_helpers.h"

namespace {

const int kEnter = 13, kDown = 40, kUp = 38;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Put(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

int Lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

// The body's FNV-1a 32 check line, worked out here on its own.
std::string Signed(const std::string& body) {
    uint32_t h = 2166136261u;
    for (unsigned char c : body) {
        h ^= c;
        h *= 16777619u;
    }
    char line[32];
    std::snprintf(line, sizeof line, "check %08x\n", h);
    return body + line;
}

// A game of medium difficulty against code 1 2 3 4 with two judged rows:
// 1 1 5 5 has one exact peg (the first 1), and 5 is not in the code: 7 8 8 8;
// 2 1 4 3 has no peg in place but all four kinds: 3 3 3 3. Two pegs placed.
const std::string kGoodBody =
    "zorbel game 1\n"
    "difficulty 2\n"
    "daily 0\n"
    "code 1 2 3 4\n"
    "outfits 5 12 0 7 30 2 9 14 22 1\n"
    "scroll -64\n"
    "row 1 1 5 5 7 8 8 8\n"
    "row 2 1 4 3 3 3 3 3\n"
    "pegs 6 9\n";

std::string Replace(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

struct Damaged {
    const char* name;
    std::string text;
};

std::vector<Damaged> DamagedFiles() {
    const std::string good = Signed(kGoodBody);
    std::string nineRows = "zorbel game 1\ndifficulty 3\ndaily 0\ncode 1 2 3 4\noutfits 5 12 0 7 30 2 9 14 22 1\nscroll 0\n";
    for (int r = 0; r < 8; ++r) nineRows += "row 1 1 5 5 7 8 8 8\n";  // hard has 8 rows: the 8th ends the game
    nineRows += "pegs\n";
    return {
        {"empty line only", "\n"},
        {"truncated in the middle", good.substr(0, good.size() / 2)},
        {"truncated before its last line end", good.substr(0, good.size() - 1)},
        {"no check line", kGoodBody},
        {"a changed peg under the old check", Replace(good, "pegs 6 9", "pegs 6 8")},
        {"a check that is not hex", Replace(good, "check ", "check zz")},
        {"another version", Signed(Replace(kGoodBody, "zorbel game 1", "zorbel game 2"))},
        {"difficulty 4", Signed(Replace(kGoodBody, "difficulty 2", "difficulty 4"))},
        {"daily 2", Signed(Replace(kGoodBody, "daily 0", "daily 2"))},
        {"a letter in the code", Signed(Replace(kGoodBody, "code 1 2 3 4", "code 1 2 x 4"))},
        {"a code peg 0", Signed(Replace(kGoodBody, "code 1 2 3 4", "code 1 2 0 4"))},
        {"three code pegs", Signed(Replace(kGoodBody, "code 1 2 3 4", "code 1 2 3"))},
        {"an outfit past the pictures", Signed(Replace(kGoodBody, "outfits 5 12", "outfits 5 99"))},
        {"two kinds with one outfit", Signed(Replace(kGoodBody, "outfits 5 12", "outfits 5 5"))},
        {"a huge scroll", Signed(Replace(kGoodBody, "scroll -64", "scroll 9999999"))},
        {"feedback contradicting the code", Signed(Replace(kGoodBody, "row 2 1 4 3 3 3 3 3", "row 2 1 4 3 7 3 3 3"))},
        {"feedback in another order", Signed(Replace(kGoodBody, "7 8 8 8", "8 7 8 8"))},
        {"a guess peg 10", Signed(Replace(kGoodBody, "row 1 1 5 5", "row 1 1 5 10"))},
        {"a placed peg 0", Signed(Replace(kGoodBody, "pegs 6 9", "pegs 6 0"))},
        {"four placed pegs", Signed(Replace(kGoodBody, "pegs 6 9", "pegs 6 9 1 1"))},
        {"a won row", Signed(Replace(kGoodBody, "row 2 1 4 3 3 3 3 3", "row 1 2 3 4 7 7 7 7"))},
        {"a won row not last", Signed(Replace(kGoodBody, "row 1 1 5 5 7 8 8 8", "row 1 2 3 4 7 7 7 7"))},
        {"more rows than hard lets a game go on", Signed(nineRows)},
        {"the placed pegs before the rows", Signed(Replace(Replace(kGoodBody, "pegs 6 9\n", ""), "scroll -64\n",
                                                           "scroll -64\npegs 6 9\n"))},
        {"a line end missing between lines", Signed(Replace(kGoodBody, "daily 0\n", "daily 0 "))},
    };
}

TEST(SavedGameFile, TheGoodFileReadsAsWorkedOut) {
    zorbel::SavedGame g;
    std::string why;
    ASSERT_TRUE(zorbel::ParseSavedGame(Signed(kGoodBody), 32, &g, &why)) << why;
    EXPECT_EQ(g.difficulty, 2);
    EXPECT_FALSE(g.daily);
    EXPECT_EQ(g.rows, 2);
    EXPECT_EQ(g.pegs, 2);
    EXPECT_EQ(g.current[0], 6);
    EXPECT_EQ(g.current[1], 9);
    EXPECT_EQ(g.scroll, -64);
    EXPECT_EQ(g.feedback[1][3], 3);
    EXPECT_EQ(zorbel::SavedGameText(g), Signed(kGoodBody)) << "written back byte for byte";
}

TEST(SavedGameFile, DamagedFilesAreRefused) {
    for (const Damaged& c : DamagedFiles()) {
        SCOPED_TRACE(c.name);
        zorbel::SavedGame g;
        std::string why;
        EXPECT_FALSE(zorbel::ParseSavedGame(c.text, 32, &g, &why));
        EXPECT_FALSE(why.empty());
    }
}

// Through the real game: a damaged file is not offered, is said once on
// standard error, and the title menu is the plain one.
TEST(SavedGameApp, ADamagedFileIsIgnoredWithOneMessage) {
    for (const Damaged& c : DamagedFiles()) {
        SCOPED_TRACE(c.name);
        GameDriver d;
        Put(d.WorkDir() + "/.gorvangame", c.text);
        ::testing::internal::CaptureStderr();
        d.StartAndLoad();
        d.Frame(40);
        const std::string err = ::testing::internal::GetCapturedStderr();
        c_MyApp* app = d.App();
        EXPECT_EQ(app->m_SavedGameOffered, 0);
        EXPECT_EQ(app->m_Mode, 1);
        EXPECT_EQ(Lines(err), 1) << err;
        EXPECT_NE(err.find(".gorvangame"), std::string::npos) << err;
        d.Tap(kEnter);
        d.Frame();
        EXPECT_EQ(app->m_Mode, 10) << "Enter starts a new game";
        EXPECT_EQ(app->m_Row, 0);
    }
}

// The pad button of peg n (1..9) in virtual pixels.
void PlacePeg(GameDriver& d, int n) {
    const float w = bb_Zorbel_jscrw, h = bb_Zorbel_jscrh;
    const float bx = static_cast<float>(static_cast<int>(0.5f * w - 60));
    const float by = static_cast<float>(static_cast<int>(h - 180));
    d.ClickVirtual(bx + 60 * ((n - 1) % 3), by + 60 * ((n - 1) / 3));
}

struct Board {
    int difficulty, row, pegs, scroll, code[4], outfits[10], guesses[64], feedback[64];
    bool operator==(const Board& o) const {
        if (difficulty != o.difficulty || row != o.row || pegs != o.pegs || scroll != o.scroll) return false;
        for (int i = 0; i < 4; ++i) if (code[i] != o.code[i]) return false;
        for (int i = 0; i < 10; ++i) if (outfits[i] != o.outfits[i]) return false;
        for (int i = 0; i < 64; ++i) if (guesses[i] != o.guesses[i] || feedback[i] != o.feedback[i]) return false;
        return true;
    }
};

Board BoardOf(c_MyApp* app) {
    Board b;
    b.difficulty = app->m_Difficulty;
    b.row = app->m_Row;
    b.pegs = app->m_PegsPlaced;
    b.scroll = app->m_StripScroll;
    for (int i = 0; i < 4; ++i) b.code[i] = app->m_Code[i];
    for (int i = 0; i < 10; ++i) b.outfits[i] = app->m_PegArt[i];
    for (int i = 0; i < 64; ++i) {
        b.guesses[i] = app->m_Guesses[i];
        b.feedback[i] = app->m_Feedback[i];
    }
    return b;
}

// The strip and the character as drawn: the pictures of slot 1 (pegs,
// drawn in the pad and the strip) and of the outfit slots 5 to 9, with the
// place and frame of each.
std::vector<std::vector<float>> BoardPictures(const GameDriver& d) {
    std::vector<std::vector<float>> out;
    for (const DrawRecord& r : d.Records()) {
        if (r.IsImage(1) || (r.kind >= 5 && r.kind <= 9)) out.push_back({r.kind, r.x, r.y, r.frame, r.w, r.h});
    }
    return out;
}

// A row judged and two pegs placed, the game suspended (as a minimised
// window or a hidden page is): the next start offers "Continue" with the
// keys' focus on it, Enter continues, and the board is the one left.
TEST(SavedGameApp, ASuspendedGameContinuesExactlyAsItWasLeft) {
    std::string kept;
    Board before;
    std::vector<std::vector<float>> pictures;
    {
        GameDriver d;
        d.StartAndLoad();
        d.Frame(40);
        d.BeginGame(3);
        for (int peg : {1, 2, 3, 4}) PlacePeg(d, peg);
        d.Frame(130);  // judged, revealed, the strip moved on
        PlacePeg(d, 5);
        PlacePeg(d, 6);
        d.Frame(60);   // the pad's bounce is over, the strip at rest
        c_MyApp* app = d.App();
        ASSERT_EQ(app->m_Row, 1);
        ASSERT_EQ(app->m_PegsPlaced, 2);
        if (app->m_Feedback[0] == 7 && app->m_Feedback[3] == 7) GTEST_SKIP() << "the first guess won";
        before = BoardOf(app);
        d.ForgetShownFrame();
        d.Frame();
        pictures = BoardPictures(d);
        d.Suspend();
        kept = Slurp(d.WorkDir() + "/.gorvangame");
        ASSERT_FALSE(kept.empty()) << "the game is kept on suspension";
    }
    GameDriver d;
    Put(d.WorkDir() + "/.gorvangame", kept);
    ::testing::internal::CaptureStderr();
    d.StartAndLoad();
    d.Frame(40);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find(".gorvangame"), std::string::npos) << err;
    c_MyApp* app = d.App();
    ASSERT_EQ(app->m_SavedGameOffered, 1);
    EXPECT_EQ(app->m_MenuFocus, 1) << "the focus ring is on Continue";
    d.Tap(kEnter);
    ASSERT_EQ(app->m_Mode, 10);
    d.Frame(60);
    EXPECT_TRUE(BoardOf(app) == before);
    d.ForgetShownFrame();
    d.Frame();
    EXPECT_EQ(BoardPictures(d), pictures) << "the strip, the pegs and the character as they were drawn";
    EXPECT_TRUE(Exists(d.WorkDir() + "/.gorvangame")) << "kept until the game is over";

    // Quitting the continued game removes the file.
    d.Tap(27);
    d.Frame(10);
    app->m_PauseSel = -1;
    d.Tap(kEnter);
    d.Frame(120);
    EXPECT_EQ(app->m_Mode, 1);
    EXPECT_FALSE(Exists(d.WorkDir() + "/.gorvangame")) << "a quit game is not kept";
}

// With a game kept, moving the focus to the difficulties and starting a
// new game there asks nothing and replaces it; a new game finished leaves
// no file.
TEST(SavedGameApp, ANewGameReplacesTheKeptOne) {
    GameDriver d;
    Put(d.WorkDir() + "/.gorvangame", Signed(kGoodBody));
    d.StartAndLoad();
    d.Frame(40);
    c_MyApp* app = d.App();
    ASSERT_EQ(app->m_SavedGameOffered, 1);
    d.Tap(kDown);
    EXPECT_EQ(app->m_MenuFocus, 0);
    EXPECT_EQ(app->m_Mode, 1);
    EXPECT_EQ(app->m_Difficulty, 2) << "the first move only takes the focus off Continue";
    d.Tap(kUp);
    d.Tap(kUp);
    EXPECT_EQ(app->m_MenuFocus, 1) << "up from the easiest comes back";
    d.Tap(kDown);
    d.Tap(kEnter);
    d.Frame();
    EXPECT_EQ(app->m_Mode, 10);
    EXPECT_EQ(app->m_Row, 0) << "a new game";
    EXPECT_FALSE(Exists(d.WorkDir() + "/.gorvangame"));
    d.Suspend();
    EXPECT_TRUE(Exists(d.WorkDir() + "/.gorvangame")) << "the new game is kept in its place";
}

// "Continue" is inside the window and clear of every other button and of
// the score lists, in every window shape the layout tests cover.
struct Shape {
    int w, h;
};

class ContinueShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ContinueShapes, ContinueKeepsClearOfEveryOtherButton) {
    const Shape s = GetParam();
    GameDriver::Options o;
    o.windowWidth = s.w;
    o.windowHeight = s.h;
    GameDriver d(o);
    d.SetWindowSize(s.w, s.h);
    Put(d.WorkDir() + "/.gorvangame", Signed(kGoodBody));
    d.StartAndLoad();
    d.Frame(40);
    c_MyApp* app = d.App();
    ASSERT_EQ(app->m_SavedGameOffered, 1);
    d.ForgetShownFrame();
    d.Frame();
    const float w = bb_Zorbel_jscrw, h = bb_Zorbel_jscrh;
    struct Box {
        float l, t, r, b;
        bool Overlaps(const Box& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
    };
    std::vector<Box> others;
    Box button = {0, 0, 0, 0};
    int found = 0;
    for (const DrawRecord& r : d.Records()) {
        if (r.IsRect() && r.r == 30 && r.g == 120 && r.b == 60) {
            button = {r.x, r.y, r.x + r.w, r.y + r.h};
            ++found;
            continue;
        }
        if (r.IsRect() || r.IsOval() || r.kind < 0) continue;
        const int slot = static_cast<int>(r.kind);
        if (slot == app->m_FontImg && r.r == 255 && r.g == 255 && r.b == 255) continue;  // its own label
        const float hw = app->m_ArtInvScale * app->m_ImgInfo[3 * slot] * r.w * 0.5f;
        const float hh = app->m_ArtInvScale * app->m_ImgInfo[3 * slot + 1] * r.h * 0.5f;
        others.push_back({r.x - hw, r.y - hh, r.x + hw, r.y + hh});
    }
    ASSERT_EQ(found, 1);
    EXPECT_GE(button.l, 0);
    EXPECT_GE(button.t, 0);
    EXPECT_LE(button.r, w);
    EXPECT_LE(button.b, h);
    for (const Box& o : others) {
        EXPECT_FALSE(button.Overlaps(o)) << "Continue " << button.l << "," << button.t << " " << button.r << ","
                                         << button.b << " covers " << o.l << "," << o.t << " " << o.r << "," << o.b;
    }
    // A click on it continues.
    d.ClickVirtual(0.5f * (button.l + button.r), 0.5f * (button.t + button.b));
    EXPECT_EQ(app->m_Mode, 10);
    EXPECT_EQ(app->m_Row, 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ContinueShapes,
                         ::testing::Values(Shape{480, 640}, Shape{800, 600}, Shape{800, 480}, Shape{1280, 720},
                                           Shape{1440, 900}, Shape{1920, 1080}, Shape{2560, 1080},
                                           Shape{600, 1800}, Shape{400, 1600}, Shape{1600, 400},
                                           Shape{640, 640}));

}  // namespace
