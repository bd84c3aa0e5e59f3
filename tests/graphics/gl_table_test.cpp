// The real entry table's window calls go to the host's window seam.
#include <gtest/gtest.h>

#include "graphics/gl_recorder.h"
#include "graphics/gl_table.h"
#include "graphics/graphics.h"
#include "host/glfw/glfw_host.h"

namespace {

// A window with fixed answers: it reports 321 by 123 and counts swaps, so the real GL table's
// window calls can be checked without a display.
class FakeWindow : public BBHostWindow {
 public:
  int swaps = 0;
  void InstallCallbacks() override {}
  void PollEvents() override {}
  void WaitEvents() override {}
  bool Opened() override { return true; }
  bool Active() override { return true; }
  bool Iconified() override { return false; }
  void GetMousePos(int* x, int* y) override { *x = *y = 0; }
  void GetWindowSize(int* w, int* h) override {
    *w = 321;
    *h = 123;
  }
  void SwapBuffers() override { ++swaps; }
  bool JoystickPresent(int) override { return false; }
  int JoystickAxes(int, float*, int) override { return 0; }
  int JoystickButtons(int, unsigned char*, int) override { return 0; }
};

TEST(GLTable, WindowCallsGoToTheHostsWindow) {
  // The desktop host is made once and kept for the process, so every test that needs it reuses it.
  if (!BBDesktopHost::_desktop) new BBDesktopHost();
  FakeWindow window;
  // The host window is set to this stack object and reset to null at the end, so later tests never
  // reach a window that is gone.
  BBDesktopHost::_desktop->SetHostWindow(&window);
  // The real table's window entries go to the host's window, not to the recorder.
  gxtkGLTable real = gxtkRealGLTable();
  int w = 0, h = 0;
  real.GetWindowSize(&w, &h);
  EXPECT_EQ(w, 321);
  EXPECT_EQ(h, 123);
  real.SwapBuffers();
  EXPECT_EQ(window.swaps, 1);
  BBDesktopHost::_desktop->SetHostWindow(nullptr);
}

// A window on a scaled desktop: its framebuffer has twice its size.
class DenseWindow : public FakeWindow {
 public:
  // Only the framebuffer size differs from its base, so the test shows which of the two sizes the
  // real table reports.
  void GetFramebufferSize(int* w, int* h) override {
    *w = 642;
    *h = 246;
  }
};

TEST(GLTable, ViewportProjectionAndScissorCoverTheWholeFramebuffer) {
  if (!BBDesktopHost::_desktop) new BBDesktopHost();
  DenseWindow window;
  BBDesktopHost::_desktop->SetHostWindow(&window);
  gxtkGLTable real = gxtkRealGLTable();
  int w = 0, h = 0;
  real.GetWindowSize(&w, &h);
  // The real table reports the framebuffer size, 642 by 246, not the window's 321 by 123.
  EXPECT_EQ(w, 642);
  EXPECT_EQ(h, 246);
  {
    GLRecorder rec;
    // The recorder installs its own window size entry; swapping in the real one makes the device
    // see the framebuffer size, and the recorder restores the table when it ends.
    gxtkGL.GetWindowSize = real.GetWindowSize;  // the size from the host window
    gxtkGraphics* g = new gxtkGraphics();
    EXPECT_EQ(g->Width(), 642);
    EXPECT_EQ(g->Height(), 246);
    g->BeginRender();
    EXPECT_EQ(rec.viewport[2], 642);
    EXPECT_EQ(rec.viewport[3], 246);
    EXPECT_EQ(rec.ortho[1], 642.0);  // right
    EXPECT_EQ(rec.ortho[2], 246.0);  // bottom
    // A scissor of the whole framebuffer is no scissor; half of it is the
    // lower half in GL's upward rows.
    g->SetScissor(0, 0, 642, 246);
    g->Cls(0, 0, 0);
    ASSERT_FALSE(rec.clears.empty());
    EXPECT_FALSE(rec.clears.back().scissoring);
    // Half the framebuffer from row 123 down is, in GL's upward rows, 246 - 123 - 123 = 0, so the
    // clear's scissor starts at row 0 and is 123 high.
    g->SetScissor(0, 123, 642, 123);
    g->Cls(0, 0, 0);
    EXPECT_TRUE(rec.clears.back().scissoring);
    EXPECT_EQ(rec.clears.back().scissor[1], 0);
    EXPECT_EQ(rec.clears.back().scissor[3], 123);
    g->EndRender();
  }
  BBDesktopHost::_desktop->SetHostWindow(nullptr);
}

// While a recorder lives it is the active one and its entries replace the table's; when it ends
// every entry returns, the window size entry included.
TEST(GLTable, RecorderInstallsAndRestores) {
  gxtkGLTable before = gxtkGL;
  {
    GLRecorder rec;
    EXPECT_EQ(GLRecorder::active, &rec);
    EXPECT_NE(gxtkGL.DrawElements, before.DrawElements);
    gxtkGL.DrawArrays(GL_LINES, 0, 0);
    EXPECT_EQ(rec.draws.size(), 1u);
  }
  EXPECT_EQ(GLRecorder::active, nullptr);
  EXPECT_EQ(gxtkGL.DrawElements, before.DrawElements);
  EXPECT_EQ(gxtkGL.GetWindowSize, before.GetWindowSize);
}

// The device is reached through a global marked by the root marker, so collection treats it as
// live.
gxtkGraphics* g_device = nullptr;
void MarkDevice() { gc_mark_q(g_device); }

TEST(GLTable, PendingBatchKeepsItsSurfaceAlive) {
  GLRecorder rec;
  gc_set_root_marker(MarkDevice);
  g_device = new gxtkGraphics();
  g_device->BeginRender();
  // The surface's only reference after the next lines is the device's pending batch.
  gxtkSurface* s = new gxtkSurface(nullptr, 8, 8, 4);
  ASSERT_TRUE(s->OnUnsafeLoadComplete());
  GLuint name = s->texture;
  g_device->DrawSurface(s, 0, 0);
  s = nullptr;
  // Two forced collections: the texture must still exist afterwards, which shows that marking the
  // device marks the batch's surface too.
  for (int cycle = 0; cycle < 2; ++cycle) {
    gc_mark();
    gc_force_sweep = true;
    gc_collect();
  }
  EXPECT_EQ(rec.textures.count(name), 1u);
  g_device->Flush();
  ASSERT_EQ(rec.draws.size(), 1u);
  EXPECT_EQ(rec.draws[0].texture, name);
  g_device = nullptr;
  gc_set_root_marker(nullptr);
}

}  // namespace
