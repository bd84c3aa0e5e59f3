/*
 * Keeps one drawing state, the c_GraphicsContext in bb_graphics_context, and forwards drawing to a
 * gxtkGraphics device. Matrix calls only record the matrix and mark it dirty, and each draw call
 * runs p_Validate first, so the device gets the matrix once before the first draw that needs it.
 * bb_graphics_BeginRender copies bb_graphics_device into bb_graphics_renderDevice and resets the
 * matrix, colour, alpha, blend and scissor. bb_graphics_EndRender clears that pointer, so the
 * render-time functions do nothing outside a render. The matrix stack is a growable float array
 * holding six floats per saved matrix.
 */
#include "framework/graphics.h"

#include <cmath>

gxtkGraphics* bb_graphics_device = nullptr;
gxtkGraphics* bb_graphics_renderDevice = nullptr;
c_GraphicsContext* bb_graphics_context = nullptr;

namespace {

// A matrix is stored as ix, iy, jx, jy, tx, ty in this order, and m_matrixTop counts floats rather
// than matrices.
const int MatrixFloats = 6;
// The stack starts with room for 32 matrices (192 floats), and bb_graphics_PushMatrix doubles it
// when it is full.
const int InitialStackMatrices = 32;

// Degrees to radians, as a float.
const float D2R = static_cast<float>(3.14159265358979323846 / 180.0);

// Callers dereference the result without a check, so bb_framework_InitGlobals must already have
// created the context.
c_GraphicsContext* context() {
    return bb_graphics_context;
}

// Compares exactly, so a matrix that is only nearly the identity counts as transformed.
bool isIdentity(float ix, float iy, float jx, float jy, float tx, float ty) {
    return ix == 1 && iy == 0 && jx == 0 && jy == 1 && tx == 0 && ty == 0;
}

// Looks up a frame of an image; null when the image has no such frame.
c_Frame* frameOf(c_Image* image, int frame) {
    // A null image, a negative index or an index past the last frame all give null, and the draw
    // and bounds functions then do nothing.
    if (!image || frame < 0 || frame >= image->m_frames.Length()) return nullptr;
    return image->m_frames[frame];
}

// Draws one frame of an image with its top-left corner at (x, y) in the
// current coordinate system. A frame of a packed picture draws its rectangle
// where it lies inside the frame, and nothing when the rectangle is empty.
void drawFrame(c_Image* image, c_Frame* f, float x, float y) {
    // Packed frame: for example, offsetX 3, offsetY 2 and a 10 by 4 rectangle at sheet (40, 0)
    // draws those 40..49, 0..3 pixels at (x + 3, y + 2).
    if (f->m_w >= 0) {
        if (f->m_w == 0 || f->m_h == 0) return;
        bb_graphics_renderDevice->DrawSurface2(image->m_surface, x + static_cast<float>(f->m_offsetX),
                                               y + static_cast<float>(f->m_offsetY), f->m_x, f->m_y, f->m_w,
                                               f->m_h);
    } else if ((image->m_flags & c_Image::WholeSurface) != 0) {
        // A single unshifted frame that covers the whole surface is drawn without a source
        // rectangle.
        bb_graphics_renderDevice->DrawSurface(image->m_surface, x, y);
    } else {
        // Ordinary frame: the source rectangle is the frame origin, sized to the image's width and
        // height.
        bb_graphics_renderDevice->DrawSurface2(image->m_surface, x, y, f->m_x, f->m_y,
                                               image->m_width, image->m_height);
    }
}

// The rectangle drawFrame covers (x, y, width, height), in the image's own
// units before any transform; false when it draws nothing.
bool frameRect(c_Image* image, c_Frame* f, float* r) {
    // Must stay in step with drawFrame's three cases so that bb_graphics_ImageBounds matches what
    // is drawn.
    if (f->m_w >= 0) {
        if (f->m_w == 0 || f->m_h == 0) return false;
        r[0] = static_cast<float>(f->m_offsetX);
        r[1] = static_cast<float>(f->m_offsetY);
        r[2] = static_cast<float>(f->m_w);
        r[3] = static_cast<float>(f->m_h);
    } else if ((image->m_flags & c_Image::WholeSurface) != 0) {
        // Without a surface there is no size to report, so the frame counts as drawing nothing.
        if (!image->m_surface) return false;
        r[0] = r[1] = 0;
        r[2] = static_cast<float>(image->m_surface->width);
        r[3] = static_cast<float>(image->m_surface->height);
    } else {
        r[0] = r[1] = 0;
        r[2] = static_cast<float>(image->m_width);
        r[3] = static_cast<float>(image->m_height);
    }
    return true;
}

} // namespace

c_GraphicsContext::c_GraphicsContext() {
    // The stack is allocated up front so that bb_graphics_PushMatrix never starts from an empty
    // array.
    m_matrixStack = Array<float>(InitialStackMatrices * MatrixFloats);
}

c_GraphicsContext* c_GraphicsContext::m_new() {
    return this;
}

int c_GraphicsContext::p_Validate() {
    // Without a render device the dirty mark stays set, so the first draw after
    // bb_graphics_BeginRender still sends the matrix.
    if (m_matrixDirty && bb_graphics_renderDevice) {
        bb_graphics_renderDevice->SetMatrix(m_ix, m_iy, m_jx, m_jy, m_tx, m_ty);
        m_matrixDirty = 0;
    }
    return 0;
}

void c_GraphicsContext::mark() {
    // The fonts and the stack array are object references and must be queued, or the collector
    // could free them while the context still uses them.
    Object::mark();
    gc_mark_q(m_defaultFont);
    gc_mark_q(m_font);
    gc_mark_q(m_matrixStack);
}

int bb_graphics_SetGraphicsDevice(gxtkGraphics* device) {
    gc_assign(bb_graphics_device, device);
    return 0;
}

int bb_graphics_DeviceWidth() {
    // Gives 0 before a device is set, which bb_graphics_BeginRender then uses as the scissor size.
    return bb_graphics_device ? bb_graphics_device->Width() : 0;
}

int bb_graphics_DeviceHeight() {
    return bb_graphics_device ? bb_graphics_device->Height() : 0;
}

int bb_graphics_SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty) {
    c_GraphicsContext* c = context();
    c->m_ix = ix;
    c->m_iy = iy;
    c->m_jx = jx;
    c->m_jy = jy;
    c->m_tx = tx;
    c->m_ty = ty;
    c->m_transformed = isIdentity(ix, iy, jx, jy, tx, ty) ? 0 : 1;
    // Only marks the matrix; the device receives it at the next draw through p_Validate.
    c->m_matrixDirty = 1;
    return 0;
}

int bb_graphics_SetMatrix2(Array<float> m) {
    return bb_graphics_SetMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
}

int bb_graphics_Transform(float ix, float iy, float jx, float jy, float tx, float ty) {
    c_GraphicsContext* c = context();
    // The given transform acts first, inside the current coordinate system.
    float ix2 = ix * c->m_ix + iy * c->m_jx;
    float iy2 = ix * c->m_iy + iy * c->m_jy;
    float jx2 = jx * c->m_ix + jy * c->m_jx;
    float jy2 = jx * c->m_iy + jy * c->m_jy;
    // The result is current times given. For example, with the current matrix a translation by
    // (10, 20), Translate(5, 0) gives tx2 = 5*1 + 0*0 + 10 = 15 and ty2 = 20.
    float tx2 = tx * c->m_ix + ty * c->m_jx + c->m_tx;
    float ty2 = tx * c->m_iy + ty * c->m_jy + c->m_ty;
    return bb_graphics_SetMatrix(ix2, iy2, jx2, jy2, tx2, ty2);
}

int bb_graphics_Transform2(Array<float> m) {
    return bb_graphics_Transform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

int bb_graphics_Translate(float x, float y) {
    return bb_graphics_Transform(1, 0, 0, 1, x, y);
}

int bb_graphics_Scale(float x, float y) {
    return bb_graphics_Transform(x, 0, 0, y, 0, 0);
}

int bb_graphics_Rotate(float degrees) {
    float a = degrees * D2R;
    float s = static_cast<float>(std::sin(static_cast<double>(a)));
    float c = static_cast<float>(std::cos(static_cast<double>(a)));
    // For 90 degrees, s = 1 and c is about 0, so the x axis maps to (0, -1) and the y axis to (1,
    // 0).
    return bb_graphics_Transform(c, -s, s, c, 0, 0);
}

int bb_graphics_PushMatrix() {
    c_GraphicsContext* c = context();
    int top = c->m_matrixTop;
    // top is a float index, so the check asks whether six more floats fit.
    if (top + MatrixFloats > c->m_matrixStack.Length()) {
        // Deeper than the stack has room for: double it, keeping what is saved.
        int size = c->m_matrixStack.Length() * 2;
        // Covers a zero-length array, where doubling would leave it at zero.
        if (size < MatrixFloats) size = InitialStackMatrices * MatrixFloats;
        Array<float> grown(size);
        // Only the floats already saved are copied; the rest of the new array is overwritten as
        // matrices are pushed.
        for (int i = 0; i < top; ++i) grown[i] = c->m_matrixStack[i];
        // Goes through gc_assign because the stack is an object reference held by the context.
        gc_assign(c->m_matrixStack, grown);
    }
    // The pointer is taken after any growth, since growth replaces the array.
    float* m = &c->m_matrixStack[top];
    m[0] = c->m_ix;
    m[1] = c->m_iy;
    m[2] = c->m_jx;
    m[3] = c->m_jy;
    m[4] = c->m_tx;
    m[5] = c->m_ty;
    c->m_matrixTop = top + MatrixFloats;
    return 0;
}

int bb_graphics_PopMatrix() {
    c_GraphicsContext* c = context();
    // Nothing saved: the current matrix stays.
    if (c->m_matrixTop < MatrixFloats) return 0;
    int top = c->m_matrixTop - MatrixFloats;
    float* m = &c->m_matrixStack[top];
    // Restoring goes through bb_graphics_SetMatrix, so the transformed flag is recomputed and the
    // device gets the matrix at the next draw.
    bb_graphics_SetMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
    c->m_matrixTop = top;
    return 0;
}

int bb_graphics_SetFont(c_Image* font, int firstChar) {
    c_GraphicsContext* c = context();
    if (!font) {
        // The default font is loaded once, as 96 frames padded on x. LoadImage gives null without
        // a device, and then the load is tried again on the next call with a null font.
        if (!c->m_defaultFont) {
            gc_assign(c->m_defaultFont, bb_graphics_LoadImage(String("vexa_font.png"), 96, c_Image::PadX));
        }
        font = c->m_defaultFont;
        // The default font's frames start at character 32, whatever the caller passed.
        firstChar = 32;
    }
    gc_assign(c->m_font, font);
    c->m_firstChar = firstChar;
    return 0;
}

int bb_graphics_BeginRender() {
    c_GraphicsContext* c = context();
    gc_assign(bb_graphics_renderDevice, bb_graphics_device);
    // The stack is emptied at every render, so pushes left unpopped by an earlier render do not
    // carry over.
    c->m_matrixTop = 0;
    bb_graphics_SetMatrix(1, 0, 0, 1, 0, 0);
    float w = static_cast<float>(bb_graphics_DeviceWidth());
    float h = static_cast<float>(bb_graphics_DeviceHeight());
    // The setters return early without a render device, so that case writes the same state
    // straight into the context.
    if (bb_graphics_renderDevice) {
        bb_graphics_SetColor(255, 255, 255);
        bb_graphics_SetAlpha(1);
        bb_graphics_SetBlend(0);
        bb_graphics_SetScissor(0, 0, w, h);
    } else {
        // No device yet: the drawing state is still reset.
        c->m_colorR = c->m_colorG = c->m_colorB = 255;
        c->m_alpha = 1;
        c->m_blend = 0;
        c->m_scissorX = c->m_scissorY = 0;
        c->m_scissorWidth = w;
        c->m_scissorHeight = h;
    }
    return 0;
}

int bb_graphics_EndRender() {
    gc_assign(bb_graphics_renderDevice, static_cast<gxtkGraphics*>(nullptr));
    return 0;
}

int bb_graphics_KeepScreen() {
    if (!bb_graphics_renderDevice) return 0;
    // The device's answer is turned into 1 or 0.
    return bb_graphics_renderDevice->KeepScreen() ? 1 : 0;
}

int bb_graphics_DrawKeptScreen() {
    if (!bb_graphics_renderDevice) return 0;
    return bb_graphics_renderDevice->DrawKeptScreen() ? 1 : 0;
}

int bb_graphics_DrawKeptScreenPart(int x, int y, int width, int height) {
    if (!bb_graphics_renderDevice) return 0;
    return bb_graphics_renderDevice->DrawKeptScreenPart(x, y, width, height) ? 1 : 0;
}

int bb_graphics_ForgetScreen() {
    // Uses bb_graphics_device rather than the render device, so it also works outside a render.
    if (bb_graphics_device) bb_graphics_device->ForgetScreen();
    return 0;
}

int bb_graphics_Cls(float r, float g, float b) {
    if (!bb_graphics_renderDevice) return 0;
    bb_graphics_renderDevice->Cls(r, g, b);
    return 0;
}

int bb_graphics_SetColor(float r, float g, float b) {
    if (!bb_graphics_renderDevice) return 0;
    c_GraphicsContext* c = context();
    // The context copy is stored only while rendering, because of the early return above.
    c->m_colorR = r;
    c->m_colorG = g;
    c->m_colorB = b;
    bb_graphics_renderDevice->SetColor(r, g, b);
    return 0;
}

int bb_graphics_SetAlpha(float alpha) {
    if (!bb_graphics_renderDevice) return 0;
    context()->m_alpha = alpha;
    bb_graphics_renderDevice->SetAlpha(alpha);
    return 0;
}

int bb_graphics_SetBlend(int blend) {
    if (!bb_graphics_renderDevice) return 0;
    context()->m_blend = blend;
    bb_graphics_renderDevice->SetBlend(blend);
    return 0;
}

int bb_graphics_SetScissor(float x, float y, float width, float height) {
    if (!bb_graphics_renderDevice) return 0;
    c_GraphicsContext* c = context();
    c->m_scissorX = x;
    c->m_scissorY = y;
    c->m_scissorWidth = width;
    c->m_scissorHeight = height;
    // The context keeps the float values, while the device gets them truncated to whole pixels.
    bb_graphics_renderDevice->SetScissor(static_cast<int>(x), static_cast<int>(y),
                                         static_cast<int>(width), static_cast<int>(height));
    return 0;
}

int bb_graphics_DrawRect(float x, float y, float w, float h) {
    if (!bb_graphics_renderDevice) return 0;
    context()->p_Validate();
    bb_graphics_renderDevice->DrawRect(x, y, w, h);
    return 0;
}

int bb_graphics_DrawLine(float x1, float y1, float x2, float y2) {
    if (!bb_graphics_renderDevice) return 0;
    context()->p_Validate();
    bb_graphics_renderDevice->DrawLine(x1, y1, x2, y2);
    return 0;
}

int bb_graphics_DrawEllipse(float x, float y, float xRadius, float yRadius) {
    if (!bb_graphics_renderDevice) return 0;
    context()->p_Validate();
    // Centre and radii become the bounding box: for example, centre (50, 40) with radii 10 and 5
    // gives DrawOval(40, 35, 20, 10).
    bb_graphics_renderDevice->DrawOval(x - xRadius, y - yRadius, xRadius * 2, yRadius * 2);
    return 0;
}

int bb_graphics_DrawImage(c_Image* image, float x, float y, int frame) {
    if (!bb_graphics_renderDevice) return 0;
    c_Frame* f = frameOf(image, frame);
    if (!f) return 0;
    context()->p_Validate();
    // The handle is taken off the position directly; no rotation or scale is applied beyond the
    // current matrix.
    drawFrame(image, f, x - image->m_handleX, y - image->m_handleY);
    return 0;
}

int bb_graphics_ImageBounds(c_Image* image, float x, float y, float rotation, float scaleX, float scaleY,
                            int frame, float* box) {
    // Needs no render device, so bounds can be measured outside a render.
    c_Frame* f = frameOf(image, frame);
    float r[4];
    if (!f || !frameRect(image, f, r)) return 0;
    // The matrix bb_graphics_DrawImage2 draws with.
    bb_graphics_PushMatrix();
    bb_graphics_Translate(x, y);
    bb_graphics_Rotate(rotation);
    bb_graphics_Scale(scaleX, scaleY);
    bb_graphics_Translate(-image->m_handleX, -image->m_handleY);
    const c_GraphicsContext* c = context();
    // Copied before bb_graphics_PopMatrix restores the caller's matrix.
    const float ix = c->m_ix, iy = c->m_iy, jx = c->m_jx, jy = c->m_jy, tx = c->m_tx, ty = c->m_ty;
    bb_graphics_PopMatrix();
    for (int k = 0; k < 4; ++k) {
        // Bit 0 of k picks the right edge and bit 1 the bottom edge. For example, a rectangle (3,
        // 2, 10, 4) gives corners (3, 2), (13, 2), (3, 6) and (13, 6) before the transform.
        const float u = r[0] + (k & 1 ? r[2] : 0.0f), v = r[1] + (k & 2 ? r[3] : 0.0f);
        const float px = u * ix + v * jx + tx, py = u * iy + v * jy + ty;
        // At k == 0 the box is overwritten, so whatever it held before is replaced rather than
        // merged.
        if (k == 0 || px < box[0]) box[0] = px;
        if (k == 0 || py < box[1]) box[1] = py;
        if (k == 0 || px > box[2]) box[2] = px;
        if (k == 0 || py > box[3]) box[3] = py;
    }
    return 1;
}

int bb_graphics_DrawImage2(c_Image* image, float x, float y, float rotation, float scaleX,
                           float scaleY, int frame) {
    if (!bb_graphics_renderDevice) return 0;
    c_Frame* f = frameOf(image, frame);
    if (!f) return 0;
    bb_graphics_PushMatrix();
    bb_graphics_Translate(x, y);
    bb_graphics_Rotate(rotation);
    bb_graphics_Scale(scaleX, scaleY);
    bb_graphics_Translate(-image->m_handleX, -image->m_handleY);
    context()->p_Validate();
    // Drawn at the origin because the position, rotation, scale and handle are all in the matrix.
    drawFrame(image, f, 0, 0);
    bb_graphics_PopMatrix();
    return 0;
}
