// A mouse player's screens stay as they were: a scripted mouse-only session
// (title menu, a whole game at difficulty 1 won on the second guess, the
// game-over overlay and the way back to the menu, at 640 by 480) is run with
// a fixed clock, and every update's display list is reduced to a checksum.
// The checksums are compared with golden/mouse_session.txt, the recording of
// this session. The two buttons drawn for keyboard and controller players
// (the help button on the title menu and the back button beside the pad,
// icon frames 11 and 13) are left out of the comparison, so the recording
// holds everything else a mouse player sees.
//
// To record the file again: ZORBEL_WRITE_GOLDEN=1 on this test, in a commit
// of its own that says what changed on screen and why.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/driver.h"

namespace {

const char* GoldenPath() { return ZORBEL_GOLDEN_DIR "/mouse_session.txt"; }

bool IsNewButton(const DrawRecord& r) { return r.IsImage(97) && (r.frame == 11.0f || r.frame == 13.0f); }

// FNV-1a over the bits of every field the replay reads.
uint64_t Checksum(const std::vector<DrawRecord>& recs, int* kept) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    *kept = 0;
    for (const DrawRecord& r : recs) {
        if (IsNewButton(r)) continue;
        ++*kept;
        for (float f : {r.kind, r.x, r.y, r.rot, r.w, r.h, r.frame, r.alpha, r.r, r.g, r.b, r.blend}) mix(f);
    }
    return h;
}

struct Session {
    GameDriver d;
    std::vector<std::string> lines;
    explicit Session(const GameDriver::Options& o) : d(o) {}
    void Note() {
        int kept = 0;
        uint64_t sum = Checksum(d.Records(), &kept);
        std::ostringstream line;
        line << lines.size() << " " << kept << " " << std::hex << sum;
        lines.push_back(line.str());
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            d.Frame();
            Note();
        }
    }
    void Click(float vx, float vy) {
        d.MouseDownVirtual(vx, vy);
        Frame();
        d.MouseUp(vx, vy);
        Frame();
    }
};

}  // namespace

TEST(MouseRecords, MouseOnlySessionDrawsWhatItDrewBefore) {
    GameDriver::Options o;
    o.windowWidth = 640;
    o.windowHeight = 480;
    Session s(o);
    s.d.StartAndLoad();
    c_MyApp* app = s.d.App();
    s.Frame(40);
    ASSERT_EQ(app->m_Mode, 1);
    // Difficulty 1 button (landscape: 0.2 w, 0.7 h).
    s.Click(0.2f * 640, 0.7f * 480);
    ASSERT_EQ(app->m_Mode, 10);
    ASSERT_EQ(app->m_Difficulty, 1);
    s.Frame();  // the game's first update draws the code
    ASSERT_EQ(app->m_Phase, 1);
    int code[4];
    for (int i = 0; i < 4; ++i) code[i] = app->m_Code[i];
    auto clickPeg = [&](int p) {
        int n = p - 1;
        s.Click(static_cast<float>(static_cast<int>(0.5f * 640 - 60) + 60 * (n % 3)),
                static_cast<float>(static_cast<int>(480 - 180) + 60 * (n / 3)));
    };
    // A first guess of one kind repeated, then the code.
    for (int i = 0; i < 4; ++i) clickPeg(code[0] % 9 + 1);
    ASSERT_EQ(app->m_Phase, 3);
    for (int i = 0; i < 130 && app->m_Phase != 1; ++i) s.Frame();
    for (int i = 0; i < 4; ++i) clickPeg(code[i]);
    for (int i = 0; i < 600 && app->m_Mode != 1; ++i) s.Frame();
    ASSERT_EQ(app->m_Mode, 1);
    EXPECT_EQ(app->m_Score, 225);
    s.Frame(40);

    if (std::getenv("ZORBEL_WRITE_GOLDEN")) {
        std::ofstream out(GoldenPath());
        for (const std::string& l : s.lines) out << l << "\n";
        SUCCEED() << "recorded " << s.lines.size() << " updates";
        return;
    }
    std::ifstream in(GoldenPath());
    ASSERT_TRUE(in.good()) << "missing " << GoldenPath();
    std::vector<std::string> golden;
    for (std::string l; std::getline(in, l);) golden.push_back(l);
    ASSERT_EQ(s.lines.size(), golden.size()) << "the session took a different number of updates";
    int mismatches = 0;
    for (size_t i = 0; i < golden.size(); ++i) {
        if (s.lines[i] != golden[i] && ++mismatches <= 5) {
            ADD_FAILURE() << "update " << i << ": got " << s.lines[i] << ", recorded " << golden[i];
        }
    }
    EXPECT_EQ(mismatches, 0);
}
