// The render: the uniform cover scale, the size-change reload and the replay
// of the display list into the graphics device.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "graphics/gl_recorder.h"
#include "tests/game/driver.h"

TEST(RenderScale, CoversTheWindowUniformly) {
    struct Case {
        int w, h;
        float scale, visW, visH;
        int landscape;
    };
    // The visible virtual screen is at least 360 by 480 and matches one of
    // the two: 480 high from 3:4 to every wider shape, 360 wide in taller ones.
    const Case cases[] = {
        {480, 640, 4.0f / 3.0f, 360, 480, 0},   {640, 480, 1, 640, 480, 1},
        {800, 480, 1, 800, 480, 1},             {1280, 960, 2, 640, 480, 1},
        {320, 480, 320.0f / 360.0f, 360, 540, 0}, {2560, 1080, 2.25f, 2560.0f / 2.25f, 480, 1},
        {600, 1800, 600.0f / 360.0f, 360, 1080, 0}, {600, 600, 1.25f, 480, 480, 1},
    };
    GameDriver d;
    d.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        d.SetWindowSize(c.w, c.h);
        d.Render();
        c_MyApp* app = d.App();
        EXPECT_EQ(app->m_ScaleX, c.scale);
        EXPECT_EQ(app->m_ScaleY, c.scale);
        EXPECT_EQ(bb_Zorbel_jscrw, c.visW);
        EXPECT_EQ(bb_Zorbel_jscrh, c.visH);
        EXPECT_EQ(app->m_Landscape, c.landscape);
        EXPECT_EQ(app->m_DevW, c.w);
        EXPECT_EQ(app->m_DevH, c.h);
    }
}

TEST(RenderScale, ResizeRestartsLoadingOncePerChange) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    ASSERT_EQ(app->m_LoadStep, 0);
    app->m_Mode = 10;  // whatever screen runs keeps its state through the reload
    app->m_Row = 3;
    d.SetWindowSize(800, 480);
    d.Render();
    EXPECT_EQ(app->m_LoadStep, 1);
    EXPECT_EQ(app->m_DevW, 800);
    d.Update();
    EXPECT_EQ(app->m_LoadStep, 2);
    d.Render();
    d.Render();
    EXPECT_EQ(app->m_LoadStep, 2) << "the same size must not restart loading again";
    EXPECT_EQ(d.FinishLoading(), 24);
    EXPECT_EQ(app->m_Mode, 10);
    EXPECT_EQ(app->m_Row, 3);
    EXPECT_EQ(app->m_ArtScale, 2);
}

TEST(RenderScale, WindowWithoutAreaKeepsTheLastGoodScale) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    const float s = app->m_ScaleX;
    ASSERT_GT(s, 0.0f);
    for (auto size : {std::make_pair(0, 640), std::make_pair(480, 0), std::make_pair(0, 0)}) {
        d.SetWindowSize(size.first, size.second);
        d.Render();
        EXPECT_EQ(app->m_ScaleX, s);
        EXPECT_EQ(app->m_ScaleY, s);
        EXPECT_EQ(bb_Zorbel_jscrw, 360.0f);
        EXPECT_EQ(bb_Zorbel_jscrh, 480.0f);
        EXPECT_EQ(app->m_LoadStep, 0);
        d.MouseDown(100, 100);
        d.Update();
        EXPECT_EQ(app->m_TouchX[0], (int)(100 / s));
        d.MouseUp(100, 100);
        d.Update();
    }
    d.SetWindowSize(0, 0);  // back to the real window
    d.Render();
    EXPECT_EQ(app->m_LoadStep, 0);
}

TEST(RenderScale, FirstUpdateBeforeAnyRenderTakesPositionsOneToOne) {
    GameDriver d;
    d.Start();
    ASSERT_EQ(d.App()->m_ScaleX, 0.0f);
    d.MouseDown(100, 120);
    d.Update();
    EXPECT_EQ(d.App()->m_TouchX[0], 100);
    EXPECT_EQ(d.App()->m_TouchY[0], 120);
    EXPECT_EQ(d.App()->m_MouseX, 100);
}

namespace {

// Loads everything, then replaces the frame by the given records.
struct Replay {
    GameDriver d;
    c_MyApp* app;
    Replay() {
        d.StartAndLoad();
        app = d.App();
        app->m_Mode = 0;  // no screen redraws the list
        app->p_CLS2D(10, 200, 30, 1);
    }
};

bool Near(const int a[3], int r, int g, int b, int tol = 2) {
    return std::abs(a[0] - r) <= tol && std::abs(a[1] - g) <= tol && std::abs(a[2] - b) <= tol;
}

}  // namespace

TEST(Replay, EmptyListPresentsOnlyTheClearColour) {
    Replay t;
    t.d.Render();
    for (auto p : {std::make_pair(0, 0), std::make_pair(240, 320), std::make_pair(479, 639)}) {
        int px[3];
        t.d.Pixel(p.first, p.second, px);
        EXPECT_TRUE(Near(px, 10, 200, 30)) << p.first << "," << p.second << ": " << px[0] << " " << px[1] << " " << px[2];
    }
}

TEST(Replay, VirtualPointsMapToFourThirds) {
    Replay t;
    t.app->p_SetCol(250, 0, 0, 1);
    t.app->p_Rect(30, 30, 15, 15);  // device 40..60
    t.app->p_SetCol(0, 0, 250, 1);
    t.app->p_Oval(180, 300, 30, 15);  // device centre 240, 400; radii 40, 20
    t.d.Render();
    int px[3];
    t.d.Pixel(50, 50, px);
    EXPECT_TRUE(Near(px, 250, 0, 0)) << px[0] << " " << px[1] << " " << px[2];
    t.d.Pixel(37, 50, px);
    EXPECT_TRUE(Near(px, 10, 200, 30));
    t.d.Pixel(62, 50, px);
    EXPECT_TRUE(Near(px, 10, 200, 30));
    t.d.Pixel(240, 400, px);
    EXPECT_TRUE(Near(px, 0, 0, 250));
    t.d.Pixel(276, 400, px);
    EXPECT_TRUE(Near(px, 0, 0, 250));
    t.d.Pixel(284, 400, px);
    EXPECT_TRUE(Near(px, 10, 200, 30));
    t.d.Pixel(240, 416, px);
    EXPECT_TRUE(Near(px, 0, 0, 250));
    t.d.Pixel(240, 424, px);
    EXPECT_TRUE(Near(px, 10, 200, 30));
}

TEST(Replay, RenderWithoutUpdateShowsTheSamePicture) {
    Replay t;
    t.app->p_SetCol(250, 250, 0, 1);
    t.app->p_Rect(0, 0, 100, 100);
    t.d.Render();
    int a[3], b[3];
    t.d.Pixel(60, 60, a);
    t.d.Render();
    t.d.Pixel(60, 60, b);
    EXPECT_TRUE(Near(a, 250, 250, 0));
    EXPECT_TRUE(Near(b, 250, 250, 0));
    EXPECT_EQ(t.app->m_DrawCount, 15);
}

namespace {

// Draws recorded with the GL recorder, identified by their vertex colour.
const GLRecorder::Draw* DrawWithColour(const GLRecorder& rec, int r, int g, int b) {
    for (const GLRecorder::Draw& d : rec.draws) {
        for (const GLRecorder::Vertex& v : d.vertices) {
            if (v.r == r && v.g == g && v.b == b) return &d;
        }
    }
    return nullptr;
}

bool Additive(const GLRecorder::Draw& d) { return d.blending && d.blendSrc == GL_ONE && d.blendDst == GL_ONE; }

}  // namespace

TEST(Replay, BlendCodeThreeIsAdditiveOnlyForItsRecord) {
    Replay t;
    t.app->p_SetCol(100, 0, 0, 1);
    t.app->p_Rect(0, 0, 10, 10);
    t.app->m_Blend = 3;
    t.app->p_SetCol(0, 100, 0, 1);
    t.app->p_Rect(20, 0, 10, 10);
    t.app->m_Blend = 1;
    t.app->p_SetCol(0, 0, 100, 1);
    t.app->p_Rect(40, 0, 10, 10);
    GLRecorder rec;
    rec.windowWidth = 480;
    rec.windowHeight = 640;
    t.d.Render();
    const GLRecorder::Draw* red = DrawWithColour(rec, 100, 0, 0);
    const GLRecorder::Draw* green = DrawWithColour(rec, 0, 100, 0);
    const GLRecorder::Draw* blue = DrawWithColour(rec, 0, 0, 100);
    ASSERT_TRUE(red && green && blue);
    EXPECT_FALSE(Additive(*red));
    EXPECT_TRUE(Additive(*green));
    EXPECT_FALSE(Additive(*blue));
    EXPECT_NE(green, red);
    EXPECT_NE(green, blue);
}

TEST(Replay, ImagesScaleByTheInverseArtScaleAndEmptySlotsAreSkipped) {
    Replay t;
    ASSERT_EQ(t.app->m_ArtScale, 2);
    t.app->p_SetCol(0, 0, 0, 1);
    t.app->p_DrawImg(1, 90, 120, 2);  // pegs: 64 art pixels a frame at art scale 2
    t.app->p_DrawImg(40, 90, 120, 0);  // a slot that holds nothing
    t.app->p_DrawImg(150, 90, 120, 0);  // beyond the slots
    t.app->p_DrawImg(1, 90, 120, 500);  // a frame the image does not have
    GLRecorder rec;
    rec.windowWidth = 480;
    rec.windowHeight = 640;
    t.d.Render();
    // Clear rectangle plus the one peg.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    int textured = 0;
    for (const GLRecorder::Draw& d : rec.draws) {
        if (!d.texturing) continue;
        for (const GLRecorder::Vertex& v : d.vertices) {
            ++textured;
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
    }
    // One quad: four corners, or two triangles of three.
    ASSERT_TRUE(textured == 4 || textured == 6) << textured << " textured vertices";
    // A peg frame is 128 art pixels at art scale 2, so 64 virtual pixels,
    // centred on (90, 120): device 120 +- 42.67 and 160 +- 42.67.
    EXPECT_NEAR(minX, 120 - 128 / 3.0, 0.01);
    EXPECT_NEAR(maxX, 120 + 128 / 3.0, 0.01);
    EXPECT_NEAR(minY, 160 - 128 / 3.0, 0.01);
    EXPECT_NEAR(maxY, 160 + 128 / 3.0, 0.01);
}

namespace {

// Quads drawn in the recorded frame (each is six indices of GL_TRIANGLES).
int QuadsDrawn(const GLRecorder& rec) {
    int indices = 0;
    for (const GLRecorder::Draw& d : rec.draws) {
        if (d.mode == GL_TRIANGLES) indices += d.count;
    }
    return indices / 6;
}

// A list of three rectangles on screen in a 480 by 640 window, with a
// recorder that sees only what follows.
struct StillFrame : Replay {
    GLRecorder rec;
    StillFrame() {
        rec.windowWidth = 480;
        rec.windowHeight = 640;
        for (int i = 0; i < 3; ++i) {
            app->p_SetCol(50.0f * i, 100, 0, 1);
            app->p_Rect(20.0f * i, 10, 10, 10);
        }
        d.Render();
        rec.ClearLog();
        rec.loadIdentityCalls = 0;
    }
    bool Silent() const {
        return rec.draws.empty() && rec.clears.empty() && rec.swaps == 0 && rec.loadIdentityCalls == 0 &&
               rec.texImageCalls == 0 && rec.blendFuncCalls == 0;
    }
};

}  // namespace

TEST(FrameSkip, UnchangedFrameIssuesNoGlCallsAndNoSwap) {
    StillFrame t;
    for (int i = 0; i < 3; ++i) t.d.Render();
    EXPECT_TRUE(t.Silent()) << t.rec.draws.size() << " draws, " << t.rec.swaps << " swaps";
    // Rewriting the same records is no change either.
    t.app->p_CLS2D(10, 200, 30, 1);
    for (int i = 0; i < 3; ++i) {
        t.app->p_SetCol(50.0f * i, 100, 0, 1);
        t.app->p_Rect(20.0f * i, 10, 10, 10);
    }
    t.d.Render();
    EXPECT_TRUE(t.Silent());
    // A skipped render still counts toward the render rate: the picture on
    // screen is current.
    t.d.SetTimeMs(50000);
    t.d.Render();
    t.d.SetTimeMs(50020);  // 20 ms later: 1000 / 20 = 50 frames a second
    t.d.Render();
    EXPECT_TRUE(t.Silent());
    EXPECT_EQ(t.app->m_RenderLastMs, 50020);
    EXPECT_EQ(t.app->m_RenderFps, 50);
}

TEST(FrameSkip, SkippedFrameLeavesThePictureOnScreen) {
    Replay t;
    t.app->p_SetCol(50, 100, 0, 1);
    t.app->p_Rect(20, 10, 10, 10);  // device 26.7..40 by 13.3..26.7
    t.d.Render();
    t.d.Render();
    t.d.Render();
    int px[3];
    t.d.Pixel(33, 20, px);
    EXPECT_TRUE(Near(px, 50, 100, 0)) << px[0] << " " << px[1] << " " << px[2];
    t.d.Pixel(45, 20, px);
    EXPECT_TRUE(Near(px, 10, 200, 30)) << px[0] << " " << px[1] << " " << px[2];
}

TEST(FrameSkip, AnyChangeDrawsTheWholeFrameOnce) {
    struct Case {
        const char* what;
        void (*change)(c_MyApp*);
    };
    const Case cases[] = {
        {"one record's colour", [](c_MyApp* a) { a->m_DrawList[c_MyApp::kRecordFloats + 11] = 7; }},
        {"one record's position", [](c_MyApp* a) { a->m_DrawList[2 * c_MyApp::kRecordFloats + 1] += 0.5f; }},
        {"a record more", [](c_MyApp* a) { a->p_Rect(300, 300, 5, 5); }},
        {"a record less", [](c_MyApp* a) { a->m_DrawCount -= c_MyApp::kRecordFloats; }},
        {"the clear colour", [](c_MyApp* a) { a->m_ClsB = 31; }},
        {"a newly loaded image", [](c_MyApp* a) { a->p_LoadImg(40, String("parts"), 8, 8, 16, 1); }},
    };
    // Each change is made to the frame the previous case left on screen.
    StillFrame t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(t.app);
        const int records = t.app->m_DrawCount / c_MyApp::kRecordFloats;
        t.d.Render();
        EXPECT_EQ(t.rec.swaps, 1);
        // The clear rectangle plus every record, not just the changed one.
        EXPECT_EQ(QuadsDrawn(t.rec), 1 + records);
        t.rec.ClearLog();
        t.rec.loadIdentityCalls = 0;
        t.d.Render();
        EXPECT_TRUE(t.Silent()) << "the changed frame is drawn only once";
        t.rec.ClearLog();
    }
}

TEST(FrameSkip, ResizeStillReloadsAndRedraws) {
    StillFrame t;
    t.rec.windowWidth = 800;
    t.rec.windowHeight = 480;
    t.d.Render();
    EXPECT_EQ(t.rec.swaps, 1);
    EXPECT_EQ(t.app->m_LoadStep, 1);
    // 480 virtual pixels high fill the 480 window pixels (360 wide would
    // take 800 / 360 = 2.2): the smaller of the two is the scale.
    EXPECT_EQ(t.app->m_ScaleX, 1.0f);
    // The clear rectangle covers the new window: -1..801 by -1..481.
    float maxX = 0, maxY = 0;
    for (const GLRecorder::Draw& d : t.rec.draws) {
        for (const GLRecorder::Vertex& v : d.vertices) {
            maxX = std::max(maxX, v.x);
            maxY = std::max(maxY, v.y);
        }
    }
    EXPECT_EQ(maxX, 801.0f);
    EXPECT_EQ(maxY, 481.0f);
    EXPECT_EQ(QuadsDrawn(t.rec), 4);
    // The loader runs and draws its screen every update until it is done.
    t.rec.ClearLog();
    const int updates = t.d.FinishLoading();
    EXPECT_EQ(updates, 25);
    EXPECT_EQ(t.rec.swaps, 25);
    EXPECT_EQ(t.app->m_ArtScale, 2);
}
