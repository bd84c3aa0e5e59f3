// Screens in every window shape, read back from the recorded GL frame: the
// portrait and 4:3 pictures match their recorded digests, and in every
// shape (wide and tall windows have layouts of their own) the peg pad, the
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
#include <cmath>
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
// `light` leaves out the character and badge pictures, whose large copies
// for big windows take seconds to decode and are not looked at.
struct Recorded {
    GLRecorder rec;
    std::unique_ptr<GameDriver> d;
    Recorded(int w, int h, bool light = false) {
        rec.windowWidth = w;
        rec.windowHeight = h;
        GameDriver::Options o;
        o.windowWidth = w;
        o.windowHeight = h;
        if (light) {
            for (const char* name : {"body", "hat", "top", "pants", "shoes", "BadgesA"}) {
                for (const char* suffix : {".png", "-hd.png", "-hd2.png"}) o.omit.push_back(std::string(name) + suffix);
            }
        }
        d.reset(new GameDriver(o));
        d->SetWindowSize(w, h);
        d->SetTimeMs(50000);
        d->StartAndLoad();
    }
    ~Recorded() {
        d.reset();
    }
    c_MyApp* App() const { return d->App(); }
    // One update and one render; the recorder then holds only that frame,
    // drawn in full even where it repeats the one before.
    void RecordFrame() {
        rec.ClearLog();
        d->ForgetShownFrame();
        d->Frame();
    }
};

// FNV-1a over every primitive a frame draws, in order, with the state it is
// drawn in: its vertices, texture, blending and scissor. Where the renderer
// cuts its batches does not count. Texture names count up for the whole
// process, so each is replaced by its size and the order in which the frame
// first used it. The dark backing of the feedback pegs in the history strip
// (colour 40, 40, 60), added after these pictures were first recorded, is
// left out, so that everything else is held to the old pictures.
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

bool FeedbackBacking(const GLRecorder::Draw& d, const GLRecorder::Vertex* v, size_t n) {
    if (d.texturing) return false;
    for (size_t i = 0; i < n; ++i) {
        if (v[i].r != 40 || v[i].g != 40 || v[i].b != 60 || v[i].a != 255) return false;
    }
    return true;
}

uint64_t FrameDigest(const GLRecorder& rec) {
    Digest dg;
    std::map<GLuint, int> order;
    for (const GLRecorder::Draw& d : rec.draws) {
        const size_t per = d.mode == GL_TRIANGLES ? 6 : d.mode == GL_LINES ? 2 : d.vertices.size();
        if (per == 0) continue;
        for (size_t i = 0; i + per <= d.vertices.size(); i += per) {
            const GLRecorder::Vertex* v = &d.vertices[i];
            if (FeedbackBacking(d, v, per)) continue;
            dg.Value(d.mode);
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
            for (size_t k = 0; k < per; ++k) {
                dg.Value(v[k].x);
                dg.Value(v[k].y);
                if (d.texturing) {
                    dg.Value(v[k].u);
                    dg.Value(v[k].v);
                }
                dg.Value(v[k].r);
                dg.Value(v[k].g);
                dg.Value(v[k].b);
                dg.Value(v[k].a);
            }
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
        d.ForgetShownFrame();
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

// Each scene's digest at the portrait and 4:3 shapes, as the game draws it:
// a change anywhere on these screens shows here. To record the table again,
// run this test with ZORBEL_WRITE_GOLDEN=file, in a commit of its own that
// says what changed on screen and why.
const Golden kGolden[] = {
#include "tests/game/layout_golden.inc"
};

}  // namespace

// Portrait (the window the game opens) and 4:3 windows draw exactly the
// recorded frames. ZORBEL_WRITE_GOLDEN=file writes the digests of this build
// instead, in the form of the table above.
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

namespace {

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Overlaps(const Box& o) const { return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(float w, float h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
    float Cx() const { return 0.5f * (x0 + x1); }
    float Cy() const { return 0.5f * (y0 + y1); }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

// One primitive of a recorded frame: a quad, or the whole of a fan.
struct Item {
    Box quad;      // everything the primitive covers
    Box visible;   // the part that is not transparent (textured quads)
    bool textured = false;
    GLuint texture = 0;
    float u0 = 0, v0 = 0;  // texture coordinates of the top-left corner
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool Colour(int rr, int gg, int bb) const { return r == rr && g == gg && b == bb; }
};

Box BoxOf(const GLRecorder::Vertex* v, size_t n) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i < n; ++i) {
        b.x0 = std::min(b.x0, v[i].x);
        b.y0 = std::min(b.y0, v[i].y);
        b.x1 = std::max(b.x1, v[i].x);
        b.y1 = std::max(b.y1, v[i].y);
    }
    return b;
}

// The non-transparent part of a textured, unrotated quad, from the texels.
Box VisiblePart(const GLRecorder& rec, const Item& it, const GLRecorder::Vertex* v, size_t n) {
    auto t = rec.textures.find(it.texture);
    if (t == rec.textures.end() || t->second.format != GL_RGBA || t->second.texels.empty()) return it.quad;
    const GLRecorder::Texture& tex = t->second;
    float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
    for (size_t i = 0; i < n; ++i) {
        u0 = std::min(u0, v[i].u);
        v0 = std::min(v0, v[i].v);
        u1 = std::max(u1, v[i].u);
        v1 = std::max(v1, v[i].v);
    }
    const int tx0 = static_cast<int>(u0 * tex.width + 0.5f), tx1 = static_cast<int>(u1 * tex.width + 0.5f);
    const int ty0 = static_cast<int>(v0 * tex.height + 0.5f), ty1 = static_cast<int>(v1 * tex.height + 0.5f);
    int minX = tx1, minY = ty1, maxX = tx0 - 1, maxY = ty0 - 1;
    for (int y = std::max(0, ty0); y < std::min(tex.height, ty1); ++y) {
        for (int x = std::max(0, tx0); x < std::min(tex.width, tx1); ++x) {
            if (tex.texels[(static_cast<size_t>(y) * tex.width + x) * 4 + 3] < 64) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < minX) return Box{};
    const float sx = (it.quad.x1 - it.quad.x0) / static_cast<float>(tx1 - tx0);
    const float sy = (it.quad.y1 - it.quad.y0) / static_cast<float>(ty1 - ty0);
    return Box{it.quad.x0 + (minX - tx0) * sx, it.quad.y0 + (minY - ty0) * sy, it.quad.x0 + (maxX + 1 - tx0) * sx,
               it.quad.y0 + (maxY + 1 - ty0) * sy};
}

std::vector<Item> Items(const GLRecorder& rec) {
    std::vector<Item> out;
    for (const GLRecorder::Draw& d : rec.draws) {
        const size_t per = d.mode == GL_TRIANGLES ? 6 : d.vertices.size();
        if (per == 0 || d.mode == GL_LINES) continue;
        for (size_t i = 0; i + per <= d.vertices.size(); i += per) {
            const GLRecorder::Vertex* v = &d.vertices[i];
            Item it;
            it.quad = BoxOf(v, per);
            it.textured = d.texturing;
            it.texture = d.texture;
            it.r = v[0].r;
            it.g = v[0].g;
            it.b = v[0].b;
            it.a = v[0].a;
            it.visible = it.quad;
            if (d.texturing) {
                it.u0 = v[0].u;
                it.v0 = v[0].v;
                for (size_t k = 1; k < per; ++k) {
                    it.u0 = std::min(it.u0, v[k].u);
                    it.v0 = std::min(it.v0, v[k].v);
                }
                it.visible = VisiblePart(rec, it, v, per);
            }
            out.push_back(it);
        }
    }
    return out;
}

GLuint TextureOf(c_MyApp* app, int slot) {
    c_Image* img = app->m_Img[slot];
    return img && img->m_surface ? img->m_surface->texture : 0;
}

// The nine pad buttons of a game frame: large quads of the pegs image.
std::vector<const Item*> PadPegs(const std::vector<Item>& items, GLuint pegs, float scale) {
    std::vector<const Item*> out;
    for (const Item& it : items) {
        if (it.textured && it.texture == pegs && it.quad.x1 - it.quad.x0 > 30 * scale) out.push_back(&it);
    }
    return out;
}

const Item* Rect(const std::vector<Item>& items, int r, int g, int b) {
    for (const Item& it : items) {
        if (!it.textured && it.Colour(r, g, b) && it.a == 255) return &it;
    }
    return nullptr;
}

struct Shape {
    int w, h;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class WindowShapes : public ::testing::TestWithParam<Shape> {};

// The game screen: the nine pad buttons are whole, inside the window and
// covered by nothing; pad, strip and character panel keep apart; a click at
// each drawn peg places the peg kind drawn there, and a click on the strip
// places none.
TEST_P(WindowShapes, GameScreenPadStripAndPanelKeepApart) {
    const Shape s = GetParam();
    Recorded r(s.w, s.h, true);
    c_MyApp* app = r.App();
    r.d->BeginGame(1);
    // One judged row, so that the strip holds pegs too.
    r.RecordFrame();
    const GLuint pegs = TextureOf(app, 1);
    ASSERT_NE(pegs, 0u);
    const float scale = app->m_ScaleX;
    std::vector<Item> items = Items(r.rec);
    std::vector<const Item*> pad = PadPegs(items, pegs, scale);
    ASSERT_EQ(pad.size(), 9u);
    for (int i = 0; i < 4; ++i) r.d->Click(pad[i]->visible.Cx(), pad[i]->visible.Cy());
    r.d->Frame(125);
    ASSERT_EQ(app->m_Row, 1);

    r.RecordFrame();
    items = Items(r.rec);
    pad = PadPegs(items, pegs, scale);
    ASSERT_EQ(pad.size(), 9u);
    const Item* strip = Rect(items, 140, 140, 100);
    const Item* panel = Rect(items, 180, 180, 200);
    ASSERT_TRUE(strip && panel);
    EXPECT_FALSE(strip->quad.Overlaps(panel->quad)) << "strip " << strip->quad << " panel " << panel->quad;
    // The strip's judged row is drawn: four guess pegs, and four feedback
    // pegs on a dark backing of their own, which the guess pegs lack.
    const Item* backing = Rect(items, 40, 40, 60);
    ASSERT_TRUE(backing);
    EXPECT_TRUE(backing->quad.x0 >= strip->quad.x0 && backing->quad.y0 >= strip->quad.y0 &&
                backing->quad.x1 <= strip->quad.x1 && backing->quad.y1 <= strip->quad.y1);
    int guessPegs = 0, feedbackPegs = 0;
    for (const Item& it : items) {
        if (it.texture != pegs || it.quad.x1 - it.quad.x0 >= 20 * scale || !it.visible.Overlaps(strip->quad)) continue;
        const bool backed = it.quad.x0 >= backing->quad.x0 && it.quad.x1 <= backing->quad.x1 &&
                            it.quad.y0 >= backing->quad.y0 && it.quad.y1 <= backing->quad.y1;
        ++(backed ? feedbackPegs : guessPegs);
        if (!backed) EXPECT_FALSE(it.visible.Overlaps(backing->quad)) << "guess peg on the backing";
    }
    EXPECT_EQ(guessPegs, 4);
    EXPECT_EQ(feedbackPegs, 4);
    for (const Item* p : pad) {
        SCOPED_TRACE(::testing::Message() << "peg at " << p->visible);
        EXPECT_TRUE(p->visible.Inside(static_cast<float>(s.w), static_cast<float>(s.h)));
        EXPECT_FALSE(p->visible.Overlaps(strip->quad));
        EXPECT_FALSE(p->visible.Overlaps(panel->quad));
        for (size_t k = 1; k < items.size(); ++k) {  // item 0 is the clear of the whole window
            const Item& o = items[k];
            if (&o == p) continue;
            EXPECT_FALSE(o.visible.Overlaps(p->visible)) << "covered by " << o.visible;
        }
    }

    // Each drawn peg, by the frame its texture coordinates show.
    auto frameOf = [&](const Item& it) {
        const GLRecorder::Texture& t = r.rec.textures.at(pegs);
        const int fw = 64 * app->m_ArtScale;
        const int col = static_cast<int>(it.u0 * t.width + 0.5f) / fw;
        const int row = static_cast<int>(it.v0 * t.height + 0.5f) / fw;
        return row * (t.width / fw) + col;
    };
    for (const Item* p : pad) {
        const int row = app->m_Row;
        const int before = app->m_PegsPlaced;
        r.d->Click(p->visible.Cx(), p->visible.Cy());
        ASSERT_EQ(app->m_PegsPlaced, (before + 1) % 4) << "click at " << p->visible.Cx() << "," << p->visible.Cy();
        EXPECT_EQ(app->m_Guesses[4 * row + before], frameOf(*p) + 1);
        if (app->m_PegsPlaced == 0) r.d->Frame(125);
        // A click in the strip, now and after each peg, places nothing.
        const int placed = app->m_PegsPlaced;
        r.d->Click(strip->quad.Cx(), strip->quad.Cy());
        EXPECT_EQ(app->m_PegsPlaced, placed);
    }
}

// The title menu: the best and last lists and the title are covered by
// nothing but the side panel behind the lists.
TEST_P(WindowShapes, MenuListsAndTitleAreUncovered) {
    const Shape s = GetParam();
    Recorded r(s.w, s.h, true);
    c_MyApp* app = r.App();
    r.d->Frame(40);
    r.RecordFrame();
    std::vector<Item> items = Items(r.rec);
    const GLuint font = TextureOf(app, app->m_FontImg);
    const GLuint title = TextureOf(app, 98);
    std::vector<const Item*> watched;
    int best = 0, last = 0;
    for (const Item& it : items) {
        if (it.textured && it.texture == font && it.Colour(255, 200, 100)) ++best, watched.push_back(&it);
        if (it.textured && it.texture == font && it.Colour(200, 255, 100)) ++last, watched.push_back(&it);
        if (it.textured && it.texture == title) watched.push_back(&it);
    }
    // "Top 10" and ten scores of "0"; "Last 10" and ten more.
    EXPECT_EQ(best, 5 + 10);
    EXPECT_EQ(last, 6 + 10);
    for (const Item* w : watched) {
        SCOPED_TRACE(::testing::Message() << "item at " << w->visible);
        EXPECT_TRUE(w->visible.Inside(static_cast<float>(s.w), static_cast<float>(s.h)) || w->texture == title);
        for (size_t k = 1; k < items.size(); ++k) {
            const Item& o = items[k];
            if (&o == w) continue;
            if (!o.textured && o.a < 255) continue;  // the translucent side panel behind the lists
            if (std::find(watched.begin(), watched.end(), &o) != watched.end() && o.texture == font &&
                w->texture == font) {
                continue;  // neighbouring glyphs of one text may touch
            }
            EXPECT_FALSE(o.visible.Overlaps(w->visible)) << "covered by " << o.visible;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes,
                         ::testing::Values(Shape{480, 640}, Shape{800, 600}, Shape{800, 480}, Shape{1280, 720},
                                           Shape{1440, 900}, Shape{1920, 1080}, Shape{2560, 1080},
                                           Shape{600, 1800}));

}  // namespace

namespace {

// The loading screen: the dots of the front ring (drawn over the studio
// logo) lie on the logo's rim or outside it, where they show, never on its
// dark face.
TEST_P(WindowShapes, LoadingSpinnerRunsOnTheLogoRimOrOutside) {
    const Shape s = GetParam();
    GLRecorder rec;
    rec.windowWidth = s.w;
    rec.windowHeight = s.h;
    GameDriver::Options o;
    o.windowWidth = s.w;
    o.windowHeight = s.h;
    GameDriver d(o);
    d.SetWindowSize(s.w, s.h);
    d.Start();
    d.Render();
    d.Frame(2);
    rec.ClearLog();
    d.ForgetShownFrame();
    d.Frame();
    ASSERT_GT(d.App()->m_LoadStep, 0);
    const GLuint logo = TextureOf(d.App(), 93);
    std::vector<Item> items = Items(rec);
    size_t at = items.size();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].textured && items[i].texture == logo) at = i;
    }
    ASSERT_LT(at, items.size());
    const Box face = items[at].visible;
    const float radius = 0.5f * (face.x1 - face.x0);
    int dots = 0;
    for (size_t i = at + 1; i < items.size(); ++i) {
        if (items[i].textured) continue;
        ++dots;
        const float dx = items[i].quad.Cx() - face.Cx(), dy = items[i].quad.Cy() - face.Cy();
        EXPECT_GE(std::sqrt(dx * dx + dy * dy), 0.9f * radius) << "dot " << dots;
        EXPECT_TRUE(items[i].quad.Inside(static_cast<float>(s.w), static_cast<float>(s.h))) << "dot " << dots;
    }
    EXPECT_EQ(dots, 11);
}

}  // namespace
