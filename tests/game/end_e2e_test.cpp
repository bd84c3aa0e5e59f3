// How the real program ends when it is not closed by its window: SIGTERM and
// SIGHUP (a shutdown, a closed terminal) and a lost display (the X server gone,
// as at a logout) save what is unsaved, as the close button does; a start
// folder deleted under the running game is named once on standard error and
// play goes on. Watched from outside under the X display.
#include "tests/game/x11_probe.h"
#include "tests/scratch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using zprobe::Px;
using zprobe::ShowsMenu;

using zprobe::Picture;
using zprobe::WaitFor;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class EndEndToEnd : public ::testing::Test {
protected:
    // Starts the game in the folder and waits for its title menu.
    std::unique_ptr<zprobe::Process> Start(zprobe::Screen& screen, const std::string& log, unsigned long* win) {
        zprobe::Started started = zprobe::StartProgram(screen, folder_, ZORBEL_EXE, log, 0, {}, scratch::File(log + ".txt"));
        std::unique_ptr<zprobe::Process> game = std::move(started.process);
        *win = started.window;
        EXPECT_NE(*win, 0ul) << game->Output();
        if (!*win) return game;
        EXPECT_TRUE(WaitFor(30, [&] { return ShowsMenu(screen.Grab(*win)); })) << "no menu: " << game->Output();
        return game;
    }

    // Turns the sound off with the menu's speaker button, waiting for the
    // button to change its look (frame 5, sound off, has fewer green pixels).
    void TurnSoundOff(zprobe::Screen& screen, unsigned long win) {
        int bx = 0, by = 0, before = 0;
        ASSERT_TRUE(WaitFor(5, [&] { return (before = zprobe::SoundButtonPixels(screen.Grab(win), &bx, &by)) >= 20; }))
            << "no sound button on the menu";
        int x = 0, y = 0;
        bool changed = false;
        for (int attempt = 0; attempt < 3 && !changed; ++attempt) {
            ASSERT_TRUE(zprobe::Click(win, bx, by, 0.12));
            changed = WaitFor(3, [&] { return zprobe::SoundButtonPixels(screen.Grab(win), &x, &y) != before; });
        }
        ASSERT_TRUE(changed) << "the sound button did not change";
    }

    // The state file holds sound off (settings field 5) with its checksum:
    // 10 * 64 + 11 * 64 + 12 * 10 = 1464 (only 10, 11, 12 and 5 are set).
    void ExpectSoundOffSaved(const std::string& output) {
        std::vector<std::string> fields = zprobe::StateFields(zprobe::ReadFile(folder_.File(".gorvanstate")));
        ASSERT_EQ(fields.size(), 98u) << "no whole state saved; output:\n" << output;
        EXPECT_EQ(fields[5], "0") << "sound off";
        EXPECT_EQ(fields[25], "1464");
    }

    zprobe::GameFolder folder_{ZORBEL_DATA_DIR};
};

TEST_F(EndEndToEnd, EndSignalsSaveTheSettings) {
    zprobe::Screen screen;
    ASSERT_TRUE(screen.Ok()) << screen.Error();
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder_.File(".gorvanstate"));
        unsigned long win = 0;
        auto game = Start(screen, c.name, &win);
        ASSERT_NE(win, 0ul);
        TurnSoundOff(screen, win);
        EXPECT_LT(zprobe::FileSize(folder_.File(".gorvanstate")), 0) << "saved before the signal";
        ASSERT_EQ(kill(game->Pid(), c.signal), 0);
        ASSERT_TRUE(game->Wait(15)) << "still running after " << c.name;
        EXPECT_EQ(game->ExitCode(), 0) << game->Output();
        ExpectSoundOffSaved(game->Output());
    }
}

// A private X server of its own, killed under the running game.
TEST_F(EndEndToEnd, LostDisplaySavesAndEnds) {
    zprobe::PrivateDisplay display(1024, 768);
    ASSERT_TRUE(display.Ok()) << display.Error();
    std::unique_ptr<zprobe::Process> game;
    {
        zprobe::Screen screen;
        ASSERT_TRUE(screen.Ok()) << screen.Error();
        unsigned long win = 0;
        game = Start(screen, "lost", &win);
        ASSERT_NE(win, 0ul);
        TurnSoundOff(screen, win);
    }  // the test's own connection closes before the server goes
    EXPECT_LT(zprobe::FileSize(folder_.File(".gorvanstate")), 0) << "saved before the display went";
    ASSERT_EQ(kill(display.ServerPid(), SIGTERM), 0);
    ASSERT_TRUE(game->Wait(15)) << "still running without its display";
    EXPECT_EQ(game->ExitCode(), 0) << game->Output();
    EXPECT_NE(game->Output().find("zorbel: the connection to the display was lost (DISPLAY is '" + display.Name() +
                                  "'); saving and ending\n"),
              std::string::npos)
        << game->Output();
    ExpectSoundOffSaved(game->Output());
}

// The start folder (with its "data" link) deleted while the menu shows: the
// next resize reloads the pictures, which are gone; that is said once, with
// the folder's name, and the program keeps running and still closes.
TEST_F(EndEndToEnd, DeletedStartFolderIsNamedOnce) {
    zprobe::Screen screen;
    ASSERT_TRUE(screen.Ok()) << screen.Error();
    unsigned long win = 0;
    auto game = Start(screen, "deleted", &win);
    ASSERT_NE(win, 0ul);
    const std::string message = "zorbel: the data folder " + folder_.Path() +
                                "/data is gone; pictures and sounds cannot be loaded any more\n";
    std::error_code ec;
    std::filesystem::remove_all(folder_.Path(), ec);
    ASSERT_FALSE(ec) << ec.message();
    screen.Resize(win, 800, 700);
    ASSERT_TRUE(WaitFor(15, [&] { return game->Output().find(message) != std::string::npos; })) << game->Output();
    screen.Resize(win, 500, 600);
    int w = 0, h = 0;
    ASSERT_TRUE(WaitFor(5, [&] { return screen.Size(win, &w, &h) && w == 500 && h == 600; }));
    // Both reloads have run once the window has been drawn at its new size
    // for a while; the program is still there.
    zprobe::Sleep(2.0);
    ASSERT_TRUE(game->Running()) << game->Output();
    screen.Close(win);
    ASSERT_TRUE(game->Wait(15)) << "still running after the close button";
    EXPECT_EQ(game->ExitCode(), 0) << game->Output();
    EXPECT_EQ(Count(game->Output(), "data folder"), 1u) << game->Output();
}

}  // namespace
