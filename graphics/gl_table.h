// The OpenGL entry points used by the graphics device, gathered in one table.
//
// gxtkGraphics and gxtkSurface never call OpenGL (or the window system)
// directly: every call goes through the global table `gxtkGL`, which starts out
// pointing at the real OpenGL 1.x functions and at the host's window. Tests and benchmarks swap the table for a recorder
// (graphics/gl_recorder.h, library zorbel_gl_recorder) that counts draw calls
// and captures their arguments without a driver:
//
//     GLRecorder rec;          // installs itself into gxtkGL
//     ...draw through a gxtkGraphics...
//     rec.draws.size();        // draw calls made
//                              // ~GLRecorder puts the previous table back
//
// Code that needs the real table explicitly can use gxtkRealGLTable(). The
// window size and buffer swap go to the host's window seam (BBHostWindow);
// without a host window the size is 0 x 0 and the swap does nothing.
#pragma once

#include <GL/gl.h>

struct gxtkGLTable {
  // Frame set-up.
  void (*Viewport)(GLint x, GLint y, GLsizei w, GLsizei h);
  void (*MatrixMode)(GLenum mode);
  void (*LoadIdentity)();
  void (*Ortho)(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f);
  void (*EnableClientState)(GLenum array);
  void (*VertexPointer)(GLint size, GLenum type, GLsizei stride, const void* ptr);
  void (*TexCoordPointer)(GLint size, GLenum type, GLsizei stride, const void* ptr);
  void (*ColorPointer)(GLint size, GLenum type, GLsizei stride, const void* ptr);

  // State.
  void (*Enable)(GLenum cap);
  void (*Disable)(GLenum cap);
  void (*BlendFunc)(GLenum src, GLenum dst);
  void (*Scissor)(GLint x, GLint y, GLsizei w, GLsizei h);
  void (*ClearColor)(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
  void (*Clear)(GLbitfield mask);

  // Drawing.
  void (*DrawArrays)(GLenum mode, GLint first, GLsizei count);
  void (*DrawElements)(GLenum mode, GLsizei count, GLenum type, const void* indices);

  // Textures.
  void (*GenTextures)(GLsizei n, GLuint* names);
  void (*DeleteTextures)(GLsizei n, const GLuint* names);
  void (*BindTexture)(GLenum target, GLuint name);
  void (*TexParameteri)(GLenum target, GLenum pname, GLint param);
  void (*TexImage2D)(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h,
                     GLint border, GLenum format, GLenum type, const void* data);
  void (*TexSubImage2D)(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                        GLenum format, GLenum type, const void* data);
  void (*PixelStorei)(GLenum pname, GLint param);
  // Copies a rectangle of the framebuffer (origin at its bottom left) into
  // the bound texture.
  void (*CopyTexSubImage2D)(GLenum target, GLint level, GLint x, GLint y, GLint fbx, GLint fby, GLsizei w,
                            GLsizei h);
  GLenum (*GetError)();
  void (*GetIntegerv)(GLenum pname, GLint* value);

  // Window system: size in pixels of the framebuffer of the window whose
  // context is current (the host window seam's GetFramebufferSize), the
  // buffer swap at the end of a frame, and the showing of a part of the
  // buffer that leaves the buffer as it is (CanPresentPart, PresentPart:
  // origin at the bottom left).
  void (*GetWindowSize)(int* width, int* height);
  void (*SwapBuffers)();
  bool (*CanPresentPart)();
  bool (*PresentPart)(int x, int y, int width, int height);
};

// The table the device calls through. Starts as gxtkRealGLTable().
extern gxtkGLTable gxtkGL;

// The real OpenGL functions plus the host's window.
gxtkGLTable gxtkRealGLTable();
