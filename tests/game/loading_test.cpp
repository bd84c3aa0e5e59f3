// Assets: the art scale, the 25 loader steps from the generated data folder,
// missing files, sound file names, p_rstr and the loading screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/driver.h"

namespace {

struct ImageSlot {
    int slot;
    int frameW, frameH, frames;  // art scale 1
};

const ImageSlot kImages[] = {
    {97, 32, 32, 16},   {95, 64, 64, 19},   {94, 32, 32, 16},   {92, 64, 64, 2},    {93, 256, 256, 1},
    {91, 256, 256, 1},  {98, 256, 128, 1},  {96, 8, 8, 16},     {80, 64, 64, 64},   {1, 64, 64, 16},
    {5, 128, 128, 64},  {6, 128, 128, 64},  {7, 128, 128, 64},  {8, 128, 128, 64},  {9, 128, 128, 64},
};
const int kSounds[] = {1, 95, 98, 99, 2, 3, 4, 5};

// The badges, the test card and the direction pad, read when first drawn.
bool ReadWhenDrawn(int slot) { return slot == 80 || slot == 91 || slot == 94; }

}  // namespace

TEST(Loading, TwentyFiveUpdatesFillEverySlot) {
    GameDriver d;
    d.Start();
    c_MyApp* app = d.App();
    // Creation loads the loading screen's logo at once and starts the
    // loader; the font (the loading screen draws no text) is read at step 6.
    EXPECT_EQ(app->m_LoadStep, 1);
    EXPECT_NE(app->m_Img[93], nullptr);
    EXPECT_EQ(app->m_Img[90], nullptr);
    EXPECT_EQ(app->m_FontImg, 90);
    EXPECT_EQ(app->m_ClsA, 1.0f);
    d.Render();
    for (int n = 1; n <= 24; ++n) {
        d.Frame();
        ASSERT_EQ(app->m_LoadStep, n + 1) << "after update " << n;
        ASSERT_EQ(app->m_Img[90] != nullptr, n >= 6) << "after update " << n;
    }
    d.Frame();
    EXPECT_EQ(app->m_LoadStep, 0);
    EXPECT_EQ(app->m_ArtScale, 2);
    EXPECT_EQ(app->m_ArtInvScale, 0.5f);
    // The badge sheet and the direction pad, which no screen shows, and the
    // test card, which only the credits show, are read only when drawn.
    EXPECT_EQ(app->m_Img[80], nullptr);
    EXPECT_EQ(app->m_Img[91], nullptr);
    EXPECT_EQ(app->m_Img[94], nullptr);
    for (const ImageSlot& s : kImages) {
        SCOPED_TRACE(s.slot);
        if (ReadWhenDrawn(s.slot)) app->p_DrawImg(s.slot, 0, 0, 0);
        c_Image* img = app->m_Img[s.slot];
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(app->m_ImgInfo[3 * s.slot], 2 * s.frameW);
        EXPECT_EQ(app->m_ImgInfo[3 * s.slot + 1], 2 * s.frameH);
        EXPECT_EQ(app->m_ImgInfo[3 * s.slot + 2], s.frames);
        EXPECT_EQ(img->m_width, 2 * s.frameW);
        EXPECT_EQ(img->m_height, 2 * s.frameH);
        EXPECT_EQ(img->m_frames.Length(), s.frames);
        EXPECT_EQ(img->m_handleX, (float)s.frameW);  // centred handle
    }
    c_Image* font = app->m_Img[90];
    ASSERT_NE(font, nullptr);
    // Every character of the font: codes 32..0x17F (352), Cyrillic
    // U+0400..U+045F (96), Ґ ґ (2) and 11 punctuation marks.
    EXPECT_EQ(font->m_frames.Length(), 461);
    EXPECT_EQ(font->m_width, 32);
    EXPECT_EQ(app->m_ImgInfo[270], 7);
    EXPECT_EQ(app->m_ImgInfo[271], 10);
    EXPECT_EQ(app->m_ImgInfo[272], 461);
    for (int s : kSounds) {
        SCOPED_TRACE(s);
        ASSERT_NE(app->m_Sfx[s], nullptr);
        EXPECT_NE(app->m_Sfx[s]->m_sample, nullptr);
    }
    // Once finished it stays finished, and the screens run.
    d.Frame();
    EXPECT_EQ(app->m_LoadStep, 0);
    EXPECT_EQ(app->m_Mode, 1);
}

// The browser fetches most of the art once the first frame is up: while it
// is on its way the loader holds its step and the loading screen turns on;
// once it is in, the 25 steps run as ever.
TEST(Loading, TheLoaderWaitsWhileTheArtIsOnItsWay) {
    GameDriver d;
    d.Start();
    c_MyApp* app = d.App();
    d.Render();
    BBGame::_game->SetArtArriving(true);
    const int angle = app->m_SpinAngle;
    d.Frame(40);
    EXPECT_EQ(app->m_LoadStep, 1);
    EXPECT_EQ(app->m_SpinAngle, angle + 40 * 16) << "the loading screen turned at every update";
    EXPECT_EQ(app->m_DrawCount, 25 * 15) << "the loading screen, and nothing else";
    EXPECT_EQ(app->m_Img[97], nullptr) << "the first step's sheet is not read yet";
    EXPECT_NE(app->m_Img[90], nullptr) << "the font, which came first, is read while the loader waits";
    BBGame::_game->SetArtArriving(false);
    d.Frame(10);
    EXPECT_EQ(app->m_LoadStep, 11);
    BBGame::_game->SetArtArriving(true);
    d.Frame(5);
    EXPECT_EQ(app->m_LoadStep, 11);
    BBGame::_game->SetArtArriving(false);
    d.Frame(15);
    EXPECT_EQ(app->m_LoadStep, 0);
    d.Frame();
    EXPECT_EQ(app->m_Mode, 1);
    EXPECT_NE(app->m_Img[97], nullptr);
    EXPECT_NE(app->m_Img[9], nullptr) << "the last sheet";
}

// A sheet already in its slot is not read again: the loader's step that
// names the logo the start has read keeps it, and a window
// resized within its art scale runs the loader again over the same sheets;
// another art scale reads every sheet afresh.
TEST(Loading, SheetsAlreadyInTheirSlotsAreNotReadAgain) {
    GameDriver d;
    d.Start();
    c_MyApp* app = d.App();
    c_Image* logo = app->m_Img[93];
    ASSERT_NE(logo, nullptr);
    d.Render();
    d.FinishLoading();
    EXPECT_EQ(app->m_Img[93], logo) << "step 5 read the logo again";
    c_Image* font = app->m_Img[90];
    ASSERT_NE(font, nullptr);

    for (int slot : {80, 94}) app->p_DrawImg(slot, 0, 0, 0);  // sheets read when drawn
    std::vector<c_Image*> before;
    for (const ImageSlot& s : kImages) before.push_back(app->m_Img[s.slot]);
    const int loads = app->m_ImgLoads;
    d.SetWindowSize(1024, 768);  // art scale 2, as 480 by 640
    d.Render();
    ASSERT_EQ(app->m_LoadStep, 1);
    d.FinishLoading();
    EXPECT_EQ(app->m_ImgLoads, loads) << "nothing was read";
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(kImages[i].slot);
        EXPECT_EQ(app->m_Img[kImages[i].slot], before[i]);
    }
    EXPECT_EQ(app->m_Img[90], font);

    d.SetWindowSize(1600, 1200);  // art scale 4
    d.Render();
    d.FinishLoading();
    for (const ImageSlot& s : kImages) {
        SCOPED_TRACE(s.slot);
        if (ReadWhenDrawn(s.slot)) app->p_DrawImg(s.slot, 0, 0, 0);
        ASSERT_NE(app->m_Img[s.slot], nullptr);
        EXPECT_EQ(app->m_Img[s.slot]->m_width, 4 * s.frameW) << "read at the new scale";
    }
    ASSERT_NE(app->m_Img[90], nullptr);
    EXPECT_EQ(app->m_Img[90]->m_width, 64) << "the font's frames at art scale 4";
}

TEST(Loading, SheetsReadWhenFirstDrawnAreReadOnceAndAgainAfterAReload) {
    struct Sheet {
        int slot, width2, width4, frames;  // width at art scales 2 and 4
    };
    // Badges, test card, direction pad.
    const Sheet sheets[] = {{80, 128, 256, 64}, {91, 512, 1024, 1}, {94, 64, 128, 16}};
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.Frame(60);  // the title menu and a game-over overlay's worth of screens
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.slot);
        EXPECT_EQ(app->m_Img[s.slot], nullptr) << "nothing has drawn it";
        const int loads = app->m_ImgLoads;
        app->p_DrawImg(s.slot, 10, 10, 0);
        ASSERT_NE(app->m_Img[s.slot], nullptr);
        EXPECT_EQ(app->m_Img[s.slot]->m_width, s.width2);
        EXPECT_EQ(app->m_ImgLoads, loads + 1) << "the picture is known to have changed";
        app->p_DrawImg(s.slot, 20, 10, 0);
        EXPECT_EQ(app->m_ImgLoads, loads + 1) << "read once";
    }
    // A window of another art scale loads everything again: the sheets of
    // the old scale go, the new ones wait for their first draw.
    d.SetWindowSize(1600, 1200);
    d.Render();
    d.FinishLoading();
    EXPECT_EQ(app->m_ArtScale, 4);
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.slot);
        EXPECT_EQ(app->m_Img[s.slot], nullptr);
        app->p_DrawImg(s.slot, 10, 10, 0);
        ASSERT_NE(app->m_Img[s.slot], nullptr);
        EXPECT_EQ(app->m_Img[s.slot]->m_width, s.width4);
        EXPECT_EQ(app->m_Img[s.slot]->m_frames.Length(), s.frames);
    }
}

TEST(Loading, LoaderCallAfterTheEndKeepsZeroAndStillDraws) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    const int angle = app->m_SpinAngle;
    app->p_Loader();
    EXPECT_EQ(app->m_LoadStep, 0);
    EXPECT_EQ(app->m_SpinAngle, angle + 16);
    EXPECT_EQ(app->m_DrawCount, 25 * 15);
}

TEST(Loading, MissingFilesLeaveEmptySlotsAndNothingBreaks) {
    GameDriver::Options o;
    o.omit = {"pegs-hd.png", "sfx/003.wav", "common/icons-hd.png"};
    GameDriver d(o);
    d.StartAndLoad();
    c_MyApp* app = d.App();
    EXPECT_EQ(app->m_LoadStep, 0);
    EXPECT_EQ(app->m_Img[1], nullptr);
    EXPECT_EQ(app->m_Img[97], nullptr);
    EXPECT_EQ(app->m_Sfx[3], nullptr);
    EXPECT_NE(app->m_Img[5], nullptr);
    // The sizes are recorded anyway and still drive the hit tests.
    EXPECT_EQ(app->m_ImgInfo[3], 128);
    EXPECT_EQ(app->m_ImgInfo[4], 128);
    EXPECT_EQ(app->m_ImgInfo[5], 16);
    // A game draws pegs and the pause icon from the empty slots.
    d.BeginGame(2);
    d.Frame(5);
    EXPECT_EQ(app->m_Mode, 10);
    // Playing the empty sound slot plays nothing but still turns the channel.
    const int chan = app->m_SfxChan;
    app->p_PlaySFX(3, 1, 1, 0);
    EXPECT_EQ(app->m_SfxChan, (chan + 1) % 24);
    EXPECT_EQ(d.ChannelState(app->m_SfxChan), 0);
    app->p_PlaySFX(1, 1, 1, 0);
    EXPECT_EQ(d.ChannelState(app->m_SfxChan), 1);
}

TEST(Loading, ArtScaleFollowsTheWindowSize) {
    struct Case {
        int w, h, scale;
        float inv;
    };
    const Case cases[] = {
        {480, 640, 2, 0.5f}, {1024, 768, 2, 0.5f}, {1280, 720, 4, 0.25f}, {600, 600, 1, 1.0f},
        {630, 630, 1, 1.0f}, {631, 100, 2, 0.5f},  {100, 1231, 4, 0.25f}, {1230, 1230, 2, 0.5f},
    };
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        d.SetWindowSize(c.w, c.h);
        d.Render();  // the device takes the new size at its next frame
        app->p_Reload();
        EXPECT_EQ(app->m_ArtScale, c.scale);
        EXPECT_EQ(app->m_ArtInvScale, c.inv);
        // The logo loaded at once is the file of that scale.
        ASSERT_NE(app->m_Img[93], nullptr);
        EXPECT_EQ(app->m_Img[93]->m_width, 256 * c.scale);
        EXPECT_EQ(app->m_ImgInfo[3 * 93], 256 * c.scale);
        EXPECT_EQ(app->m_LoadStep, 1);
    }
}

TEST(Loading, SoundFileNamesHaveThreeDigits) {
    GameDriver::Options o;
    o.omit = {"none"};  // a folder of its own that the test may add to
    GameDriver d(o);
    namespace fs = std::filesystem;
    const fs::path sfx = fs::path(d.WorkDir()) / "data" / "sfx";
    fs::copy_file(fs::path(GameDriver::DataDir()) / "sfx" / "001.wav", sfx / "007.wav");
    fs::copy_file(fs::path(GameDriver::DataDir()) / "sfx" / "001.wav", sfx / "042.wav");
    d.StartAndLoad();
    c_MyApp* app = d.App();
    EXPECT_EQ(app->m_Sfx[7], nullptr);
    EXPECT_EQ(app->m_Sfx[42], nullptr);
    app->p_LoadSFX(7);
    app->p_LoadSFX(42);
    app->p_LoadSFX(43);
    EXPECT_NE(app->m_Sfx[7], nullptr);
    EXPECT_NE(app->m_Sfx[42], nullptr);
    EXPECT_EQ(app->m_Sfx[43], nullptr);
    // Numbers beyond the slots are ignored rather than written past the end.
    app->p_LoadSFX(123);
    app->p_LoadSFX(-1);
    app->p_LoadImg(100, String("pegs"), 64, 64, 16, 1);
    app->p_LoadFont(-1, String("fonts/editundo"), 7, 10);
    EXPECT_EQ(app->m_FontImg, 90);
}

TEST(Rstr, RightAlignsInWidth) {
    GameDriver::StartProgram();
    c_MyApp* app = new c_MyApp();
    struct Case {
        int value, width;
        const char* pad;
        const char* out;
        int n;
    };
    const Case cases[] = {
        {42, 5, " ", "   42", 6},   {123456, 3, "0", "456", 4},  {7, 0, "-", "-7", 1},
        {-5, 4, "0", "00-5", 5},    {0, 1, " ", "0", 2},         {12, -2, "x", "x12", 1},
        {99, 2, "ab", "99", 3},     {5, 3, "ab", "ab5", 4},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(app->p_rstr(c.value, c.width, String(c.pad)) == String(c.out))
            << c.value << " in " << c.width << " with '" << c.pad << "'";
        EXPECT_EQ(app->m_N, c.n);
    }
}

TEST(LoadingScreen, DrawsRingsBandLogoAndSpins) {
    GameDriver d;
    d.Start();
    d.Render();
    c_MyApp* app = d.App();
    d.Update();
    EXPECT_EQ(app->m_SpinAngle, 16);
    EXPECT_EQ(app->m_ClsR, 40.0f);
    EXPECT_EQ(app->m_ClsG, 40.0f);
    EXPECT_EQ(app->m_ClsB, 80.0f);
    EXPECT_EQ(app->m_ClsA, 1.0f);
    const float w = 360, h = 480, r = 360;
    const double rad = 3.14159265358979323846 / 180.0;
    // The rings keep clear of the logo's face: radius 0.25r, but at least
    // 110 + 0.02h (119.6 here, where 0.25r is 90).
    const double ring = 119.6;
    std::vector<DrawRecord> recs = d.Records();
    ASSERT_EQ(recs.size(), 25u);
    for (int i = 0; i <= 10; ++i) {
        const DrawRecord& back = recs[i];
        const double a = (16.0 + 180.0 + 16.0 * i) * rad;
        EXPECT_TRUE(back.IsOval());
        EXPECT_NEAR(back.x, 0.5 * w + ring * std::sin(a), 1e-3);
        EXPECT_NEAR(back.y, 0.5 * h - ring * std::cos(a), 1e-3);
        EXPECT_EQ(back.w, 8.0f);
        EXPECT_EQ(back.h, 8.0f);
        EXPECT_FLOAT_EQ(back.alpha, i / 10.0f);
        EXPECT_EQ(back.r, 250.0f);
        const DrawRecord& front = recs[14 + i];
        const double b = (16.0 + 16.0 * i) * rad;
        EXPECT_TRUE(front.IsOval());
        EXPECT_NEAR(front.x, 0.5 * w + ring * std::sin(b), 1e-3);
        EXPECT_NEAR(front.y, 0.5 * h - ring * std::cos(b), 1e-3);
        EXPECT_EQ(front.r, 50.0f);
        EXPECT_FLOAT_EQ(front.alpha, i / 10.0f);
    }
    EXPECT_TRUE(recs[11].IsOval());
    EXPECT_EQ(recs[11].x, 180.0f);
    EXPECT_EQ(recs[11].y, 240.0f);
    EXPECT_FLOAT_EQ(recs[11].w, 108.0f);
    EXPECT_EQ(recs[11].g, 255.0f);
    EXPECT_EQ(recs[11].b, 0.0f);
    EXPECT_FLOAT_EQ(recs[11].alpha, 0.8f);
    EXPECT_TRUE(recs[12].IsRect());
    EXPECT_EQ(recs[12].x, 0.0f);
    EXPECT_FLOAT_EQ(recs[12].y, 192.0f);
    EXPECT_EQ(recs[12].w, 360.0f);
    EXPECT_FLOAT_EQ(recs[12].h, 96.0f);
    EXPECT_EQ(recs[12].g, 160.0f);
    EXPECT_FLOAT_EQ(recs[12].alpha, 0.7f);
    EXPECT_TRUE(recs[13].IsImage(93));
    EXPECT_EQ(recs[13].x, 180.0f);
    EXPECT_FLOAT_EQ(recs[13].y, 230.4f);
    EXPECT_EQ(recs[13].alpha, 1.0f);
    EXPECT_EQ(recs[13].r, 255.0f);
    d.Update();
    EXPECT_EQ(app->m_SpinAngle, 32);
}
