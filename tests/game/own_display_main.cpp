// The main of the tests that watch the real program's window from outside
// (they find it, look at it, and press keys and click into it through the X
// server): each test process runs on an X server of its own, so these tests
// may run beside any other test, none of whose windows can then cover theirs
// or take their keys. Listing the tests needs no server.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/game/x11_probe.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    zprobe::PrivateDisplay display;
    if (!display.Ok()) {
        std::fprintf(stderr, "%s\n", display.Error().c_str());
        return 1;
    }
    return RUN_ALL_TESTS();
}
