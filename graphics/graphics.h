// The graphics device: a batched 2D renderer over fixed-function OpenGL 1.x.
//
// gxtkGraphics draws lines, rectangles, ellipses and textured rectangles cut
// from surfaces, in window pixels with the origin at the top left. Every vertex
// is transformed by the current matrix and tinted with the current
// (premultiplied) colour on the CPU as it is drawn, and stored in one fixed
// buffer of 1024 interleaved vertices; consecutive primitives of the same kind
// and texture go out in one draw call. The batch is drawn when the kind or the
// texture changes, when the buffer is full, before the blend mode or the
// scissor changes, and at EndRender. Colour, alpha and matrix changes never
// break a batch.
//
// gxtkSurface is one OpenGL texture holding one image, premultiplied by alpha.
//
// LoadSurface and LoadSurface__UNSAFE__ decode through the host
// (BBGame::_game->LoadImageData), so a host must exist; the pixel
// buffer it returns is owned by the surface and released with free().
//
// Both are collected objects (they derive from Object). Every OpenGL and
// window-system call goes through the table gxtkGL (graphics/gl_table.h), which
// tests replace with a GLRecorder (graphics/gl_recorder.h).
#pragma once

#include <cstdint>

#include "graphics/gl_table.h"
#include "runtime/runtime.h"

class gxtkSurface;

// One vertex of the batch buffer, handed to OpenGL as interleaved client
// arrays with a stride of 20 bytes.
struct gxtkVertex {
  float x, y;      // window pixels
  float u, v;      // texture coordinates (textured quads only)
  uint32_t color;  // red, green, blue, alpha bytes in memory order, premultiplied
};
static_assert(sizeof(gxtkVertex) == 20, "the vertex layout is 20 bytes");

class gxtkGraphics : public Object {
 public:
  // Batch kinds.
  enum { kLines = 2, kQuads = 4, kFan = 5 };
  enum { kVertices = 1024, kMaxLines = 512, kMaxQuads = 256, kMaxFan = 1024 };

  int width = 0;
  int height = 0;
  uint32_t color = 0;
  float colorR = 0, colorG = 0, colorB = 0;
  float alpha = 0;
  float ix = 1, iy = 0, jx = 0, jy = 1, tx = 0, ty = 0;
  bool transformed = false;
  gxtkVertex vertexBuffer[kVertices];
  uint16_t quadIndexTable[kMaxQuads * 6];
  int batchKind = 0;
  int batchCount = 0;
  gxtkSurface* batchSurface = nullptr;
  gxtkSurface* keptScreen = nullptr;  // KeepScreen's copy (window-sized), or null
  // The copy's format: RGBA, which the software renderer draws fastest, or
  // RGB where the framebuffer has no alpha to copy. When neither can be
  // copied into, KeepScreen gives up for good instead of trying every frame.
  int keepDepth = 4;
  bool keepRefused = false;
  // The back buffer holds the frame last shown (see DrawKeptScreenPart).
  bool backHoldsFrame = false;
  // This render: shown by a copy that keeps the back buffer; shown only in
  // `part` (x, y, width, height from the top left).
  bool presentKeepsBack = false;
  bool presentPart = false;
  int part[4] = {0, 0, 0, 0};
  // Blend factors in force: 0 alpha, 1 additive, -1 not known (before the
  // first BeginRender). Asking again for the blend in force changes nothing,
  // so the pending batch keeps growing.
  int blendMode = -1;

  // Reads the window size and fills the quad index table.
  gxtkGraphics();

  virtual int Width();
  virtual int Height();
  // Reads the window size again (Width and Height report it); no GL call.
  void ReadWindowSize();
  virtual int BeginRender();
  virtual int EndRender();
  virtual int DiscardGraphics();
  virtual gxtkSurface* LoadSurface(String path);
  virtual gxtkSurface* LoadSurface__UNSAFE__(gxtkSurface* surface, String path);
  virtual gxtkSurface* CreateSurface(int width, int height);
  virtual int Cls(float r, float g, float b);
  virtual int SetAlpha(float alpha);
  virtual int SetColor(float r, float g, float b);
  virtual int SetBlend(int blend);
  virtual int SetScissor(int x, int y, int width, int height);
  virtual int SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty);
  virtual int DrawRect(float x, float y, float w, float h);
  virtual int DrawLine(float x1, float y1, float x2, float y2);
  virtual int DrawOval(float x, float y, float w, float h);
  virtual int DrawSurface(gxtkSurface* surface, float x, float y);
  virtual int DrawSurface2(gxtkSurface* surface, float x, float y, int srcx, int srcy, int srcw, int srch);

  // Draws the pending batch, if any, and empties it.
  void Flush();

  // A copy of the picture: KeepScreen copies what this render has drawn so
  // far into a texture of the window's size (made or remade as needed) and
  // says whether it could; DrawKeptScreen covers the whole window with that
  // copy, pixel for pixel, and says false (drawing nothing) when there is no
  // copy of this window's size. A later frame that begins with the same
  // drawing can start from the copy instead of drawing it again.
  // ForgetScreen frees the copy.
  bool KeepScreen();
  bool DrawKeptScreen();
  void ForgetScreen();

  // Redrawing a part. A frame that kept the picture or was drawn from it is
  // shown, where the window can, by a copy that leaves the back buffer
  // holding the frame (BBHostWindow::PresentPart). The next frame may then
  // call DrawKeptScreenPart instead of DrawKeptScreen: it draws the kept
  // picture only inside the rectangle (window pixels, top-left origin,
  // clipped to the window), confines the rest of the render to it, and
  // EndRender shows only that rectangle; false (nothing drawn) when the back
  // buffer does not hold the frame last shown, or nothing is kept. Everything
  // outside the rectangle must be the same in both frames: the caller's
  // promise. The back buffer's frame is let go by a swap, a change of window
  // size, DiscardGraphics and ForgetBack (for a window that lost its
  // contents on screen).
  bool DrawKeptScreenPart(int x, int y, int width, int height);
  void ForgetBack();
  bool BackHoldsFrame() const { return backHoldsFrame; }

  void mark() override;

  // Number of segments DrawOval uses for a box of w by h under the current matrix.
  int OvalSegments(float w, float h) const;

 private:
  // Makes room for one primitive of the given kind and texture, flushing first
  // when the batch holds another kind or texture or is full.
  void StartPrimitive(int kind, gxtkSurface* surface, int capacity);
  void ChangeBatch(int kind, gxtkSurface* surface);
  void PutQuad(float x, float y, float w, float h);
  // Writes one vertex at (x, y) through the current matrix, in the current
  // colour; texture coordinates are left to the caller.
  void PutVertex(gxtkVertex& v, float x, float y) const;
  void UpdateColor();
};

class gxtkSurface : public Object {
 public:
  unsigned char* pixels = nullptr;  // decoded pixels awaiting upload (malloc'd by the decoder)
  int width = 0;
  int height = 0;
  int depth = 0;  // bytes per pixel: 1 L, 2 LA, 3 RGB, 4 RGBA
  GLuint texture = 0;
  float uScale = 0;  // 1 / width of the texture storage actually allocated
  float vScale = 0;  // 1 / height of the texture storage

  gxtkSurface();
  gxtkSurface(unsigned char* pixels, int width, int height, int depth);
  // Deletes the texture and frees the pixels.
  ~gxtkSurface() override;

  void SetData(unsigned char* pixels, int width, int height, int depth);

  virtual int Discard();
  virtual int Width();
  virtual int Height();
  virtual int Loaded();
  // Premultiplies the pixels, creates the texture and uploads them; false when
  // no texture storage could be allocated.
  virtual bool OnUnsafeLoadComplete();

  // Premultiplies width * height pixels of the given depth by their alpha, in place.
  static void Premultiply(unsigned char* pixels, int width, int height, int depth);
};
