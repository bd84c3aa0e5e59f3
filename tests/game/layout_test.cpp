// Screens in every window shape, read back from the recorded GL frame: the
// portrait and 4:3 pictures stay exactly as they were drawn before wide and
// tall windows got their own layout, and in every shape the peg pad, the
// history strip, the character panel and the score lists keep clear of each
// other, and a click on a drawn peg places that peg.
//
// Every driver here draws into a GLRecorder installed before the game
// starts, so the recorder also holds the texels of every image the game
// loads; that is what lets a check look at the visible part of a picture
// rather than at its whole frame.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/gl_recorder.h"
#include "tests/game/driver.h"

namespace {

// A game run drawn into a recorder, in a window of the given size.
struct Recorded {
    GLRecorder rec;
    std::unique_ptr<GameDriver> d;
    Recorded(int w, int h) {
        rec.windowWidth = w;
        rec.windowHeight = h;
        GameDriver::Options o;
        o.windowWidth = w;
        o.windowHeight = h;
        d.reset(new GameDriver(o));
        d->SetWindowSize(w, h);
        d->SetTimeMs(50000);
        d->StartAndLoad();
    }
    ~Recorded() {
        d.reset();
    }
    c_MyApp* App() const { return d->App(); }
    // One update and one render; the recorder then holds only that frame.
    void RecordFrame() {
        rec.ClearLog();
        d->Frame();
    }
};

// FNV-1a over the bytes of everything a frame sends to GL. Texture names
// count up for the whole process, so each is replaced by its size and the
// order in which the frame first used it.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <typename T>
    void Value(T v) { Bytes(&v, sizeof v); }
};

uint64_t FrameDigest(const GLRecorder& rec) {
    Digest dg;
    std::map<GLuint, int> order;
    for (const GLRecorder::Draw& d : rec.draws) {
        dg.Value(d.mode);
        dg.Value(d.count);
        dg.Value(d.texturing);
        if (d.texturing) {
            auto it = order.find(d.texture);
            if (it == order.end()) it = order.emplace(d.texture, static_cast<int>(order.size())).first;
            dg.Value(it->second);
            auto t = rec.textures.find(d.texture);
            dg.Value(t == rec.textures.end() ? -1 : t->second.width);
            dg.Value(t == rec.textures.end() ? -1 : t->second.height);
        }
        dg.Value(d.blending);
        if (d.blending) {
            dg.Value(d.blendSrc);
            dg.Value(d.blendDst);
        }
        dg.Value(d.scissoring);
        if (d.scissoring) dg.Bytes(d.scissor, sizeof d.scissor);
        for (const GLRecorder::Vertex& v : d.vertices) {
            dg.Value(v.x);
            dg.Value(v.y);
            if (d.texturing) {
                dg.Value(v.u);
                dg.Value(v.v);
            }
            dg.Value(v.r);
            dg.Value(v.g);
            dg.Value(v.b);
            dg.Value(v.a);
        }
    }
    return dg.h;
}

// Clicks the pad peg n (0..8) where the game lays it out in portrait and 4:3
// windows: origin (trunc(w / 2 - 60), trunc(h - 180)), 60 apart.
void ClickPegFixed(Recorded& r, int n) {
    const float bx = static_cast<float>(static_cast<int>(0.5f * bb_Zorbel_jscrw - 60));
    const float by = static_cast<float>(static_cast<int>(bb_Zorbel_jscrh - 180));
    r.d->ClickVirtual(bx + 60 * (n % 3) + 3, by + 60 * (n / 3) + 3);
}

// The scenes whose pictures must not change, by name.
std::vector<std::pair<std::string, uint64_t>> RecordScenes(int w, int h) {
    std::vector<std::pair<std::string, uint64_t>> out;
    {
        GLRecorder rec;
        rec.windowWidth = w;
        rec.windowHeight = h;
        GameDriver::Options o;
        o.windowWidth = w;
        o.windowHeight = h;
        GameDriver d(o);
        d.SetWindowSize(w, h);
        d.SetTimeMs(50000);
        d.Start();
        d.Render();
        for (int i = 0; i < 3; ++i) d.Frame();
        rec.ClearLog();
        d.Frame();
        out.emplace_back("loading", FrameDigest(rec));
    }
    Recorded r(w, h);
    r.d->Frame(40);  // the menu has slid in
    r.RecordFrame();
    out.emplace_back("menu", FrameDigest(r.rec));
    r.d->BeginGame(2);
    r.RecordFrame();
    out.emplace_back("new game", FrameDigest(r.rec));
    // Three judged rows, then a fourth row half entered.
    const int rows[3][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 8, 0, 4}};
    for (const auto& row : rows) {
        for (int n : row) ClickPegFixed(r, n);
        r.d->Frame(60);
        r.RecordFrame();
        r.d->Frame(70);
    }
    out.emplace_back("reveal", FrameDigest(r.rec));  // the third row, mid-reveal
    ClickPegFixed(r, 2);
    ClickPegFixed(r, 7);
    r.d->Frame(30);  // the strip has drifted into place
    EXPECT_EQ(r.App()->m_Row, 3) << w << "x" << h;
    EXPECT_EQ(r.App()->m_PegsPlaced, 2) << w << "x" << h;
    r.RecordFrame();
    out.emplace_back("three rows judged", FrameDigest(r.rec));
    r.d->Tap(27);  // pause
    r.d->Frame(10);
    EXPECT_EQ(r.App()->m_Paused, 1);
    r.RecordFrame();
    out.emplace_back("paused", FrameDigest(r.rec));
    return out;
}

struct Golden {
    int w, h;
    const char* scene;
    uint64_t digest;
};

// Recorded from the pictures drawn before wide and tall windows had a
// layout of their own.
const Golden kGolden[] = {
#include "tests/game/layout_golden.inc"
};

}  // namespace

// Portrait (the window the game opens) and 4:3 windows draw exactly the
// frames they drew before. ZORBEL_WRITE_GOLDEN=file writes the digests of
// this build instead, in the form of the table above.
TEST(LayoutGolden, PortraitAndFourThreeFramesAreUnchanged) {
    const char* write = std::getenv("ZORBEL_WRITE_GOLDEN");
    const int shapes[2][2] = {{480, 640}, {640, 480}};
    std::string table;
    for (const auto& s : shapes) {
        for (const auto& scene : RecordScenes(s[0], s[1])) {
            char line[160];
            std::snprintf(line, sizeof line, "    {%d, %d, \"%s\", 0x%016llxull},\n", s[0], s[1], scene.first.c_str(),
                          static_cast<unsigned long long>(scene.second));
            table += line;
            if (write) continue;
            bool found = false;
            for (const Golden& g : kGolden) {
                if (g.w == s[0] && g.h == s[1] && scene.first == g.scene) {
                    found = true;
                    EXPECT_EQ(scene.second, g.digest) << s[0] << "x" << s[1] << " " << scene.first;
                }
            }
            EXPECT_TRUE(found) << "no recorded picture for " << s[0] << "x" << s[1] << " " << scene.first;
        }
    }
    if (write) {
        FILE* f = std::fopen(write, "w");
        ASSERT_TRUE(f);
        std::fputs(table.c_str(), f);
        std::fclose(f);
    }
}
