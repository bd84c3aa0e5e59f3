// Images: a surface plus equally sized frames cut from it, a handle and flags.
#pragma once

#include "runtime/runtime.h"
#include "graphics/graphics.h"

// Top-left pixel of one frame inside the image's surface.
class c_Frame : public Object {
public:
    int m_x = 0;
    int m_y = 0;

    c_Frame();
    c_Frame* m_new(int x, int y);
    c_Frame* m_new2();
};

class c_Image : public Object {
public:
    // Flag bits of m_flags.
    static constexpr int CentreHandle = 1;
    static constexpr int PadX = 2;
    static constexpr int PadY = 4;
    static constexpr int WholeSurface = 65536;

    static int m_DefaultFlags;

    gxtkSurface* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
    Array<c_Frame*> m_frames;
    int m_flags = 0;
    float m_handleX = 0;
    float m_handleY = 0;
    c_Image* m_source = nullptr;

    c_Image();
    c_Image* m_new();
    virtual int p_SetHandle(float x, float y);
    virtual int p_ApplyFlags(int flags);
    virtual c_Image* p_Init(gxtkSurface* surface, int frameCount, int flags);
    virtual c_Image* p_Grab(int x, int y, int width, int height, int frameCount, int flags, c_Image* source);
    virtual c_Image* p_GrabImage(int x, int y, int width, int height, int frameCount, int flags);
    void mark() override;
};

c_Image* bb_graphics_LoadImage(String path, int frameCount, int flags);
c_Image* bb_graphics_LoadImage2(String path, int frameWidth, int frameHeight, int frameCount, int flags);
