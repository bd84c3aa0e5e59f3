#include "graphics/gl_table.h"

#include <GLFW/glfw3.h>

#include "host/host.h"

namespace {

// The window is the host's when it has one (so a host with a stand-in window
// seam is asked too), otherwise the GLFW window whose context is current.
BBHostWindow* HostWindow() {
  BBGlfwGame* host = BBGlfwGame::_glfwGame;
  return host ? host->HostWindow() : nullptr;
}

// Pixels, not window units: viewport, projection and scissor are set in
// framebuffer pixels, which outnumber the window's units on scaled desktops.
void RealGetWindowSize(int* width, int* height) {
  if (BBHostWindow* w = HostWindow()) return w->GetFramebufferSize(width, height);
  GLFWwindow* window = glfwGetCurrentContext();
  if (!window) {
    *width = 0;
    *height = 0;
    return;
  }
  glfwGetFramebufferSize(window, width, height);
}

void RealSwapBuffers() {
  if (BBHostWindow* w = HostWindow()) return w->SwapBuffers();
  if (GLFWwindow* window = glfwGetCurrentContext()) glfwSwapBuffers(window);
}

}  // namespace

// Constant-initialised, so the table is usable from any static initialiser.
constexpr gxtkGLTable kRealGL = {
    glViewport,      glMatrixMode,  glLoadIdentity,   glOrtho,           glEnableClientState,
    glVertexPointer, glTexCoordPointer, glColorPointer, glEnable,        glDisable,
    glBlendFunc,     glScissor,     glClearColor,     glClear,           glDrawArrays,
    glDrawElements,  glGenTextures, glDeleteTextures, glBindTexture,     glTexParameteri,
    glTexImage2D,    glTexSubImage2D, glPixelStorei,  glGetError,        RealGetWindowSize,
    RealSwapBuffers,
};

gxtkGLTable gxtkRealGLTable() { return kRealGL; }

gxtkGLTable gxtkGL = kRealGL;
