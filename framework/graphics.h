// Graphics context and the drawing functions the game calls.
#pragma once

#include "runtime/runtime.h"
#include "graphics/graphics.h"
#include "framework/image.h"

// The drawing state: matrix and matrix stack, colour, alpha, blend, scissor, font.
class c_GraphicsContext : public Object {
public:
    c_Image* m_defaultFont = nullptr;
    c_Image* m_font = nullptr;
    int m_firstChar = 0;
    int m_matrixTop = 0;
    float m_ix = 1, m_iy = 0, m_jx = 0, m_jy = 1, m_tx = 0, m_ty = 0;
    int m_transformed = 0;
    int m_matrixDirty = 0;
    float m_colorR = 0, m_colorG = 0, m_colorB = 0;
    float m_alpha = 0;
    int m_blend = 0;
    float m_scissorX = 0, m_scissorY = 0, m_scissorWidth = 0, m_scissorHeight = 0;
    Array<float> m_matrixStack;

    c_GraphicsContext();
    c_GraphicsContext* m_new();
    // Hands the current matrix to the render device if it changed since the last draw.
    virtual int p_Validate();
    void mark() override;
};

extern gxtkGraphics* bb_graphics_device;
extern gxtkGraphics* bb_graphics_renderDevice;
extern c_GraphicsContext* bb_graphics_context;

// Render-time functions: they act on the render device and do nothing outside a render.
int bb_graphics_Cls(float r, float g, float b);
int bb_graphics_SetColor(float r, float g, float b);
int bb_graphics_SetAlpha(float alpha);
int bb_graphics_SetBlend(int blend);
int bb_graphics_SetScissor(float x, float y, float width, float height);
int bb_graphics_DrawRect(float x, float y, float w, float h);
int bb_graphics_DrawLine(float x1, float y1, float x2, float y2);
int bb_graphics_DrawEllipse(float x, float y, float xRadius, float yRadius);
int bb_graphics_DrawImage(c_Image* image, float x, float y, int frame);
int bb_graphics_DrawImage2(c_Image* image, float x, float y, float rotation, float scaleX, float scaleY, int frame);
// The box that bb_graphics_DrawImage2 with these arguments would draw in,
// under the current matrix: box[0..3] = left, top, right, bottom in window
// pixels. 0 (box untouched) when it would draw nothing.
int bb_graphics_ImageBounds(c_Image* image, float x, float y, float rotation, float scaleX, float scaleY,
                            int frame, float* box);
int bb_graphics_BeginRender();
int bb_graphics_EndRender();
// The picture drawn so far in this render, kept by the device to start a
// later frame from (gxtkGraphics::KeepScreen): 1 when kept.
int bb_graphics_KeepScreen();
// Covers the window with the kept picture: 1 when drawn, 0 (nothing drawn)
// when no picture of the window's size is kept.
int bb_graphics_DrawKeptScreen();
// Covers only this rectangle (window pixels, top left origin) with the kept
// picture and confines the rest of the render to it, which alone is shown:
// 1 when drawn, 0 (nothing drawn) when the window does not hold the frame
// last shown (gxtkGraphics::DrawKeptScreenPart).
int bb_graphics_DrawKeptScreenPart(int x, int y, int width, int height);
// Frees the kept picture; may be called at any time.
int bb_graphics_ForgetScreen();

// Functions that may be called at any time after start-up.
int bb_graphics_SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty);
int bb_graphics_SetMatrix2(Array<float> m);
int bb_graphics_Transform(float ix, float iy, float jx, float jy, float tx, float ty);
int bb_graphics_Transform2(Array<float> m);
int bb_graphics_Translate(float x, float y);
int bb_graphics_Scale(float x, float y);
int bb_graphics_Rotate(float degrees);
int bb_graphics_PushMatrix();
int bb_graphics_PopMatrix();
int bb_graphics_SetFont(c_Image* font, int firstChar);
int bb_graphics_DeviceWidth();
int bb_graphics_DeviceHeight();
int bb_graphics_SetGraphicsDevice(gxtkGraphics* device);
