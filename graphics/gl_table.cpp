#include "graphics/gl_table.h"

#include "host/host.h"

namespace {

// The window is the host's window seam; without one there is no window.
BBHostWindow* HostWindow() {
  BBGame* host = BBGame::_game;
  return host ? host->HostWindow() : nullptr;
}

// Pixels, not window units: viewport, projection and scissor are set in
// framebuffer pixels, which outnumber the window's units on scaled desktops.
void RealGetWindowSize(int* width, int* height) {
  if (BBHostWindow* w = HostWindow()) return w->GetFramebufferSize(width, height);
  *width = 0;
  *height = 0;
}

void RealSwapBuffers() {
  if (BBHostWindow* w = HostWindow()) w->SwapBuffers();
}

bool RealCanPresentPart() {
  BBHostWindow* w = HostWindow();
  return w && w->CanPresentPart();
}

bool RealPresentPart(int x, int y, int width, int height) {
  BBHostWindow* w = HostWindow();
  return w && w->PresentPart(x, y, width, height);
}

}  // namespace

// Constant-initialised, so the table is usable from any static initialiser.
constexpr gxtkGLTable kRealGL = {
    glViewport,      glMatrixMode,  glLoadIdentity,   glOrtho,           glEnableClientState,
    glVertexPointer, glTexCoordPointer, glColorPointer, glEnable,        glDisable,
    glBlendFunc,     glScissor,     glClearColor,     glClear,           glDrawArrays,
    glDrawElements,  glGenTextures, glDeleteTextures, glBindTexture,     glTexParameteri,
    glTexImage2D,    glTexSubImage2D, glPixelStorei,  glCopyTexSubImage2D, glGetError, glGetIntegerv, RealGetWindowSize,
    RealSwapBuffers, RealCanPresentPart, RealPresentPart,
};

gxtkGLTable gxtkRealGLTable() { return kRealGL; }

gxtkGLTable gxtkGL = kRealGL;
