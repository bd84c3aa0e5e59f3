// A game that survives the real program going away, watched from outside
// under the X display: a row judged and two pegs placed, then the window
// closed (or the program sent SIGTERM, as at a logout); at the next start
// Enter continues it, and the history strip and the dressed character read
// back from the window are the ones shown before.
#include "tests/game/code_player.h"
#include "tests/game/x11_probe.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zplay;
using zprobe::WaitFor;

// The history strip (virtual y 204 to 268, the whole width) and the
// character panel with the credits beside it (x from 110, y 10 to 200), as
// pixels of the 480 by 640 window.
std::vector<uint32_t> Region(const Picture& p, int left, int top, int bottom) {
    std::vector<uint32_t> out;
    for (int y = Px(top); y < Px(bottom) && y < p.height; ++y)
        for (int x = Px(left); x < p.width; ++x) out.push_back(p.pixels[static_cast<size_t>(y) * p.width + x]);
    return out;
}
std::vector<uint32_t> Strip(const Picture& p) { return Region(p, 0, 204, 268); }
std::vector<uint32_t> Character(const Picture& p) { return Region(p, 110, 10, 200); }

class ResumeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Ok()) << screen_.Error();
        ASSERT_FALSE(folder_.Path().empty()) << "no temporary folder";
    }

    void Launch(const std::string& name) {
        const std::string conf = folder_.WriteWaveConfig(folder_.File(name + ".wav"));
        game_.reset(new zprobe::Process(ZORBEL_EXE, folder_.Path(), {"ALSOFT_CONF=" + conf}, folder_.File(name + ".txt")));
        win_ = screen_.FindWindow(game_->Pid(), 30);
        ASSERT_NE(win_, 0ul) << "no window; output:\n" << game_->Output();
        screen_.Move(win_, 1100, 0);
        ASSERT_TRUE(WaitFor(30, [&] { return ShowsMenu(Look()); })) << "no menu; output:\n" << game_->Output();
        zprobe::Sleep(0.8);
    }

    Picture Look() { return zprobe::Look(screen_, win_); }

    bool Press(const std::string& key, const std::function<bool(const Picture&)>& effect, double wait = 1.5) {
        return Player(screen_, win_).Press(key, effect, wait);
    }

    // A new game: one row judged (1 2 3 4), then two pegs placed (5, 6);
    // the strip and the character as they show once everything has settled.
    void PlayARowAndTwoPegs(Picture* shown) {
        ASSERT_TRUE(Press("Return", ShowsGame, 3));
        int exact = 0, kind = 0;
        Player(screen_, win_).EnterGuess({1, 2, 3, 4}, false, &exact, &kind);
        if (exact == 4) GTEST_SKIP() << "the first guess was the code";
        ASSERT_TRUE(Press("5", [](const Picture& p) { return Credits(p) == 1; }));
        ASSERT_TRUE(Press("6", [](const Picture& p) { return Credits(p) == 2; }));
        zprobe::Sleep(1.0);
        *shown = Look();
        ASSERT_GT(StripMarks(*shown), 100) << "a judged column";
    }

    // The next start: Enter on the title menu continues the game, which
    // shows the same strip and character.
    void ContinueAndCompare(const std::string& name, const Picture& before) {
        Launch(name);
        ASSERT_TRUE(Press("Return", ShowsGame, 3)) << "Enter did not continue";
        zprobe::Sleep(1.0);
        const Picture after = Look();
        EXPECT_EQ(Credits(after), 2) << "two pegs placed in the current row";
        EXPECT_TRUE(Strip(after) == Strip(before)) << "the history strip as it was";
        EXPECT_TRUE(Character(after) == Character(before)) << "the character as it was";
    }

    void Close() {
        screen_.Close(win_);
        ASSERT_TRUE(game_->Wait(15)) << "still running after the close button";
        EXPECT_EQ(game_->ExitCode(), 0) << game_->Output();
    }

    zprobe::Screen screen_;
    zprobe::GameFolder folder_{ZORBEL_DATA_DIR};
    std::unique_ptr<zprobe::Process> game_;
    unsigned long win_ = 0;
};

TEST_F(ResumeEndToEnd, ClosingTheWindowKeepsTheGame) {
    Launch("first");
    Picture before;
    PlayARowAndTwoPegs(&before);
    if (HasFatalFailure() || IsSkipped()) return;
    Close();
    ASSERT_GT(zprobe::FileSize(folder_.File(".gorvangame")), 0) << game_->Output();
    game_.reset();
    ContinueAndCompare("second", before);
    Close();
}

TEST_F(ResumeEndToEnd, SigtermKeepsTheGame) {
    Launch("first");
    Picture before;
    PlayARowAndTwoPegs(&before);
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_EQ(kill(game_->Pid(), SIGTERM), 0);
    ASSERT_TRUE(game_->Wait(15)) << "still running after SIGTERM";
    EXPECT_EQ(game_->ExitCode(), 0) << game_->Output();
    ASSERT_GT(zprobe::FileSize(folder_.File(".gorvangame")), 0) << game_->Output();
    game_.reset();
    ContinueAndCompare("second", before);
    Close();
}

}  // namespace
