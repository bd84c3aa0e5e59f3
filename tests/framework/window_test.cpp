// A whole application in a real window (run under Xvfb): it loads an image
// from the data folder, draws it turned and scaled, and reads the pixels back.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#include <cstdlib>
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

    BBDesktopHost* host = BBDesktopHost::SetUpWindow();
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

}  // namespace
