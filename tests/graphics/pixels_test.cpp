// The graphics device on real OpenGL: draw into the host's window under Mesa
// and read the pixels back. Needs a display (scripts/with-xvfb.sh).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/graphics.h"
#include "host/glfw/glfw_host.h"
#include "host/host.h"

namespace {

struct RGB {
  int r, g, b;
};

class Pixels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    if (!BBDesktopHost::_desktop) BBDesktopHost::SetUpWindow();
  }

  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no DISPLAY: run the OpenGL tests through scripts/with-xvfb.sh";
    ASSERT_NE(BBDesktopHost::GlfwWindow(), nullptr) << "the host opened no window";
    g = new gxtkGraphics();
    ASSERT_GT(g->Width(), 100);
    ASSERT_GT(g->Height(), 100);
    ASSERT_EQ(g->BeginRender(), 1);
    // The framework's per-frame reset.
    g->SetColor(255, 255, 255);
    g->SetAlpha(1);
    g->SetBlend(0);
    g->SetScissor(0, 0, g->Width(), g->Height());
    g->SetMatrix(1, 0, 0, 1, 0, 0);
  }

  void TearDown() override {
    if (g) g->EndRender();
  }

  // The pixel at window position (x, y), top-left origin, after drawing what
  // is pending.
  RGB At(int x, int y) {
    g->Flush();
    unsigned char p[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, g->Height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return RGB{p[0], p[1], p[2]};
  }

  // The whole back buffer (RGBA rows from the bottom), after drawing what is
  // pending.
  std::vector<unsigned char> Window() {
    g->Flush();
    std::vector<unsigned char> px(size_t(g->Width()) * g->Height() * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, g->Width(), g->Height(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }

  // Pixels whose colour differs between two pictures of the window.
  static size_t Differ(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i += 4) n += std::memcmp(&a[i], &b[i], 3) != 0;
    return n;
  }

  gxtkSurface* Surface(const std::vector<unsigned char>& rgba, int w, int h) {
    unsigned char* px = static_cast<unsigned char*>(std::malloc(rgba.size()));
    std::memcpy(px, rgba.data(), rgba.size());
    gxtkSurface* s = new gxtkSurface(px, w, h, 4);
    EXPECT_TRUE(s->OnUnsafeLoadComplete());
    return s;
  }

  gxtkGraphics* g = nullptr;
};

#define EXPECT_RGB(actual, R, G, B)          \
  do {                                       \
    RGB a_ = (actual);                       \
    EXPECT_NEAR(a_.r, (R), 1) << "red";      \
    EXPECT_NEAR(a_.g, (G), 1) << "green";    \
    EXPECT_NEAR(a_.b, (B), 1) << "blue";     \
  } while (0)

// A frame redrawn in part over the frame the window holds is, pixel for
// pixel, the frame drawn in full; nothing is drawn outside the part.
TEST_F(Pixels, AFrameRedrawnInPartIsTheFrameDrawnInFull) {
  BBHostWindow* window = BBGame::_game->HostWindow();
  ASSERT_TRUE(window->CanPresentPart()) << "Mesa's windows show parts of their buffer";
  EXPECT_FALSE(window->PresentPart(0, 0, g->Width() + 1, g->Height())) << "a part beyond the window";
  EXPECT_FALSE(window->PresentPart(-1, 0, 10, 10));
  EXPECT_TRUE(window->CanPresentPart()) << "and the window still can";

  std::vector<unsigned char> grad(16 * 16 * 4);
  for (size_t i = 0; i < grad.size(); ++i) grad[i] = static_cast<unsigned char>(i * 7 % 256 | 3);
  for (size_t i = 3; i < grad.size(); i += 4) grad[i] = 255;
  gxtkSurface* s = Surface(grad, 16, 16);
  auto beginning = [&] {
    g->Cls(10, 20, 30);
    for (int i = 0; i < 10; ++i) {
      g->SetColor(25.0f * i, 255.0f - 25 * i, 90);
      g->DrawRect(9.0f * i, 13.0f * i, 120, 17);
    }
    g->SetColor(255, 255, 255);
  };
  // Moves 3 pixels a frame, half-transparent, inside (40, 40)-(110, 110).
  auto moving = [&](int step) {
    g->SetAlpha(0.5f);
    g->DrawRect(40.0f + 3 * step, 50, 20, 20);
    g->SetAlpha(1);
    g->DrawSurface(s, 60, 40.0f + 3 * step);
  };
  auto next = [&] {
    g->EndRender();
    ASSERT_EQ(g->BeginRender(), 1);
  };

  beginning();
  ASSERT_TRUE(g->KeepScreen());
  moving(0);
  next();
  ASSERT_TRUE(g->BackHoldsFrame()) << "a frame that kept the picture keeps the back buffer";
  for (int step = 1; step < 4; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(g->DrawKeptScreenPart(40, 40, 70, 70));
    moving(step);
    g->SetColor(255, 0, 0);
    g->DrawRect(0, 0, 30, 30);  // outside the part: not drawn
    g->SetColor(255, 255, 255);
    const std::vector<unsigned char> part = Window();
    next();
    EXPECT_TRUE(g->BackHoldsFrame());
    g->Cls(0, 0, 0);
    beginning();
    moving(step);
    EXPECT_EQ(Differ(part, Window()), 0u) << "pixels that differ from the frame drawn in full";
    // The back buffer held the frame drawn in part: draw it again in part.
    g->Cls(200, 0, 200);
    ASSERT_TRUE(g->DrawKeptScreen());
    moving(step);
    next();
  }
}

TEST_F(Pixels, ClsFillsTheWindow) {
  g->Cls(10, 200, 30);
  EXPECT_RGB(At(0, 0), 10, 200, 30);
  EXPECT_RGB(At(g->Width() - 1, g->Height() - 1), 10, 200, 30);
}

TEST_F(Pixels, PremultipliedTexelBlendsCorrectly) {
  // Texel 0 is (200, 100, 50) at alpha 128: uploaded as (100, 50, 25, 128).
  gxtkSurface* s = Surface({200, 100, 50, 128, 0, 0, 255, 255}, 2, 1);
  g->SetMatrix(8, 0, 0, 8, 0, 0);  // each texel becomes an 8 x 8 block
  g->Cls(0, 0, 0);
  g->DrawSurface(s, 2, 2);  // window (16, 16) to (32, 24)
  EXPECT_RGB(At(20, 20), 100, 50, 25);
  EXPECT_RGB(At(28, 20), 0, 0, 255);
  EXPECT_RGB(At(12, 20), 0, 0, 0);
  g->Cls(255, 255, 255);
  g->DrawSurface(s, 2, 2);
  // Over white: the premultiplied colour plus white times (1 - 128/255).
  EXPECT_RGB(At(20, 20), 100 + 127, 50 + 127, 25 + 127);
}

TEST_F(Pixels, HalfAlphaRectangleOverABackground) {
  g->Cls(0, 0, 255);
  g->SetColor(255, 0, 0);
  g->SetAlpha(0.5f);  // vertex colour (127, 0, 0, 127)
  g->DrawRect(20, 20, 10, 10);
  EXPECT_RGB(At(25, 25), 127, 0, 128);
  EXPECT_RGB(At(35, 25), 0, 0, 255);
}

TEST_F(Pixels, AdditiveBlendAddsAndSaturates) {
  g->Cls(100, 0, 0);
  g->SetBlend(1);
  g->SetColor(100, 50, 0);
  g->DrawRect(10, 10, 20, 20);
  g->DrawRect(20, 20, 20, 20);
  EXPECT_RGB(At(15, 15), 200, 50, 0);
  EXPECT_RGB(At(25, 25), 255, 100, 0);
  g->SetBlend(0);
  g->SetColor(0, 0, 0);
  g->SetAlpha(0.0f);  // premultiplied transparent: leaves the background
  g->DrawRect(10, 10, 20, 20);
  EXPECT_RGB(At(15, 15), 200, 50, 0);
}

TEST_F(Pixels, ScissoredRectangle) {
  g->Cls(0, 0, 0);
  g->SetScissor(10, 20, 30, 40);
  g->DrawRect(0, 0, static_cast<float>(g->Width()), static_cast<float>(g->Height()));
  EXPECT_RGB(At(15, 25), 255, 255, 255);
  EXPECT_RGB(At(39, 59), 255, 255, 255);
  EXPECT_RGB(At(9, 25), 0, 0, 0);
  EXPECT_RGB(At(15, 19), 0, 0, 0);
  EXPECT_RGB(At(40, 25), 0, 0, 0);
  EXPECT_RGB(At(15, 60), 0, 0, 0);
  // Cls clears only inside the scissor.
  g->Cls(0, 255, 0);
  EXPECT_RGB(At(15, 25), 0, 255, 0);
  EXPECT_RGB(At(5, 5), 0, 0, 0);
  // The full window switches the scissor off again.
  g->SetScissor(0, 0, g->Width(), g->Height());
  g->DrawRect(0, 0, 10, 10);
  EXPECT_RGB(At(5, 5), 255, 255, 255);
}

TEST_F(Pixels, DrawSurface2TakesASubRectangle) {
  // 4 x 4 image in quadrants: red, green / blue, white.
  std::vector<unsigned char> px(4 * 4 * 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      unsigned char* p = &px[(y * 4 + x) * 4];
      RGB c = y < 2 ? (x < 2 ? RGB{255, 0, 0} : RGB{0, 255, 0}) : (x < 2 ? RGB{0, 0, 255} : RGB{255, 255, 255});
      p[0] = static_cast<unsigned char>(c.r), p[1] = static_cast<unsigned char>(c.g), p[2] = static_cast<unsigned char>(c.b), p[3] = 255;
    }
  }
  gxtkSurface* s = Surface(px, 4, 4);
  g->Cls(0, 0, 0);
  g->DrawSurface2(s, 50, 50, 2, 0, 2, 2);  // the green quadrant, 2 x 2 at (50, 50)
  EXPECT_RGB(At(50, 50), 0, 255, 0);
  EXPECT_RGB(At(51, 51), 0, 255, 0);
  EXPECT_RGB(At(52, 50), 0, 0, 0);
  EXPECT_RGB(At(50, 52), 0, 0, 0);
  g->SetMatrix(5, 0, 0, 5, 100, 100);
  g->DrawSurface2(s, 0, 0, 2, 2, 2, 2);  // white quadrant, 10 x 10 at (100, 100)
  g->DrawSurface2(s, 4, 0, 0, 2, 1, 2);  // one column of blue, 5 x 10 at (120, 100)
  EXPECT_RGB(At(100, 100), 255, 255, 255);
  EXPECT_RGB(At(109, 109), 255, 255, 255);
  EXPECT_RGB(At(110, 105), 0, 0, 0);
  EXPECT_RGB(At(122, 105), 0, 0, 255);
  EXPECT_RGB(At(125, 105), 0, 0, 0);
  // Tinted: the texture is multiplied by the vertex colour.
  g->SetMatrix(1, 0, 0, 1, 0, 0);
  g->SetColor(255, 0, 255);
  g->DrawSurface2(s, 200, 200, 2, 2, 2, 2);
  EXPECT_RGB(At(200, 200), 255, 0, 255);
}

TEST_F(Pixels, OvalsAndLines) {
  g->Cls(0, 0, 0);
  g->DrawOval(100, 100, 60, 40);  // centre (130, 120)
  EXPECT_RGB(At(130, 120), 255, 255, 255);
  EXPECT_RGB(At(155, 120), 255, 255, 255);
  EXPECT_RGB(At(102, 102), 0, 0, 0);  // a corner of the box stays outside
  g->SetColor(0, 255, 0);
  g->DrawLine(10.5f, 300.5f, 90.5f, 300.5f);
  EXPECT_RGB(At(50, 300), 0, 255, 0);
  EXPECT_RGB(At(50, 303), 0, 0, 0);
}

// A frame started from the kept picture is, pixel for pixel, the frame drawn
// in full: the picture is the framebuffer's own pixels, the right way up.
TEST_F(Pixels, AFrameStartedFromTheKeptScreenIsTheFrameDrawnInFull) {
  // A picture that tells rows and columns apart: bands of colour, a texture
  // with a gradient, half-transparent and additive shapes.
  std::vector<unsigned char> grad(64 * 32 * 4);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      unsigned char* p = &grad[(y * 64 + x) * 4];
      p[0] = static_cast<unsigned char>(x * 4), p[1] = static_cast<unsigned char>(y * 8);
      p[2] = static_cast<unsigned char>(255 - x * 2), p[3] = static_cast<unsigned char>(128 + y * 4);
    }
  }
  gxtkSurface* s = Surface(grad, 64, 32);
  auto beginning = [&] {
    g->Cls(10, 20, 30);
    for (int i = 0; i < 12; ++i) {
      g->SetColor(20.0f * i, 255.0f - 20 * i, 100);
      g->SetAlpha(i % 2 ? 0.5f : 1.0f);
      g->DrawRect(7.0f * i, 11.0f * i, 90, 13);
    }
    g->SetAlpha(1);
    g->SetColor(255, 255, 255);
    g->SetMatrix(3, 0, 0, 2, 20, 150);
    g->DrawSurface(s, 0, 0);
    g->SetMatrix(1, 0, 0, 1, 0, 0);
    g->SetBlend(1);
    g->SetColor(90, 0, 40);
    g->DrawOval(150, 40, 70, 50);
    g->SetBlend(0);
  };
  auto rest = [&](int step) {
    g->SetColor(255, 255, 0);
    g->SetAlpha(0.6f);
    g->DrawRect(30.0f + step, 60, 25, 40);
    g->SetAlpha(1);
    g->SetColor(255, 255, 255);
    g->DrawSurface2(s, 120.0f, 90.0f + step, 10, 5, 30, 20);
  };

  EXPECT_FALSE(g->DrawKeptScreen()) << "nothing is kept yet";
  beginning();
  ASSERT_TRUE(g->KeepScreen());
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    g->Cls(0, 0, 0);
    beginning();
    rest(step);
    const std::vector<unsigned char> whole = Window();
    g->Cls(200, 0, 200);  // whatever was there is covered
    ASSERT_TRUE(g->DrawKeptScreen());
    rest(step);
    const std::vector<unsigned char> started = Window();
    EXPECT_EQ(Differ(whole, started), 0u) << "pixels that differ from the frame drawn in full";
  }
  // A copy of another size is not drawn; a forgotten one is gone.
  g->width += 1;
  EXPECT_FALSE(g->DrawKeptScreen());
  g->width -= 1;
  g->ForgetScreen();
  EXPECT_FALSE(g->DrawKeptScreen());
}

}  // namespace
