// Drawing toolkit: drawing state, display-list records, text layout and the
// hit tests, checked on a bare application object's display list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/glyph_set.h"
#include "tests/game/driver.h"

namespace {

// The toolkit reads this value as "argument left out": p_SetSize(2, kOmit) copies the x factor
// into y, p_SetCol keeps the current alpha, and p_CLS2D with it first keeps the background colour.
// Rectangle records also carry this number as their kind, and TouchAt parks idle touch points at
// it.
const float kOmit = -3717.0f;

// An application object that is built but not started: the toolkit needs
// nothing but its arrays. Font slot 90 has advance 7 and line height 10.
c_MyApp* NewApp() {
    GameDriver::StartProgram();
    c_MyApp* app = new c_MyApp();
    app->m_FontImg = 90;
    // m_ImgInfo holds three numbers per image slot, starting at 3 * slot: the first is the width
    // (for the font, the advance of one glyph cell) and the second the height (the font's line
    // height).
    app->m_ImgInfo[3 * 90] = 7;
    app->m_ImgInfo[3 * 90 + 1] = 10;
    app->m_ImgInfo[3 * 90 + 2] = 128;
    // An inverse art scale of 1 makes art pixels equal virtual pixels; the button tests set 0.5 so
    // a 64-pixel frame covers 32 virtual pixels.
    app->m_ArtInvScale = 1.0f;
    app->p_ResetDraw();
    return app;
}

// Cuts the display list into 15-float records and keeps elements 0 to 7 and 10 to 13; elements 8,
// 9 and 14 are spare and never written. A trailing partial record is dropped by the n + 15 <=
// count bound.
std::vector<DrawRecord> RecordsOf(c_MyApp* app) {
    std::vector<DrawRecord> out;
    for (int n = 0; n + 15 <= app->m_DrawCount; n += 15) {
        const float* e = app->m_DrawList.Data() + n;
        out.push_back({e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[10], e[11], e[12], e[13]});
    }
    return out;
}

// Builds a string from raw 16-bit units, so cases can hold NUL, control codes and lone or paired
// surrogates.
String Units(std::initializer_list<int> units) {
    std::vector<String::Char> v;
    for (int u : units) v.push_back((String::Char)u);
    return String(v.data(), (int)v.size());
}

}  // namespace

TEST(DrawState, ResetGivesTheDefaults) {
    c_MyApp* app = NewApp();
    app->p_SetSize(3, 4);
    app->m_Rot = 45;
    app->p_SetCol(1, 2, 3, 0.25f);
    app->m_Blend = 3;
    app->p_ResetDraw();
    EXPECT_EQ(app->m_SizeX, 1.0f);
    EXPECT_EQ(app->m_SizeY, 1.0f);
    EXPECT_EQ(app->m_Rot, 0.0f);
    EXPECT_EQ(app->m_ColR, 255.0f);
    EXPECT_EQ(app->m_ColG, 255.0f);
    EXPECT_EQ(app->m_ColB, 255.0f);
    EXPECT_EQ(app->m_Alpha, 1.0f);
    EXPECT_EQ(app->m_Blend, 1);
}

TEST(DrawState, OmittedArgumentsKeepTheirValues) {
    c_MyApp* app = NewApp();
    app->p_SetSize(2, kOmit);
    EXPECT_EQ(app->m_SizeX, 2.0f);
    EXPECT_EQ(app->m_SizeY, 2.0f);
    app->p_SetSize(2, 0.5f);
    EXPECT_EQ(app->m_SizeX, 2.0f);
    EXPECT_EQ(app->m_SizeY, 0.5f);

    app->p_Alpha(0.3f);
    app->p_SetCol(10, 20, 30, kOmit);
    EXPECT_EQ(app->m_ColR, 10.0f);
    EXPECT_EQ(app->m_ColG, 20.0f);
    EXPECT_EQ(app->m_ColB, 30.0f);
    EXPECT_EQ(app->m_Alpha, 0.3f);
    app->p_SetCol(10, 20, 30, 0.9f);
    EXPECT_EQ(app->m_Alpha, 0.9f);
}

// Background colour and display list are separate: the first p_CLS2D sets the background, the
// second (kOmit first) keeps it but still empties the list and restores the default drawing state.
TEST(DrawState, ClsWithoutColourKeepsBackgroundButResetsAndEmpties) {
    c_MyApp* app = NewApp();
    app->p_CLS2D(1, 2, 3, 0.5f);
    EXPECT_EQ(app->m_ClsR, 1.0f);
    EXPECT_EQ(app->m_ClsA, 0.5f);
    app->p_SetCol(9, 9, 9, 0.1f);
    app->p_Rect(0, 0, 1, 1);
    ASSERT_EQ(app->m_DrawCount, 15);
    app->p_CLS2D(kOmit, 0, 0, 0);
    EXPECT_EQ(app->m_ClsR, 1.0f);
    EXPECT_EQ(app->m_ClsG, 2.0f);
    EXPECT_EQ(app->m_ClsB, 3.0f);
    EXPECT_EQ(app->m_ClsA, 0.5f);
    EXPECT_EQ(app->m_DrawCount, 0);
    EXPECT_EQ(app->m_ColR, 255.0f);
    EXPECT_EQ(app->m_Alpha, 1.0f);
}

TEST(DisplayList, RecordsCarryKindPositionStateAndLeaveSpareElements) {
    c_MyApp* app = NewApp();
    // Filling the first three records with 99 beforehand shows which elements each record writes;
    // the 99s that survive are the spare slots.
    for (int i = 0; i < 45; ++i) app->m_DrawList[i] = 99.0f;  // what was there before
    app->p_SetSize(2, 3);
    app->m_Rot = 30;
    app->p_SetCol(10, 20, 30, 0.5f);
    app->m_Blend = 3;
    app->p_DrawImg(7, 11, 12, 5);
    app->p_Rect(1, 2, 3, 4);
    app->p_Oval(5, 6, 7, 8);
    ASSERT_EQ(app->m_DrawCount, 45);
    struct Expect {
        float e[15];
    };
    // Record layout as checked: kind (image slot, -3717 for a rectangle, -3716 for an oval), x, y,
    // rotation, width, height, frame (0 for shapes), alpha, two spares, red, green, blue, blend,
    // spare.
    const Expect want[] = {
        {{7, 11, 12, 30, 2, 3, 5, 0.5f, 99, 99, 10, 20, 30, 3, 99}},
        {{-3717, 1, 2, 30, 3, 4, 0, 0.5f, 99, 99, 10, 20, 30, 3, 99}},
        {{-3716, 5, 6, 30, 7, 8, 0, 0.5f, 99, 99, 10, 20, 30, 3, 99}},
    };
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 15; ++k) {
            EXPECT_EQ(app->m_DrawList[15 * r + k], want[r].e[k]) << "record " << r << " element " << k;
        }
    }
}

TEST(DisplayList, HoldsAtMost2499RecordsPerFrame) {
    c_MyApp* app = NewApp();
    for (int i = 0; i < 2499; ++i) app->p_Rect((float)i, 0, 1, 1);
    // 2499 records of 15 floats end at element 37485; the record that starts at 37470 is the last
    // rectangle, with x 2498.
    EXPECT_EQ(app->m_DrawCount, 37485);
    EXPECT_EQ(app->m_DrawList[37470], -3717.0f);
    EXPECT_EQ(app->m_DrawList[37471], 2498.0f);
    // The 2500th record and everything after it in the frame is dropped.
    app->p_Rect(5000, 0, 1, 1);
    app->p_Oval(5000, 0, 1, 1);
    app->p_DrawImg(1, 5000, 0, 0);
    app->p_Text(0, 0, String("abc"), 0, 1);
    EXPECT_EQ(app->m_DrawCount, 37485);
    // The slot a 2500th record would use, elements 37485 to 37499, stays zero, so the overflowing
    // draws wrote nothing at all.
    for (int i = 37485; i < 37500; ++i) EXPECT_EQ(app->m_DrawList[i], 0.0f) << i;
    // A new frame starts from the top again.
    app->p_CLS2D(kOmit, 0, 0, 0);
    app->p_Rect(1, 1, 1, 1);
    EXPECT_EQ(app->m_DrawCount, 15);
}

struct Glyph {
    float x, y, frame;
};

struct TextCase {
    const char* name;
    String text;
    float alignX, alignY, rot, sizeX, sizeY;
    std::vector<Glyph> glyphs;
};

class TextLayout : public ::testing::TestWithParam<int> {};

static std::vector<TextCase> TextCases() {
    // Worked with advance 7 and line height 10 at (100, 50): "ab" is 14 wide, so centring puts its
    // left edge at 93 and the glyph centres at 96.5 and 103.5. Alignment 0 puts the first centre
    // on x and 2 the last; vertical alignment 0 and 2 shift by half a line, to 55 and 45. A
    // glyph's frame is its code minus 32, so 'a' gives 65. "a\\n b" is a literal backslash and n,
    // which breaks the line; centred it still counts four cells, 28 wide, giving 89.5. A space,
    // like a tab, advances one cell without a record, while NUL neither advances nor draws.
    return {
        {"centred", String("ab"), 1, 1, 0, 1, 1, {{96.5f, 50, 65}, {103.5f, 50, 66}}},
        {"left", String("ab"), 0, 1, 0, 1, 1, {{100, 50, 65}, {107, 50, 66}}},
        {"right", String("ab"), 2, 1, 0, 1, 1, {{93, 50, 65}, {100, 50, 66}}},
        {"half line down", String("ab"), 0, 0, 0, 1, 1, {{100, 55, 65}, {107, 55, 66}}},
        {"half line up", String("ab"), 0, 2, 0, 1, 1, {{100, 45, 65}, {107, 45, 66}}},
        {"space advances", String("a b"), 0, 1, 0, 1, 1, {{100, 50, 65}, {114, 50, 66}}},
        {"line break", String("a\\nb"), 0, 1, 0, 1, 1, {{100, 50, 65}, {100, 60, 66}}},
        {"line break scaled", String("a\\nb"), 0, 1, 0, 1, 2, {{100, 50, 65}, {100, 70, 66}}},
        // Alignment spans the whole string, the two break characters included.
        {"centred break", String("a\\nb"), 1, 1, 0, 1, 1, {{89.5f, 50, 65}, {89.5f, 60, 66}}},
        {"lone backslash", String("\\"), 0, 1, 0, 1, 1, {{100, 50, 60}}},
        {"trailing backslash", String("x\\"), 0, 1, 0, 1, 1, {{100, 50, 88}, {107, 50, 60}}},
        {"nul is skipped", Units({'a', 0, 'b'}), 0, 1, 0, 1, 1, {{100, 50, 65}, {107, 50, 66}}},
        {"control character advances", Units({'a', 9, 'b'}), 0, 1, 0, 1, 1, {{100, 50, 65}, {114, 50, 66}}},
        {"game symbols meet Latin-1", Units({159, 160, 200}), 0, 1, 0, 1, 1,
         {{100, 50, 127}, {107, 50, 128}, {114, 50, 168}}},
        {"Latin, Cyrillic, euro", Units({0xE9, 0x416, 0x20AC}), 0, 1, 0, 1, 1,
         {{100, 50, 201}, {107, 50, 374}, {114, 50, 459}}},
        // The box (frame 95, code 127) stands for what the font lacks.
        {"no glyph draws the box", Units({'a', 0x0180, 'b'}), 0, 1, 0, 1, 1,
         {{100, 50, 65}, {107, 50, 95}, {114, 50, 66}}},
        {"lone surrogates draw boxes", Units({0xD800, 'b', 0xDC00}), 0, 1, 0, 1, 1,
         {{100, 50, 95}, {107, 50, 66}, {114, 50, 95}}},
        {"surrogate pair is one box", Units({'a', 0xD83D, 0xDE00, 'b'}), 0, 1, 0, 1, 1,
         {{100, 50, 65}, {107, 50, 95}, {114, 50, 66}}},
        {"high surrogate at the end", Units({'a', 0xDBFF}), 0, 1, 0, 1, 1, {{100, 50, 65}, {107, 50, 95}}},
        {"size scales advance", String("ab"), 0, 1, 0, 2, 1, {{100, 50, 65}, {114, 50, 66}}},
        {"rotated 90 goes up", String("abc"), 0, 1, 90, 1, 1, {{100, 50, 65}, {100, 43, 66}, {100, 36, 67}}},
        {"rotated 90 line break", String("a\\nb"), 0, 1, 90, 1, 1, {{100, 50, 65}, {110, 50, 66}}},
    };
}

TEST_P(TextLayout, GlyphPositions) {
    // Each parameter value indexes the case list afresh, and each case gets its own new
    // application object.
    const TextCase c = TextCases()[GetParam()];
    SCOPED_TRACE(c.name);
    c_MyApp* app = NewApp();
    app->p_SetSize(c.sizeX, c.sizeY);
    app->m_Rot = c.rot;
    app->p_Text(100, 50, c.text, c.alignX, c.alignY);
    const std::vector<DrawRecord> recs = RecordsOf(app);
    ASSERT_EQ(recs.size(), c.glyphs.size());
    for (size_t i = 0; i < recs.size(); ++i) {
        // Every glyph record names the font slot (90 in NewApp) as its image.
        EXPECT_EQ(recs[i].kind, 90.0f);
        EXPECT_NEAR(recs[i].x, c.glyphs[i].x, 1e-3) << "glyph " << i;
        EXPECT_NEAR(recs[i].y, c.glyphs[i].y, 1e-3) << "glyph " << i;
        EXPECT_EQ(recs[i].frame, c.glyphs[i].frame) << "glyph " << i;
        // Each glyph carries the drawing rotation and both size factors unchanged.
        EXPECT_EQ(recs[i].rot, c.rot);
        EXPECT_EQ(recs[i].w, c.sizeX);
        EXPECT_EQ(recs[i].h, c.sizeY);
    }
}

// The range is taken from the case count, so a case added to TextCases runs without further
// changes.
INSTANTIATE_TEST_SUITE_P(Cases, TextLayout, ::testing::Range(0, (int)TextCases().size()));

// The font's frames, counted by hand: codes 32..0x17F are frames 0..351,
// Cyrillic U+0400..U+045F 352..447, Ґ ґ 448 and 449, then – — ‘ ’ ‚ “ ” „ … € №
// are 450..460.
TEST(GlyphSet, CodePointsMapToTheirFrames) {
    const struct {
        long code;
        int frame;
    } cases[] = {
        {0x20, 0},      {'A', 33},      {0x7E, 94},     {0x7F, 95},     {0x9F, 127},    {0xA0, 128},
        {0xE9, 201},    {0xFF, 223},    {0x100, 224},   {0x17F, 351},   {0x400, 352},   {0x416, 374},
        {0x44F, 431},   {0x45F, 447},   {0x490, 448},   {0x491, 449},   {0x2013, 450},  {0x2014, 451},
        {0x2018, 452},  {0x201A, 454},  {0x201C, 455},  {0x201E, 457},  {0x2026, 458},  {0x20AC, 459},
        {0x2116, 460},
        {0, -1},        {0x1F, -1},     {0x180, -1},    {0x3FF, -1},    {0x460, -1},    {0x48F, -1},
        {0x492, -1},    {0x2012, -1},   {0x2015, -1},   {0x201B, -1},   {0x2027, -1},   {0x20AB, -1},
        {0x2117, -1},   {0xD800, -1},   {0xDFFF, -1},   {0x1F600, -1},
    };
    // 461 frames in all; -1 means no glyph, and 95 is the box frame drawn for codes the font
    // lacks.
    EXPECT_EQ(glyphset::kFrameCount, 461);
    EXPECT_EQ(glyphset::kNoGlyph, -1);
    EXPECT_EQ(glyphset::kBoxFrame, 95);
    for (const auto& c : cases) {
        EXPECT_EQ(glyphset::FrameOf(c.code), c.frame) << std::hex << "U+" << c.code;
        // Only codes with a frame are checked back through CodeOf, since a missing glyph has no
        // code to return.
        if (c.frame >= 0) EXPECT_EQ(glyphset::CodeOf(c.frame), c.code) << std::hex << "U+" << c.code;
    }
    EXPECT_EQ(glyphset::CodeOf(-1), -1);
    EXPECT_EQ(glyphset::CodeOf(461), -1);
    // Every frame round-trips through CodeOf and FrameOf, so the two tables cannot drift apart.
    for (int f = 0; f < glyphset::kFrameCount; ++f) EXPECT_EQ(glyphset::FrameOf(glyphset::CodeOf(f)), f);
}

namespace {

// Touch point `i` down at (x, y), every other point up.
void TouchAt(c_MyApp* app, int i, int x, int y, int touching = 1) {
    // All ten points are lifted and moved to the omit value first, so only point i can hit.
    for (int n = 0; n < 10; ++n) {
        app->m_TouchDown[n] = 0;
        app->m_TouchX[n] = -3717;
        app->m_TouchY[n] = -3717;
    }
    app->m_TouchDown[i] = 1;
    app->m_TouchX[i] = x;
    app->m_TouchY[i] = y;
    app->m_Touching = touching;
}

}  // namespace

TEST(Button, BoxAtArtScaleTwoIsStrictlyWithinSixteen) {
    c_MyApp* app = NewApp();
    // A 64 by 64 art-pixel frame at art scale 2: 32 by 32 virtual pixels.
    app->m_ArtInvScale = 0.5f;
    app->m_ImgInfo[3 * 95] = 64;
    app->m_ImgInfo[3 * 95 + 1] = 64;
    struct Case {
        int x, y, touching, hit;
    };
    const Case cases[] = {
        {100, 100, 1, 1}, {115, 100, 1, 1}, {116, 100, 1, 0}, {85, 100, 1, 1},  {84, 100, 1, 0},
        {100, 115, 1, 1}, {100, 116, 1, 0}, {100, 84, 1, 0},  {115, 115, 1, 1}, {100, 100, 0, 0},
    };
    for (const Case& c : cases) {
        TouchAt(app, 0, c.x, c.y, c.touching);
        // Clearing before each call keeps the count at exactly the one record p_Button draws.
        app->p_CLS2D(kOmit, 0, 0, 0);
        EXPECT_EQ(app->p_Button(95, 100, 100, 3), c.hit) << c.x << "," << c.y << " touching " << c.touching;
        EXPECT_EQ(app->m_ButtonHit, c.hit);
        ASSERT_EQ(app->m_DrawCount, 15);
        // The button draws its image slot as kind and the passed frame (3) in element 6.
        EXPECT_EQ(app->m_DrawList[0], 95.0f);
        EXPECT_EQ(app->m_DrawList[6], 3.0f);
    }
    // The box follows the size factors.
    app->p_SetSize(2, kOmit);
    TouchAt(app, 0, 131, 100);
    EXPECT_EQ(app->p_Button(95, 100, 100, 0), 1);
    TouchAt(app, 0, 132, 100);
    EXPECT_EQ(app->p_Button(95, 100, 100, 0), 0);
}

TEST(Button, AnyTouchPointHitsButButtonZeroOnlyReadsPointZero) {
    c_MyApp* app = NewApp();
    app->m_ArtInvScale = 0.5f;
    app->m_ImgInfo[3 * 95] = 64;
    app->m_ImgInfo[3 * 95 + 1] = 64;
    TouchAt(app, 5, 100, 100);
    EXPECT_EQ(app->p_Button(95, 100, 100, 0), 1);
    EXPECT_EQ(app->m_ButtonHit, 1);
    // p_Button0 sees only touch point 0, so point 5 misses, and it leaves m_ButtonHit as it was.
    EXPECT_EQ(app->p_Button0(95, 100, 100, 0), 0);
    EXPECT_EQ(app->m_ButtonHit, 1);  // left alone
    TouchAt(app, 0, 100, 100);
    // Clearing m_ButtonHit first shows that a hit through p_Button0 does not set it.
    app->m_ButtonHit = 0;
    EXPECT_EQ(app->p_Button0(95, 100, 100, 0), 1);
    EXPECT_EQ(app->m_ButtonHit, 0);
}

TEST(MouseIn, StrictInsideAndOnlyForPointsThatAreDown) {
    c_MyApp* app = NewApp();
    struct Case {
        int x, y, down, in;
    };
    // The box is strictly inside: edges 0 and 10 miss on both axes, 9 hits, and a point that is
    // not down never counts.
    const Case cases[] = {
        {5, 5, 1, 1}, {0, 5, 1, 0}, {10, 5, 1, 0}, {5, 0, 1, 0}, {5, 10, 1, 0}, {9, 9, 1, 1}, {5, 5, 0, 0},
    };
    for (const Case& c : cases) {
        TouchAt(app, 3, c.x, c.y, 0);  // m_Touching is not consulted
        app->m_TouchDown[3] = c.down;
        EXPECT_EQ(app->p_MouseIn(0, 0, 10, 10), c.in) << c.x << "," << c.y << " down " << c.down;
    }
    app->p_CLS2D(kOmit, 0, 0, 0);
    app->p_MouseIn(0, 0, 10, 10);
    // p_MouseIn only tests the point and adds nothing to the display list.
    EXPECT_EQ(app->m_DrawCount, 0);
}
