// The credits box over the title menu, run in the real application through
// the test driver: opening and closing, the tile layout, the credit lines and
// the corner badges, and windows of every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include "framework/graphics.h"
#include "host/glfw/glfw_host.h"
#include "tests/game/driver.h"
#include "tests/game/screen_helpers.h"

namespace {

using screens::HasText;
using screens::SoundLog;

void ToMenu(GameDriver& d) {
    d.StartAndLoad();
    d.Frame(40);
    ASSERT_EQ(d.App()->m_Mode, 1);
}

void OpenByLogo(GameDriver& d) {
    float x, y;
    screens::LogoPlace(d.Records(), &x, &y);
    d.MouseDownVirtual(x, y);
    d.Frame();
}

// Opens the box by its logo and lets it slide all the way in.
void OpenAndSettle(GameDriver& d) {
    OpenByLogo(d);
    d.MouseUp(10, 10);
    d.Frame(35);
    ASSERT_EQ(d.App()->m_CreditsSlide, 30);
}

// The badges' update rate set to 70 and left to settle: while it counts
// down, every frame differs at the badge.
void SettleFromSeventy(GameDriver& d) {
    c_MyApp* app = d.App();
    app->m_UpdateFpsAvg = 70;
    d.Frame(40);
    const int rate = app->m_UpdateFpsAvg;
    d.Frame();
    ASSERT_EQ(app->m_UpdateFpsAvg, rate) << "settled";
}

// The window's back buffer as RGB rows from the bottom.
std::vector<unsigned char> BackBuffer() {
    int w = 0, h = 0;
    glfwGetFramebufferSize(BBDesktopHost::GlfwWindow(), &w, &h);
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// Each display list drawn in full (nothing kept, nothing on screen known)
// gives the picture that was read back after it was drawn otherwise.
void ExpectEachDrawnInFull(GameDriver& d, const std::vector<std::vector<float>>& lists,
                           const std::vector<std::vector<unsigned char>>& pictures, const char* what) {
    c_MyApp* app = d.App();
    for (size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        app->m_Kept.valid = false;
        d.ForgetShownFrame();
        std::copy(lists[i].begin(), lists[i].end(), app->m_DrawList.Data());
        app->m_DrawCount = static_cast<int>(lists[i].size());
        d.Render();
        EXPECT_TRUE(BackBuffer() == pictures[i]) << what << " differs from the frame drawn in full";
    }
}

// Rectangles of a given size.
int CountRects(const std::vector<DrawRecord>& recs, float w, float h) {
    int n = 0;
    for (const DrawRecord& r : recs) {
        if (r.IsRect() && std::fabs(r.w - w) < 0.01f && std::fabs(r.h - h) < 0.01f) ++n;
    }
    return n;
}

TEST(Credits, OpeningClickLeavesItOpenAndANewClickClosesIt) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    SoundLog sounds(app);
    EXPECT_EQ(app->m_Img[91], nullptr) << "the test card waits for the credits";
    OpenByLogo(d);
    ASSERT_EQ(app->m_CreditsOpen, 1);
    EXPECT_EQ(sounds.Take(), std::vector<int>{99});
    EXPECT_NE(app->m_Img[91], nullptr) << "the credits drew the test card";
    // The box ran in the same update with the slide at 0: tiles of no size
    // (base rectangles 0 + 1 wide), fully transparent.
    std::vector<DrawRecord> recs = d.Records();
    EXPECT_EQ(CountRects(recs, 1, 1), 10 * 13);
    for (const DrawRecord& r : recs) {
        if (r.IsRect() && r.w == 1.0f && r.h == 1.0f) {
            EXPECT_EQ(r.alpha, 0.0f);
        }
    }
    EXPECT_EQ(app->m_CreditsSlide, 1);

    d.Frame(10);  // still held
    EXPECT_EQ(app->m_CreditsOpen, 1);
    d.MouseUp(10, 10);
    d.Frame(25);
    EXPECT_EQ(app->m_CreditsOpen, 1);
    EXPECT_EQ(app->m_CreditsSlide, 30);
    sounds.Take();

    d.ClickVirtual(100, 100);
    EXPECT_EQ(app->m_CreditsOpen, 0);
    EXPECT_EQ(sounds.Take(), std::vector<int>{99});
    EXPECT_EQ(app->m_Mode, 1) << "the closing click does nothing else";
    d.Frame(28);
    EXPECT_EQ(app->m_CreditsSlide, 0);
    d.Frame();  // the last slide step still drew the box
    int before = static_cast<int>(d.Records().size());
    d.Frame();
    EXPECT_EQ(static_cast<int>(d.Records().size()), before) << "a closed box draws nothing";
    EXPECT_EQ(CountRects(d.Records(), 41, 41), 0);
}

// Once the box is open only its scrolling lines change: the render keeps the
// picture drawn before them and starts each frame from it. Every such frame is
// the frame the whole list draws, pixel for pixel; closing the box lets the
// picture go.
TEST(Credits, FramesStartedFromTheKeptPictureAreTheFramesDrawnInFull) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    ASSERT_NO_FATAL_FAILURE(OpenAndSettle(d));
    ASSERT_TRUE(app->m_Kept.valid) << "an open box keeps the picture under its lines";
    EXPECT_GT(app->m_Kept.drawCount, app->m_DrawCount / 2);
    EXPECT_LT(app->m_Kept.drawCount, app->m_DrawCount);
    ASSERT_NE(bb_graphics_device->keptScreen, nullptr);

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        d.Update();
        const int keptFloats = app->m_Kept.drawCount;
        d.Render();
        ASSERT_TRUE(app->m_Kept.valid);
        ASSERT_EQ(app->m_Kept.drawCount, keptFloats) << "the frame started from the kept picture";
        const std::vector<unsigned char> started = BackBuffer();
        // The same list drawn in full: nothing kept, nothing on screen known.
        app->m_Kept.valid = false;
        d.ForgetShownFrame();
        d.Render();
        const std::vector<unsigned char> whole = BackBuffer();
        app->m_Kept.valid = true;
        EXPECT_TRUE(started == whole) << "a frame started from the kept picture differs from the whole frame";
    }

    // Closing: the box slides shut, its frames differ from the start on, and
    // the kept picture is let go.
    d.ClickVirtual(100, 100);
    d.Frame(35);
    EXPECT_EQ(app->m_CreditsSlide, 0);
    EXPECT_FALSE(app->m_Kept.valid);
    EXPECT_EQ(bb_graphics_device->keptScreen, nullptr);
}

// Once the corner badges' figures hold still, the kept picture takes in
// everything but the scrolling lines, and each frame redraws and shows only
// the box around the lines it draws and those it replaces. The back buffer
// after each such frame is, pixel for pixel, its display list drawn in full.
TEST(Credits, FramesRedrawnInPartAreTheFramesDrawnInFull) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    ASSERT_NO_FATAL_FAILURE(OpenAndSettle(d));
    ASSERT_NO_FATAL_FAILURE(SettleFromSeventy(d));

    int w = 0, h = 0;
    glfwGetFramebufferSize(BBDesktopHost::GlfwWindow(), &w, &h);
    // 60 frames: the lines move 18 virtual pixels and a new line comes in.
    std::vector<std::vector<float>> lists;
    std::vector<std::vector<unsigned char>> pictures;
    int parts = 0;
    const int firstLine = app->m_CreditLine;
    for (int i = 0; i < 60; ++i) {
        d.Frame();
        const gxtkGraphics* g = bb_graphics_device;
        if (g->presentPart && g->BackHoldsFrame()) {
            ++parts;
            EXPECT_LE(g->part[2] * g->part[3], w * h / 5) << "frame " << i << ": a part around the lines only";
        }
        lists.emplace_back(app->m_DrawList.Data(), app->m_DrawList.Data() + app->m_DrawCount);
        pictures.push_back(BackBuffer());
    }
    EXPECT_GT(app->m_CreditLine, firstLine);
    EXPECT_GE(parts, 55) << "frames redrawn in part";

    // Lines that jump 40 virtual pixels down and back: each part takes in
    // where the lines were as well as where they are.
    const size_t kept = static_cast<size_t>(app->m_Kept.drawCount);
    ASSERT_GT(kept, 0u);
    std::vector<float> jumped = lists.back();
    for (size_t n = kept; n + c_MyApp::kRecordFloats <= jumped.size(); n += c_MyApp::kRecordFloats) jumped[n + 2] += 40;
    for (const std::vector<float>* list : {&jumped, &lists.back()}) {
        std::copy(list->begin(), list->end(), app->m_DrawList.Data());
        app->m_DrawCount = static_cast<int>(list->size());
        d.Render();
        EXPECT_TRUE(bb_graphics_device->presentPart && bb_graphics_device->BackHoldsFrame());
        lists.push_back(*list);
        pictures.push_back(BackBuffer());
    }

    ExpectEachDrawnInFull(d, lists, pictures, "a frame redrawn in part");
}

// When a corner badge's figure changes under a kept picture that holds it,
// the picture is mended where the figure is (its records drawn again inside
// the box of the change) and kept anew at the same point, rather than drawn
// again in full and kept before the badge. Each such frame is, pixel for
// pixel, its display list drawn in full.
TEST(Credits, FramesWhoseFiguresChangeMendTheKeptPicture) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    ASSERT_NO_FATAL_FAILURE(OpenAndSettle(d));
    ASSERT_NO_FATAL_FAILURE(SettleFromSeventy(d));
    ASSERT_TRUE(app->m_Kept.valid);
    const int kept = app->m_Kept.drawCount;

    // The update rate counts down from 70 again, two digits all the way: the
    // badge's records change inside the kept part of the list.
    app->m_UpdateFpsAvg = 70;
    std::vector<std::vector<float>> lists;
    std::vector<std::vector<unsigned char>> pictures;
    int mended = 0;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        d.Update();
        const float* list = app->m_DrawList.Data();
        const bool changed =
            std::memcmp(list, app->m_Kept.records.data(), sizeof(float) * size_t(kept)) != 0;
        d.Render();
        ASSERT_TRUE(app->m_Kept.valid);
        EXPECT_EQ(app->m_Kept.drawCount, kept) << "kept at the same point";
        EXPECT_EQ(std::memcmp(list, app->m_Kept.records.data(), sizeof(float) * size_t(kept)), 0)
            << "the records kept are this frame's";
        mended += changed;
        lists.emplace_back(list, list + app->m_DrawCount);
        pictures.push_back(BackBuffer());
    }
    EXPECT_GE(mended, 8) << "frames whose figure changed under the kept picture";

    ExpectEachDrawnInFull(d, lists, pictures, "a mended frame");
}

// The box a part is redrawn in leaves out what draws nothing: a record at
// alpha 0 (the lines fading at either end of the credits) has a colour of
// all zeros and leaves every pixel as it was, whatever the blend.
TEST(Credits, RecordsAtAlphaZeroAddNothingToThePart) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    app->m_ScaleX = app->m_ScaleY = 1;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Rect {
        float x, y, w, h, alpha, blend, colour;
    };
    struct Case {
        std::vector<Rect> rects;
        int box[4];  // left, top, right, bottom: whole pixels, one to spare
    };
    const Case cases[] = {
        {{{10, 10, 20, 20, 1, 0, 255}}, {9, 9, 31, 31}},
        {{{10, 10, 20, 20, 1, 0, 255}, {100, 100, 20, 20, 0, 0, 255}}, {9, 9, 31, 31}},
        {{{10, 10, 20, 20, 1, 0, 255}, {100, 100, 20, 20, 0, 3, 255}}, {9, 9, 31, 31}},  // additive
        {{{10, 10, 20, 20, 1, 0, 255}, {100, 100, 20, 20, 0.01f, 0, 255}}, {9, 9, 121, 121}},
        {{{100, 100, 20, 20, 0, 0, 255}}, {0, 0, 0, 0}},  // nothing drawn: an empty box
        // A colour that is not a number is not known to come out as zeros.
        {{{10, 10, 20, 20, 1, 0, 255}, {100, 100, 20, 20, 0, 0, nan}}, {9, 9, 121, 121}},
    };
    for (const Case& c : cases) {
        int n = 0;
        for (const Rect& r : c.rects) {
            float* e = app->m_DrawList.Data() + n;
            std::fill(e, e + c_MyApp::kRecordFloats, 0.0f);
            e[0] = kRecordRect;
            e[1] = r.x, e[2] = r.y, e[4] = r.w, e[5] = r.h;
            e[7] = r.alpha;
            e[10] = e[11] = e[12] = r.colour;
            e[13] = r.blend;
            n += c_MyApp::kRecordFloats;
        }
        int box[4] = {-1, -1, -1, -1};
        ASSERT_TRUE(app->p_RecordsBox(0, n, box));
        EXPECT_EQ(std::vector<int>(box, box + 4), std::vector<int>(c.box, c.box + 4)) << &c - cases;
    }
}

TEST(Credits, TileFrameOfThePortraitWindow) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    OpenByLogo(d);
    d.Frame(35);
    ASSERT_EQ(app->m_CreditsSlide, 30);
    std::vector<DrawRecord> recs = d.Records();
    // 360 by 480 visible: tiles of 40, 9 columns and 12 rows, so 10 by 13
    // base tiles of 41, each centred on its grid point.
    EXPECT_EQ(CountRects(recs, 41, 41), 130);
    int black = 0, white = 0;
    for (const DrawRecord& r : recs) {
        if (!(r.IsRect() && r.w == 41.0f && r.h == 41.0f)) continue;
        float gx = (r.x + 20) / 40, gy = (r.y + 20) / 40;
        EXPECT_FLOAT_EQ(gx, std::round(gx));
        EXPECT_FLOAT_EQ(gy, std::round(gy));
        bool border = gx == 0 || gy == 0 || gx == 9 || gy == 12;
        if (border) {
            ++black;
            EXPECT_EQ(r.r + r.g + r.b, 0.0f);
        } else {
            ++white;
            EXPECT_EQ(r.r + r.g + r.b, 3 * 255.0f);
        }
    }
    EXPECT_EQ(black, 2 * 10 + 2 * 11);
    EXPECT_EQ(white, 8 * 11);

    // Border strips carry the ramps: top row red to green, right column
    // green to blue, bottom row grey.
    auto stripAt = [&](float x, float y, float w, float h) -> const DrawRecord* {
        for (const DrawRecord& r : recs) {
            if (r.IsRect() && screens::Close(r.x, x) && screens::Close(r.y, y) && screens::Close(r.w, w) &&
                screens::Close(r.h, h))
                return &r;
        }
        return nullptr;
    };
    // Top row, x = 1: a = 0, b = 512 -> (0, 255, 0); x = 8: a = 7 * 512 / 7 = 512 -> (255, 0, 0).
    const DrawRecord* t1 = stripAt(40 - 20 + 8, -20, 40 - 16, 40);
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->r, 0);
    EXPECT_EQ(t1->g, 255);
    EXPECT_EQ(t1->b, 0);
    const DrawRecord* t4 = stripAt(4 * 40 - 20 + 8, -20, 24, 40);
    ASSERT_NE(t4, nullptr);
    EXPECT_EQ(t4->r, static_cast<int>(3 * (512.0f / 7)) > 255 ? 255 : static_cast<int>(3 * (512.0f / 7)));
    EXPECT_EQ(t4->g, 255);
    // Left column, y = 6: c = 5 * 512 / 10 = 256 -> 255, e = 256 -> 255.
    const DrawRecord* l6 = stripAt(-20, 6 * 40 - 20 + 8, 40, 24);
    ASSERT_NE(l6, nullptr);
    EXPECT_EQ(l6->r, 0);
    EXPECT_EQ(l6->g, 255);
    EXPECT_EQ(l6->b, 255);
    // Bottom row, x = 5: g = 4 * 255 / 7 = 145.7 -> 145.
    const DrawRecord* b5 = stripAt(5 * 40 - 20 + 8, 12 * 40 - 20, 24, 40);
    ASSERT_NE(b5, nullptr);
    EXPECT_EQ(b5->r, 145);
    EXPECT_EQ(b5->g, 145);
    EXPECT_EQ(b5->b, 145);
}

TEST(Credits, LinesRepeatModulo38AndEndIsNeverShown) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    const int font = app->m_FontImg;
    OpenByLogo(d);
    d.Frame(35);
    // Lines 31..37 and 0 around line 34.
    app->m_CreditLine = 34;
    app->m_CreditScroll = -1;
    d.Frame();
    std::vector<DrawRecord> recs = d.Records();
    EXPECT_TRUE(HasText(recs, font, "SFXr"));
    EXPECT_TRUE(HasText(recs, font, "was handy!"));
    EXPECT_FALSE(HasText(recs, font, "End"));
    EXPECT_FALSE(HasText(recs, font, "A Game by"));
    // Line 38 is line 0 again; 39 shows "A Game by" four lines down.
    app->m_CreditLine = 38 + 38 * 1000;
    d.Frame();
    recs = d.Records();
    EXPECT_TRUE(HasText(recs, font, "A Game by"));
    EXPECT_FALSE(HasText(recs, font, "Developed using"));
    EXPECT_FALSE(HasText(recs, font, "End"));

    // The list scrolls 0.3 per update and moves on a line every 16 pixels.
    app->m_CreditLine = 5;
    app->m_CreditScroll = 0;
    d.Frame(53);
    EXPECT_EQ(app->m_CreditLine, 5);
    d.Frame();
    EXPECT_EQ(app->m_CreditLine, 6);
    EXPECT_NEAR(app->m_CreditScroll, -0.2f, 0.01f);
    for (int i = 0; i < 2000; ++i) {
        d.Update();
        ASSERT_FALSE(HasText(d.Records(), font, "End")) << "update " << i;
    }
}

TEST(Credits, CornerBadgesShowSizesAndRates) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    const int font = app->m_FontImg;
    OpenByLogo(d);
    d.Frame(35);
    std::vector<DrawRecord> recs = d.Records();
    // Device 480 by 640, visible 360 by 480.
    EXPECT_TRUE(HasText(recs, font, std::to_string(bb_graphics_DeviceWidth())));
    EXPECT_TRUE(HasText(recs, font, std::to_string(bb_graphics_DeviceHeight())));
    EXPECT_TRUE(HasText(recs, font, "360"));
    EXPECT_TRUE(HasText(recs, font, std::to_string(app->m_UpdateFpsAvg)));
    // Four discs with grey centres at the corners (tile 40: 60 and 300, 60 and 420).
    int discs = 0;
    for (const DrawRecord& r : recs) {
        if (r.IsOval() && r.w == 40.0f) {
            ++discs;
            EXPECT_TRUE((r.x == 60 || r.x == 300) && (r.y == 60 || r.y == 420)) << r.x << "," << r.y;
        }
    }
    EXPECT_EQ(discs, 4);
    EXPECT_EQ(screens::Images(recs, 95, 12).size(), 1u);
    EXPECT_EQ(screens::Images(recs, 91, 0).size(), 1u);
}

TEST(Credits, SpreadPushesTilesAndBadgesOutward) {
    GameDriver d;
    ToMenu(d);
    c_MyApp* app = d.App();
    app->m_CreditsOpen = 1;
    app->m_CreditsSlide = 20;  // the box draws with k = 20: full-size tiles, spread 10
    d.Update();
    EXPECT_EQ(app->m_CreditsSlide, 21);
    std::vector<DrawRecord> recs = d.Records();
    auto rectAt = [&](float x, float y) {
        for (const DrawRecord& r : recs) {
            if (r.IsRect() && screens::Close(r.x, x) && screens::Close(r.y, y) && r.w == 41.0f && r.h == 41.0f)
                return true;
        }
        return false;
    };
    // Tile (0, 0): offsets -5 and -7 (the lower half steps one further out),
    // squared with their sign and scaled by 10.
    EXPECT_TRUE(rectAt(0 - 250 - 20, 0 - 490 - 20));
    // Tile (9, 12): offsets 5 and 6.
    EXPECT_TRUE(rectAt(360 + 250 - 20, 480 + 360 - 20));
    // Tile (5, 6) next to the centre: offsets 1 and -1.
    EXPECT_TRUE(rectAt(200 + 10 - 20, 240 - 10 - 20));
    // The test card rises by 24 per step of spread; the logo sinks by 4.
    std::vector<DrawRecord> card = screens::Images(recs, 91, 0);
    ASSERT_EQ(card.size(), 1u);
    EXPECT_FLOAT_EQ(card[0].x, 180);
    EXPECT_FLOAT_EQ(card[0].y, 240 - 240);
    bool logo = false;
    for (const DrawRecord& r : screens::Images(recs, 98, 0)) {
        logo = logo || (screens::Close(r.x, 180) && screens::Close(r.y, 40 * 11 + 40) && screens::Close(r.w, 0.4f));
    }
    EXPECT_TRUE(logo);
    // The top left badge sits 6 and 3 per step further out.
    bool badge = false;
    for (const DrawRecord& r : recs) {
        badge = badge || (r.IsOval() && screens::Close(r.x, 60 - 60) && screens::Close(r.y, 60 - 30) && r.w == 40.0f);
    }
    EXPECT_TRUE(badge);
}

struct OddWindow {
    int width, height;
};

void PrintTo(const OddWindow& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class CreditsWindow : public ::testing::TestWithParam<OddWindow> {};

// Narrow, wide and tiny windows have two or fewer tile columns or rows; the
// box keeps a defined layout for them.
TEST_P(CreditsWindow, EveryRecordStaysFinite) {
    const OddWindow& c = GetParam();
    GameDriver::Options options;
    options.windowWidth = c.width;
    options.windowHeight = c.height;
    GameDriver d(options);
    ToMenu(d);
    c_MyApp* app = d.App();
    app->m_CreditsOpen = 1;
    for (int frame = 0; frame < 40; ++frame) {
        d.Frame();
        for (const DrawRecord& r : d.Records()) {
            ASSERT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h))
                << "frame " << frame;
            ASSERT_TRUE(r.r >= 0 && r.r <= 255 && r.g >= 0 && r.g <= 255 && r.b >= 0 && r.b <= 255);
            ASSERT_TRUE(r.alpha >= 0 && r.alpha <= 1);
        }
    }
    EXPECT_EQ(app->m_CreditsSlide, 30);
    // Closing still works.
    d.ClickVirtual(bb_Zorbel_jscrw / 2, bb_Zorbel_jscrh / 2);
    EXPECT_EQ(app->m_CreditsOpen, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CreditsWindow,
                         ::testing::Values(OddWindow{100, 700}, OddWindow{700, 100}, OddWindow{100, 500},
                                           OddWindow{500, 100}, OddWindow{20, 700}, OddWindow{700, 20},
                                           OddWindow{1, 1}, OddWindow{480, 640}));

struct TwoTileCase {
    int width, height;
    int columns, rows;
    float x, y, w, h;  // the strip that starts the ramp
};

void PrintTo(const TwoTileCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class CreditsTwoTiles : public ::testing::TestWithParam<TwoTileCase> {};

// With exactly two columns (or rows) the ramp has no inner span; the border
// still starts its ramp at green instead of turning black from a NaN.
TEST_P(CreditsTwoTiles, RampStartsAtGreen) {
    const TwoTileCase& c = GetParam();
    GameDriver::Options options;
    options.windowWidth = c.width;
    options.windowHeight = c.height;
    GameDriver d(options);
    ToMenu(d);
    c_MyApp* app = d.App();
    app->m_CreditsOpen = 1;
    d.Frame(35);
    float s = std::max(bb_Zorbel_jscrw / 12, bb_Zorbel_jscrh / 12);
    ASSERT_EQ(static_cast<int>(bb_Zorbel_jscrw / s), c.columns);
    ASSERT_EQ(static_cast<int>(bb_Zorbel_jscrh / s), c.rows);
    bool found = false;
    for (const DrawRecord& r : d.Records()) {
        if (r.IsRect() && std::fabs(r.x - c.x) < 0.01f && std::fabs(r.y - c.y) < 0.01f &&
            std::fabs(r.w - c.w) < 0.01f && std::fabs(r.h - c.h) < 0.01f) {
            found = true;
            EXPECT_EQ(r.r, 0);
            EXPECT_EQ(r.g, 255);
            EXPECT_EQ(r.b, 0);
        }
    }
    EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Grids, CreditsTwoTiles,
                         ::testing::Values(
                             // 360 by 1800 visible: two columns of 150, ox = 30; top strip of tile (1, 0).
                             TwoTileCase{100, 500, 2, 12, 113, -75, 134, 150},
                             // 2400 by 480 visible: two rows of 200, oy = 40; left strip of tile (0, 1).
                             TwoTileCase{500, 100, 12, 2, -100, 148, 200, 184}));

// Inner tiles of the fully open box in the portrait window (tiles of 40 on a
// 9 by 12 grid, so tile (x, y) has its base at 40x - 20, 40y - 20): a white
// base of 41 and over it a grey inset 2 in from the left and top, 36 square;
// in the last inner row (y = 11) tiles 4 to 6 widen into one bar, and tile 6
// (C - 3) ends it.
TEST(Credits, InnerTilesAreGreyInsetsOverWhiteBases) {
    struct InnerTile {
        int x, y;
        float gx, gy, gw, gh;  // the grey inset
    };
    const InnerTile tiles[] = {{1, 1, 22, 22, 36, 36},     {8, 1, 302, 22, 36, 36},   {4, 6, 142, 222, 36, 36},
                               {8, 10, 302, 382, 36, 36},  {3, 11, 102, 422, 36, 36}, {4, 11, 134, 422, 64, 36},
                               {5, 11, 174, 422, 64, 36},  {6, 11, 214, 422, 44, 36}, {7, 11, 262, 422, 36, 36}};
    GameDriver d;
    ToMenu(d);
    OpenByLogo(d);
    d.Frame(35);
    ASSERT_EQ(d.App()->m_CreditsSlide, 30);
    const std::vector<DrawRecord> recs = d.Records();
    for (const InnerTile& t : tiles) {
        SCOPED_TRACE("tile " + std::to_string(t.x) + "," + std::to_string(t.y));
        const float bx = 40.0f * t.x - 20, by = 40.0f * t.y - 20;
        size_t base = recs.size();
        for (size_t i = 0; i < recs.size(); ++i) {
            const DrawRecord& r = recs[i];
            if (r.IsRect() && r.x == bx && r.y == by && r.w == 41.0f && r.h == 41.0f) base = i;
        }
        ASSERT_LT(base + 1, recs.size()) << "no base tile at " << bx << "," << by;
        EXPECT_EQ(recs[base].r + recs[base].g + recs[base].b, 3 * 255.0f);
        const DrawRecord& inset = recs[base + 1];
        EXPECT_TRUE(inset.IsRect());
        EXPECT_EQ(inset.x, t.gx);
        EXPECT_EQ(inset.y, t.gy);
        EXPECT_EQ(inset.w, t.gw);
        EXPECT_EQ(inset.h, t.gh);
        EXPECT_EQ(inset.r, 128.0f);
        EXPECT_EQ(inset.g, 128.0f);
        EXPECT_EQ(inset.b, 128.0f);
        EXPECT_EQ(inset.alpha, 1.0f);
    }
}

}  // namespace
