/*
 * Records OpenGL calls into the installed GLRecorder instead of sending them to a driver. The
 * constructor saves the device's table and installs Table(), whose functions all reach the
 * recorder through R(). State calls just store their arguments. Each draw copies the state in
 * force through NewDraw and, when captureVertices is set, reads its vertices back from the client
 * array pointers with FetchVertex. Texture calls keep a map from names to pixel storage, and a
 * failed call latches its error until GetError reads it. The destructor puts the saved table back.
 */
#include "graphics/gl_recorder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Set only by the constructor and cleared by the destructor, so at most one recorder receives
// calls.
GLRecorder* GLRecorder::active = nullptr;
// Starts at 1, so name 0 is never in `textures`, and binding 0 makes Bound() return null.
GLuint GLRecorder::nextTextureName = 1;

namespace {

// Any table function called with no recorder installed prints a message and aborts instead of
// touching a null recorder.
GLRecorder& R() {
  if (!GLRecorder::active) {
    std::fprintf(stderr, "GLRecorder: OpenGL call with no recorder installed\n");
    std::abort();
  }
  return *GLRecorder::active;
}

// n & (n - 1) clears the lowest set bit, so only a single set bit gives zero: 64 & 63 = 0, but 48
// & 47 = 32; zero and negative sizes fail the n > 0 test.
bool IsPowerOfTwo(GLsizei n) { return n > 0 && (n & (n - 1)) == 0; }

// Components per texel for the formats the recorder stores; any other format gives 0, which
// TexImage2D and TexSubImage2D reject with GL_INVALID_VALUE.
int Components(GLenum format) {
  switch (format) {
    case GL_LUMINANCE: return 1;
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_RGB: return 3;
    case GL_RGBA: return 4;
    default: return 0;
  }
}

// Only the first error since the last GetError is kept; later ones are dropped until it is read.
void SetError(GLenum e) {
  if (R().error == GL_NO_ERROR) R().error = e;
}

}  // namespace

// A friend of GLRecorder, so these functions can call its private NewDraw and FetchVertex.
struct GLRecorderCalls {
  static void Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    GLRecorder& r = R();
    r.viewport[0] = x, r.viewport[1] = y, r.viewport[2] = w, r.viewport[3] = h;
  }
  static void MatrixMode(GLenum mode) { R().matrixMode = mode; }
  static void LoadIdentity() { R().loadIdentityCalls++; }
  static void Ortho(GLdouble l, GLdouble rt, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    GLRecorder& r = R();
    GLdouble v[6] = {l, rt, b, t, n, f};
    std::memcpy(r.ortho, v, sizeof v);
  }
  static void EnableClientState(GLenum a) {
    GLRecorder& r = R();
    if (a == GL_VERTEX_ARRAY) r.vertexArray = true;
    else if (a == GL_TEXTURE_COORD_ARRAY) r.texCoordArray = true;
    else if (a == GL_COLOR_ARRAY) r.colorArray = true;
    else SetError(GL_INVALID_ENUM);
  }
  static void VertexPointer(GLint size, GLenum type, GLsizei stride, const void* p) {
    GLRecorder& r = R();
    r.vertexSize = size, r.vertexType = type, r.vertexStride = stride, r.vertexPointer = p;
  }
  static void TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* p) {
    GLRecorder& r = R();
    r.texCoordSize = size, r.texCoordType = type, r.texCoordStride = stride, r.texCoordPointer = p;
  }
  static void ColorPointer(GLint size, GLenum type, GLsizei stride, const void* p) {
    GLRecorder& r = R();
    r.colorSize = size, r.colorType = type, r.colorStride = stride, r.colorPointer = p;
  }
  // Capabilities other than these three are ignored without setting an error, unlike
  // EnableClientState.
  static void EnableOrDisable(GLenum cap, bool on) {
    GLRecorder& r = R();
    if (cap == GL_TEXTURE_2D) r.texturing = on;
    else if (cap == GL_BLEND) r.blending = on;
    else if (cap == GL_SCISSOR_TEST) r.scissoring = on;
  }
  static void Enable(GLenum cap) { EnableOrDisable(cap, true); }
  static void Disable(GLenum cap) { EnableOrDisable(cap, false); }
  static void BlendFunc(GLenum s, GLenum d) {
    GLRecorder& r = R();
    r.blendSrc = s, r.blendDst = d;
    r.blendFuncCalls++;
  }
  static void Scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    GLRecorder& r = R();
    r.scissor[0] = x, r.scissor[1] = y, r.scissor[2] = w, r.scissor[3] = h;
    r.scissorCalls++;
  }
  static void ClearColor(GLclampf cr, GLclampf cg, GLclampf cb, GLclampf ca) {
    GLRecorder& r = R();
    r.clearColor[0] = cr, r.clearColor[1] = cg, r.clearColor[2] = cb, r.clearColor[3] = ca;
  }
  // The mask is ignored; each clear logs the clear colour and scissor in force at that moment.
  static void Clear(GLbitfield) {
    GLRecorder& r = R();
    GLRecorder::ClearCall c;
    std::memcpy(c.color, r.clearColor, sizeof c.color);
    c.scissoring = r.scissoring;
    std::memcpy(c.scissor, r.scissor, sizeof c.scissor);
    r.clears.push_back(c);
  }
  // Vertices first .. first + count - 1 are read back at draw time, while the client pointers
  // still point at live data.
  static void DrawArrays(GLenum mode, GLint first, GLsizei count) {
    GLRecorder& r = R();
    GLRecorder::Draw d = r.NewDraw(mode, count);
    d.first = first;
    if (r.captureVertices) {
      d.vertices.reserve(count);
      for (GLsizei i = 0; i < count; ++i) d.vertices.push_back(r.FetchVertex(first + i));
    }
    r.draws.push_back(std::move(d));
  }
  // Index types other than these three leave the index at 0, so vertex 0 is fetched for each of
  // them.
  static void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    GLRecorder& r = R();
    GLRecorder::Draw d = r.NewDraw(mode, count);
    d.indexed = true;
    d.indexType = type;
    if (r.captureVertices) {
      d.vertices.reserve(count);
      for (GLsizei i = 0; i < count; ++i) {
        int index = 0;
        if (type == GL_UNSIGNED_SHORT) index = static_cast<const GLushort*>(indices)[i];
        else if (type == GL_UNSIGNED_INT) index = static_cast<int>(static_cast<const GLuint*>(indices)[i]);
        else if (type == GL_UNSIGNED_BYTE) index = static_cast<const GLubyte*>(indices)[i];
        d.vertices.push_back(r.FetchVertex(index));
      }
    }
    r.draws.push_back(std::move(d));
  }
  // Each new name gets an empty Texture with zero size until TexImage2D allocates storage.
  static void GenTextures(GLsizei n, GLuint* names) {
    GLRecorder& r = R();
    for (GLsizei i = 0; i < n; ++i) {
      names[i] = r.nextTextureName++;
      r.textures[names[i]] = GLRecorder::Texture();
    }
  }
  // Name 0 is skipped, only names that were live are logged as deleted, and deleting the bound
  // texture rebinds 0.
  static void DeleteTextures(GLsizei n, const GLuint* names) {
    GLRecorder& r = R();
    for (GLsizei i = 0; i < n; ++i) {
      if (names[i] == 0) continue;
      if (r.textures.erase(names[i])) r.deletedTextures.push_back(names[i]);
      if (r.boundTexture == names[i]) r.boundTexture = 0;
    }
  }
  static void BindTexture(GLenum, GLuint name) { R().boundTexture = name; }
  static GLRecorder::Texture* Bound() {
    GLRecorder& r = R();
    auto it = r.textures.find(r.boundTexture);
    return it == r.textures.end() ? nullptr : &it->second;
  }
  static void TexParameteri(GLenum, GLenum pname, GLint param) {
    GLRecorder::Texture* t = Bound();
    if (!t) return SetError(GL_INVALID_OPERATION);
    if (pname == GL_TEXTURE_MIN_FILTER) t->minFilter = param;
    else if (pname == GL_TEXTURE_MAG_FILTER) t->magFilter = param;
    else if (pname == GL_TEXTURE_WRAP_S) t->wrapS = param;
    else if (pname == GL_TEXTURE_WRAP_T) t->wrapT = param;
  }
  // The checks run in order: a bound texture, then the failure counter, then the power-of-two
  // rule, then the format and size. texImageCalls counts every call, even failed ones. With
  // failTexImage = 2, the next two calls on a bound texture fail with GL_OUT_OF_MEMORY and the
  // third succeeds.
  static void TexImage2D(GLenum, GLint, GLint internalFormat, GLsizei w, GLsizei h, GLint,
                         GLenum format, GLenum, const void* data) {
    GLRecorder& r = R();
    r.texImageCalls++;
    GLRecorder::Texture* t = Bound();
    if (!t) return SetError(GL_INVALID_OPERATION);
    if (r.failTexImage > 0) {
      r.failTexImage--;
      return SetError(GL_OUT_OF_MEMORY);
    }
    if (r.refuseNonPowerOfTwo && (!IsPowerOfTwo(w) || !IsPowerOfTwo(h))) return SetError(GL_INVALID_VALUE);
    int comps = Components(format);
    if (comps == 0 || w < 0 || h < 0) return SetError(GL_INVALID_VALUE);
    t->internalFormat = internalFormat;
    t->format = format;
    t->width = w;
    t->height = h;
    // Storage starts zeroed; with data, its first w * h * comps bytes fill the texels in one copy.
    t->texels.assign(static_cast<size_t>(w) * h * comps, 0);
    if (data) std::memcpy(t->texels.data(), data, t->texels.size());
  }
  static void TexSubImage2D(GLenum, GLint, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum,
                            const void* data) {
    GLRecorder& r = R();
    GLRecorder::Texture* t = Bound();
    if (!t) return SetError(GL_INVALID_OPERATION);
    int comps = Components(format);
    if (comps == 0 || x < 0 || y < 0 || x + w > t->width || y + h > t->height) return SetError(GL_INVALID_VALUE);
    // Source rows are packed at the unpack alignment.
    size_t rowBytes = static_cast<size_t>(w) * comps;
    size_t align = static_cast<size_t>(r.unpackAlignment);
    // Rounds each row up to the alignment: 3 RGB texels give rowBytes 9, and with align 4 the
    // stride is 12.
    size_t stride = (rowBytes + align - 1) / align * align;
    const uint8_t* src = static_cast<const uint8_t*>(data);
    for (GLsizei row = 0; row < h; ++row) {
      // Row y + row of the destination starts (y + row) * width + x texels in, since texels are
      // stored width-wide with no padding.
      std::memcpy(&t->texels[(static_cast<size_t>(y + row) * t->width + x) * comps], src + row * stride, rowBytes);
    }
    t->uploads++;
  }
  // Only the request is logged; the texture's texels are left as they were.
  static void CopyTexSubImage2D(GLenum, GLint, GLint x, GLint y, GLint fbx, GLint fby, GLsizei w, GLsizei h) {
    GLRecorder& r = R();
    GLRecorder::Texture* t = Bound();
    if (!t) return SetError(GL_INVALID_OPERATION);
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > t->width || y + h > t->height) return SetError(GL_INVALID_VALUE);
    // GL_ALPHA counts as an alpha format here, though TexImage2D never stores it as a format.
    const bool alpha = t->format == GL_RGBA || t->format == GL_LUMINANCE_ALPHA || t->format == GL_ALPHA;
    if (r.refuseScreenCopies || (alpha && !r.framebufferAlpha)) return SetError(GL_INVALID_OPERATION);
    r.screenCopies.push_back({r.boundTexture, fbx, fby, w, h});
  }
  static void PixelStorei(GLenum pname, GLint param) {
    if (pname == GL_UNPACK_ALIGNMENT) R().unpackAlignment = param;
  }
  // Returns the latched error and resets it to GL_NO_ERROR, so a second call returns GL_NO_ERROR
  // until a new failure.
  static GLenum GetError() {
    GLRecorder& r = R();
    ++r.getErrorCalls;
    GLenum e = r.error;
    r.error = GL_NO_ERROR;
    return e;
  }
  static void GetIntegerv(GLenum pname, GLint* value) {
    // Reports 8 or 0 alpha bits from framebufferAlpha; any other pname leaves *value untouched.
    if (pname == GL_ALPHA_BITS) *value = R().framebufferAlpha ? 8 : 0;
  }
  static void GetWindowSize(int* w, int* h) {
    *w = R().windowWidth;
    *h = R().windowHeight;
  }
  static void SwapBuffers() { R().swaps++; }
  static bool CanPresentPart() { return R().presentsParts; }
  // Refused parts are not logged, so `parts` holds only the parts that were shown.
  static bool PresentPart(int x, int y, int width, int height) {
    if (!R().presentsParts) return false;
    R().parts.push_back({x, y, width, height});
    return true;
  }
};

// Fills every table entry the recorder handles with the matching GLRecorderCalls function.
gxtkGLTable GLRecorder::Table() {
  using C = GLRecorderCalls;
  gxtkGLTable t;
  t.Viewport = C::Viewport;
  t.MatrixMode = C::MatrixMode;
  t.LoadIdentity = C::LoadIdentity;
  t.Ortho = C::Ortho;
  t.EnableClientState = C::EnableClientState;
  t.VertexPointer = C::VertexPointer;
  t.TexCoordPointer = C::TexCoordPointer;
  t.ColorPointer = C::ColorPointer;
  t.Enable = C::Enable;
  t.Disable = C::Disable;
  t.BlendFunc = C::BlendFunc;
  t.Scissor = C::Scissor;
  t.ClearColor = C::ClearColor;
  t.Clear = C::Clear;
  t.DrawArrays = C::DrawArrays;
  t.DrawElements = C::DrawElements;
  t.GenTextures = C::GenTextures;
  t.DeleteTextures = C::DeleteTextures;
  t.BindTexture = C::BindTexture;
  t.TexParameteri = C::TexParameteri;
  t.TexImage2D = C::TexImage2D;
  t.TexSubImage2D = C::TexSubImage2D;
  t.PixelStorei = C::PixelStorei;
  t.CopyTexSubImage2D = C::CopyTexSubImage2D;
  t.GetError = C::GetError;
  t.GetIntegerv = C::GetIntegerv;
  t.GetWindowSize = C::GetWindowSize;
  t.SwapBuffers = C::SwapBuffers;
  t.CanPresentPart = C::CanPresentPart;
  t.PresentPart = C::PresentPart;
  return t;
}

// saved_ copies the table before the install, so the destructor can restore it; a second live
// recorder aborts.
GLRecorder::GLRecorder() : saved_(gxtkGL) {
  if (active) {
    std::fprintf(stderr, "GLRecorder: a recorder is already installed\n");
    std::abort();
  }
  active = this;
  gxtkGL = Table();
}

// Restores the saved table and clears `active`, so later calls abort in R() unless another
// recorder is made.
GLRecorder::~GLRecorder() {
  gxtkGL = saved_;
  active = nullptr;
}

// State, textures, deletedTextures and the name counter are left as they are; only the log and the
// counters are reset.
void GLRecorder::ClearLog() {
  draws.clear();
  clears.clear();
  swaps = 0;
  parts.clear();
  screenCopies.clear();
  texImageCalls = 0;
  getErrorCalls = 0;
  blendFuncCalls = 0;
  scissorCalls = 0;
}

// Copies the texture, blend and scissor state when the draw is made, so later state changes do not
// alter logged draws.
GLRecorder::Draw GLRecorder::NewDraw(GLenum mode, GLsizei count) const {
  Draw d;
  d.mode = mode;
  d.count = count;
  d.texturing = texturing;
  d.texture = boundTexture;
  d.blending = blending;
  d.blendSrc = blendSrc;
  d.blendDst = blendDst;
  d.scissoring = scissoring;
  std::memcpy(d.scissor, scissor, sizeof d.scissor);
  return d;
}

// Reads only two-float positions, two-float texture coordinates and four-byte colours; an array
// that is off or has any other layout leaves its fields zero. Vertex index i is read at pointer +
// i * stride bytes.
GLRecorder::Vertex GLRecorder::FetchVertex(int index) const {
  Vertex v{};
  if (vertexArray && vertexPointer && vertexType == GL_FLOAT && vertexSize == 2) {
    const float* p = reinterpret_cast<const float*>(static_cast<const uint8_t*>(vertexPointer) + index * vertexStride);
    v.x = p[0];
    v.y = p[1];
  }
  if (texCoordArray && texCoordPointer && texCoordType == GL_FLOAT && texCoordSize == 2) {
    const float* p =
        reinterpret_cast<const float*>(static_cast<const uint8_t*>(texCoordPointer) + index * texCoordStride);
    v.u = p[0];
    v.v = p[1];
  }
  if (colorArray && colorPointer && colorType == GL_UNSIGNED_BYTE && colorSize == 4) {
    const uint8_t* p = static_cast<const uint8_t*>(colorPointer) + index * colorStride;
    v.r = p[0], v.g = p[1], v.b = p[2], v.a = p[3];
  }
  return v;
}
