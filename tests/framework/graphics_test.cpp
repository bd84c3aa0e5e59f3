// The graphics context: matrices handed to the device, the render reset,
// drawing of images and shapes, and calls made outside a render.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/framework/support.h"

namespace {

using fwtest::Matrix;
using fwtest::RecordingGraphics;

// Applies a matrix to a point as the device does.
void apply(const Matrix& m, float x, float y, float* ox, float* oy) {
    *ox = x * m.ix + y * m.jx + m.tx;
    *oy = x * m.iy + y * m.jy + m.ty;
}

// Compares all six components within `tolerance`. Callers that pass 0 are asking for exact
// equality, because EXPECT_NEAR with a zero bound only accepts equal values.
void expectMatrix(const Matrix& m, float ix, float iy, float jx, float jy, float tx, float ty,
                  float tolerance = 1e-5f) {
    EXPECT_NEAR(m.ix, ix, tolerance);
    EXPECT_NEAR(m.iy, iy, tolerance);
    EXPECT_NEAR(m.jx, jx, tolerance);
    EXPECT_NEAR(m.jy, jy, tolerance);
    EXPECT_NEAR(m.tx, tx, tolerance);
    EXPECT_NEAR(m.ty, ty, tolerance);
}

// Copies the global context's current matrix into a Matrix in the order ix, iy, jx, jy, tx, ty.
// This lets the context be checked with the same helper as the matrices the device received.
Matrix contextMatrix() {
    c_GraphicsContext* c = bb_graphics_context;
    return Matrix{c->m_ix, c->m_iy, c->m_jx, c->m_jy, c->m_tx, c->m_ty};
}

class GraphicsContextTest : public ::testing::Test {
protected:
    // Every test starts from a reset framework and a fresh RecordingGraphics installed as the
    // graphics device. The 640 by 480 window set on `rec` comes back later as the default scissor
    // size and as DeviceWidth/DeviceHeight.
    void SetUp() override {
        fwtest::ResetFramework();
        rec.windowWidth = 640;
        rec.windowHeight = 480;
        device = new RecordingGraphics();
        fwtest::extraRoots.push_back(device);
        bb_graphics_SetGraphicsDevice(device);
    }

    // One render, as the delegate runs it, with `draw` as the application's part.
    void render(const std::function<void()>& draw) {
        device->BeginRender();
        bb_graphics_BeginRender();
        // Clearing here, after bb_graphics_BeginRender, drops the calls and scissor that the reset
        // itself sends. What the test sees afterwards was caused only by `draw` and the end of the
        // render.
        fwtest::calls.clear();
        device->matrices.clear();
        device->scissors.clear();
        draw();
        // The framework's render ends before the device's, the reverse of the order in which they
        // began.
        bb_graphics_EndRender();
        device->EndRender();
    }

    // A two-frame image of 20 by 10 pixel frames, handle at (4, 3).
    c_Image* twoFrames() {
        // Two frames cut from a 40 by 10 surface are 20 by 10 each, at x 0 and x 20. With the
        // handle at (4, 3), drawing at (100, 50) puts the frame's corner at (96, 47).
        c_Image* img = (new c_Image())->m_new()->p_Init(fwtest::BlankSurface(40, 10), 2, 0);
        img->p_SetHandle(4, 3);
        return img;
    }

    GLRecorder rec;
    RecordingGraphics* device = nullptr;
};

TEST_F(GraphicsContextTest, BeginRenderResetsTheDrawingState) {
    render([] {
        bb_graphics_SetColor(1, 2, 3);
        bb_graphics_SetAlpha(0.5f);
        bb_graphics_SetBlend(1);
        bb_graphics_SetScissor(5, 5, 10, 10);
        bb_graphics_Translate(7, 8);
        bb_graphics_PushMatrix();
    });
    // The font is set between renders. This shows that BeginRender keeps the font and first
    // character while it resets everything the first render changed.
    c_Image* font = twoFrames();
    bb_graphics_SetFont(font, 48);

    // Logs are cleared before the device's BeginRender this time, so the expected list starts with
    // device.BeginRender.
    fwtest::calls.clear();
    device->scissors.clear();
    device->BeginRender();
    bb_graphics_BeginRender();
    c_GraphicsContext* c = bb_graphics_context;
    EXPECT_EQ(bb_graphics_renderDevice, device);
    EXPECT_EQ(c->m_matrixTop, 0);
    expectMatrix(contextMatrix(), 1, 0, 0, 1, 0, 0, 0);
    EXPECT_EQ(c->m_transformed, 0);
    // The identity matrix is marked dirty rather than sent. It reaches the device with the first
    // draw, as the next test checks.
    EXPECT_EQ(c->m_matrixDirty, 1);
    EXPECT_EQ(c->m_colorR, 255);
    EXPECT_EQ(c->m_colorG, 255);
    EXPECT_EQ(c->m_colorB, 255);
    EXPECT_EQ(c->m_alpha, 1);
    EXPECT_EQ(c->m_blend, 0);
    EXPECT_EQ(c->m_scissorX, 0);
    EXPECT_EQ(c->m_scissorY, 0);
    EXPECT_EQ(c->m_scissorWidth, 640);
    EXPECT_EQ(c->m_scissorHeight, 480);
    EXPECT_EQ(c->m_font, font);
    EXPECT_EQ(c->m_firstChar, 48);
    // The device hears colour, alpha, blend and scissor in that order; the
    // matrix waits for the first draw.
    std::vector<std::string> expected = {"device.BeginRender", "device.SetColor", "device.SetAlpha",
                                         "device.SetBlend", "device.SetScissor"};
    EXPECT_EQ(fwtest::calls, expected);
    EXPECT_EQ(device->colorR, 255);
    EXPECT_EQ(device->alpha, 1);
    ASSERT_EQ(device->scissors.size(), 1u);
    EXPECT_EQ(device->scissors[0], (std::vector<int>{0, 0, 640, 480}));
    // A scissor covering the whole 640 by 480 window leaves scissoring off in the recorded GL
    // state.
    EXPECT_FALSE(rec.scissoring);
    bb_graphics_EndRender();
    device->EndRender();
    // Once the render has ended there is no render device. This is what makes the render-time
    // calls in RenderTimeCallsOutsideARenderAreIgnored have no effect.
    EXPECT_EQ(bb_graphics_renderDevice, nullptr);
}

TEST_F(GraphicsContextTest, MatrixReachesTheDeviceOnlyAtTheNextDraw) {
    render([&] {
        bb_graphics_Translate(3, 4);
        bb_graphics_Scale(2, 2);
        EXPECT_TRUE(device->matrices.empty());
        bb_graphics_DrawRect(0, 0, 1, 1);
        ASSERT_EQ(device->matrices.size(), 1u);
        // Translate(3, 4) followed by Scale(2, 2) gives ix = jy = 2 with the offset still (3, 4):
        // scaling does not move an offset already applied.
        expectMatrix(device->matrices[0], 2, 0, 0, 2, 3, 4, 0);
        bb_graphics_DrawLine(0, 0, 1, 1);
        bb_graphics_DrawRect(0, 0, 1, 1);
        // The line and the second rectangle are drawn with an unchanged matrix, so nothing is sent
        // again.
        EXPECT_EQ(device->matrices.size(), 1u);
        bb_graphics_Translate(1, 0);
        bb_graphics_DrawEllipse(0, 0, 1, 1);
        ASSERT_EQ(device->matrices.size(), 2u);
        // Translate(1, 0) under a scale of 2 moves tx by 2, from 3 to 5.
        expectMatrix(device->matrices[1], 2, 0, 0, 2, 5, 4, 0);
    });
}

TEST_F(GraphicsContextTest, TranslateThenRotateTurnsAboutTheTranslatedOrigin) {
    render([&] {
        bb_graphics_Translate(10, 0);
        bb_graphics_Rotate(90);
        bb_graphics_DrawRect(1, 0, 2, 2);
    });
    ASSERT_EQ(device->matrices.size(), 1u);
    float x, y;
    // Rotate(90) gives ix ≈ 0, iy = -1 and jx = 1. So (1, 0) maps to (1·ix + 10, 1·iy + 0) = (10,
    // -1). A positive angle therefore turns the x axis up the screen.
    apply(device->matrices[0], 1, 0, &x, &y);
    EXPECT_NEAR(x, 10, 1e-5);
    EXPECT_NEAR(y, -1, 1e-5);
    // The vertices that reached OpenGL: the rectangle's first corner.
    ASSERT_EQ(rec.draws.size(), 1u);
    ASSERT_GE(rec.draws[0].vertices.size(), 1u);
    // The rectangle's corner at (1, 0) reaches OpenGL already transformed. The looser 1e-4 bound
    // allows for the rounding of the near-zero ix.
    EXPECT_NEAR(rec.draws[0].vertices[0].x, 10, 1e-4);
    EXPECT_NEAR(rec.draws[0].vertices[0].y, -1, 1e-4);
}

TEST_F(GraphicsContextTest, RotateUsesTheFloatAngleAndDoubleSine) {
    bb_graphics_Rotate(90);
    // cos of the float value of pi / 2 (rounded up) is slightly negative.
    EXPECT_FLOAT_EQ(bb_graphics_context->m_ix, -4.371139e-08f);
    EXPECT_LT(bb_graphics_context->m_ix, 0.0f);
    // The sine terms are compared exactly, with no tolerance. Only the cosine terms carry a
    // rounding error.
    EXPECT_EQ(bb_graphics_context->m_iy, -1.0f);
    EXPECT_EQ(bb_graphics_context->m_jx, 1.0f);
}

TEST_F(GraphicsContextTest, ScaleThenTranslateScalesTheOffset) {
    // These calls run outside a render. Matrix changes are still kept then; only the device hears
    // nothing.
    bb_graphics_Scale(2, 2);
    // The translation is taken in scaled units: (5, 5) times 2 gives an offset of (10, 10).
    bb_graphics_Translate(5, 5);
    expectMatrix(contextMatrix(), 2, 0, 0, 2, 10, 10, 0);
}

TEST_F(GraphicsContextTest, TransformComposesTheGivenMatrixFirst) {
    bb_graphics_SetMatrix(1, 2, 3, 4, 5, 6);
    Array<float> m(6);
    const float given[6] = {7, 8, 9, 10, 11, 12};
    for (int i = 0; i < 6; ++i) m[i] = given[i];
    bb_graphics_Transform2(m);
    // The given matrix is multiplied in before the current one. For example, ix = 7·1 + 8·3 = 31,
    // and the new offset is the given (11, 12) mapped through the old matrix: 11·1 + 12·3 + 5 = 52
    // and 11·2 + 12·4 + 6 = 76.
    expectMatrix(contextMatrix(), 7 * 1 + 8 * 3, 7 * 2 + 8 * 4, 9 * 1 + 10 * 3, 9 * 2 + 10 * 4,
                 11 * 1 + 12 * 3 + 5, 11 * 2 + 12 * 4 + 6, 0);
    // SetMatrix2 replaces the matrix outright with the array's six values.
    bb_graphics_SetMatrix2(m);
    expectMatrix(contextMatrix(), 7, 8, 9, 10, 11, 12, 0);
}

// The six entries are ix, iy, jx, jy, tx and ty, together with the `m_transformed` value expected
// after SetMatrix.
struct IdentityCase {
    float m[6];
    int transformed;
};

TEST_F(GraphicsContextTest, IdentityTestIsNumeric) {
    // Negative zeros still count as the identity, so the test compares values, not bits. A 0.001
    // offset, a 1.0001 scale or a mirrored x each count as transformed.
    const IdentityCase cases[] = {
        {{1, 0, 0, 1, 0, 0}, 0},
        {{1, -0.0f, 0, 1, 0, 0}, 0},
        {{1, -0.0f, -0.0f, 1, -0.0f, -0.0f}, 0},
        {{1, 0, 0, 1, 0.001f, 0}, 1},
        {{1, 0, 0, 1.0001f, 0, 0}, 1},
        {{-1, 0, 0, 1, 0, 0}, 1},
    };
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(c.m[4]);
        // The dirty flag is cleared before each call, to show that SetMatrix sets it again every
        // time, including for the identity.
        bb_graphics_context->m_matrixDirty = 0;
        bb_graphics_SetMatrix(c.m[0], c.m[1], c.m[2], c.m[3], c.m[4], c.m[5]);
        EXPECT_EQ(bb_graphics_context->m_transformed, c.transformed);
        EXPECT_EQ(bb_graphics_context->m_matrixDirty, 1);
    }
}

TEST_F(GraphicsContextTest, ScissorIsTruncatedTowardZero) {
    render([&] {
        bb_graphics_SetScissor(10.9f, 20.9f, 100.9f, 50.9f);
        bb_graphics_SetScissor(-1.5f, 0.5f, 2.99f, -3.7f);
    });
    ASSERT_EQ(device->scissors.size(), 2u);
    // The device receives each value truncated toward zero: 10.9 → 10, -1.5 → -1, 2.99 → 2 and
    // -3.7 → -3. Negative sizes are passed on unchanged.
    EXPECT_EQ(device->scissors[0], (std::vector<int>{10, 20, 100, 50}));
    EXPECT_EQ(device->scissors[1], (std::vector<int>{-1, 0, 2, -3}));
    // The context keeps the float values it was given; only the device's copy is truncated.
    EXPECT_EQ(bb_graphics_context->m_scissorX, -1.5f);
    EXPECT_EQ(bb_graphics_context->m_scissorHeight, -3.7f);
}

TEST_F(GraphicsContextTest, StateSettersStoreAndPassOn) {
    render([&] {
        bb_graphics_SetColor(10, 20, 30);
        bb_graphics_SetAlpha(0.25f);
        bb_graphics_SetBlend(1);
        bb_graphics_Cls(1, 2, 3);
    });
    EXPECT_EQ(device->colorR, 10);
    EXPECT_EQ(device->colorG, 20);
    EXPECT_EQ(device->colorB, 30);
    EXPECT_EQ(device->alpha, 0.25f);
    EXPECT_EQ(bb_graphics_context->m_colorB, 30);
    EXPECT_EQ(bb_graphics_context->m_alpha, 0.25f);
    EXPECT_EQ(bb_graphics_context->m_blend, 1);
    // Blend mode 1 shows up in the GL state as a destination factor of GL_ONE.
    EXPECT_EQ(rec.blendDst, static_cast<GLenum>(GL_ONE));
    ASSERT_EQ(rec.clears.size(), 1u);
    // Cls takes colour components on a 0 to 255 scale and clears with each one divided by 255, so
    // green 2 becomes 2/255.
    EXPECT_FLOAT_EQ(rec.clears[0].color[1], 2.0f / 255.0f);
}

TEST_F(GraphicsContextTest, EllipseIsCentredOnItsPosition) {
    render([] { bb_graphics_DrawEllipse(100, 50, 20, 10); });
    ASSERT_EQ(device->ovals.size(), 1u);
    // The position is the centre and the sizes are radii. The device gets the corner (100 - 20, 50
    // - 10) and the full size (2·20, 2·10).
    EXPECT_EQ(device->ovals[0], (std::vector<float>{80, 40, 40, 20}));
}

TEST_F(GraphicsContextTest, DrawImageLandsTheHandleOnThePosition) {
    c_Image* img = twoFrames();
    render([&] {
        bb_graphics_DrawImage(img, 100, 50, 1);
    });
    ASSERT_EQ(device->surfaceDraws.size(), 1u);
    const RecordingGraphics::SurfaceDraw& d = device->surfaceDraws[0];
    // An image with two frames never uses the whole-surface call, even when only one frame is
    // drawn.
    EXPECT_FALSE(d.whole);
    EXPECT_EQ(d.surface, img->m_surface);
    EXPECT_EQ(d.x, 96);
    EXPECT_EQ(d.y, 47);
    // Frame 1 is read from x 20 of the surface.
    EXPECT_EQ(d.srcx, 20);
    EXPECT_EQ(d.srcy, 0);
    EXPECT_EQ(d.srcw, 20);
    EXPECT_EQ(d.srch, 10);
}

TEST_F(GraphicsContextTest, WholeSurfaceImagesUseTheWholeSurfaceCall) {
    // A centred handle on a 16 by 8 image is (8, 4). Drawing at (30, 40) therefore places the
    // corner at (22, 36), and a single unpadded frame goes through the whole-surface call.
    c_Image* img = (new c_Image())->m_new()->p_Init(fwtest::BlankSurface(16, 8), 1, c_Image::CentreHandle);
    render([&] { bb_graphics_DrawImage(img, 30, 40, 0); });
    ASSERT_EQ(device->surfaceDraws.size(), 1u);
    EXPECT_TRUE(device->surfaceDraws[0].whole);
    EXPECT_EQ(device->surfaceDraws[0].x, 22);
    EXPECT_EQ(device->surfaceDraws[0].y, 36);
}

TEST_F(GraphicsContextTest, DrawImage2WithoutRotationOrScaleMatchesDrawImage) {
    c_Image* img = twoFrames();
    render([&] {
        bb_graphics_Translate(3, 5);
        bb_graphics_DrawImage(img, 100, 50, 1);
        bb_graphics_SetBlend(1);  // flushes: one draw call per image
        bb_graphics_DrawImage2(img, 100, 50, 0, 1, 1, 1);
    });
    ASSERT_EQ(rec.draws.size(), 2u);
    const std::vector<GLRecorder::Vertex>& a = rec.draws[0].vertices;
    const std::vector<GLRecorder::Vertex>& b = rec.draws[1].vertices;
    // Both draws use frame 1, so the whole quads must match, texture coordinates included.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x) << i;
        EXPECT_FLOAT_EQ(a[i].y, b[i].y) << i;
        EXPECT_FLOAT_EQ(a[i].u, b[i].u) << i;
        EXPECT_FLOAT_EQ(a[i].v, b[i].v) << i;
    }
    // The corner lands at translate + position - handle: (3 + 100 - 4, 5 + 50 - 3) = (99, 52).
    EXPECT_FLOAT_EQ(a[0].x, 3 + 100 - 4);
    EXPECT_FLOAT_EQ(a[0].y, 5 + 50 - 3);
}

TEST_F(GraphicsContextTest, DrawImage2RotatesAndScalesAboutTheHandle) {
    c_Image* img = twoFrames();
    render([&] { bb_graphics_DrawImage2(img, 200, 150, 90, 2, 3, 0); });
    ASSERT_EQ(device->surfaceDraws.size(), 1u);
    const RecordingGraphics::SurfaceDraw& d = device->surfaceDraws[0];
    // When the image is rotated and scaled, its position travels in the matrix sent with the draw,
    // and the surface itself is drawn at the origin.
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    float x, y;
    // The handle lands on (200, 150).
    apply(d.matrix, 4, 3, &x, &y);
    EXPECT_NEAR(x, 200, 1e-4);
    EXPECT_NEAR(y, 150, 1e-4);
    // One pixel right in the image is two pixels up on screen (x scaled by 2,
    // turned anticlockwise); one pixel down is three pixels right.
    apply(d.matrix, 5, 3, &x, &y);
    EXPECT_NEAR(x, 200, 1e-4);
    EXPECT_NEAR(y, 148, 1e-4);
    apply(d.matrix, 4, 4, &x, &y);
    EXPECT_NEAR(x, 203, 1e-4);
    EXPECT_NEAR(y, 150, 1e-4);
    // The context's matrix is back to what it was, and due again.
    expectMatrix(contextMatrix(), 1, 0, 0, 1, 0, 0, 0);
    EXPECT_EQ(bb_graphics_context->m_matrixTop, 0);
    EXPECT_EQ(bb_graphics_context->m_matrixDirty, 1);
}

TEST_F(GraphicsContextTest, FramesTheImageDoesNotHaveDrawNothing) {
    c_Image* img = twoFrames();
    render([&] {
        bb_graphics_Translate(1, 1);
        // Only frames 0 and 1 exist. Frames 2 and 3, the negative frame and the far one are all
        // refused, by both DrawImage and DrawImage2.
        for (int frame : {2, 3, -1, 1000000}) {
            bb_graphics_DrawImage(img, 10, 10, frame);
            bb_graphics_DrawImage2(img, 10, 10, 45, 2, 2, frame);
        }
        bb_graphics_DrawImage(nullptr, 10, 10, 0);
        EXPECT_EQ(bb_graphics_context->m_matrixTop, 0);
        // The early returns from DrawImage2 leave no rotation or scale behind: the Translate(1, 1)
        // alone remains, at stack depth 0.
        expectMatrix(contextMatrix(), 1, 0, 0, 1, 1, 1, 0);
    });
    EXPECT_TRUE(device->surfaceDraws.empty());
    EXPECT_TRUE(rec.draws.empty());
}

TEST_F(GraphicsContextTest, PushAndPopRestoreNestedMatrices) {
    bb_graphics_Translate(1, 2);
    bb_graphics_PushMatrix();
    bb_graphics_Scale(3, 3);
    bb_graphics_PushMatrix();
    bb_graphics_Rotate(30);
    bb_graphics_PopMatrix();
    // The inner pop drops the Rotate(30) and the outer pop drops the Scale(3, 3). Each pop
    // restores exactly the matrix its push saved.
    expectMatrix(contextMatrix(), 3, 0, 0, 3, 1, 2, 0);
    bb_graphics_PopMatrix();
    expectMatrix(contextMatrix(), 1, 0, 0, 1, 1, 2, 0);
    EXPECT_EQ(bb_graphics_context->m_matrixTop, 0);
}

TEST_F(GraphicsContextTest, PushingPastThirtyTwoKeepsEveryLevel) {
    const int depth = 100;
    for (int i = 0; i < depth; ++i) {
        bb_graphics_SetMatrix(1, 0, 0, 1, static_cast<float>(i), 0);
        bb_graphics_PushMatrix();
    }
    // `m_matrixTop` counts floats rather than levels, six per push: 100 levels give 600. The stack
    // array grows to hold every level.
    EXPECT_EQ(bb_graphics_context->m_matrixTop, depth * 6);
    EXPECT_GE(bb_graphics_context->m_matrixStack.Length(), depth * 6);
    for (int i = depth - 1; i >= 0; --i) {
        bb_graphics_PopMatrix();
        // Levels come back last in, first out, so tx runs from 99 down to 0.
        ASSERT_EQ(bb_graphics_context->m_tx, static_cast<float>(i));
    }
    EXPECT_EQ(bb_graphics_context->m_matrixTop, 0);
}

TEST_F(GraphicsContextTest, PopOnAnEmptyStackIsIgnored) {
    bb_graphics_SetMatrix(2, 0, 0, 2, 5, 6);
    // The flag is cleared first so that any change made by the pops would show.
    bb_graphics_context->m_matrixDirty = 0;
    bb_graphics_PopMatrix();
    bb_graphics_PopMatrix();
    EXPECT_EQ(bb_graphics_context->m_matrixTop, 0);
    expectMatrix(contextMatrix(), 2, 0, 0, 2, 5, 6, 0);
    EXPECT_EQ(bb_graphics_context->m_matrixDirty, 0);
    // The stack still works afterwards.
    bb_graphics_PushMatrix();
    bb_graphics_Translate(1, 1);
    bb_graphics_PopMatrix();
    // After the ignored pops, a push and pop still bring back the matrix saved before them.
    expectMatrix(contextMatrix(), 2, 0, 0, 2, 5, 6, 0);
}

TEST_F(GraphicsContextTest, RenderTimeCallsOutsideARenderAreIgnored) {
    ASSERT_EQ(bb_graphics_renderDevice, nullptr);
    c_Image* img = twoFrames();
    bb_graphics_Cls(1, 2, 3);
    bb_graphics_SetColor(1, 2, 3);
    bb_graphics_SetAlpha(0.5f);
    bb_graphics_SetBlend(1);
    bb_graphics_SetScissor(1, 2, 3, 4);
    bb_graphics_Translate(5, 5);
    bb_graphics_DrawRect(0, 0, 5, 5);
    bb_graphics_DrawLine(0, 0, 5, 5);
    bb_graphics_DrawEllipse(0, 0, 5, 5);
    bb_graphics_DrawImage(img, 0, 0, 0);
    bb_graphics_DrawImage2(img, 0, 0, 10, 1, 1, 0);
    EXPECT_TRUE(fwtest::calls.empty());
    EXPECT_TRUE(rec.draws.empty());
    EXPECT_TRUE(rec.clears.empty());
    // Nothing of the ignored calls reached the context either.
    c_GraphicsContext* c = bb_graphics_context;
    // After ResetFramework and before any BeginRender, the context's fields are zero. They stay
    // zero because none of the calls above reached the context.
    EXPECT_EQ(c->m_colorR, 0);
    EXPECT_EQ(c->m_alpha, 0);
    EXPECT_EQ(c->m_blend, 0);
    EXPECT_EQ(c->m_scissorWidth, 0);
    // The matrix change waits for a render's draw; the render resets it.
    EXPECT_EQ(bb_graphics_context->m_matrixDirty, 1);
    EXPECT_EQ(bb_graphics_context->m_matrixTop, 0);
}

TEST_F(GraphicsContextTest, RenderWithoutADeviceStillResetsTheState) {
    // With no device installed, BeginRender leaves the render device null but still resets the
    // matrix, colour and alpha.
    bb_graphics_device = nullptr;
    bb_graphics_Translate(4, 4);
    bb_graphics_BeginRender();
    EXPECT_EQ(bb_graphics_renderDevice, nullptr);
    c_GraphicsContext* c = bb_graphics_context;
    expectMatrix(contextMatrix(), 1, 0, 0, 1, 0, 0, 0);
    EXPECT_EQ(c->m_colorG, 255);
    EXPECT_EQ(c->m_alpha, 1);
    // The scissor width stays 0 instead of the 640 that the installed device supplies in the other
    // tests.
    EXPECT_EQ(c->m_scissorWidth, 0);
    // Without a render device, this draw is ignored like any other render-time call.
    bb_graphics_DrawRect(0, 0, 1, 1);
    bb_graphics_EndRender();
    EXPECT_TRUE(fwtest::calls.empty());
}

TEST_F(GraphicsContextTest, SetFontKeepsTheGivenFirstCharacter) {
    c_Image* font = twoFrames();
    // SetFont works outside a render, storing both the image and the first character.
    bb_graphics_SetFont(font, 48);
    EXPECT_EQ(bb_graphics_context->m_font, font);
    EXPECT_EQ(bb_graphics_context->m_firstChar, 48);
}

TEST_F(GraphicsContextTest, DeviceSizeComesFromTheDevice) {
    // These report the 640 by 480 window set on `rec` in SetUp, read through the device.
    EXPECT_EQ(bb_graphics_DeviceWidth(), 640);
    EXPECT_EQ(bb_graphics_DeviceHeight(), 480);
}

}  // namespace
