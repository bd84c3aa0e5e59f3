// Batching of the graphics device, observed through the OpenGL recorder.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "graphics/gl_recorder.h"
#include "graphics/graphics.h"

namespace {

class Batch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder's window size is set before the device is built because the constructor reads
    // it; the scissor and clear tests below depend on these 640 by 480 figures.
    rec.windowWidth = 640;
    rec.windowHeight = 480;
    g = new gxtkGraphics();
    // Each test starts inside a frame, so drawing calls batch at once; the state set after it is
    // white, opaque and untransformed, which the vertex checks assume.
    g->BeginRender();
    g->SetColor(255, 255, 255);
    g->SetAlpha(1);
    g->SetMatrix(1, 0, 0, 1, 0, 0);
  }

  // A surface with a texture but no pixels, made directly (no decoder).
  gxtkSurface* Surface(int w, int h) {
    // The null pixel pointer gives a surface that gets its texture from OnUnsafeLoadComplete
    // without decoding anything, which is all the batching tests need.
    gxtkSurface* s = new gxtkSurface(nullptr, w, h, 4);
    EXPECT_TRUE(s->OnUnsafeLoadComplete());
    return s;
  }

  GLRecorder rec;
  gxtkGraphics* g = nullptr;
};

TEST_F(Batch, ThreeHundredRectanglesAreTwoDrawCalls) {
  // Rectangles 0 to 255 fill one quad batch exactly; none is drawn yet, because a batch is only
  // drawn when something cannot join it.
  for (int i = 0; i < 256; ++i) g->DrawRect(i, 0, 1, 1);
  EXPECT_EQ(rec.draws.size(), 0u) << "256 quads fit one batch";
  g->DrawRect(256, 0, 1, 1);
  ASSERT_EQ(rec.draws.size(), 1u) << "the 257th quad draws the full batch";
  for (int i = 257; i < 300; ++i) g->DrawRect(i, 0, 1, 1);
  g->EndRender();
  ASSERT_EQ(rec.draws.size(), 2u);
  EXPECT_EQ(rec.draws[0].mode, GLenum(GL_TRIANGLES));
  EXPECT_TRUE(rec.draws[0].indexed);
  EXPECT_EQ(rec.draws[0].indexType, GLenum(GL_UNSIGNED_SHORT));
  // Six indices per quad through the shared index table: 256 quads give 1536 and the 44 left over
  // (rectangles 256 to 299) give 264, drawn by EndRender.
  EXPECT_EQ(rec.draws[0].count, 256 * 6);
  EXPECT_EQ(rec.draws[1].count, 44 * 6);
  EXPECT_FALSE(rec.draws[0].texturing);
  // The last quad of the second batch is rectangle 299.
  EXPECT_FLOAT_EQ(rec.draws[1].vertices[43 * 6].x, 299.0f);
  // EndRender draws what is pending and then swaps once.
  EXPECT_EQ(rec.swaps, 1);
}

// Lines take two vertices each, so 512 lines give 1024 vertices; the 513th, at y 512 from (0,512)
// to (10,512), is alone in the second batch.
TEST_F(Batch, LinesBatchUpTo512) {
  for (int i = 0; i < 513; ++i) g->DrawLine(0, i, 10, i);
  g->Flush();
  ASSERT_EQ(rec.draws.size(), 2u);
  EXPECT_EQ(rec.draws[0].mode, GLenum(GL_LINES));
  EXPECT_EQ(rec.draws[0].count, 1024);
  EXPECT_EQ(rec.draws[1].count, 2);
  EXPECT_FLOAT_EQ(rec.draws[1].vertices[0].y, 512.0f);
  EXPECT_FLOAT_EQ(rec.draws[1].vertices[1].x, 10.0f);
}

TEST_F(Batch, KindChangeDrawsThePendingBatch) {
  g->DrawLine(0, 0, 5, 5);
  // Changing from lines to quads draws the pending line batch first; the two rectangles then share
  // one batch of 2 times 6, that is 12, indices.
  g->DrawRect(0, 0, 5, 5);
  g->DrawRect(5, 5, 5, 5);
  g->DrawLine(1, 1, 2, 2);
  g->Flush();
  ASSERT_EQ(rec.draws.size(), 3u);
  EXPECT_EQ(rec.draws[0].mode, GLenum(GL_LINES));
  EXPECT_EQ(rec.draws[1].mode, GLenum(GL_TRIANGLES));
  EXPECT_EQ(rec.draws[1].count, 12);
  EXPECT_EQ(rec.draws[2].mode, GLenum(GL_LINES));
  g->Flush();
  EXPECT_EQ(rec.draws.size(), 3u) << "an empty batch draws nothing";
}

// Only a texture change ends a textured batch: a, a, b, b, a gives three draws of 12, 12 and 6
// indices, with colour, alpha and matrix changes in between.
TEST_F(Batch, SurfacesABAGiveThreeDrawCallsWhateverTheStateChanges) {
  gxtkSurface* a = Surface(16, 16);
  gxtkSurface* b = Surface(8, 8);
  g->DrawSurface(a, 0, 0);
  g->SetColor(10, 20, 30);
  g->DrawSurface(a, 16, 0);
  g->SetAlpha(0.5f);
  g->DrawSurface(b, 0, 0);
  g->SetMatrix(2, 0, 0, 2, 5, 5);
  g->DrawSurface(b, 0, 0);
  g->SetColor(255, 255, 255);
  g->SetAlpha(1);
  g->SetMatrix(1, 0, 0, 1, 0, 0);
  // The sub-rectangle of a follows b's batch, so it starts a third batch even though a was drawn
  // before.
  g->DrawSurface2(a, 0, 0, 0, 0, 4, 4);
  g->EndRender();
  ASSERT_EQ(rec.draws.size(), 3u);
  EXPECT_EQ(rec.draws[0].texture, a->texture);
  EXPECT_EQ(rec.draws[1].texture, b->texture);
  EXPECT_EQ(rec.draws[2].texture, a->texture);
  for (const GLRecorder::Draw& d : rec.draws) EXPECT_TRUE(d.texturing);
  EXPECT_EQ(rec.draws[0].count, 12);
  EXPECT_EQ(rec.draws[1].count, 12);
  EXPECT_EQ(rec.draws[2].count, 6);
  EXPECT_FALSE(rec.texturing) << "texturing is switched off after a textured batch";
}

TEST_F(Batch, ColourAlphaAndMatrixChangesAddNoDrawCall) {
  for (int i = 0; i < 10; ++i) {
    // Colour, alpha and transform are written into each vertex as the quad is added, so changing
    // them never draws what is pending.
    g->SetColor(i * 20, 255 - i * 20, 7);
    g->SetAlpha(i / 10.0f);
    g->SetMatrix(1 + i, 0, 0, 1, i, 0);
    g->DrawRect(1, 1, 1, 1);
  }
  g->Flush();
  ASSERT_EQ(rec.draws.size(), 1u);
  ASSERT_EQ(rec.draws[0].count, 60);
  // Each quad carries the colour and the transform that were current for it.
  const GLRecorder::Vertex& v = rec.draws[0].vertices[3 * 6];  // quad 3, top left
  // Quad 3 has colour (60, 195, 7) at alpha 0.3: the stored red is int(18.0) = 18, green int(58.5)
  // = 58 and alpha int(76.5) = 76, each truncated.
  EXPECT_EQ(v.r, static_cast<int>(60 * 0.3f));
  EXPECT_EQ(v.g, static_cast<int>(195 * 0.3f));
  EXPECT_EQ(v.a, static_cast<int>(0.3f * 255));
  // Matrix (4, 0, 0, 1, 3, 0) maps the rectangle's left edge x = 1 to 1 * 4 + 3 = 7.
  EXPECT_FLOAT_EQ(v.x, 1 * 4.0f + 3);
}

TEST_F(Batch, ColourIsPremultipliedAndPackedRedFirst) {
  struct Case {
    float r, g, b, a;
    int br, bg, bb, ba;
  } cases[] = {
      {200, 100, 50, 0.5f, 100, 50, 25, 127},
      {255, 255, 255, 1, 255, 255, 255, 255},
      {255, 128, 0, 0, 0, 0, 0, 0},
      {10, 20, 30, 1, 10, 20, 30, 255},
  };
  for (const Case& c : cases) {
    g->SetColor(c.r, c.g, c.b);
    g->SetAlpha(c.a);
    // The packed colour has red in the lowest byte and alpha in the highest, the byte order the
    // vertex colour array is read in.
    unsigned expected = unsigned(c.ba) << 24 | unsigned(c.bb) << 16 | unsigned(c.bg) << 8 | unsigned(c.br);
    EXPECT_EQ(g->color, expected) << c.r << "," << c.g << "," << c.b << " alpha " << c.a;
    g->DrawRect(0, 0, 1, 1);
    // Each case is flushed on its own, so the back of the draw log holds that case's rectangle.
    g->Flush();
    const GLRecorder::Vertex& v = rec.draws.back().vertices[0];
    EXPECT_EQ(v.r, c.br);
    EXPECT_EQ(v.g, c.bg);
    EXPECT_EQ(v.b, c.bb);
    EXPECT_EQ(v.a, c.ba);
  }
}

TEST_F(Batch, SetBlendDrawsThePendingBatchWithTheOldBlendFirst) {
  // With nothing pending, a change of blend draws nothing.
  g->SetBlend(0);
  EXPECT_EQ(rec.draws.size(), 0u) << "nothing pending, nothing drawn";
  g->DrawRect(0, 0, 10, 10);
  g->SetBlend(1);
  ASSERT_EQ(rec.draws.size(), 1u);
  // Blend 0 is ONE, ONE_MINUS_SRC_ALPHA, the factors for premultiplied colour; the pending
  // rectangle is drawn with them before blend 1 takes effect.
  EXPECT_EQ(rec.draws[0].blendSrc, GLenum(GL_ONE));
  EXPECT_EQ(rec.draws[0].blendDst, GLenum(GL_ONE_MINUS_SRC_ALPHA));
  g->DrawRect(0, 0, 10, 10);
  g->SetBlend(7);  // anything but 1 is alpha blending
  ASSERT_EQ(rec.draws.size(), 2u);
  EXPECT_EQ(rec.draws[1].blendSrc, GLenum(GL_ONE));
  // Blend 1 is additive, ONE, ONE; the switch back to alpha blending draws the pending batch under
  // the additive factors and then leaves alpha factors in force.
  EXPECT_EQ(rec.draws[1].blendDst, GLenum(GL_ONE));
  EXPECT_EQ(rec.blendDst, GLenum(GL_ONE_MINUS_SRC_ALPHA));
}

TEST_F(Batch, SetBlendWithTheBlendInForceKeepsTheBatch) {
  // A display list that asks for alpha blending before every record must
  // still batch: only a real change of blend factors draws what is pending.
  for (int i = 0; i < 100; ++i) {
    // Values 0 and 5 both select alpha blending, the factors already in force, so none of the 100
    // rectangles is drawn until blend 1.
    g->SetBlend(i % 2 == 0 ? 0 : 5);
    g->DrawRect(float(i), 0, 10, 10);
  }
  g->SetBlend(1);
  ASSERT_EQ(rec.draws.size(), 1u);
  EXPECT_EQ(rec.draws[0].count, 100 * 6);
  g->DrawRect(0, 0, 10, 10);
  // Asking again for the additive blend already in force keeps the two rectangles in one batch of
  // 12 indices.
  g->SetBlend(1);
  g->DrawRect(0, 0, 10, 10);
  g->SetBlend(0);
  ASSERT_EQ(rec.draws.size(), 2u);
  EXPECT_EQ(rec.draws[1].blendDst, GLenum(GL_ONE));
  EXPECT_EQ(rec.draws[1].count, 2 * 6);
}

TEST_F(Batch, SetScissorDrawsThePendingBatchFirstAndFlipsRows) {
  g->DrawRect(0, 0, 10, 10);
  // The rectangle added before the scissor is drawn unscissored, so a scissor never cuts work that
  // came before it.
  g->SetScissor(10, 20, 100, 50);
  ASSERT_EQ(rec.draws.size(), 1u);
  EXPECT_FALSE(rec.draws[0].scissoring);
  EXPECT_TRUE(rec.scissoring);
  EXPECT_EQ(rec.scissor[0], 10);
  // GL counts scissor rows from the bottom: a box at y 20 and 50 high in a 480 high window starts
  // at row 480 - 20 - 50 = 410.
  EXPECT_EQ(rec.scissor[1], 480 - 20 - 50);
  EXPECT_EQ(rec.scissor[2], 100);
  EXPECT_EQ(rec.scissor[3], 50);
  g->DrawRect(0, 0, 10, 10);
  g->SetScissor(0, 0, 640, 480);
  ASSERT_EQ(rec.draws.size(), 2u);
  EXPECT_TRUE(rec.draws[1].scissoring);
  EXPECT_EQ(rec.draws[1].scissor[1], 410);
  EXPECT_FALSE(rec.scissoring) << "the full window switches the scissor off";
}

TEST_F(Batch, ScissorOnlyOffForExactlyTheWindow) {
  struct Case {
    int x, y, w, h;
    bool on;
  } cases[] = {
      {0, 0, 640, 480, false}, {0, 0, 641, 480, true}, {0, 0, 1000, 1000, true},
      {-1, 0, 640, 480, true}, {0, 0, 639, 480, true}, {5, 5, 10, 10, true},
  };
  for (const Case& c : cases) {
    g->SetScissor(c.x, c.y, c.w, c.h);
    EXPECT_EQ(rec.scissoring, c.on) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST_F(Batch, ClsDropsPendingPrimitives) {
  for (int i = 0; i < 10; ++i) g->DrawRect(i, 0, 1, 1);
  // Cls drops the ten pending rectangles unseen, since the clear would cover them anyway.
  g->Cls(255, 0, 51);
  g->EndRender();
  EXPECT_EQ(rec.draws.size(), 0u);
  ASSERT_EQ(rec.clears.size(), 1u);
  EXPECT_FLOAT_EQ(rec.clears[0].color[0], 1.0f);
  EXPECT_FLOAT_EQ(rec.clears[0].color[1], 0.0f);
  // Clear colours are bytes over 255: 51 / 255 = 0.2, and alpha is always 1.
  EXPECT_FLOAT_EQ(rec.clears[0].color[2], 0.2f);
  EXPECT_FLOAT_EQ(rec.clears[0].color[3], 1.0f);
  // Drawing after the clear goes on in the same frame.
  g->BeginRender();
  g->DrawRect(0, 0, 1, 1);
  g->Cls(0, 0, 0);
  // Only the rectangle after the clear survives, giving one draw of 6 indices.
  g->DrawRect(0, 0, 1, 1);
  g->EndRender();
  ASSERT_EQ(rec.draws.size(), 1u);
  EXPECT_EQ(rec.draws[0].count, 6);
}

TEST_F(Batch, BeginRenderSetsUpTheFrameAndDropsLeftovers) {
  g->DrawRect(0, 0, 1, 1);
  // The new window size is picked up by BeginRender, not by the device when it is built.
  rec.windowWidth = 800;
  rec.windowHeight = 600;
  EXPECT_EQ(g->BeginRender(), 1);
  g->EndRender();
  EXPECT_EQ(rec.draws.size(), 0u) << "a batch left from before BeginRender is dropped";
  EXPECT_EQ(g->Width(), 800);
  EXPECT_EQ(g->Height(), 600);
  EXPECT_EQ(rec.viewport[2], 800);
  EXPECT_EQ(rec.viewport[3], 600);
  // The projection puts top at 0 and bottom at the height, so y grows downwards as in window
  // coordinates.
  const double ortho[6] = {0, 800, 600, 0, -1, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rec.ortho[i], ortho[i]) << i;
  EXPECT_EQ(rec.matrixMode, GLenum(GL_MODELVIEW));
  EXPECT_TRUE(rec.vertexArray && rec.texCoordArray && rec.colorArray);
  // Each vertex is 20 bytes: x and y as floats at offset 0, u and v as floats at offset 8, then
  // four colour bytes at offset 16.
  EXPECT_EQ(rec.vertexStride, 20);
  EXPECT_EQ(rec.texCoordStride, 20);
  EXPECT_EQ(rec.colorStride, 20);
  const char* base = reinterpret_cast<const char*>(g->vertexBuffer);
  EXPECT_EQ(static_cast<const char*>(rec.vertexPointer) - base, 0);
  EXPECT_EQ(static_cast<const char*>(rec.texCoordPointer) - base, 8);
  EXPECT_EQ(static_cast<const char*>(rec.colorPointer) - base, 16);
  EXPECT_EQ(rec.colorType, GLenum(GL_UNSIGNED_BYTE));
  EXPECT_TRUE(rec.blending);
  EXPECT_EQ(rec.blendSrc, GLenum(GL_ONE));
  EXPECT_EQ(rec.blendDst, GLenum(GL_ONE_MINUS_SRC_ALPHA));
  EXPECT_FALSE(rec.texturing);
}

TEST_F(Batch, ConstructorReadsTheWindowAndFillsTheIndexTable) {
  rec.windowWidth = 480;
  rec.windowHeight = 640;
  gxtkGraphics* d = new gxtkGraphics();
  EXPECT_EQ(d->Width(), 480);
  EXPECT_EQ(d->Height(), 640);
  EXPECT_FALSE(d->transformed);
  EXPECT_EQ(d->batchCount, 0);
  EXPECT_EQ(d->batchSurface, nullptr);
  // Quad q uses vertices 4q to 4q + 3 as triangles (0, 1, 2) and (0, 2, 3); the highest index, 4 *
  // 255 + 3 = 1023, fits the unsigned short index type.
  for (int q = 0; q < 256; ++q) {
    const uint16_t* e = &d->quadIndexTable[q * 6];
    const int expect[6] = {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3};
    for (int k = 0; k < 6; ++k) ASSERT_EQ(e[k], expect[k]) << "quad " << q;
  }
}

TEST_F(Batch, RectCornersAreTransformedSeparately) {
  // The matrix is (ix, iy, jx, jy, tx, ty), so x' = x * ix + y * jx + tx and y' = x * iy + y * jy
  // + ty; corner (10, 20) goes to (80, 60).
  g->SetMatrix(0, 1, -1, 0, 100, 50);  // a quarter turn, then a shift
  EXPECT_TRUE(g->transformed);
  g->DrawRect(10, 20, 3, 4);
  g->Flush();
  ASSERT_EQ(rec.draws.size(), 1u);
  const auto& v = rec.draws[0].vertices;  // indices 0 1 2 0 2 3
  struct P {
    float x, y;
  } corners[4] = {{10, 20}, {13, 20}, {13, 24}, {10, 24}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    P p = corners[order[i]];
    EXPECT_FLOAT_EQ(v[i].x, p.x * 0 + p.y * -1 + 100);
    EXPECT_FLOAT_EQ(v[i].y, p.x * 1 + p.y * 0 + 50);
  }
  // Negative zero compares equal to zero, so this matrix counts as the identity.
  g->SetMatrix(1, -0.0f, 0, 1, 0, 0);
  EXPECT_FALSE(g->transformed) << "negative zero is still the identity";
}

TEST_F(Batch, SurfaceTextureCoordinatesAddressPixels) {
  // With non-power-of-two textures refused, the 100 by 60 surface sits in a 128 by 64 texture, so
  // texture coordinates are pixel positions over 128 and 64.
  rec.refuseNonPowerOfTwo = true;
  gxtkSurface* s = Surface(100, 60);  // stored in a 128 x 64 texture
  g->DrawSurface(s, 5, 6);
  // The arguments are the surface, the place to draw, then the source rectangle's x, y, width and
  // height; both quads share one texture and so one draw.
  g->DrawSurface2(s, 0, 0, 10, 20, 30, 40);
  g->Flush();
  ASSERT_EQ(rec.draws.size(), 1u);
  const auto& v = rec.draws[0].vertices;
  // Whole surface: corners (5,6) (105,6) (105,66) (5,66).
  EXPECT_FLOAT_EQ(v[2].x, 105);
  EXPECT_FLOAT_EQ(v[2].y, 66);
  EXPECT_FLOAT_EQ(v[0].u, 0);
  EXPECT_FLOAT_EQ(v[1].u, 100 / 128.0f);
  EXPECT_FLOAT_EQ(v[2].v, 60 / 64.0f);
  EXPECT_FLOAT_EQ(v[5].u, 0);
  EXPECT_FLOAT_EQ(v[5].v, 60 / 64.0f);
  // The sub-rectangle (10,20)-(40,60), drawn 30 x 40 at the origin.
  const GLRecorder::Vertex* q = &v[6];
  EXPECT_FLOAT_EQ(q[2].x, 30);
  EXPECT_FLOAT_EQ(q[2].y, 40);
  EXPECT_FLOAT_EQ(q[0].u, 10 / 128.0f);
  EXPECT_FLOAT_EQ(q[0].v, 20 / 64.0f);
  EXPECT_FLOAT_EQ(q[2].u, 40 / 128.0f);
  EXPECT_FLOAT_EQ(q[2].v, 60 / 64.0f);
}

// The surface size, the four linear entries of the matrix, and the vertex count the fan is
// expected to have.
struct OvalCase {
  float w, h;
  float ix, iy, jx, jy;
  int segments;
};

// Lets gtest name a failing case by its size, matrix and count.
void PrintTo(const OvalCase& c, std::ostream* os) {
  *os << c.w << "x" << c.h << " matrix (" << c.ix << "," << c.iy << "," << c.jx << "," << c.jy << ") -> " << c.segments;
}

class OvalSegments : public Batch, public ::testing::WithParamInterface<OvalCase> {};

TEST_P(OvalSegments, OneFanOfTheRuledSegmentCount) {
  const OvalCase& c = GetParam();
  // The oval ends the pending quad batch and is drawn at once as its own fan, leaving nothing
  // pending.
  g->DrawRect(0, 0, 1, 1);  // pending work is drawn first
  g->SetMatrix(c.ix, c.iy, c.jx, c.jy, 0, 0);
  g->DrawOval(100, 100, c.w, c.h);
  ASSERT_EQ(rec.draws.size(), 2u);
  EXPECT_EQ(rec.draws[0].mode, GLenum(GL_TRIANGLES));
  EXPECT_EQ(rec.draws[1].mode, GLenum(GL_TRIANGLE_FAN));
  EXPECT_EQ(rec.draws[1].count, c.segments);
  EXPECT_EQ(g->batchCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OvalSegments,
    ::testing::Values(OvalCase{4, 4, 1, 0, 0, 1, 12},          // radii 2
                      OvalCase{2000, 1000, 1, 0, 0, 1, 1024},  // capped
                      OvalCase{50, 30, 1, 0, 0, 1, 40},        // 25 + 15
                      OvalCase{-50, -30, 1, 0, 0, 1, 40},      // negative size
                      OvalCase{51, 31, 1, 0, 0, 1, 40},        // 25.5 + 15.5 truncate to 40
                      OvalCase{30, 30, 1, 0, 0, 1, 28},        // 30 rounds down to 28
                      OvalCase{40, 40, 2, 0, 0, 2, 80},        // radius 20 scaled by 2
                      OvalCase{40, 40, 0, 2, -2, 0, 80},       // the same, rotated
                      OvalCase{1e30f, 1e30f, 1, 0, 0, 1, 1024},
                      OvalCase{NAN, 10, 1, 0, 0, 1, 12}));

TEST_F(Batch, OvalIsWalkedAnticlockwiseFromItsRightmostPoint) {
  // Eighty vertices, so vertex 20 is a quarter turn and vertex 40 a half turn from the rightmost
  // point (110, 50).
  g->DrawOval(10, 20, 100, 60);  // centre (60, 50), radii 50 and 30: 80 segments
  ASSERT_EQ(rec.draws.size(), 1u);
  const auto& v = rec.draws[0].vertices;
  ASSERT_EQ(v.size(), 80u);
  EXPECT_FLOAT_EQ(v[0].x, 110);
  EXPECT_FLOAT_EQ(v[0].y, 50);
  // With y growing downwards, the top (60, 20) coming a quarter of the way round makes the walk
  // anticlockwise on screen.
  EXPECT_NEAR(v[20].x, 60, 1e-3);  // a quarter of the way round: the top
  EXPECT_NEAR(v[20].y, 20, 1e-3);
  EXPECT_NEAR(v[40].x, 10, 1e-3);
  for (const auto& p : v) {
    float ex = (p.x - 60) / 50, ey = (p.y - 50) / 30;
    EXPECT_NEAR(ex * ex + ey * ey, 1.0f, 1e-4);
  }
  // A following rectangle starts a new quad batch.
  g->DrawRect(0, 0, 1, 1);
  g->Flush();
  EXPECT_EQ(rec.draws.size(), 2u);
}

// A frame that keeps the picture, or is drawn from it, is shown by a copy
// that leaves the back buffer holding it where the window can; the next may
// then redraw and show one rectangle, confined to it. A swap, a new window
// size or a window that lost its contents lets the held frame go.
TEST_F(Batch, AFrameOverTheKeptPictureMayRedrawOnlyAPart) {
  // A device of its own keeps the kept picture apart from the fixture's device g.
  gxtkGraphics* d = new gxtkGraphics();
  const int W = rec.windowWidth, H = rec.windowHeight;
  // Each frame starts with a cleared log, so swaps, parts and draws count that frame only.
  auto frame = [&](auto draw) {
    rec.ClearLog();
    d->BeginRender();
    draw();
    d->EndRender();
  };
  auto part = [&] { return d->DrawKeptScreenPart(10, 20, 30, 40); };

  // A window that cannot show parts swaps every frame.
  frame([&] { EXPECT_TRUE(d->KeepScreen()); });
  EXPECT_EQ(rec.swaps, 1);
  frame([&] { EXPECT_FALSE(part()); });
  EXPECT_EQ(rec.swaps, 1);

  rec.presentsParts = true;
  frame([&] { d->DrawRect(0, 0, 5, 5); });  // a plain frame is swapped
  EXPECT_EQ(rec.swaps, 1);
  EXPECT_TRUE(rec.parts.empty());
  // After a swap the back buffer's contents are unknown, so no part can be redrawn; keeping the
  // picture makes the frame be shown as a part covering the whole window.
  frame([&] {
    EXPECT_FALSE(part()) << "the back buffer holds nothing known";
    EXPECT_TRUE(d->KeepScreen());
  });
  ASSERT_EQ(rec.parts.size(), 1u);
  EXPECT_EQ(rec.swaps, 0);
  EXPECT_EQ(rec.parts[0].x, 0);
  EXPECT_EQ(rec.parts[0].y, 0);
  EXPECT_EQ(rec.parts[0].width, W);
  EXPECT_EQ(rec.parts[0].height, H);

  // Run twice: a frame shown as a part also leaves the back buffer holding the frame, so the next
  // frame may show a part again.
  for (int i = 0; i < 2; ++i) {
    frame([&] {
      ASSERT_TRUE(part());
      d->DrawRect(0, 0, 100, 100);
      d->Flush();
    });
    EXPECT_EQ(rec.swaps, 0);
    ASSERT_EQ(rec.parts.size(), 1u);
    // 30 by 40 at (10, 20) from the top left is (10, H - 60) from the bottom.
    EXPECT_EQ(rec.parts[0].x, 10);
    EXPECT_EQ(rec.parts[0].y, H - 60);
    EXPECT_EQ(rec.parts[0].width, 30);
    EXPECT_EQ(rec.parts[0].height, 40);
    // The kept picture is drawn first to restore the part, then the rectangle, both cut to the
    // part's scissor.
    ASSERT_EQ(rec.draws.size(), 2u) << "the kept picture, then the rectangle";
    for (const auto& draw : rec.draws) {
      EXPECT_TRUE(draw.scissoring);
      EXPECT_EQ(draw.scissor[0], 10);
      EXPECT_EQ(draw.scissor[1], H - 60);
      EXPECT_EQ(draw.scissor[2], 30);
      EXPECT_EQ(draw.scissor[3], 40);
    }
    EXPECT_FALSE(rec.scissoring) << "the next frame is not confined";
  }
  // Clipped to the window.
  frame([&] { ASSERT_TRUE(d->DrawKeptScreenPart(W - 5, -5, 20, 20)); });
  ASSERT_EQ(rec.parts.size(), 1u);
  EXPECT_EQ(rec.parts[0].x, W - 5);
  EXPECT_EQ(rec.parts[0].y, H - 15);
  EXPECT_EQ(rec.parts[0].width, 5);
  EXPECT_EQ(rec.parts[0].height, 15);

  // What lets the held frame go.
  struct Case {
    const char* what;
    std::function<void()> lose;
  };
  const Case cases[] = {
      {"a swapped frame", [&] { frame([&] { d->DrawRect(0, 0, 5, 5); }); }},
      {"a lost window", [&] { d->ForgetBack(); }},
      {"lost graphics", [&] { d->DiscardGraphics(); }},
      {"a new size", [&] { rec.windowWidth = W + 1; d->ReadWindowSize(); rec.windowWidth = W; }},
  };
  // Each case first shows a frame drawn from the kept picture, which the window receives as one
  // part, so a held frame exists before it is let go.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame([&] { EXPECT_TRUE(d->DrawKeptScreen()); });
    EXPECT_EQ(rec.parts.size(), 1u);
    c.lose();
    frame([&] {
      EXPECT_FALSE(part());
      // The kept picture itself stays drawable after each of these; only the held back buffer is
      // gone.
      EXPECT_TRUE(d->DrawKeptScreen());
    });
  }
  // A part the window refuses is swapped instead: the buffer holds the whole
  // frame all the same.
  rec.presentsParts = false;
  frame([&] { EXPECT_TRUE(part()); });
  EXPECT_EQ(rec.swaps, 1);
  EXPECT_TRUE(rec.parts.empty());
  frame([&] { EXPECT_FALSE(part()); });
}

// The kept picture takes the framebuffer's format: RGBA where it has alpha,
// RGB where it has none (a browser's canvas); where nothing can be copied the
// device stops trying, rather than making and dropping a texture every frame.
TEST_F(Batch, TheKeptScreenTakesAFormatTheFramebufferCanCopyInto) {
  struct Case {
    const char* what;
    bool alpha, refuse;
    bool kept;
    GLenum format;
  };
  const Case cases[] = {
      {"framebuffer with alpha", true, false, true, GL_RGBA},
      {"framebuffer without alpha", false, false, true, GL_RGB},
      {"no copies at all", true, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder's framebuffer either has alpha or refuses every screen copy.
    rec.framebufferAlpha = c.alpha;
    rec.refuseScreenCopies = c.refuse;
    rec.ClearLog();
    gxtkGraphics* d = new gxtkGraphics();
    d->BeginRender();
    const size_t before = rec.textures.size();
    // Three calls check that the kept texture is made once and reused, or that after failing the
    // device gives up for good.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(d->KeepScreen(), c.kept) << "frame " << frame;
    EXPECT_EQ(rec.error, GLenum(GL_NO_ERROR)) << "no error is left behind";
    if (c.kept) {
      ASSERT_NE(d->keptScreen, nullptr);
      EXPECT_EQ(rec.textures[d->keptScreen->texture].format, c.format);
      EXPECT_EQ(rec.screenCopies.size(), 3u);
      EXPECT_EQ(rec.textures.size(), before + 1) << "one texture, kept and reused";
      EXPECT_EQ(rec.texImageCalls, 1) << "made in the framebuffer's format at once";
      EXPECT_TRUE(d->DrawKeptScreen());
    } else {
      EXPECT_EQ(d->keptScreen, nullptr);
      EXPECT_EQ(rec.textures.size(), before) << "no texture left";
      EXPECT_EQ(rec.texImageCalls, 1 + 1) << "tried once in each format, then no more";
      EXPECT_FALSE(d->DrawKeptScreen());
    }
    // Releasing the kept picture before the next case's device is made.
    d->ForgetScreen();
  }
}

}  // namespace
