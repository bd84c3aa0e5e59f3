// The fixture of the tests that drive the real program from outside: the
// X display to watch it on, a fresh folder holding the generated data, and
// the program with its window once a test has started it. SetUp fails the
// test at once when the display or the data folder is missing, so that no
// test waits thirty seconds for a window that cannot come.
#ifndef ZORBEL_TESTS_GAME_REAL_PROGRAM_H
#define ZORBEL_TESTS_GAME_REAL_PROGRAM_H

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "tests/game/x11_probe.h"

class RealProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Ok()) << screen_.Error();
        ASSERT_FALSE(folder_.Path().empty()) << "no temporary folder";
        struct stat st;
        ASSERT_EQ(stat(ZORBEL_DATA_DIR "/fonts", &st), 0) << "generated data folder missing: " ZORBEL_DATA_DIR;
    }

    zprobe::Screen screen_;
    zprobe::GameFolder folder_{ZORBEL_DATA_DIR};
    std::unique_ptr<zprobe::Process> game_;
    unsigned long win_ = 0;
};

#endif
