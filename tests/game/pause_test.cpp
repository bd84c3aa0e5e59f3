// The pause menu over a running game: the game keeps running under it, its
// resume button acts on a click, and every sound effect reaches its channel
// with the rate, volume and pan it was played with.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/game/driver.h"

namespace {

const int kEscape = 27, kLeft = 37, kRight = 39;

// Pad button of peg kind p (1..9) in the portrait window (visible 360 by
// 480): origin (120, 300), buttons 60 apart.
float PegX(int p) { return 120.0f + 60 * ((p - 1) % 3); }
float PegY(int p) { return 300.0f + 60 * ((p - 1) / 3); }

struct Game {
    GameDriver d;
    c_MyApp* app;
    Game() {
        d.StartAndLoad();
        app = d.App();
        d.BeginGame(2);
    }
};

TEST(UnderThePause, GameKeepsJudgingAndTakingPegs) {
    Game g;
    c_MyApp* app = g.app;
    for (int p : {1, 2, 3}) g.d.ClickVirtual(PegX(p), PegY(p));
    // The fourth peg is judged in the update that places it; the next row
    // opens 119 updates later.
    g.d.MouseDownVirtual(PegX(4), PegY(4));
    g.d.Update();
    ASSERT_EQ(app->m_Phase, 3);
    g.d.MouseUp(0, 0);
    g.d.KeyDown(kEscape);
    g.d.Update();  // 1
    ASSERT_EQ(app->m_Paused, 1);
    g.d.KeyUp(kEscape);
    g.d.Update(117);  // 118
    EXPECT_EQ(app->m_Row, 0);
    EXPECT_EQ(app->m_Phase, 3);
    g.d.Update();  // 119
    EXPECT_EQ(app->m_Row, 1);
    EXPECT_EQ(app->m_Phase, 1);
    EXPECT_EQ(app->m_Paused, 1);
    EXPECT_NE(app->m_Feedback[0], 0) << "the row was judged under the overlay";

    // The pad under the panel still takes a peg.
    g.d.ClickVirtual(PegX(5), PegY(5));
    EXPECT_EQ(app->m_PegsPlaced, 1);
    EXPECT_EQ(app->m_Guesses[4], 5);
    EXPECT_EQ(app->m_Paused, 1);
}

TEST(PauseClicks, ResumeButtonSlidesThePanelOut) {
    Game g;
    c_MyApp* app = g.app;
    g.d.Tap(kEscape);
    g.d.Frame(12);
    // From -64 by 24 per update the panel stops at 248, past mid-screen (240).
    ASSERT_EQ(app->m_PauseY, 248);
    ASSERT_EQ(app->m_PauseDir, 1);
    g.d.MouseDownVirtual(180, 248);  // resume: (half the width, the panel's centre)
    g.d.Frame();
    EXPECT_EQ(app->m_PauseDir, -1);
    EXPECT_EQ(app->m_TouchLatch, 1);
    EXPECT_EQ(app->m_Paused, 1);
    g.d.MouseUp(0, 0);
    // Up by 24 per update from 248: still showing at -16 after 11 updates,
    // gone below -32 at the 12th.
    g.d.Frame(11);
    EXPECT_EQ(app->m_Paused, 1);
    g.d.Frame();
    EXPECT_EQ(app->m_Paused, 0);
    EXPECT_EQ(app->m_GameOverFlag, 0);
    EXPECT_EQ(app->m_Mode, 10);
}

// Each step plays exactly one effect; its channel is first set to values no
// effect uses, so only the effect's own rate, volume and pan can be read back.
TEST(EffectChannels, ChannelTakesRateVolumeAndPan) {
    struct Step {
        const char* what;
        int key;        // 0: a click on peg 5 instead
        float rate, volume;
    };
    const Step steps[] = {
        {"pause key", kEscape, 1.0f, 0.5f},
        {"focus to quit", kLeft, 0.8f, 0.5f},
        {"focus back to resume", kRight, 0.8f, 0.5f},
        {"focus to sound", kRight, 1.2f, 0.5f},
        {"peg tapped under the menu", 0, 1.0f, 1.0f},
    };
    Game g;
    c_MyApp* app = g.app;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int chan = app->m_ChanMap[(app->m_SfxChan + 1) % 24];
        const ALuint source = bb_audio_device->channels[chan].AL_Source();
        alSourcef(source, AL_PITCH, 1.7f);
        alSourcef(source, AL_GAIN, 0.25f);
        alSource3f(source, AL_POSITION, 3.0f, 4.0f, 5.0f);
        const int before = app->m_SfxChan;
        if (s.key) {
            g.d.Tap(s.key);
        } else {
            g.d.ClickVirtual(PegX(5), PegY(5));
        }
        ASSERT_EQ(app->m_SfxChan, (before + 1) % 24) << "one effect";
        ASSERT_EQ(app->m_ChanMap[app->m_SfxChan], chan);
        float pitch = 0, gain = 0, x = 9, y = 9, z = 9;
        alGetSourcef(source, AL_PITCH, &pitch);
        alGetSourcef(source, AL_GAIN, &gain);
        alGetSource3f(source, AL_POSITION, &x, &y, &z);
        EXPECT_FLOAT_EQ(pitch, s.rate);
        EXPECT_FLOAT_EQ(gain, s.volume);
        // Pan 0: straight ahead, (sin 0, 0, -cos 0).
        EXPECT_FLOAT_EQ(x, 0.0f);
        EXPECT_FLOAT_EQ(y, 0.0f);
        EXPECT_FLOAT_EQ(z, -1.0f);
    }
}

}  // namespace
