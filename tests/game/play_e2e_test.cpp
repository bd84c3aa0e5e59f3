// Playing the real program without the mouse, watched from outside: zorbel
// runs under the X display in a fresh folder, gets real key presses and
// clicks (xdotool), and is read back from pictures of its window and from its
// state file. The test plays like a person: it reads each guess's feedback
// pegs off the history strip and keeps only the codes that fit.
#include "tests/game/code_player.h"
#include "tests/game/real_program.h"
#include "tests/game/x11_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace zplay;

// Right of the middle of the 1600 pixel wide test display.
const int kWindowLeft = 1100;

using zprobe::WaitFor;

class PlayEndToEnd : public RealProgramTest {
protected:

    // Starts the program and waits for the title menu.
    void Launch(const std::string& name) {
        zprobe::Started started = zprobe::StartProgram(screen_, folder_, ZORBEL_EXE, name, kWindowLeft);
        game_ = std::move(started.process);
        win_ = started.window;
        ASSERT_NE(win_, 0ul) << "no window; output:\n" << game_->Output();
        ASSERT_TRUE(WaitFor(30, [&] { return ShowsMenu(Look()); })) << "no menu; output:\n" << game_->Output();
        zprobe::Sleep(0.8);
    }

    void Quit() {
        screen_.Close(win_);
        ASSERT_TRUE(game_->Wait(15)) << "still running after the close button";
        EXPECT_EQ(game_->ExitCode(), 0) << game_->Output();
        game_.reset();
    }

    Picture Look() {
        screen_.Raise(win_);
        zprobe::Sleep(0.05);
        return screen_.Grab(win_);
    }

    // A key held until `effect` shows (zplay::Player::Press).
    bool Press(const std::string& key, const std::function<bool(const Picture&)>& effect, double wait = 1.5) {
        return zplay::Player(screen_, win_).Press(key, effect, wait);
    }

    // A whole game won at difficulty 1 (zplay::Player::WinGame): the number
    // of guesses used.
    int WinGame(bool arrows) { return zplay::Player(screen_, win_).WinGame(arrows); }

};

// Difficulty 1 scores (17 - guesses used) squared. The state file keeps the
// settings (25 and a checksum), the badges (8 words and a checksum), then per
// difficulty ten pairs of best and recent score and a checksum weighting best
// score i by i + 4 and recent score i by i + 3.
TEST_F(PlayEndToEnd, WinsByDigitsThenByArrowsAndEnter) {
    Launch("keys");
    const std::string statePath = folder_.File(".gorvanstate");
    int scores[2] = {0, 0};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "digits" : "arrows and Enter");
        const int guesses = WinGame(round == 1);
        ASSERT_GT(guesses, 0);
        scores[round] = (17 - guesses) * (17 - guesses);
        // The win: the game-over overlay, then the menu, and the score saved.
        ASSERT_TRUE(WaitFor(20, [&] { return ShowsMenu(Look()); })) << "menu did not return";
        std::vector<std::string> f;
        ASSERT_TRUE(WaitFor(5, [&] {
            f = zprobe::StateFields(zprobe::ReadFile(statePath));
            return f.size() >= 56 && f[36] == std::to_string(scores[round]);
        })) << "state: " << zprobe::ReadFile(statePath);
        const int best = std::max(scores[0], scores[1]);
        const int second = round == 0 ? 0 : std::min(scores[0], scores[1]);
        EXPECT_EQ(f[35], std::to_string(best)) << "best score 0 of difficulty 1";
        EXPECT_EQ(f[37], std::to_string(second)) << "best score 1";
        EXPECT_EQ(f[38], std::to_string(round == 0 ? 0 : scores[0])) << "recent score 1";
        const int sum = 4 * best + 3 * scores[round] + 5 * second + 4 * (round == 0 ? 0 : scores[0]);
        EXPECT_EQ(f[55], std::to_string(sum)) << "checksum of difficulty 1";
        zprobe::Sleep(0.5);
    }
    Quit();
}

// Undo on the real program: two pegs by digits, then the right mouse button
// and the X key each take one back; the credits beside the character go and
// the character looks as it did undressed; the strip stays empty; four pegs
// after that make a judged column.
TEST_F(PlayEndToEnd, UndoByRightClickAndKey) {
    Launch("undo");
    ASSERT_TRUE(Press("Return", ShowsGameInPlay, 3));
    zprobe::Sleep(0.4);
    const Picture bare = Look();
    ASSERT_EQ(Credits(bare), 0);
    auto panel = [](const Picture& p) {
        std::vector<uint32_t> out;
        for (int y = Px(10); y < Px(200); ++y)
            for (int x = Px(110); x < p.width; ++x) out.push_back(p.pixels[static_cast<size_t>(y) * p.width + x]);
        return out;
    };
    ASSERT_TRUE(Press("3", [](const Picture& p) { return Credits(p) == 1; }));
    ASSERT_TRUE(Press("6", [](const Picture& p) { return Credits(p) == 2; }));
    EXPECT_NE(panel(Look()), panel(bare)) << "the character wears two pieces";

    // Right click in an empty corner of the game screen.
    bool undone = false;
    for (int attempt = 0; attempt < 3 && !undone; ++attempt) {
        screen_.Raise(win_);
        ASSERT_TRUE(zprobe::Xdo("mousemove --window " + std::to_string(win_) + " " + std::to_string(Px(20)) + " " +
                                std::to_string(Px(450)) + " sleep 0.05 mousedown 3 sleep 0.12 mouseup 3"));
        undone = WaitFor(1.5, [&] { return Credits(Look()) == 1; });
    }
    ASSERT_TRUE(undone) << "right click took nothing back";
    EXPECT_TRUE(Credited(Look(), 0)) << "the first piece stays";
    ASSERT_TRUE(Press("x", [](const Picture& p) { return Credits(p) == 0; })) << "X took nothing back";
    zprobe::Sleep(0.3);
    const Picture after = Look();
    EXPECT_EQ(panel(after), panel(bare)) << "the character is undressed again";
    EXPECT_EQ(StripMarks(after), 0) << "nothing was judged";

    for (const char* d : {"9", "8", "7"}) ASSERT_TRUE(Press(d, [](const Picture&) { return true; }, 0.3));
    const int before = Credits(Look());
    ASSERT_TRUE(Press("1", [&](const Picture& p) { return Credits(p) == 4; })) << "credits: " << before;
    ASSERT_TRUE(WaitFor(15, [&] { return StripMarks(Look()) > 100; })) << "no judged column";
    Quit();
}

}  // namespace
