// Images: a surface plus equally sized frames cut from it, a handle and flags.
//
// A packed picture (one with a frame table beside it, "x.frames" for "x.png";
// the generator's tools/assetgen/pack.h describes the table) holds of each
// frame only its ink rectangle. Its frames keep the size the caller asks for,
// and each draws its rectangle at the rectangle's place inside the frame, so
// it draws the same pixels as the frame cut from the whole sheet would.
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "graphics/graphics.h"

// Top-left pixel of one frame inside the image's surface. A frame of a packed
// picture holds only the rectangle of m_w by m_h pixels at (m_x, m_y), drawn
// m_offsetX, m_offsetY inside the frame; m_w is -1 for a whole frame.
class c_Frame : public Object {
public:
    int m_x = 0;
    int m_y = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_w = -1;
    int m_h = -1;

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
    // Frames of frameWidth by frameHeight from a packed surface: frame i is
    // the rectangle rects[6i .. 6i+5] = cell x, cell y, sheet x, sheet y,
    // width, height (the frame table's record).
    virtual c_Image* p_InitPacked(gxtkSurface* surface, int frameWidth, int frameHeight,
                                  const std::vector<int>& rects, int flags);
    void mark() override;
};

c_Image* bb_graphics_LoadImage(String path, int frameCount, int flags);
// Frames of frameWidth by frameHeight: cut left to right, top to bottom from
// the whole picture, or, for a packed picture, its first frameCount frames
// as its frame table places them (null when the table describes other frames).
c_Image* bb_graphics_LoadImage2(String path, int frameWidth, int frameHeight, int frameCount, int flags);

// Reads a frame table (text as tools/assetgen/pack.h writes it) into `rects`,
// six numbers a frame; false, with `rects` empty, when the text is not a
// frame table of frames of frameWidth by frameHeight or a rectangle leaves
// its cell.
bool bb_graphics_ParseFrameTable(const std::string& text, int frameWidth, int frameHeight,
                                 std::vector<int>* rects);
