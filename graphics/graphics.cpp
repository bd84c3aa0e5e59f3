/*
 * Implements a batched 2D renderer over the gxtkGL table. gxtkGraphics gathers lines, quads and
 * oval fans into one vertex buffer, and Flush sends each batch out in a single draw call.
 * gxtkSurface holds one texture, uploaded from premultiplied host-decoded pixels whose CPU copy is
 * then freed. A render runs BeginRender, then the drawing calls, then EndRender, which flushes and
 * then presents a part, presents while keeping the back buffer, or swaps. KeepScreen,
 * DrawKeptScreen, DrawKeptScreenPart and EndRender share keptScreen, backHoldsFrame,
 * presentKeepsBack, presentPart and part, so a frame can start from a copy of an earlier one and
 * redraw only a rectangle.
 */
#include "graphics/graphics.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "host/host.h"

// ---------------------------------------------------------------------------
// gxtkGraphics

gxtkGraphics::gxtkGraphics() {
  // With no host window this reads 0 x 0.
  gxtkGL.GetWindowSize(&width, &height);
  // Quad q owns vertices 4q..4q+3, drawn as triangles (0,1,2) and (0,2,3); for q = 1 that is
  // 4,5,6,4,6,7. The highest base, 255 * 4 = 1020, fits in uint16_t.
  for (int q = 0; q < kMaxQuads; ++q) {
    uint16_t* e = &quadIndexTable[q * 6];
    uint16_t base = static_cast<uint16_t>(q * 4);
    e[0] = base;
    e[1] = base + 1;
    e[2] = base + 2;
    e[3] = base;
    e[4] = base + 2;
    e[5] = base + 3;
  }
  // Texture coordinates start at zero; untextured primitives never write them and are drawn with
  // texturing off.
  std::memset(vertexBuffer, 0, sizeof vertexBuffer);
}

int gxtkGraphics::Width() { return width; }
int gxtkGraphics::Height() { return height; }

void gxtkGraphics::ReadWindowSize() {
  const int w = width, h = height;
  gxtkGL.GetWindowSize(&width, &height);
  // A back buffer held at the old size no longer matches the window, so its frame is let go.
  if (width != w || height != h) backHoldsFrame = false;
}

void gxtkGraphics::ForgetBack() { backHoldsFrame = false; }

int gxtkGraphics::BeginRender() {
  ReadWindowSize();
  // These are set again during this render by KeepScreen, DrawKeptScreen or DrawKeptScreenPart,
  // and read by EndRender.
  presentPart = false;
  presentKeepsBack = false;

  gxtkGL.Viewport(0, 0, width, height);
  gxtkGL.MatrixMode(GL_PROJECTION);
  gxtkGL.LoadIdentity();
  // Bottom = height and top = 0 flip y, so (0,0) is the top-left pixel and y grows downward.
  gxtkGL.Ortho(0, width, height, 0, -1, 1);
  gxtkGL.MatrixMode(GL_MODELVIEW);
  gxtkGL.LoadIdentity();

  // The client arrays point into the member vertexBuffer, whose address is fixed, so later batches
  // only rewrite it; each pointer uses the 20-byte vertex stride.
  const unsigned char* base = reinterpret_cast<const unsigned char*>(vertexBuffer);
  gxtkGL.EnableClientState(GL_VERTEX_ARRAY);
  gxtkGL.VertexPointer(2, GL_FLOAT, sizeof(gxtkVertex), base + offsetof(gxtkVertex, x));
  gxtkGL.EnableClientState(GL_TEXTURE_COORD_ARRAY);
  gxtkGL.TexCoordPointer(2, GL_FLOAT, sizeof(gxtkVertex), base + offsetof(gxtkVertex, u));
  gxtkGL.EnableClientState(GL_COLOR_ARRAY);
  gxtkGL.ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(gxtkVertex), base + offsetof(gxtkVertex, color));

  gxtkGL.Enable(GL_BLEND);
  // This is premultiplied-alpha blending: dst = src + dst * (1 - srcAlpha). Setting blendMode to 0
  // lets SetBlend(0) skip a flush.
  gxtkGL.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  blendMode = 0;
  gxtkGL.Disable(GL_TEXTURE_2D);

  // Vertices left unflushed from an earlier render are dropped.
  batchCount = 0;
  return 1;
}

// A frame drawn from the kept picture, or one that kept it, is shown by a
// copy that leaves the buffer holding it, where the window can: the next
// frame may then redraw only a part over it. Any other frame is swapped, and
// the buffer's contents are then unknown.
int gxtkGraphics::EndRender() {
  // Flushing first puts the last batch into the buffer before it is shown.
  Flush();
  if (presentPart) {
    // BeginRender never resets the scissor, so the confinement set by DrawKeptScreenPart is lifted
    // here.
    SetScissor(0, 0, width, height);
    // The part's top-left y is turned into a bottom-left y; with height 600, y 100 and h 50 that
    // gives 450. On success backHoldsFrame stays true.
    if (gxtkGL.PresentPart(part[0], height - part[1] - part[3], part[2], part[3])) return 0;
    // The buffer holds the whole frame all the same: it can be swapped.
  } else if (presentKeepsBack && gxtkGL.CanPresentPart() && gxtkGL.PresentPart(0, 0, width, height)) {
    // After a whole-window present that keeps the buffer, the next render may use
    // DrawKeptScreenPart.
    backHoldsFrame = true;
    return 0;
  }
  // After a swap the buffer's contents are unknown.
  gxtkGL.SwapBuffers();
  backHoldsFrame = false;
  return 0;
}

int gxtkGraphics::DiscardGraphics() {
  backHoldsFrame = false;
  return 0;
}

int gxtkGraphics::Cls(float r, float g, float b) {
  // Pending primitives are dropped without being drawn.
  batchCount = 0;
  // Colour arguments run 0 to 255 and are scaled to 0 to 1 for GL; the clear alpha is always 1.
  gxtkGL.ClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
  gxtkGL.Clear(GL_COLOR_BUFFER_BIT);
  return 0;
}

// Packs the premultiplied colour so that its bytes lie in memory as red, green,
// blue, alpha whatever the machine's byte order.
void gxtkGraphics::UpdateColor() {
  // The colour channels are multiplied by alpha and truncated; colorR 255 with alpha 0.5 gives
  // 127, and the alpha byte is 127 too.
  unsigned char bytes[4] = {
      static_cast<unsigned char>(static_cast<int>(colorR * alpha)),
      static_cast<unsigned char>(static_cast<int>(colorG * alpha)),
      static_cast<unsigned char>(static_cast<int>(colorB * alpha)),
      static_cast<unsigned char>(static_cast<int>(alpha * 255.0f)),
  };
  // memcpy keeps the bytes in memory order, which is the order ColorPointer reads as
  // GL_UNSIGNED_BYTE.
  std::memcpy(&color, bytes, 4);
}

int gxtkGraphics::SetAlpha(float a) {
  // There is no flush: the colour is baked into each vertex as it is written.
  alpha = a;
  UpdateColor();
  return 0;
}

int gxtkGraphics::SetColor(float r, float g, float b) {
  colorR = r;
  colorG = g;
  colorB = b;
  UpdateColor();
  return 0;
}

int gxtkGraphics::SetBlend(int blend) {
  // Any value other than 1 selects alpha blending.
  const int mode = blend == 1 ? 1 : 0;
  if (mode == blendMode) return 0;
  // Pending vertices must be drawn under the old blend factors.
  Flush();
  if (mode == 1) gxtkGL.BlendFunc(GL_ONE, GL_ONE);
  else gxtkGL.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  blendMode = mode;
  return 0;
}

int gxtkGraphics::SetScissor(int x, int y, int w, int h) {
  // Pending vertices must be clipped by the old scissor.
  Flush();
  // A rectangle covering the whole window turns the test off instead of setting a full scissor.
  if (x == 0 && y == 0 && w == Width() && h == Height()) {
    gxtkGL.Disable(GL_SCISSOR_TEST);
  } else {
    gxtkGL.Enable(GL_SCISSOR_TEST);
    // GL's scissor origin is the bottom left; with height 600, y 100 and h 50 the GL y is 450.
    gxtkGL.Scissor(x, Height() - y - h, w, h);
  }
  return 0;
}

int gxtkGraphics::SetMatrix(float ix_, float iy_, float jx_, float jy_, float tx_, float ty_) {
  ix = ix_;
  iy = iy_;
  jx = jx_;
  jy = jy_;
  tx = tx_;
  ty = ty_;
  // The exact identity lets PutVertex skip the multiply.
  transformed = !(ix == 1 && iy == 0 && jx == 0 && jy == 1 && tx == 0 && ty == 0);
  return 0;
}

void gxtkGraphics::ChangeBatch(int kind, gxtkSurface* surface) {
  if (batchCount > 0) Flush();
  batchKind = kind;
  // gc_assign is called only when the texture actually changes.
  if (batchSurface != surface) gc_assign(batchSurface, surface);
}

inline void gxtkGraphics::StartPrimitive(int kind, gxtkSurface* surface, int capacity) {
  // A full batch is flushed, so the new primitive starts at slot 0.
  if (batchKind != kind || batchCount == capacity || batchSurface != surface) ChangeBatch(kind, surface);
}

inline void gxtkGraphics::PutVertex(gxtkVertex& v, float x, float y) const {
  if (transformed) {
    // This is an affine map; with ix 2, jx 0 and tx 10, x = 3 becomes 16.
    v.x = x * ix + y * jx + tx;
    v.y = x * iy + y * jy + ty;
  } else {
    v.x = x;
    v.y = y;
  }
  v.color = color;
}

// Writes the four corners of a rectangle (clockwise from the top left) as the
// next quad of the batch; texture coordinates are left to the caller.
inline void gxtkGraphics::PutQuad(float x, float y, float w, float h) {
  // Quad n uses vertices 4n..4n+3, matching quadIndexTable.
  gxtkVertex* v = &vertexBuffer[batchCount * 4];
  float x1 = x + w, y1 = y + h;
  PutVertex(v[0], x, y);
  PutVertex(v[1], x1, y);
  PutVertex(v[2], x1, y1);
  PutVertex(v[3], x, y1);
}

int gxtkGraphics::DrawRect(float x, float y, float w, float h) {
  StartPrimitive(kQuads, nullptr, kMaxQuads);
  PutQuad(x, y, w, h);
  ++batchCount;
  return 0;
}

int gxtkGraphics::DrawLine(float x1, float y1, float x2, float y2) {
  StartPrimitive(kLines, nullptr, kMaxLines);
  // Each line takes two vertices, so 512 lines fill the 1024-vertex buffer.
  gxtkVertex* v = &vertexBuffer[batchCount * 2];
  PutVertex(v[0], x1, y1);
  PutVertex(v[1], x2, y2);
  ++batchCount;
  return 0;
}

// The segment count is worked out in floating point and clamped before it
// becomes an int, so huge, infinite or NaN sizes give 1024 or 12 segments
// instead of an undefined conversion.
int gxtkGraphics::OvalSegments(float w, float h) const {
  // The segment count is the sum of the two radii as lengths under the matrix.
  float xr = w * 0.5f, yr = h * 0.5f;
  float n;
  if (transformed) {
    n = std::trunc(std::sqrt((xr * ix) * (xr * ix) + (xr * iy) * (xr * iy)) +
                   std::sqrt((yr * jx) * (yr * jx) + (yr * jy) * (yr * jy)));
  } else {
    // Untransformed, w 50 and h 26 give 25 + 13 = 38, which the last step rounds down to 36.
    n = std::fabs(std::trunc(xr)) + std::fabs(std::trunc(yr));
  }
  if (!(n >= 12)) return 12;  // also NaN
  if (n > 1024) return 1024;
  // The mask rounds down to a multiple of 4; both clamp limits are already multiples of 4.
  return static_cast<int>(n) & ~3;
}

int gxtkGraphics::DrawOval(float x, float y, float w, float h) {
  // An oval is always a batch of its own: flush, fill from vertex 0, flush again. Up to 1024
  // vertices can take the whole buffer.
  if (batchCount > 0) Flush();
  batchKind = kFan;
  if (batchSurface) gc_assign(batchSurface, static_cast<gxtkSurface*>(nullptr));

  float xr = w * 0.5f, yr = h * 0.5f;
  int n = OvalSegments(w, h);
  float cx = x + xr, cy = y + yr;
  for (int i = 0; i < n; ++i) {
    // The angle steps by 2π / n. y subtracts the sine because screen y grows downward.
    float a = static_cast<float>(i) * 6.2831855f / static_cast<float>(n);
    float px = cx + std::cos(a) * xr;
    float py = cy - std::sin(a) * yr;
    PutVertex(vertexBuffer[i], px, py);
  }
  // The fan pivots on the first perimeter point, which is enough for a convex outline.
  batchCount = n;
  Flush();
  return 0;
}

int gxtkGraphics::DrawSurface(gxtkSurface* surface, float x, float y) {
  StartPrimitive(kQuads, surface, kMaxQuads);
  float w = static_cast<float>(surface->width), h = static_cast<float>(surface->height);
  PutQuad(x, y, w, h);
  gxtkVertex* v = &vertexBuffer[batchCount * 4];
  // u1 is 1 when the storage matches the image, and less when it was padded; a width of 100 in
  // storage of 128 gives 0.78125.
  float u1 = w * surface->uScale, v1 = h * surface->vScale;
  v[0].u = 0;
  v[0].v = 0;
  v[1].u = u1;
  v[1].v = 0;
  v[2].u = u1;
  v[2].v = v1;
  v[3].u = 0;
  v[3].v = v1;
  ++batchCount;
  return 0;
}

int gxtkGraphics::DrawSurface2(gxtkSurface* surface, float x, float y, int srcx, int srcy, int srcw, int srch) {
  StartPrimitive(kQuads, surface, kMaxQuads);
  // The source rectangle is drawn at its own size in pixels.
  PutQuad(x, y, static_cast<float>(srcw), static_cast<float>(srch));
  gxtkVertex* v = &vertexBuffer[batchCount * 4];
  float us = surface->uScale, vs = surface->vScale;
  // With uScale 1/128, srcx 32 and srcw 16, u runs from 0.25 to 0.375.
  float u0 = static_cast<float>(srcx) * us, v0 = static_cast<float>(srcy) * vs;
  float u1 = static_cast<float>(srcx + srcw) * us, v1 = static_cast<float>(srcy + srch) * vs;
  v[0].u = u0;
  v[0].v = v0;
  v[1].u = u1;
  v[1].v = v0;
  v[2].u = u1;
  v[2].v = v1;
  v[3].u = u0;
  v[3].v = v1;
  ++batchCount;
  return 0;
}

void gxtkGraphics::Flush() {
  // An empty batch makes no GL call at all.
  if (batchCount <= 0) return;
  if (batchSurface) {
    gxtkGL.Enable(GL_TEXTURE_2D);
    gxtkGL.BindTexture(GL_TEXTURE_2D, batchSurface->texture);
  }
  switch (batchKind) {
    case kLines:
      gxtkGL.DrawArrays(GL_LINES, 0, batchCount * 2);
      break;
    case kQuads:
      // Six indices per quad come from the shared index table.
      gxtkGL.DrawElements(GL_TRIANGLES, batchCount * 6, GL_UNSIGNED_SHORT, quadIndexTable);
      break;
    case kFan:
      gxtkGL.DrawArrays(GL_TRIANGLE_FAN, 0, batchCount);
      break;
    default:
      break;
  }
  if (batchSurface) gxtkGL.Disable(GL_TEXTURE_2D);
  batchCount = 0;
}

bool gxtkGraphics::KeepScreen() {
  // A refusal is permanent, and a zero-sized window has nothing to copy.
  if (keepRefused || width <= 0 || height <= 0) return false;
  // Flushing lets the copy include the pending batch.
  Flush();
  // Errors of earlier calls are not the copy's.
  for (int i = 0; i < 8 && gxtkGL.GetError() != GL_NO_ERROR; ++i) {
  }
  // The alpha check runs only before the first copy exists; keepDepth only ever drops from 4 to 3.
  if (!keptScreen && keepDepth == 4) {
    // A framebuffer without alpha (WebGL's, say) copies only into RGB.
    GLint alphaBits = 8;
    gxtkGL.GetIntegerv(GL_ALPHA_BITS, &alphaBits);
    if (alphaBits <= 0) keepDepth = 3;
  }
  for (;;) {
    if (!keptScreen || keptScreen->width != width || keptScreen->height != height) {
      ForgetScreen();
      // No pixels: OnUnsafeLoadComplete only makes the texture's storage.
      gxtkSurface* copy = new gxtkSurface(nullptr, width, height, keepDepth);
      // When storage can't be made, copying is refused for good.
      if (!copy->OnUnsafeLoadComplete()) {
        keepRefused = true;
        return false;
      }
      gc_assign(keptScreen, copy);
    }
    gxtkGL.BindTexture(GL_TEXTURE_2D, keptScreen->texture);
    // The whole framebuffer is copied from its bottom-left corner, so the texture's first row is
    // the framebuffer's bottom row.
    gxtkGL.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    if (gxtkGL.GetError() == GL_NO_ERROR) {
      // This makes EndRender try a present that keeps the buffer.
      presentKeepsBack = true;
      return true;
    }
    // A failed copy is dropped and retried once as RGB; if RGB fails too, copying is refused.
    ForgetScreen();
    if (keepDepth == 4) {
      keepDepth = 3;
      continue;
    }
    keepRefused = true;
    return false;
  }
}

bool gxtkGraphics::DrawKeptScreen() {
  // The copy is unusable when the window size has changed since it was taken.
  if (!keptScreen || keptScreen->width != width || keptScreen->height != height) return false;
  Flush();
  // One opaque quad, white and untransformed, its texture read upside down:
  // the copy's first row is the framebuffer's bottom row. Blending is off,
  // so every pixel is the copy's own.
  const bool wasTransformed = transformed;
  const uint32_t wasColor = color;
  transformed = false;
  // Full white with full alpha, premultiplied, leaves the texels untinted.
  color = 0xFFFFFFFFu;
  // The batch is already empty after Flush, so this only sets the kind and texture.
  ChangeBatch(kQuads, keptScreen);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  PutQuad(0, 0, w, h);
  gxtkVertex* v = &vertexBuffer[0];
  const float u1 = w * keptScreen->uScale, v1 = h * keptScreen->vScale;
  v[0].u = 0;
  v[0].v = v1;
  v[1].u = u1;
  v[1].v = v1;
  v[2].u = u1;
  v[2].v = 0;
  v[3].u = 0;
  v[3].v = 0;
  batchCount = 1;
  gxtkGL.Disable(GL_BLEND);
  Flush();
  // The blend function was never changed, so blendMode still holds.
  gxtkGL.Enable(GL_BLEND);
  transformed = wasTransformed;
  color = wasColor;
  presentKeepsBack = true;
  return true;
}

bool gxtkGraphics::DrawKeptScreenPart(int x, int y, int w, int h) {
  // This needs the back buffer to hold the last shown frame, and allows only one part per render.
  if (!backHoldsFrame || presentPart) return false;
  // Whole pixels of the window only.
  const int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  // With x -10, w 50 and width 800, the part clips to x0 0 and x1 40. An empty result returns
  // false.
  const int x1 = x + w > width ? width : x + w, y1 = y + h > height ? height : y + h;
  if (x1 <= x0 || y1 <= y0) return false;
  // The scissor confines both the kept picture and the rest of this render to the part.
  SetScissor(x0, y0, x1 - x0, y1 - y0);
  if (!DrawKeptScreen()) {  // no copy of this window's size
    // The full-window scissor is restored, so a failed attempt leaves no confinement.
    SetScissor(0, 0, width, height);
    return false;
  }
  // The part is stored with a top-left origin; EndRender converts it for PresentPart.
  presentPart = true;
  part[0] = x0;
  part[1] = y0;
  part[2] = x1 - x0;
  part[3] = y1 - y0;
  return true;
}

void gxtkGraphics::ForgetScreen() {
  if (!keptScreen) return;
  // Discard frees the texture at once, without waiting for the object itself to go.
  keptScreen->Discard();
  gc_assign(keptScreen, static_cast<gxtkSurface*>(nullptr));
}

void gxtkGraphics::mark() {
  // The two referenced surfaces are marked along with the object.
  Object::mark();
  gc_mark_q(batchSurface);
  gc_mark_q(keptScreen);
}

// ---------------------------------------------------------------------------
// Surfaces made by the device

gxtkSurface* gxtkGraphics::LoadSurface(String path) {
  gxtkSurface* surface = new gxtkSurface();
  // A failed decode or upload returns null.
  if (!LoadSurface__UNSAFE__(surface, path)) return nullptr;
  if (!surface->OnUnsafeLoadComplete()) return nullptr;
  return surface;
}

gxtkSurface* gxtkGraphics::LoadSurface__UNSAFE__(gxtkSurface* surface, String path) {
  int w = 0, h = 0, d = 0;
  // The host decodes the image; d is bytes per pixel. A null result means failure.
  unsigned char* data = BBGame::_game->LoadImageData(path, &w, &h, &d);
  if (!data) return nullptr;
  // The surface now owns the buffer and frees it with free().
  surface->SetData(data, w, h, d);
  return surface;
}

gxtkSurface* gxtkGraphics::CreateSurface(int w, int h) {
  // There are no pixels, so only RGBA storage of w by h is made.
  gxtkSurface* surface = new gxtkSurface(nullptr, w, h, 4);
  if (!surface->OnUnsafeLoadComplete()) return nullptr;
  return surface;
}

// ---------------------------------------------------------------------------
// gxtkSurface

gxtkSurface::gxtkSurface() = default;

gxtkSurface::gxtkSurface(unsigned char* pixels_, int width_, int height_, int depth_)
    : pixels(pixels_), width(width_), height(height_), depth(depth_) {}

gxtkSurface::~gxtkSurface() {
  if (texture) gxtkGL.DeleteTextures(1, &texture);
  if (pixels) std::free(pixels);
}

void gxtkSurface::SetData(unsigned char* pixels_, int width_, int height_, int depth_) {
  pixels = pixels_;
  width = width_;
  height = height_;
  depth = depth_;
}

int gxtkSurface::Discard() {
  // The fields are reset, so a later Discard or the destructor frees nothing twice.
  if (texture) {
    gxtkGL.DeleteTextures(1, &texture);
    texture = 0;
  }
  if (pixels) {
    std::free(pixels);
    pixels = nullptr;
  }
  return 0;
}

int gxtkSurface::Width() { return width; }
int gxtkSurface::Height() { return height; }
// Loading happens synchronously, so every surface reports itself loaded.
int gxtkSurface::Loaded() { return 1; }

void gxtkSurface::Premultiply(unsigned char* p, int w, int h, int d) {
  // Null or empty images are left alone; depths 1 and 3 have no alpha and stay as they are.
  if (!p || w <= 0 || h <= 0) return;
  // Using size_t keeps w * h from overflowing int.
  size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (d == 2) {
    for (size_t i = 0; i < n; ++i, p += 2) {
      unsigned a = p[1];
      // A value of 200 at alpha 128 becomes 200 * 128 / 255 = 100.
      p[0] = static_cast<unsigned char>(p[0] * a / 255);
    }
  } else if (d == 4) {
    for (size_t i = 0; i < n; ++i, p += 4) {
      unsigned a = p[3];
      p[0] = static_cast<unsigned char>(p[0] * a / 255);
      p[1] = static_cast<unsigned char>(p[1] * a / 255);
      p[2] = static_cast<unsigned char>(p[2] * a / 255);
    }
  }
}

static int SmallestPowerOfTwo(int n) {
  int p = 1;
  while (p < n && p < (1 << 30)) p *= 2;
  return p;
}

bool gxtkSurface::OnUnsafeLoadComplete() {
  Premultiply(pixels, width, height, depth);

  GLenum format;
  switch (depth) {
    case 1: format = GL_LUMINANCE; break;
    case 2: format = GL_LUMINANCE_ALPHA; break;
    case 3: format = GL_RGB; break;
    case 4: format = GL_RGBA; break;
    // Any other depth ends the program.
    default: std::exit(-1);
  }

  gxtkGL.GenTextures(1, &texture);
  gxtkGL.BindTexture(GL_TEXTURE_2D, texture);
  // Nearest filtering and edge clamping map texels one to one onto pixels, without bleeding at the
  // borders.
  gxtkGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gxtkGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gxtkGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gxtkGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  int texWidth = width, texHeight = height;
  // Storage of the exact image size is tried first, with no data.
  gxtkGL.TexImage2D(GL_TEXTURE_2D, 0, format, texWidth, texHeight, 0, format, GL_UNSIGNED_BYTE, nullptr);
  // Without that check, the first allocation is taken to have succeeded.
  const bool check = !BBGame::_game || BBGame::_game->ChecksNewTextures();
  if (check && gxtkGL.GetError() != GL_NO_ERROR) {
    // The fallback is power-of-two storage; 100 x 60 becomes 128 x 64.
    texWidth = SmallestPowerOfTwo(width);
    texHeight = SmallestPowerOfTwo(height);
    gxtkGL.TexImage2D(GL_TEXTURE_2D, 0, format, texWidth, texHeight, 0, format, GL_UNSIGNED_BYTE, nullptr);
    if (gxtkGL.GetError() != GL_NO_ERROR) {
      if (pixels) std::free(pixels);
      pixels = nullptr;
      return false;
    }
  }

  if (pixels) {
    // Rows of depth 1 or 3 need not be multiples of 4 bytes.
    gxtkGL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only the image area is uploaded, into the storage's top-left corner; any padding stays
    // undefined.
    gxtkGL.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
  }

  // The scales come from the storage size, so padded textures address only the image part.
  uScale = 1.0f / static_cast<float>(texWidth);
  vScale = 1.0f / static_cast<float>(texHeight);

  // The CPU copy isn't kept after the upload.
  if (pixels) std::free(pixels);
  pixels = nullptr;
  return true;
}
