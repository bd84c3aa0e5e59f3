// Controls: virtual keys, the iCade, the latches, the pause button and menu,
// the sound setting and the rotating sound channels.
#include <gtest/gtest.h>

#include "tests/game/driver.h"

namespace {

// The arrow codes run left, up, right, down from 37 to 40; the tables in the PlayKey test use the
// same numbers without names.
const int kEscape = 27, kEnter = 13, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// A game running under the pause menu, loaded and in mode 10.
struct InGame {
    GameDriver d;
    c_MyApp* app;
    // StartAndLoad must run before App() is read, and BeginGame(2) then starts play, which the
    // pause tests check as mode 10 before relying on it.
    InGame() {
        d.StartAndLoad();
        app = d.App();
        d.BeginGame(2);
    }
    // Escape, held for one update and released for one.
    void OpenPause() {
        d.Tap(kEscape);
        // Let the panel slide to mid-screen.
        d.Frame(12);
    }
};

}  // namespace

TEST(PlayKey, KeyboardJoystickAndICadeSources) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    struct Case {
        int code, key;
    };
    // Each pair is a key code and the virtual key it must light whether or not iCade is on;
    // several codes share a virtual key (32 and 13 both give 10), and every code paired with 99
    // lights virtual key 99.
    const Case both[] = {{38, 0}, {37, 3}, {39, 5}, {40, 8}, {32, 10}, {13, 10}, {17, 11},
                         {16, 12}, {27, 99}, {46, 99}, {8, 99}, {265, 0}, {264, 3}, {266, 5},
                         {267, 8}, {256, 10}, {257, 11}, {258, 12}, {259, 13}, {263, 99}};
    const Case letters[] = {{87, 0}, {65, 3}, {68, 5}, {83, 8}, {90, 10}, {74, 10},
                            {88, 11}, {75, 11}, {67, 12}, {76, 12}, {86, 13}, {73, 13}};
    // Virtual keys read what the update shows of the keys, so each state is
    // looked at after an update.
    for (int icade = 0; icade <= 1; ++icade) {
        app->p_iCade(icade);
        for (const Case& c : both) {
            d.KeyDown(c.code);
            d.Update();
            EXPECT_EQ(app->p_PlayKey(c.key), 1) << "code " << c.code << " icade " << icade;
            d.KeyUp(c.code);
            d.Update();
            // The release is checked only after a further update, because a virtual key reflects
            // the key state as of the last update.
            EXPECT_EQ(app->p_PlayKey(c.key), 0) << "code " << c.code;
        }
        for (const Case& c : letters) {
            d.KeyDown(c.code);
            d.Update();
            EXPECT_EQ(app->p_PlayKey(c.key), icade ? 0 : 1) << "letter " << c.code << " icade " << icade;
            d.KeyUp(c.code);
            d.Update();
        }
    }
    app->p_iCade(0);
    // Virtual keys that no code in either table reaches, and 100 beyond them, read 0 with nothing
    // held.
    for (int k : {1, 2, 4, 14, 15, 16, 17, 100}) EXPECT_EQ(app->p_PlayKey(k), 0) << k;
}

TEST(PlayKey, ICadeLettersHoldVirtualButtons) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.Char('w');
    d.Frame();
    EXPECT_EQ(app->m_Keys[0], 0) << "letters are read only in iCade mode";
    app->p_iCade(1);
    EXPECT_EQ(bb_Zorbel_iCadeControls, 1);
    // 'w' presses entry 0, '?' is in neither letter string and must change nothing, and uppercase
    // 'U' presses entry 14, so a press letter counts in either case.
    d.Char('w');
    d.Char('?');
    d.Char('U');
    d.Frame();
    // A held iCade button is marked 2 in m_Keys, against 1 for a tap caught within one batch, as
    // the next test shows.
    EXPECT_EQ(app->m_Keys[0], 2);
    EXPECT_EQ(app->m_Keys[14], 2);
    EXPECT_EQ(app->p_PlayKey(0), 1);
    EXPECT_EQ(app->p_PlayKey(14), 0) << "no virtual key reads entry 14";
    d.Frame(3);
    EXPECT_EQ(app->m_Keys[0], 2) << "held until its release letter";
    d.Char('E');
    d.Frame();
    EXPECT_EQ(app->m_Keys[0], 0);
    EXPECT_EQ(app->p_PlayKey(0), 0);
    // Each pair of the table, both cases.
    const char* press = "WXADYUIOHJKL";
    const char* release = "EZQCTFMGRNPV";
    // Parallel to the two strings, so press[i] holds entry[i] and release[i] lets it go; for
    // example, 'O' holds 16 and 'G' frees it.
    const int entry[] = {0, 8, 3, 5, 13, 14, 15, 16, 10, 11, 12, 17};
    for (int i = 0; i < 12; ++i) {
        // Adding 32 turns each uppercase press letter into lowercase ('W' + 32 gives 'w'), while
        // the releases stay uppercase, so both cases of the table are exercised.
        d.Char(press[i] + 32);
        d.Frame();
        EXPECT_EQ(app->m_Keys[entry[i]], 2) << press[i];
        d.Char(release[i]);
        d.Frame();
        EXPECT_EQ(app->m_Keys[entry[i]], 0) << release[i];
    }
    // Pause or back through the iCade: entries 16 and 17.
    d.Char('o');
    d.Frame();
    EXPECT_EQ(app->p_PlayKey(99), 1);
    // In one batch 'g' frees entry 16 and 'l' holds entry 17, so virtual key 99 stays lit across
    // the hand-over from one pause entry to the other.
    d.Char('g');
    d.Char('l');
    d.Frame();
    EXPECT_EQ(app->p_PlayKey(99), 1);
    // Turning iCade off clears the held buttons.
    app->p_iCade(0);
    EXPECT_EQ(app->m_Keys[17], 0);
    EXPECT_EQ(bb_Zorbel_iCadeControls, 0);
}

// An iCade button pressed and released within one update (both letters in
// one batch) still acts once; the next batch lets it go.
TEST(PlayKey, ICadeTapWithinOneUpdateActsOnce) {
    GameDriver d;
    d.StartAndLoad();
    // Forty frames after loading bring the app to the title menu, where a down press changes
    // m_Difficulty.
    d.Frame(40);
    c_MyApp* app = d.App();
    app->m_Difficulty = 1;
    app->p_iCade(1);
    d.Char('x');  // down: entry 8, press and release together
    d.Char('z');
    d.Frame();
    // Press and release arrived in the same batch, so the entry reads 1 for one update instead of
    // 2.
    EXPECT_EQ(app->m_Keys[8], 1);
    d.Frame(3);
    // The single tap moved the difficulty exactly one step, from 1 to 2, and the entry has dropped
    // back to 0.
    EXPECT_EQ(app->m_Difficulty, 2);
    EXPECT_EQ(app->m_Keys[8], 0);
    d.Char('x');
    d.Char('z');
    d.Frame(4);
    EXPECT_EQ(app->m_Difficulty, 3);
    app->p_iCade(0);
}

TEST(Latches, KeyLatchHoldsWhileAnyGameKeyIsDown) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    app->m_KeyLatch = 1;
    d.KeyDown(kUp);
    d.Frame();
    EXPECT_EQ(app->m_KeyLatch, 1);
    // Enter goes down before Up is released, so no update sees every game key up at once.
    d.KeyDown(kEnter);
    d.KeyUp(kUp);
    d.Frame();
    EXPECT_EQ(app->m_KeyLatch, 1);
    d.KeyUp(kEnter);
    // F10 held alone counts as no game key down, so the latch clears even though a key is pressed.
    d.KeyDown(121);  // F10 is not a game key
    d.Frame();
    EXPECT_EQ(app->m_KeyLatch, 0);
    d.KeyUp(121);
}

TEST(Latches, TouchLatchClearsWhenNothingTouches) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    app->m_TouchLatch = 1;
    d.MouseDown(100, 100);
    d.Frame();
    EXPECT_EQ(app->m_TouchLatch, 1);
    // Releasing the only touch leaves nothing down, so the next update clears the latch.
    d.MouseUp(100, 100);
    d.Frame();
    EXPECT_EQ(app->m_TouchLatch, 0);
}

TEST(PauseMenu, EscapeOpensHoldingDoesNothingMoreSecondPressCloses) {
    InGame g;
    c_MyApp* app = g.app;
    ASSERT_EQ(app->m_Mode, 10);
    ASSERT_EQ(app->m_Paused, 0);
    g.d.KeyDown(kEscape);
    g.d.Frame();
    EXPECT_EQ(app->m_Paused, 1);
    EXPECT_EQ(app->m_PauseDir, 1);
    EXPECT_EQ(app->m_PauseSel, 0);
    // The Escape that opened the menu also sets the key latch, which is why holding it for 20 more
    // frames neither closes the menu nor reverses the slide.
    EXPECT_EQ(app->m_KeyLatch, 1);
    g.d.Frame(20);  // still held
    EXPECT_EQ(app->m_Paused, 1);
    EXPECT_EQ(app->m_PauseDir, 1);
    EXPECT_EQ(app->m_PauseY, 240 + 8) << "slides in by 24 until past mid-screen";
    g.d.KeyUp(kEscape);
    g.d.Frame();
    // The latch clears only once Escape is up; only after that can a second press act.
    EXPECT_EQ(app->m_KeyLatch, 0);
    EXPECT_EQ(app->m_Paused, 1);
    g.d.KeyDown(kEscape);
    g.d.Frame();
    // The second press reverses the slide, and the game stays paused until the panel has left.
    EXPECT_EQ(app->m_PauseDir, -1);
    EXPECT_EQ(app->m_Paused, 1);
    g.d.KeyUp(kEscape);
    g.d.Frame(20);
    EXPECT_EQ(app->m_Paused, 0);
    // After 20 frames the panel is above -32 and the game has resumed; m_GameOverFlag stays 0, so
    // closing the menu differs from quitting.
    EXPECT_LT(app->m_PauseY, -32);
    EXPECT_EQ(app->m_GameOverFlag, 0);
}

TEST(PauseMenu, PauseIconOpensByTouchOnce) {
    InGame g;
    c_MyApp* app = g.app;
    g.d.MouseDownVirtual(16, 16);
    g.d.Frame();
    EXPECT_EQ(app->m_Paused, 1);
    EXPECT_EQ(app->m_TouchLatch, 1);
    g.d.Frame(20);  // held on the icon: nothing else happens
    EXPECT_EQ(app->m_Paused, 1);
    EXPECT_EQ(app->m_PauseDir, 1);
    // MouseUp is given the same spot scaled by m_ScaleX and m_ScaleY, whereas MouseDownVirtual
    // takes the virtual point directly.
    g.d.MouseUp(16 * app->m_ScaleX, 16 * app->m_ScaleY);
    g.d.Frame();
    EXPECT_EQ(app->m_TouchLatch, 0);
}

TEST(PauseMenu, PortraitPanelAndButtonsWhereTheyBelong) {
    InGame g;
    c_MyApp* app = g.app;
    g.OpenPause();
    ASSERT_EQ(app->m_Landscape, 0);
    // 180 is half the 360-wide portrait view and serves as the panel's centre; y is wherever the
    // slide stopped, and every expected position is measured from these two values.
    const float h = 180, y = (float)app->m_PauseY;
    std::vector<DrawRecord> recs = g.d.Records();
    // The panel and the buttons come last in the frame: three bars, then
    // resume with its focus ring, quit, sound.
    ASSERT_GE(recs.size(), 7u);
    const DrawRecord* r = &recs[recs.size() - 7];
    EXPECT_TRUE(r[0].IsRect());
    EXPECT_EQ(r[0].x, h - 96);
    EXPECT_EQ(r[0].y, y - 92);
    EXPECT_EQ(r[0].w, 192.0f);
    EXPECT_EQ(r[1].x, h - 128);
    EXPECT_EQ(r[1].h, 160.0f);
    EXPECT_EQ(r[2].y, y + 84);
    EXPECT_TRUE(r[3].IsImage(97));
    EXPECT_EQ(r[3].frame, 3.0f);
    EXPECT_EQ(r[3].x, h);
    EXPECT_EQ(r[3].y, y);
    EXPECT_EQ(r[3].w, 2.0f);
    EXPECT_EQ(r[3].b, 250.0f);
    EXPECT_EQ(r[4].frame, 6.0f);  // focus ring on resume
    EXPECT_EQ(r[4].w, 2.5f);
    EXPECT_EQ(r[5].frame, 1.0f);
    // Quit sits at 84, which is 180 - 96, on the top bar's row and drawn in red; sound mirrors it
    // at 180 + 96 = 276 in green.
    EXPECT_EQ(r[5].x, 84.0f);
    EXPECT_EQ(r[5].y, y - 96);
    EXPECT_EQ(r[5].r, 255.0f);
    EXPECT_EQ(r[5].w, 2.0f);
    EXPECT_EQ(r[6].frame, 4.0f);
    EXPECT_EQ(r[6].x, 276.0f);
    EXPECT_EQ(r[6].g, 250.0f);
}

TEST(PauseMenu, LandscapePanel) {
    InGame g;
    c_MyApp* app = g.app;
    // The window becomes 800 by 480, and a render plus FinishLoading run before pausing, so
    // m_Landscape is 1 when the panel is drawn.
    g.d.SetWindowSize(800, 480);
    g.d.Render();
    g.d.FinishLoading();
    g.OpenPause();
    ASSERT_EQ(app->m_Landscape, 1);
    const float h = 400, y = (float)app->m_PauseY;  // 800 by 480 visible
    std::vector<DrawRecord> recs = g.d.Records();
    const DrawRecord* r = &recs[recs.size() - 7];
    EXPECT_EQ(r[0].x, h - 128);
    EXPECT_EQ(r[0].y, y - 64);
    EXPECT_EQ(r[1].w, 280.0f);
    EXPECT_EQ(r[1].h, 104.0f);
    EXPECT_EQ(r[2].y, y + 56);
    // In landscape the buttons sit 140 either side of 400, at 260 and 540, level with the top bar
    // at y - 64.
    EXPECT_EQ(r[5].x, h - 140);
    EXPECT_EQ(r[5].y, y - 64);
    EXPECT_EQ(r[6].x, h + 140);
}

TEST(PauseMenu, KeyboardFocusMovesAndQuits) {
    InGame g;
    c_MyApp* app = g.app;
    g.OpenPause();
    ASSERT_EQ(app->m_PauseSel, 0);
    struct Step {
        int key, sel;
    };
    // Each row is a tapped key and the focus it must leave: -1 is quit, 0 resume and 1 sound, as
    // the Enter below and the sound test show; Down returns focus to 0 from either side.
    const Step steps[] = {{kLeft, -1}, {kRight, 0}, {kUp, -1}, {kDown, 0}, {kRight, 1}, {kLeft, 0},
                          {kRight, 1}, {kDown, 0}, {kLeft, -1}};
    for (const Step& s : steps) {
        g.d.Tap(s.key);
        EXPECT_EQ(app->m_PauseSel, s.sel) << "after key " << s.key;
        EXPECT_EQ(app->m_Paused, 1);
    }
    // Holding a key moves the focus once.
    g.d.KeyDown(kRight);
    // Ten frames with Right held move the focus from -1 to 0 and no further.
    g.d.Frame(10);
    EXPECT_EQ(app->m_PauseSel, 0);
    g.d.KeyUp(kRight);
    g.d.Frame();
    g.d.Tap(kLeft);
    ASSERT_EQ(app->m_PauseSel, -1);
    g.d.KeyDown(kEnter);
    g.d.Frame();
    EXPECT_EQ(app->m_Paused, 0);
    EXPECT_EQ(app->m_GameOverFlag, 1);
    // Quitting sets the panel straight to -64 instead of sliding it out.
    EXPECT_EQ(app->m_PauseY, -64);
}

TEST(PauseMenu, EnterOnResumeSlidesOut) {
    InGame g;
    c_MyApp* app = g.app;
    g.OpenPause();
    g.d.Tap(kEnter);
    EXPECT_EQ(app->m_PauseDir, -1);
    g.d.Frame(20);
    EXPECT_EQ(app->m_Paused, 0);
    EXPECT_EQ(app->m_GameOverFlag, 0);
}

// The speaker's frame: the first icon drawn in the sound button's green.
float SpeakerFrame(const std::vector<DrawRecord>& recs) {
    for (const DrawRecord& r : recs) {
        if (r.IsImage(97) && r.r == 50.0f && r.g == 250.0f && r.b == 50.0f) return r.frame;
    }
    // -1 means no green icon was found, and it never equals the 4 or 5 the tests expect.
    return -1.0f;
}

// The sound setting has two values whatever works the button: Enter on the
// ringed button and a touch both switch between on (1, speaker frame 4) and
// off (0, frame 5).
TEST(PauseMenu, SoundButtonSwitchesBetweenOnAndOffByKeysAndTouch) {
    InGame g;
    c_MyApp* app = g.app;
    g.OpenPause();
    ASSERT_EQ(app->m_Settings[5], 1);
    g.d.Tap(kRight);
    ASSERT_EQ(app->m_PauseSel, 1);
    for (int want : {0, 1, 0, 1}) {
        g.d.Tap(kEnter);
        EXPECT_EQ(app->m_Settings[5], want);
        EXPECT_EQ(app->m_Paused, 1);
        EXPECT_EQ(SpeakerFrame(g.d.Records()), want ? 4.0f : 5.0f) << "setting " << want;
    }
    // Focus is moved back to resume so that the touches below work regardless of the ring.
    g.d.Tap(kLeft);
    ASSERT_EQ(app->m_PauseSel, 0);
    const float soundX = 276.0f;
    for (int want : {0, 1, 0}) {
        // 276 is the sound button's portrait x, and PauseY - 96 is the row it shares with quit.
        g.d.ClickVirtual(soundX, (float)app->m_PauseY - 96);
        EXPECT_EQ(app->m_Settings[5], want) << "touch";
        EXPECT_EQ(app->m_Paused, 1);
        // An extra frame ensures the records read were drawn after the touch.
        g.d.Frame();
        EXPECT_EQ(SpeakerFrame(g.d.Records()), want ? 4.0f : 5.0f) << "setting " << want;
    }
}

TEST(PauseMenu, TouchQuitEndsTheGame) {
    InGame g;
    c_MyApp* app = g.app;
    g.OpenPause();
    g.d.MouseDownVirtual(84, (float)app->m_PauseY - 96);
    g.d.Frame();
    EXPECT_EQ(app->m_Paused, 0);
    EXPECT_EQ(app->m_GameOverFlag, 1);
    EXPECT_EQ(app->m_PauseY, -64);
    // Quitting stopped the pause on this update, so the frame after it must draw no panel (image
    // 97, frame 3).
    g.d.Frame();
    // From the next update on the overlay is not drawn any more.
    bool panel = false;
    for (const DrawRecord& r : g.d.Records()) {
        if (r.IsImage(97) && r.frame == 3.0f) panel = true;
    }
    EXPECT_FALSE(panel);
}

TEST(SoundEffects, TwentyFiveEffectsRotateThroughTwentyFourChannels) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    app->m_SfxChan = 0;  // as after creation
    for (int i = 1; i <= 25; ++i) {
        app->p_PlaySFX(98, 1, 0.5f, 0);
        // Each call advances the channel before playing, so from 0 the first effect uses 1; the
        // 24th wraps to 0 and the 25th reaches 1 again, giving i - 24.
        const int want = i <= 23 ? i : i - 24;
        EXPECT_EQ(app->m_SfxChan, want) << "effect " << i;
        EXPECT_EQ(d.ChannelState(want), 1) << "effect " << i;
        // The chosen channel holds the sample of effect slot 98.
        EXPECT_EQ(bb_audio_device->channels[want].sample, app->m_Sfx[98]->m_sample);
    }
    // Channels 24 and up are never used by effects.
    for (int ch = 24; ch < 33; ++ch) EXPECT_EQ(d.ChannelState(ch), 0);
}

TEST(SoundEffects, SoundOffPlaysNothingAndDoesNotRotate) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    // All 33 channels are stopped first so that sounds left from loading cannot count as played.
    for (int ch = 0; ch < 33; ++ch) bb_audio_device->StopChannel(ch);
    app->m_Settings[5] = 0;
    int chan = app->m_SfxChan;
    app->p_PlaySFX(98, 1, 1, 0);
    EXPECT_EQ(app->m_SfxChan, chan);
    for (int ch = 0; ch < 33; ++ch) EXPECT_EQ(d.ChannelState(ch), 0);
    app->m_Settings[5] = 1;
    chan = app->m_SfxChan;
    app->p_PlaySFX(98, 1, 1, 0);
    // With m_Settings[5] back at 1, one effect moves the rotation one step, modulo 24.
    EXPECT_EQ(app->m_SfxChan, (chan + 1) % 24);
    EXPECT_EQ(d.ChannelState(app->m_SfxChan), 1);
}

TEST(SoundEffects, SlotsBeyondTheTableAreHarmless) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    const int chan = app->m_SfxChan;
    app->p_PlaySFX(50, 1, 1, 0);
    app->p_PlaySFX(100, 1, 1, 0);
    app->p_PlaySFX(-1, 1, 1, 0);
    // Each of slots 50, 100 and -1 must return without harm and still advance the rotation, so
    // three calls move it by three modulo 24.
    EXPECT_EQ(app->m_SfxChan, (chan + 3) % 24);
}

TEST(GameReset, LoadGameResetsTheGame) {
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    // Four hundred entries are marked so that the reset's upper bound is visible.
    for (int n = 0; n < 400; ++n) {
        app->m_Feedback[n] = 7;
        app->m_Guesses[n] = 3;
    }
    app->m_Paused = 1;
    app->m_Score = 50;
    app->m_GameOverFlag = 1;
    app->m_GameOverTimer = 12;
    app->m_Phase = 10;
    app->m_PegsPlaced = 2;
    app->p_LoadGame();
    EXPECT_EQ(app->m_Mode, 10);
    EXPECT_EQ(app->m_Paused, 0);
    EXPECT_EQ(app->m_Score, 0);
    EXPECT_EQ(app->m_GameOverFlag, 0);
    EXPECT_EQ(app->m_GameOverTimer, 0);
    EXPECT_EQ(app->m_Phase, 0);
    EXPECT_EQ(app->m_PegsPlaced, 0);
    for (int n = 0; n <= 100; ++n) {
        EXPECT_EQ(app->m_Feedback[n], 0);
        EXPECT_EQ(app->m_Guesses[n], 0);
    }
    EXPECT_EQ(app->m_Feedback[101], 7);
}
