// End to end on the real program: zorbel runs under the X display in a fresh
// folder holding the generated data, is driven by real input events
// (xdotool), and is checked from outside through window pictures, its
// standard output, the state file, the captured sound and its exit code.
#include "tests/game/real_program.h"
#include "tests/game/x11_probe.h"
#include "tests/game/text_helpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using zprobe::Px;
using zprobe::ShowsMenu;
using zprobe::ShowsGame;

using texts::Repeat;

using zprobe::Picture;
using zprobe::Rgb;

// Where the window is moved: right of the middle of the 1600 pixel wide
// test display.
const int kLeft = 1100;

// Pixels in the strip's lower band (under the column labels) that are not
// the strip's colour, and their horizontal extent.
void StripMarks(const Picture& p, int* count, int* extent) {
    int lo = p.width, hi = -1;
    *count = 0;
    for (int y = Px(214); y <= Px(266); ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (!p.Near(x, y, {140, 140, 100}, 12)) {
                ++*count;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
    }
    *extent = hi >= lo ? hi - lo + 1 : 0;
}

// The pause panel's orange body over the history strip's left end.
bool ShowsPause(const Picture& p) {
    Rgb c = p.At(Px(60), Px(250));
    return c.r > 170 && c.g > 90 && c.g < 170 && c.b < 80;
}

using zprobe::Look;
using zprobe::PressUntil;
using zprobe::WaitFor;

// The first game ends by quitting at difficulty 2 with score 0 (or, if the
// first guess happened to hit the code, with (13 - 1) squared = 144).
std::string StateAfterOneGame(int score) {
    std::string head = "0|0|0|0|0|1|0|0|0|0|64|64|10|" + Repeat("0|", 12) + "1469|" + Repeat("0|", 9) + Repeat("0|", 21);
    std::string block2 = std::to_string(score) + "|" + std::to_string(score) + "|" + Repeat("0|", 18) +
                         std::to_string(4 * score + 4 * score) + "|";
    return head + block2 + Repeat("0|", 21);
}

class EndToEnd : public RealProgramTest {};

TEST_F(EndToEnd, PlayQuitSaveRestartAndClose) {
    const std::string wav = folder_.File("first.wav");
    const std::string statePath = folder_.File(".gorvanstate");
    long quietFrom = 0, quietTo = 0, clicksFrom = 0, clicksTo = 0;

    {
        // Keep clear of the windows other tests open at the left and in the
        // middle of the screen.
        zprobe::Started started = zprobe::StartProgram(screen_, folder_, ZORBEL_EXE, "first", kLeft);
        zprobe::Process& game = *started.process;
        const unsigned long win = started.window;
        ASSERT_NE(win, 0ul) << "no window; output:\n" << game.Output();
        int w = 0, h = 0;
        ASSERT_TRUE(screen_.Size(win, &w, &h));
        ASSERT_EQ(w, 480);
        ASSERT_EQ(h, 640);

        // The title menu appears once loading has finished.
        ASSERT_TRUE(WaitFor(30, [&] { return ShowsMenu(Look(screen_, win)); }))
            << "menu never appeared; output:\n" << game.Output();
        zprobe::Sleep(1.0);  // slide-in done, nothing sounding
        quietFrom = zprobe::FileSize(wav);
        zprobe::Sleep(0.5);
        quietTo = zprobe::FileSize(wav);
        EXPECT_FALSE(zprobe::FileSize(statePath) > 0) << "nothing saves before a game ends";

        // Enter starts a game at the default difficulty.
        ASSERT_TRUE(zprobe::Xdo("mousemove --window " + std::to_string(win) + " 5 5"));
        ASSERT_TRUE(PressUntil(screen_, win, "Return", ShowsGame)) << "Enter did not start a game";
        zprobe::Sleep(0.3);
        int before = 0, extentBefore = 0;
        StripMarks(Look(screen_, win), &before, &extentBefore);
        EXPECT_EQ(before, 0) << "the strip starts empty";

        // Four pegs from the pad (origin 120, 300; 60 apart), clicked at their
        // window positions. After the reveal (about two seconds) the judged
        // row with its feedback pegs stands in the strip: guess pegs and, 24
        // virtual pixels to their right, the feedback pegs. On a loaded
        // machine a press can fall between two updates and go unseen; then
        // the row is still open and one more peg completes it.
        clicksFrom = zprobe::FileSize(wav);
        const int pegs[8][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 2}, {0, 1}, {2, 0}, {0, 2}, {1, 2}};
        auto clickPeg = [&](const int* peg) {
            screen_.Raise(win);
            bool ok = zprobe::Click(win, Px(120 + 60 * peg[0]), Px(300 + 60 * peg[1]), 0.12);
            zprobe::Sleep(0.15);
            return ok;
        };
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(clickPeg(pegs[i]));
        zprobe::Sleep(0.3);
        clicksTo = zprobe::FileSize(wav);

        int marks = 0, extent = 0;
        auto judgedRowShown = [&](double seconds) {
            return WaitFor(seconds, [&] {
                StripMarks(Look(screen_, win), &marks, &extent);
                return marks > 100 && extent >= Px(30);
            });
        };
        bool shown = judgedRowShown(8);
        for (int extra = 4; !shown && extra < 8; ++extra) {
            ASSERT_TRUE(clickPeg(pegs[extra]));
            shown = judgedRowShown(5);
        }
        EXPECT_TRUE(shown) << "no guess and feedback in the strip: " << marks << " pixels over " << extent;
        std::printf("strip after the first guess: %d marked pixels over %d px\n", marks, extent);

        // Escape opens the pause menu; its quit button (84, 152 once the
        // panel has slid in) ends the game.
        ASSERT_TRUE(PressUntil(screen_, win, "Escape", ShowsPause)) << "Escape did not open the pause menu";
        zprobe::Sleep(0.5);
        screen_.Raise(win);
        ASSERT_TRUE(zprobe::Click(win, Px(84), Px(152), 0.12));

        // The game-over overlay runs for 1.5 seconds, then the score is
        // recorded and saved and the menu returns.
        std::string state;
        ASSERT_TRUE(WaitFor(15, [&] {
            state = zprobe::ReadFile(statePath);
            return !state.empty();
        })) << "state file never written";
        zprobe::Sleep(0.2);
        state = zprobe::ReadFile(statePath);
        if (state != StateAfterOneGame(144)) EXPECT_EQ(state, StateAfterOneGame(0));
        EXPECT_TRUE(WaitFor(10, [&] { return ShowsMenu(Look(screen_, win)); })) << "menu did not return";

        // The window's close button ends the program normally.
        screen_.Close(win);
        ASSERT_TRUE(game.Wait(15)) << "still running after the close button";
        EXPECT_EQ(game.ExitCode(), 0) << game.Output();
        EXPECT_EQ(game.Output().find("Highscore"), std::string::npos) << "first start has no saved scores";
    }

    // The captured sound: silence while the menu idles, the peg clicks audible.
    zprobe::Wave wave;
    std::string error;
    ASSERT_TRUE(zprobe::ReadWave(wav, &wave, &error)) << error;
    EXPECT_GT(wave.rate, 0);
    EXPECT_LT(zprobe::PeakBetween(wave, quietFrom, quietTo), 0.01f) << "menu should be silent";
    float clickPeak = zprobe::PeakBetween(wave, clicksFrom, clicksTo);
    EXPECT_GT(clickPeak, 0.05f) << "peg clicks not audible";
    int bursts = zprobe::BurstsBetween(wave, clicksFrom, clicksTo, 0.02f, 0.05);
    EXPECT_GE(bursts, 2) << "separate clicks expected";
    std::printf("sound: %d Hz, %d channels; menu peak %.4f; clicks peak %.3f in %d bursts\n", wave.rate,
                wave.channels, zprobe::PeakBetween(wave, quietFrom, quietTo), clickPeak, bursts);

    // A restart reads the saved scores back.
    {
        zprobe::Started started = zprobe::StartProgram(screen_, folder_, ZORBEL_EXE, "second", kLeft);
        zprobe::Process& game = *started.process;
        const unsigned long win = started.window;
        ASSERT_NE(win, 0ul) << "no window on restart; output:\n" << game.Output();
        ASSERT_TRUE(WaitFor(20, [&] { return game.Output().find("Highscore 2 Loaded") != std::string::npos; }))
            << game.Output();
        const std::string out = game.Output();
        EXPECT_NE(out.find("Settings Loaded\n"), std::string::npos) << out;
        EXPECT_NE(out.find("Badges Loaded\n"), std::string::npos) << out;
        EXPECT_NE(out.find("Highscore 0 Loaded\n"), std::string::npos) << out;
        EXPECT_NE(out.find("Highscore 1 Loaded\n"), std::string::npos) << out;
        EXPECT_TRUE(WaitFor(30, [&] { return ShowsMenu(Look(screen_, win)); })) << "menu after restart";
        screen_.Close(win);
        ASSERT_TRUE(game.Wait(15)) << "still running after the close button";
        EXPECT_EQ(game.ExitCode(), 0) << game.Output();
    }
}

// The program opens its sound device at its first sound: a menu left alone
// holds none (no sound file from the wave backend), and the first peg's
// click opens it and is heard.
TEST_F(EndToEnd, SoundDeviceOpensAtTheFirstSound) {
    const std::string wav = folder_.File("lazy.wav");
    zprobe::Started started =
        zprobe::StartProgram(screen_, folder_, ZORBEL_EXE, "lazy", kLeft, {"ZORBEL_AUDIO_ALWAYS_ON="});
    zprobe::Process& game = *started.process;
    const unsigned long win = started.window;
    ASSERT_NE(win, 0ul) << "no window; output:\n" << game.Output();
    ASSERT_TRUE(WaitFor(30, [&] { return ShowsMenu(Look(screen_, win)); }))
        << "menu never appeared; output:\n" << game.Output();
    zprobe::Sleep(1.0);
    EXPECT_EQ(zprobe::FileSize(wav), -1) << "a sound device before any sound";

    ASSERT_TRUE(zprobe::Xdo("mousemove --window " + std::to_string(win) + " 5 5"));
    ASSERT_TRUE(PressUntil(screen_, win, "Return", ShowsGame)) << "Enter did not start a game";
    zprobe::Sleep(0.3);
    screen_.Raise(win);
    ASSERT_TRUE(zprobe::Click(win, Px(120), Px(300), 0.12));
    EXPECT_TRUE(WaitFor(10, [&] { return zprobe::FileSize(wav) > 44; })) << "no sound device after a click";
    // A second of silence pauses the device, which ends the wave file's
    // header; the window's close button then ends the program.
    zprobe::Sleep(2.0);
    screen_.Close(win);
    ASSERT_TRUE(game.Wait(15)) << "still running after the close button";
    EXPECT_EQ(game.ExitCode(), 0) << game.Output();

    zprobe::Wave wave;
    std::string error;
    ASSERT_TRUE(zprobe::ReadWave(wav, &wave, &error)) << error;
    const float peak = zprobe::PeakBetween(wave, 0, zprobe::FileSize(wav));
    EXPECT_GT(peak, 0.05f) << "the click that opened the device was not heard";
    std::printf("first sound: %d Hz, peak %.3f over %ld bytes\n", wave.rate, peak, zprobe::FileSize(wav));
}

}  // namespace
