// The real program on its own private X display (run through
// scripts/with-xvfb.sh, so the keyboard layout can be changed without
// touching any other test's display): letter keys under French and German
// layouts, settings kept across a close and a restart, and a quiet exit.
#include "tests/game/real_program.h"
#include "tests/game/x11_probe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using zprobe::Px;
using zprobe::ShowsMenu;
using zprobe::ShowsGame;

using zprobe::Picture;

using zprobe::WaitFor;

// The sound button: the middle of its green, or false when it does not show.
bool FindSoundButton(const Picture& p, int* x, int* y) { return zprobe::SoundButtonPixels(p, x, y) >= 20; }

class HostEndToEnd : public RealProgramTest {
protected:
    void TearDown() override {
        if (std::system("setxkbmap us") != 0) {
        }
    }

    // Starts the game, waits for its title menu; the window stays at the
    // top left of the display.
    std::unique_ptr<zprobe::Process> Start(const std::string& log, unsigned long* win) {
        zprobe::Started started = zprobe::StartProgram(screen_, folder_, ZORBEL_EXE, log, 0);
        std::unique_ptr<zprobe::Process> game = std::move(started.process);
        *win = started.window;
        EXPECT_NE(*win, 0ul) << game->Output();
        if (!*win) return game;
        EXPECT_TRUE(WaitFor(30, [&] { return ShowsMenu(screen_.Grab(*win)); })) << "no menu: " << game->Output();
        zprobe::Sleep(1.0);  // the menu has slid in
        return game;
    }

    // Closes the window; the program ends normally, without complaints.
    void Close(zprobe::Process& game, unsigned long win) {
        screen_.Close(win);
        ASSERT_TRUE(game.Wait(15)) << "still running after the close button";
        EXPECT_EQ(game.ExitCode(), 0) << game.Output();
        EXPECT_EQ(game.Output().find("alc_cleanup"), std::string::npos) << game.Output();
        EXPECT_EQ(game.Output().find("device not closed"), std::string::npos) << game.Output();
    }

};

// In the title menu W moves the difficulty choice and Z starts a game; Y
// does nothing. Under each layout the key printed "z" starts a game, while
// the key in the US "z" place (printed "w" in French, "y" in German) does
// not.
TEST_F(HostEndToEnd, LetterKeysActByThePrintedLetter) {
    struct Case {
        const char* layout;
        const char* inZPlace;  // xdotool key name of the key in the US "z" place
    } cases[] = {{"fr", "w"}, {"de", "y"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        ASSERT_EQ(std::system((std::string("setxkbmap ") + c.layout).c_str()), 0) << "setxkbmap failed";
        unsigned long win = 0;
        auto game = Start(std::string("layout-") + c.layout, &win);
        ASSERT_NE(win, 0ul);
        ASSERT_TRUE(zprobe::PressIn(win, c.inZPlace, 0.1));
        zprobe::Sleep(1.0);
        EXPECT_TRUE(ShowsMenu(screen_.Grab(win))) << "the key printed " << c.inZPlace << " started a game";
        ASSERT_TRUE(zprobe::PressIn(win, "z", 0.1));
        EXPECT_TRUE(WaitFor(5, [&] { return ShowsGame(screen_.Grab(win)); })) << "the key printed z did nothing";
        Close(*game, win);
    }
}

// The sound button turns sound off; closing the window keeps that, and a
// restart reads it.
TEST_F(HostEndToEnd, SettingsSurviveACloseAndARestart) {
    const std::string state = folder_.File(".gorvanstate");
    {
        unsigned long win = 0;
        auto game = Start("first", &win);
        ASSERT_NE(win, 0ul);
        EXPECT_LT(zprobe::FileSize(state), 0) << "nothing is saved before the close";
        int bx = 0, by = 0;
        ASSERT_TRUE(FindSoundButton(screen_.Grab(win), &bx, &by)) << "no sound button on the menu";
        std::printf("sound button at %d, %d\n", bx, by);
        ASSERT_TRUE(zprobe::Click(win, bx, by, 0.12));
        zprobe::Sleep(0.5);
        Close(*game, win);
    }
    std::vector<std::string> fields = zprobe::StateFields(zprobe::ReadFile(state));
    ASSERT_EQ(fields.size(), 98u) << "saved on close";
    EXPECT_EQ(fields[5], "0") << "sound off";
    // Settings checksum: 10 * 64 + 11 * 64 + 12 * 10 with sound off.
    EXPECT_EQ(fields[25], "1464");
    {
        unsigned long win = 0;
        auto game = Start("second", &win);
        ASSERT_NE(win, 0ul);
        EXPECT_NE(game->Output().find("Settings Loaded"), std::string::npos) << game->Output();
        Close(*game, win);
    }
    fields = zprobe::StateFields(zprobe::ReadFile(state));
    ASSERT_EQ(fields.size(), 98u);
    EXPECT_EQ(fields[5], "0") << "still off after the restart";
}

}  // namespace
