// Short presses on the real program: zorbel runs under the X display in a
// window 1200 by 480 (a virtual screen of the same size, wide enough to show
// every column of the history strip) and gets XTEST mouse presses of 1 ms
// with 20 ms between them, four to a row, five rows; all twenty pegs must be
// placed, which shows as five judged columns in the strip (a lost or doubled
// press leaves a row open or closes it early, and the presses that follow
// during its reveal are ignored, so fewer columns would be judged).
#include "tests/game/x11_probe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#ifndef ZORBEL_EXE
#error "ZORBEL_EXE must name the zorbel executable"
#endif
#ifndef ZORBEL_DATA_DIR
#error "ZORBEL_DATA_DIR must name the generated data folder"
#endif

namespace {

using zprobe::Picture;

// Virtual pixels are window pixels in the 1200 by 480 window.
int Px(float virtualPixels) { return static_cast<int>(virtualPixels + 0.5f); }

// The menu's blue corner and its translucent side panel at the right.
bool ShowsMenu(const Picture& p) {
    return p.Near(Px(3), Px(3), {0, 0, 80}, 6) && p.Near(Px(1200 - 76), Px(235), {0, 0, 48}, 8);
}

bool ShowsGame(const Picture& p) { return p.Near(Px(8), Px(262), {140, 140, 100}, 8); }

using zprobe::WaitFor;

Picture Look(zprobe::Screen& screen, unsigned long win) {
    screen.Raise(win);
    zprobe::Sleep(0.05);
    return screen.Grab(win);
}

// Judged columns in the strip: runs of window columns holding pegs (below
// the labels), parted by at least 20 virtual pixels of bare strip. A
// column's guess pegs and its feedback pegs 24 to the right (12 apart) make
// one run; columns are 64 apart.
int JudgedColumns(const Picture& p) {
    int runs = 0, gap = 1000;
    for (int x = 0; x < p.width; ++x) {
        bool marked = false;
        for (int y = Px(214); y <= Px(266) && !marked; ++y) marked = !p.Near(x, y, {140, 140, 100}, 12);
        if (marked) {
            if (gap >= Px(20)) ++runs;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return runs;
}

TEST(ShortPresses, TwentyOneMillisecondPressesPlaceTwentyPegs) {
    zprobe::Screen screen;
    ASSERT_TRUE(screen.Ok()) << screen.Error();
    struct stat st;
    ASSERT_EQ(stat(ZORBEL_DATA_DIR "/fonts", &st), 0) << "generated data folder missing";
    zprobe::GameFolder folder(ZORBEL_DATA_DIR);
    const std::string conf = folder.WriteWaveConfig(folder.File("sound.wav"));
    zprobe::Process game(ZORBEL_EXE, folder.Path(), {"ALSOFT_CONF=" + conf}, folder.File("out.txt"));
    unsigned long win = screen.FindWindow(game.Pid(), 30);
    ASSERT_NE(win, 0ul) << "no window; output:\n" << game.Output();
    screen.Move(win, 0, 600);
    screen.Resize(win, 1200, 480);
    int ww = 0, wh = 0;
    ASSERT_TRUE(WaitFor(5, [&] { return screen.Size(win, &ww, &wh) && ww == 1200 && wh == 480; }));
    ASSERT_TRUE(WaitFor(30, [&] { return ShowsMenu(Look(screen, win)); })) << game.Output();
    zprobe::Sleep(0.8);  // the menu has slid in

    // Return starts a game at the default difficulty (12 rows).
    for (int attempt = 0; attempt < 3 && !ShowsGame(Look(screen, win)); ++attempt) {
        ASSERT_TRUE(zprobe::PressIn(win, "Return", 0.1));
        WaitFor(2, [&] { return ShowsGame(Look(screen, win)); });
    }
    ASSERT_TRUE(ShowsGame(Look(screen, win))) << "no game started";
    ASSERT_EQ(JudgedColumns(Look(screen, win)), 0);

    // Pad origin (540, 300), pegs 60 apart. Each row is one xdotool run:
    // move, press, 1 ms, release, 20 ms, and so on.
    const int rows[5][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 0, 4, 8}, {2, 4, 6, 1}, {3, 5, 7, 0}};
    const std::string w = std::to_string(win);
    for (int r = 0; r < 5; ++r) {
        std::string args;
        for (int n : rows[r]) {
            args += "mousemove --window " + w + " " + std::to_string(Px(540 + 60 * (n % 3))) + " " +
                    std::to_string(Px(300 + 60 * (n / 3))) + " mousedown 1 sleep 0.001 mouseup 1 sleep 0.02 ";
        }
        screen.Raise(win);
        ASSERT_TRUE(zprobe::Xdo(args));
        // The reveal of a row takes 119 updates (2 s, longer on a busy
        // machine); the row's column shows once it is over, and from that
        // update on the pad takes the next row's presses.
        int columns = 0;
        ASSERT_TRUE(WaitFor(12, [&] { return (columns = JudgedColumns(Look(screen, win))) == r + 1; }))
            << "row " << r + 1 << ": " << columns << " judged columns";
    }
    if (const char* dump = std::getenv("ZORBEL_DUMP_PICTURE")) {
        Picture p = Look(screen, win);
        FILE* f = std::fopen(dump, "wb");
        if (f) {
            std::fprintf(f, "P6\n%d %d\n255\n", p.width, p.height);
            for (uint32_t px : p.pixels) {
                unsigned char rgb[3] = {static_cast<unsigned char>(px >> 16), static_cast<unsigned char>(px >> 8),
                                        static_cast<unsigned char>(px)};
                std::fwrite(rgb, 1, 3, f);
            }
            std::fclose(f);
        }
    }
    screen.Close(win);
    EXPECT_TRUE(game.Wait(10));
}

}  // namespace
