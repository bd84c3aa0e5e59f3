// A stand-in for the OpenGL driver, for tests and benchmarks of everything that
// draws through the graphics device (library zorbel_gl_recorder).
//
// Constructing a GLRecorder installs its functions into the device's table
// (gxtkGL, graphics/gl_table.h); destroying it puts the previous table back.
// Only one recorder may be installed at a time. It keeps the OpenGL state the
// device sets (blend, scissor, texturing, client arrays), a record of every
// draw call with the state in force at that moment, and the textures made.
//
//     GLRecorder rec;                    // now the device draws into rec
//     rec.windowWidth = 640;             // what GetWindowSize reports
//     gxtkGraphics* g = new gxtkGraphics;
//     g->BeginRender(); ...; g->EndRender();
//     EXPECT_EQ(rec.draws.size(), 2u);
//
// Texture allocation can be made to fail: `failTexImage` refuses that many of
// the next glTexImage2D calls (GL_OUT_OF_MEMORY), and `refuseNonPowerOfTwo`
// refuses every size that is not a power of two (GL_INVALID_VALUE), as an old
// driver would.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "graphics/gl_table.h"

class GLRecorder {
 public:
  struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
  };

  struct Draw {
    GLenum mode = 0;         // GL_LINES, GL_TRIANGLES, GL_TRIANGLE_FAN
    GLsizei count = 0;       // vertices (DrawArrays) or indices (DrawElements)
    GLint first = 0;         // DrawArrays only
    bool indexed = false;    // DrawElements
    GLenum indexType = 0;
    bool texturing = false;  // GL_TEXTURE_2D enabled at draw time
    GLuint texture = 0;      // texture bound at draw time
    bool blending = false;
    GLenum blendSrc = 0, blendDst = 0;
    bool scissoring = false;
    GLint scissor[4] = {0, 0, 0, 0};
    std::vector<Vertex> vertices;  // the vertices drawn, in draw order (captureVertices)
  };

  struct Texture {
    GLint internalFormat = 0;
    GLenum format = 0;
    GLsizei width = 0, height = 0;  // 0 until storage is allocated
    GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    std::vector<uint8_t> texels;    // width * height * components, top row first
    int uploads = 0;                // glTexSubImage2D calls
  };

  GLRecorder();
  ~GLRecorder();
  GLRecorder(const GLRecorder&) = delete;
  GLRecorder& operator=(const GLRecorder&) = delete;

  // The table this recorder installs (for code that wants to install it itself).
  static gxtkGLTable Table();

  // Forget the draws, clears and swaps recorded so far (state and textures stay).
  void ClearLog();

  // Settings.
  int windowWidth = 640, windowHeight = 480;
  bool captureVertices = true;
  int failTexImage = 0;
  // The framebuffer's make-up for glCopyTexSubImage2D: without alpha it
  // copies only into RGB and luminance textures; refused, into none.
  bool framebufferAlpha = true;
  bool refuseScreenCopies = false;
  bool refuseNonPowerOfTwo = false;
  // Whether the pretend window can show part of its buffer (PresentPart).
  bool presentsParts = false;

  // Log.
  std::vector<Draw> draws;
  struct ClearCall {
    GLfloat color[4];
    bool scissoring;
    GLint scissor[4];
  };
  std::vector<ClearCall> clears;
  int swaps = 0;
  // Parts shown (PresentPart, taken only when presentsParts): x, y from the
  // bottom left, width, height.
  struct Part {
    int x, y, width, height;
  };
  std::vector<Part> parts;
  // glCopyTexSubImage2D calls: the texture and the framebuffer rectangle.
  struct ScreenCopy {
    GLuint texture;
    GLint x, y;
    GLsizei width, height;
  };
  std::vector<ScreenCopy> screenCopies;
  int texImageCalls = 0;
  int getErrorCalls = 0;
  int blendFuncCalls = 0;
  int scissorCalls = 0;

  // State as the device left it.
  GLint viewport[4] = {0, 0, 0, 0};
  GLdouble ortho[6] = {0, 0, 0, 0, 0, 0};
  GLenum matrixMode = 0;
  int loadIdentityCalls = 0;
  bool vertexArray = false, texCoordArray = false, colorArray = false;
  const void* vertexPointer = nullptr;
  const void* texCoordPointer = nullptr;
  const void* colorPointer = nullptr;
  GLsizei vertexStride = 0, texCoordStride = 0, colorStride = 0;
  GLint vertexSize = 0, texCoordSize = 0, colorSize = 0;
  GLenum vertexType = 0, texCoordType = 0, colorType = 0;
  bool texturing = false;
  bool blending = false;
  GLenum blendSrc = 0, blendDst = 0;
  bool scissoring = false;
  GLint scissor[4] = {0, 0, 0, 0};
  GLfloat clearColor[4] = {0, 0, 0, 0};
  GLint unpackAlignment = 4;
  GLuint boundTexture = 0;
  GLenum error = GL_NO_ERROR;

  std::map<GLuint, Texture> textures;  // live texture names
  std::vector<GLuint> deletedTextures;
  // Texture names count up for the whole process, so a surface left over from
  // an earlier recorder never deletes a texture of this one.
  static GLuint nextTextureName;

  // The recorder that is installed, or null.
  static GLRecorder* active;

 private:
  gxtkGLTable saved_;
  Draw NewDraw(GLenum mode, GLsizei count) const;
  Vertex FetchVertex(int index) const;
  friend struct GLRecorderCalls;
};
