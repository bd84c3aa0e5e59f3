// A whole application in a real window (run under Xvfb): it loads an image
// from the data folder, draws it turned and scaled, and reads the pixels back;
// and a packed picture with its frame table draws every frame's pixels where
// the whole sheet's frame draws them.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "host/glfw/glfw_host.h"
#include "tests/framework/support.h"

namespace {

struct Rgb {
    int r, g, b;
};

class ProbeApp : public c_App {
public:
    ProbeApp() {}
    c_Image* m_image = nullptr;
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;

    int p_OnCreate() override {
        gc_assign(m_image, bb_graphics_LoadImage(String("probe.png"), 1, c_Image::CentreHandle));
        return 0;
    }

    int p_OnRender() override {
        bb_graphics_Cls(0, 0, 0);
        if (!m_image) return 0;
        // Turned a quarter anticlockwise, 2 wide and 3 high, handle on (200, 150).
        bb_graphics_DrawImage2(m_image, 200, 150, 90, 2, 3, 0);
        // Unturned, handle on (50, 50).
        bb_graphics_DrawImage(m_image, 50, 50, 0);
        bb_graphics_device->Flush();
        width = bb_graphics_DeviceWidth();
        height = bb_graphics_DeviceHeight();
        pixels.assign(static_cast<size_t>(width) * height * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return 0;
    }

    void mark() override {
        c_App::mark();
        gc_mark_q(m_image);
    }

    // The pixel at window position (x, y), y counted from the top.
    Rgb at(int x, int y) const {
        const unsigned char* p = &pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    }
};

bool isRed(Rgb c) { return c.r > 200 && c.g < 50 && c.b < 50; }
bool isGreen(Rgb c) { return c.g > 200 && c.r < 50 && c.b < 50; }
bool isBlack(Rgb c) { return c.r < 30 && c.g < 30 && c.b < 30; }

// The host and its window, made by the first test of the process and kept
// until it ends (as the program keeps its one window); each test starts
// its own game on it.
BBDesktopHost* ProcessHost() {
    static BBDesktopHost* host = BBDesktopHost::SetUpWindow();
    if (host) host->ForgetStart();
    return host;
}

TEST(WindowTest, LoadsAndDrawsATurnedScaledImage) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr)
        << "no DISPLAY: run this test through scripts/with-xvfb.sh";

    std::string dir = fwtest::MakeTempDir();
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(mkdir((dir + "/data").c_str(), 0755), 0);
    // 20 by 10 pixels: the left half red, the right half green.
    std::vector<unsigned char> rgba(20 * 10 * 4);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            unsigned char* p = &rgba[(y * 20 + x) * 4];
            p[0] = x < 10 ? 255 : 0;
            p[1] = x < 10 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    }
    ASSERT_TRUE(fwtest::WritePng(dir + "/data/probe.png", 20, 10, rgba));
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    fwtest::UseWaveAudio();

    BBDesktopHost* host = ProcessHost();
    ASSERT_NE(host, nullptr);
    fwtest::ResetFramework();
    ProbeApp* app = new ProbeApp();
    app->m_new();
    host->StartGame();
    ASSERT_NE(app->m_image, nullptr) << "probe.png did not load";
    EXPECT_EQ(app->m_image->m_width, 20);
    EXPECT_EQ(app->m_image->m_handleX, 10.0f);
    host->RenderGame();
    ASSERT_FALSE(app->pixels.empty());
    ASSERT_GT(app->width, 260);
    ASSERT_GT(app->height, 200);

    // Turned image: image x runs up the screen (2 pixels each), image y runs
    // right (3 pixels each); it covers x 185..215 and y 130..170, red below
    // the handle, green above.
    EXPECT_TRUE(isRed(app->at(200, 160)));
    EXPECT_TRUE(isRed(app->at(187, 168)));
    EXPECT_TRUE(isGreen(app->at(200, 140)));
    EXPECT_TRUE(isGreen(app->at(213, 132)));
    EXPECT_TRUE(isBlack(app->at(183, 160)));
    EXPECT_TRUE(isBlack(app->at(217, 140)));
    EXPECT_TRUE(isBlack(app->at(200, 172)));
    EXPECT_TRUE(isBlack(app->at(200, 128)));
    // Unturned image: x 40..60, y 45..55.
    EXPECT_TRUE(isRed(app->at(42, 50)));
    EXPECT_TRUE(isGreen(app->at(58, 50)));
    EXPECT_TRUE(isBlack(app->at(38, 50)));
    EXPECT_TRUE(isBlack(app->at(50, 57)));

    (void)chdir(cwd);
    fwtest::RemoveTree(dir);
}

// Frames of 16 by 16: a sheet of four columns and two rows ("grid.png", of a
// power-of-two size as the generator's sheets are), and
// the same frames packed ("packed.png" with "packed.frames"). Each frame's
// ink fills its box with a pattern of colours and two alphas.
const int kCell = 16;
struct InkBox {
    int x0, y0, x1, y1;  // inclusive; x1 < x0 for a frame without ink
};
const InkBox kInk[5] = {{3, 2, 9, 12}, {1, 1, 0, 0}, {0, 5, 15, 7}, {10, 10, 14, 15}, {7, 7, 7, 7}};
// The frame table, worked by hand from the boxes (each grown by one pixel
// inside its cell): cell x, cell y, sheet x, sheet y, width, height.
const int kTable[5][6] = {
    {2, 1, 0, 0, 9, 13}, {0, 0, 0, 0, 0, 0}, {0, 4, 0, 14, 16, 5}, {9, 9, 17, 14, 7, 7}, {6, 6, 10, 0, 3, 3},
};

void InkPixel(int frame, int x, int y, unsigned char* p) {
    p[0] = static_cast<unsigned char>(37 * x + 11 * frame);
    p[1] = static_cast<unsigned char>(53 * y);
    p[2] = static_cast<unsigned char>(90 + 30 * frame);
    p[3] = (x + y) % 3 == 0 ? 128 : 255;
}

struct Placement {
    float x, y, rotation, sx, sy;
};
// Plain, at a fraction of a pixel, doubled, halved (the art scale's
// inverse), turned, mirrored, and turned and stretched. No pixel centre lies
// exactly on the edge between two texels: there the rasterizer's rounding,
// which differs with the quad's corners, may sample either texel.
const Placement kPlacements[] = {
    {40.3f, 30.6f, 0, 1, 1}, {100, 40, 0, 2, 2}, {150.3f, 40.7f, 0, 0.5f, 0.5f}, {200, 40, 30, 1.5f, 1.5f},
    {60, 120, 0, -1, 1},      {120, 120, 0, 1, -1}, {180, 120, 90, 1, -3},  {230, 120, 200, 0.75f, 1.25f},
};

class PackedApp : public c_App {
public:
    PackedApp() {}
    c_Image* m_grid = nullptr;
    c_Image* m_packed = nullptr;
    int width = 0, height = 0;
    int compared = 0, differing = 0, inked = 0;
    std::string firstDifference;

    int p_OnCreate() override {
        gc_assign(m_grid, bb_graphics_LoadImage2(String("grid.png"), kCell, kCell, 5, c_Image::CentreHandle));
        gc_assign(m_packed, bb_graphics_LoadImage2(String("packed.png"), kCell, kCell, 5, c_Image::CentreHandle));
        return 0;
    }

    std::vector<unsigned char> Draw(c_Image* image, int frame, const Placement& p) {
        bb_graphics_Cls(10, 20, 30);
        if (p.rotation == 0 && p.sx == 1 && p.sy == 1) {
            bb_graphics_DrawImage(image, p.x, p.y, frame);
        } else {
            bb_graphics_DrawImage2(image, p.x, p.y, p.rotation, p.sx, p.sy, frame);
        }
        bb_graphics_device->Flush();
        std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

    int p_OnRender() override {
        if (!m_grid || !m_packed) return 0;
        width = bb_graphics_DeviceWidth();
        height = bb_graphics_DeviceHeight();
        for (int frame = 0; frame < 5; ++frame) {
            for (const Placement& p : kPlacements) {
                const std::vector<unsigned char> want = Draw(m_grid, frame, p);
                const std::vector<unsigned char> got = Draw(m_packed, frame, p);
                for (size_t i = 0; i < want.size(); i += 4) {
                    ++compared;
                    if (want[i] != 10 || want[i + 1] != 20 || want[i + 2] != 30) ++inked;
                    if (std::memcmp(&want[i], &got[i], 4) == 0) continue;
                    if (differing++ == 0) {
                        firstDifference = "frame " + std::to_string(frame) + " at (" + std::to_string(p.x) + ", " +
                                          std::to_string(p.y) + ") turned " + std::to_string(p.rotation) +
                                          ", pixel " + std::to_string(i / 4 % width) + ", " +
                                          std::to_string(height - 1 - static_cast<int>(i / 4 / width));
                    }
                }
            }
        }
        return 0;
    }

    void mark() override {
        c_App::mark();
        gc_mark_q(m_grid);
        gc_mark_q(m_packed);
    }
};

TEST(WindowTest, PackedFramesDrawTheSamePixelsAsTheWholeSheet) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr)
        << "no DISPLAY: run this test through scripts/with-xvfb.sh";

    std::string dir = fwtest::MakeTempDir();
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(mkdir((dir + "/data").c_str(), 0755), 0);
    const int gw = 4 * kCell, gh = 2 * kCell, pw = 32, ph = 32;
    std::vector<unsigned char> grid(static_cast<size_t>(gw) * gh * 4, 0), packed(static_cast<size_t>(pw) * ph * 4, 0);
    for (int f = 0; f < 5; ++f) {
        const InkBox& b = kInk[f];
        for (int y = b.y0; y <= b.y1; ++y) {
            for (int x = b.x0; x <= b.x1; ++x) {
                InkPixel(f, x, y, &grid[((static_cast<size_t>(f / 4) * kCell + y) * gw + (f % 4) * kCell + x) * 4]);
            }
        }
        const int* t = kTable[f];
        for (int y = 0; y < t[5]; ++y) {
            for (int x = 0; x < t[4]; ++x) {
                const int cx = t[0] + x, cy = t[1] + y;
                if (cx < b.x0 || cx > b.x1 || cy < b.y0 || cy > b.y1) continue;
                InkPixel(f, cx, cy, &packed[(static_cast<size_t>(t[3] + y) * pw + t[2] + x) * 4]);
            }
        }
    }
    ASSERT_TRUE(fwtest::WritePng(dir + "/data/grid.png", gw, gh, grid));
    ASSERT_TRUE(fwtest::WritePng(dir + "/data/packed.png", pw, ph, packed));
    {
        std::ofstream table(dir + "/data/packed.frames");
        table << "zorbel-frames 1\ncell 16 16 5\n";
        for (const auto& t : kTable) table << t[0] << ' ' << t[1] << ' ' << t[2] << ' ' << t[3] << ' ' << t[4] << ' ' << t[5] << '\n';
    }
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    fwtest::UseWaveAudio();

    BBDesktopHost* host = ProcessHost();
    ASSERT_NE(host, nullptr);
    fwtest::ResetFramework();
    PackedApp* app = new PackedApp();
    app->m_new();
    host->StartGame();
    ASSERT_NE(app->m_grid, nullptr) << "grid.png did not load";
    ASSERT_NE(app->m_packed, nullptr) << "packed.png did not load";
    EXPECT_EQ(app->m_packed->m_width, kCell);
    EXPECT_EQ(app->m_packed->m_height, kCell);
    EXPECT_EQ(app->m_packed->m_handleX, 8.0f);
    EXPECT_EQ(app->m_packed->m_surface->Width(), 32);
    host->RenderGame();
    ASSERT_GT(app->width, 260);
    ASSERT_GT(app->height, 200);
    EXPECT_GT(app->compared, 0);
    EXPECT_GT(app->inked, 1000) << "the frames drew too little to compare";
    EXPECT_EQ(app->differing, 0) << "first difference: " << app->firstDifference;

    (void)chdir(cwd);
    fwtest::RemoveTree(dir);
}

}  // namespace
