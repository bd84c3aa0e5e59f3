// Application state and the update step: creation, input sampling, the
// latches, the debug line, suspension, the mode machine and the close key.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/game/driver.h"

// The app is built by hand after StartProgram, without OnCreate, so only the constructor's work is
// seen: every array at its length and the mode, scale, draw count and credit scroll still zero.
TEST(Creation, ConstructorAllocatesTheArraysAndZeroes) {
    GameDriver::StartProgram();
    c_MyApp* app = new c_MyApp();
    // Pairs each array's name with its measured and expected lengths, so a wrong length names the
    // array it belongs to.
    struct Len {
        const char* name;
        int got, want;
    };
    const Len lens[] = {
        {"Img", app->m_Img.Length(), 100},          {"ImgInfo", app->m_ImgInfo.Length(), 300},
        {"BadgeGot", app->m_BadgeGot.Length(), 256}, {"Keys", app->m_Keys.Length(), 20},
        {"Settings", app->m_Settings.Length(), 25},  {"Scores", app->m_Scores.Length(), 150},
        {"ChanMap", app->m_ChanMap.Length(), 33},    {"DrawList", app->m_DrawList.Length(), 37500},
        {"TouchDown", app->m_TouchDown.Length(), 10}, {"TouchX", app->m_TouchX.Length(), 10},
        {"TouchY", app->m_TouchY.Length(), 10},      {"Sfx", app->m_Sfx.Length(), 100},
        {"PegPulse", app->m_PegPulse.Length(), 10},  {"Guesses", app->m_Guesses.Length(), 400},
        {"PegArt", app->m_PegArt.Length(), 10},      {"Code", app->m_Code.Length(), 4},
        {"Feedback", app->m_Feedback.Length(), 400},
    };
    for (const Len& l : lens) EXPECT_EQ(l.got, l.want) << l.name;
    EXPECT_EQ(app->m_Mode, 0);
    EXPECT_EQ(app->m_ScaleX, 0.0f);
    EXPECT_EQ(app->m_DrawCount, 0);
    EXPECT_EQ(app->m_CreditScroll, 0.0f);
    // ASSERT stops at the first non-zero entry, so a dirty draw list gives one failure instead of
    // up to 37500.
    for (int i = 0; i < 37500; ++i) ASSERT_EQ(app->m_DrawList[i], 0.0f);
}

// Start runs OnCreate; these are the values it installs before any loading step.
TEST(Creation, OnCreateInstallsDefaults) {
    GameDriver d;
    d.Start();
    c_MyApp* app = d.App();
    EXPECT_EQ(app->m_Mode, 1);
    EXPECT_EQ(bb_app__updateRate, 60);
    EXPECT_EQ(app->m_DevW, 480);
    EXPECT_EQ(app->m_DevH, 640);
    EXPECT_EQ(app->m_Difficulty, 2);
    EXPECT_EQ(app->m_MenuOffset, -32);
    EXPECT_EQ(app->m_Paused, 0);
    EXPECT_EQ(app->m_PauseDir, -1);
    EXPECT_EQ(app->m_PauseY, -64);
    EXPECT_EQ(app->m_Settings[5], 1);
    // Each of the 33 channel map entries begins mapped to its own channel number.
    for (int n = 0; n <= 32; ++n) EXPECT_EQ(app->m_ChanMap[n], n);
    EXPECT_EQ(app->m_LoadStep, 1);
    ASSERT_EQ(bb_Zorbel_CreditText.Length(), 39);
    EXPECT_TRUE(bb_Zorbel_CreditText[1] == String("A Game by"));
    EXPECT_TRUE(bb_Zorbel_CreditText[8] == String("Gorvan"));
    EXPECT_TRUE(bb_Zorbel_CreditText[18] == String("Font : EditUndo"));
    EXPECT_TRUE(bb_Zorbel_CreditText[30] == String("using FLStudio,"));
    EXPECT_TRUE(bb_Zorbel_CreditText[38] == String("End"));
    EXPECT_EQ(bb_Zorbel_MostImgs, 32);
    EXPECT_EQ(bb_Zorbel_rawscrw, 640.0f);
    EXPECT_EQ(bb_Zorbel_rawscrh, 480.0f);
}

// Two forced sweeps, one after each update, must leave the marked score, the draw list, the credit
// text and the loaded image and sound in place.
TEST(Creation, ArraysAndCreditTextSurviveCollection) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    app->m_Scores[3] = 77;
    gc_force_sweep = true;
    d.Frame();  // the collection after this update finishes a full cycle
    gc_force_sweep = true;
    d.Frame();
    EXPECT_EQ(app->m_Scores[3], 77);
    EXPECT_EQ(app->m_DrawList.Length(), 37500);
    ASSERT_EQ(bb_Zorbel_CreditText.Length(), 39);
    EXPECT_TRUE(bb_Zorbel_CreditText[38] == String("End"));
    ASSERT_NE(app->m_Img[97], nullptr);
    EXPECT_EQ(app->m_Img[97]->m_frames.Length(), 16);
    ASSERT_NE(app->m_Sfx[98], nullptr);
    EXPECT_NE(app->m_Sfx[98]->m_sample, nullptr);
}

TEST(Sampling, NothingTouchedLeavesPointsUpAndTheLatchClear) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    // The latch is set by hand so that an update with nothing pressed is seen to clear it.
    app->m_TouchLatch = 1;
    d.Frame();
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(app->m_TouchDown[n], 0);
        EXPECT_EQ(app->m_TouchX[n], -3717);
        EXPECT_EQ(app->m_TouchY[n], -3717);
    }
    EXPECT_EQ(app->m_Touching, 0);
    EXPECT_EQ(app->m_TouchLatch, 0);
}

// Window pixels are divided by the 1.3333 scale: the press at (40, 80) becomes (30, 60) in virtual
// pixels.
TEST(Sampling, MouseIsTouchPointZeroInVirtualPixels) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.MouseDown(40, 80);
    d.Frame();
    EXPECT_EQ(app->m_Touching, 1);
    EXPECT_EQ(app->m_TouchDown[0], 1);
    EXPECT_EQ(app->m_TouchX[0], 30);
    EXPECT_EQ(app->m_TouchY[0], 60);
    EXPECT_EQ(app->m_MouseX, 30);
    EXPECT_EQ(app->m_MouseWasDown, 1);
    d.MouseUp(40, 80);
    d.Frame();
    EXPECT_EQ(app->m_MouseWasDown, 0);
    EXPECT_EQ(app->m_TouchDown[0], 0);
}

// On the first update of a press the previous x is set equal to the current one (60 and 60), so a
// drag sees no jump from where the pointer rested; while held it lags one update (60 then 90).
TEST(Sampling, FirstUpdateOfAPressHasNoDragMovement) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.MouseMove(40, 100);
    d.Frame();
    EXPECT_EQ(app->m_MouseX, 30);
    d.MouseDown(80, 100);
    d.Frame();
    EXPECT_EQ(app->m_MouseX, 60);
    EXPECT_EQ(app->m_PrevMouseX, 60);
    d.MouseMove(120, 100);
    d.Frame();
    EXPECT_EQ(app->m_MouseX, 90);
    EXPECT_EQ(app->m_PrevMouseX, 60);
    d.MouseUp(120, 100);
    d.Frame();
    d.MouseMove(160, 100);
    d.Frame();
    EXPECT_EQ(app->m_PrevMouseX, 90) << "released: movement is carried over";
    EXPECT_EQ(app->m_MouseX, 120);
}

// With the last update at 100000 ms and the clock at 100020.5, 20 ms passed: 1000 / 20 gives 50,
// and the stored time is truncated to 100020. The second call sees 0 ms, which must leave the rate
// at 50; the averages 5 then 9 fit moving a tenth of the way toward 50 and truncating.
TEST(UpdateRate, MeasuredFromTheClockWithoutDividingByZero) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    app->m_UpdateFps = 0;
    app->m_UpdateFpsAvg = 0;
    app->m_UpdateLastMs = 100000;
    d.UpdateAtMs(100020.5);
    EXPECT_EQ(app->m_UpdateFps, 50);
    EXPECT_EQ(app->m_UpdateFpsAvg, 5);
    EXPECT_EQ(app->m_UpdateLastMs, 100020);
    d.UpdateAtMs(100020.5);  // the clock did not move
    EXPECT_EQ(app->m_UpdateFps, 50);
    EXPECT_EQ(app->m_UpdateFpsAvg, 9);
    // The render measures its own rate the same way.
    app->m_RenderLastMs = 100000;
    app->m_RenderFps = 0;
    app->m_RenderFpsAvg = 0;
    d.Render();
    EXPECT_EQ(app->m_RenderFps, 50);
    EXPECT_EQ(app->m_RenderFpsAvg, 5);
    EXPECT_EQ(app->m_RenderLastMs, 100020);
    d.Render();
    EXPECT_EQ(app->m_RenderFps, 50);
    EXPECT_EQ(app->m_RenderFpsAvg, 9);
}

// Key 121 is the one the test name calls F10; each tap flips the debug flag.
TEST(DebugLine, F10TogglesIt) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    app->m_Mode = 0;  // no screen: only the debug line draws
    app->p_CLS2D(-3717, 0, 0, 0);
    d.Tap(121);
    EXPECT_EQ(bb_Zorbel_DebugMode, 1);
    // Each update appends "<fps>:<scale>,<scale>" at (16, jscrh - 16).
    app->p_CLS2D(-3717, 0, 0, 0);
    app->m_RenderFpsAvg = 59;
    d.Update();
    const std::string want = "59:1.3333333730697632,1.3333333730697632";
    std::vector<DrawRecord> recs = d.Records();
    int visible = 0;
    // Spaces are not drawn, so only characters above 32 make records.
    for (char c : want) visible += c > 32;
    ASSERT_EQ((int)recs.size(), visible);
    EXPECT_TRUE(recs[0].IsImage(90));
    EXPECT_EQ(recs[0].frame, (float)('5' - 32));
    EXPECT_EQ(recs[0].x, 16.0f);
    // The line's y is jscrh - 16 = 464; the glyph is drawn 5 lower.
    EXPECT_EQ(recs[0].y, 464.0f + 5.0f);
    EXPECT_EQ(recs[2].frame, (float)(':' - 32));
    d.Tap(121);
    EXPECT_EQ(bb_Zorbel_DebugMode, 0);
    app->p_CLS2D(-3717, 0, 0, 0);
    d.Update();
    EXPECT_EQ(app->m_DrawCount, 0);
}

// Suspending mid-game pauses it, shows the panel at 240, drops the update rate to 5, turns off
// iCade controls, clears held keys and writes the state file.
TEST(Suspension, DuringAGamePausesWithThePanelAtMidScreenAndSaves) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.BeginGame(2);
    app->p_iCade(1);
    app->m_Keys[3] = 2;
    std::remove(d.StatePath().c_str());
    d.Suspend();
    EXPECT_EQ(app->m_Paused, 1);
    EXPECT_EQ(app->m_PauseDir, 1);
    EXPECT_EQ(app->m_PauseY, 240);
    EXPECT_EQ(bb_app__updateRate, 5);
    EXPECT_EQ(bb_Zorbel_iCadeControls, 0);
    EXPECT_EQ(app->m_Keys[3], 0);
    EXPECT_FALSE(d.ReadStateFile().empty()) << "suspension writes the state file";
    // Updates requested while suspended are not delivered, so the pause panel cannot move.
    d.Update(3);  // not delivered while suspended
    // Resuming only restores the rate of 60; the game stays paused with the panel where it was.
    d.Resume();
    EXPECT_EQ(app->m_Paused, 1);
    EXPECT_EQ(app->m_PauseY, 240);
    EXPECT_EQ(bb_app__updateRate, 60);
    d.Frame();
    EXPECT_EQ(app->m_Paused, 1);
    EXPECT_EQ(app->m_PauseY, 240) << "the panel is already in place";
}

// In the menu, suspension zeroes the pause direction and position instead of pausing, yet still
// writes the state file.
TEST(Suspension, InTheMenuNothingIsPaused) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    ASSERT_EQ(app->m_Mode, 1);
    d.Suspend();
    EXPECT_EQ(app->m_Paused, 0);
    EXPECT_EQ(app->m_PauseDir, 0);
    EXPECT_EQ(app->m_PauseY, 0);
    EXPECT_FALSE(d.ReadStateFile().empty());
    d.Resume();
    EXPECT_EQ(app->m_Paused, 0);
    EXPECT_EQ(bb_app__updateRate, 60);
}

// The unchanged update time shows none of the five updates ran while suspended.
TEST(Suspension, NoUpdateWhileSuspended) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.Suspend();
    const int last = app->m_UpdateLastMs;
    d.Update(5);
    EXPECT_EQ(app->m_UpdateLastMs, last);
    d.Resume();
    d.Update();
    EXPECT_NE(app->m_UpdateLastMs, last);
}

// Start without loading, so the mode stays 11 through ten frames; it moves to 10 only on the first
// frame after loading finishes.
TEST(Modes, LoadingHoldsTheScreensBack) {
    GameDriver d;
    d.Start();
    d.Render();
    c_MyApp* app = d.App();
    app->m_Mode = 11;
    d.Frame(10);
    EXPECT_EQ(app->m_Mode, 11) << "no screen runs while loading";
    d.FinishLoading();
    EXPECT_EQ(app->m_Mode, 11);
    d.Frame();
    EXPECT_EQ(app->m_Mode, 10);
}

// Mode 2 turns back to mode 1 after a single update.
TEST(Modes, ModeTwoLastsOneUpdate) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    app->m_Mode = 2;
    d.Update();
    EXPECT_EQ(app->m_Mode, 1);
}

// Three frames slide the credits box in to 3; Escape closes it, and the slide then falls by one
// per update down to 0.
TEST(Modes, BackKeyClosesTheCreditsBoxAndConsumesThePress) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    ASSERT_EQ(app->m_Mode, 1);
    app->m_CreditsOpen = 1;
    d.Frame(3);
    EXPECT_EQ(app->m_CreditsSlide, 3);
    d.KeyDown(27);
    d.Update();
    EXPECT_EQ(app->m_CreditsOpen, 0);
    // Both latches are set so the same press is not taken again by the menu; the key latch holds
    // until the key is released.
    EXPECT_EQ(app->m_KeyLatch, 1);
    EXPECT_EQ(app->m_TouchLatch, 1);
    EXPECT_EQ(app->m_CreditsSlide, 2);
    EXPECT_EQ(app->m_Mode, 1);
    d.Frame(3);
    EXPECT_EQ(app->m_CreditsOpen, 0);
    EXPECT_EQ(app->m_KeyLatch, 1);
    EXPECT_EQ(app->m_CreditsSlide, 0);
    d.KeyUp(27);
    d.Frame();
    EXPECT_EQ(app->m_KeyLatch, 0);
}

// The threadsafe style runs the death test in a fresh run of the test program.
TEST(CloseKey, EndsTheProgramWithExitCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Key 432 must end the program inside Update with code 0; had Update returned, the body would
    // print and exit with 3.
    EXPECT_EXIT(
        {
            GameDriver d;
            d.StartAndLoad();
            d.KeyDown(432);
            d.Update();
            std::fprintf(stderr, "still running\n");
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}
