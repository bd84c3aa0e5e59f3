#include "framework/image.h"

#include "framework/graphics.h"
#include "host/host.h"

int c_Image::m_DefaultFlags = 0;

c_Frame::c_Frame() {}

c_Frame* c_Frame::m_new(int x, int y) {
    m_x = x;
    m_y = y;
    return this;
}

c_Frame* c_Frame::m_new2() {
    return this;
}

c_Image::c_Image() {}

c_Image* c_Image::m_new() {
    return this;
}

int c_Image::p_SetHandle(float x, float y) {
    m_handleX = x;
    m_handleY = y;
    m_flags &= ~CentreHandle;
    return 0;
}

int c_Image::p_ApplyFlags(int flags) {
    m_flags = flags;
    int count = m_frames.Length();
    if ((m_flags & PadX) != 0) {
        for (int i = 0; i < count; ++i) m_frames[i]->m_x += 1;
        m_width -= 2;
    }
    if ((m_flags & PadY) != 0) {
        for (int i = 0; i < count; ++i) m_frames[i]->m_y += 1;
        m_height -= 2;
    }
    if ((m_flags & CentreHandle) != 0) {
        p_SetHandle(static_cast<float>(m_width) * 0.5f, static_cast<float>(m_height) * 0.5f);
    }
    if (count == 1 && m_frames[0]->m_x == 0 && m_frames[0]->m_y == 0 && m_surface &&
        m_width == m_surface->Width() && m_height == m_surface->Height()) {
        m_flags |= WholeSurface;
    }
    return 0;
}

c_Image* c_Image::p_Init(gxtkSurface* surface, int frameCount, int flags) {
    // A strip always has at least one frame; this also keeps the width
    // division below defined.
    if (frameCount < 1) frameCount = 1;
    gc_assign(m_surface, surface);
    m_width = surface->Width() / frameCount;
    m_height = surface->Height();
    gc_assign(m_frames, Array<c_Frame*>(frameCount));
    for (int i = 0; i < frameCount; ++i) {
        gc_assign(m_frames[i], (new c_Frame())->m_new(i * m_width, 0));
    }
    p_ApplyFlags(flags);
    return this;
}

c_Image* c_Image::p_Grab(int x, int y, int width, int height, int frameCount, int flags,
                         c_Image* source) {
    if (frameCount < 0) frameCount = 0;
    gc_assign(m_source, source);
    gc_assign(m_surface, source->m_surface);
    m_width = width;
    m_height = height;
    gc_assign(m_frames, Array<c_Frame*>(frameCount));
    int originX = 0;
    int originY = 0;
    if (source->m_frames.Length() > 0) {
        originX = source->m_frames[0]->m_x;
        originY = source->m_frames[0]->m_y;
    }
    int cx = x;
    int cy = y;
    for (int i = 0; i < frameCount; ++i) {
        if (cx + m_width > source->m_width) {
            // Rows after the first start at the left edge.
            cx = 0;
            cy += m_height;
            if (m_width > source->m_width) Error(String("Image frame outside surface"));
        }
        if (cy + m_height > source->m_height) Error(String("Image frame outside surface"));
        gc_assign(m_frames[i], (new c_Frame())->m_new(cx + originX, cy + originY));
        cx += m_width;
    }
    p_ApplyFlags(flags);
    return this;
}

c_Image* c_Image::p_GrabImage(int x, int y, int width, int height, int frameCount, int flags) {
    if (m_frames.Length() != 1) return nullptr;
    return (new c_Image())->m_new()->p_Grab(x, y, width, height, frameCount, flags, this);
}

void c_Image::mark() {
    Object::mark();
    gc_mark_q(m_surface);
    gc_mark_q(m_frames);
    gc_mark_q(m_source);
}

c_Image* bb_graphics_LoadImage(String path, int frameCount, int flags) {
    if (!bb_graphics_device) return nullptr;
    gxtkSurface* surface = bb_graphics_device->LoadSurface(bb_data_FixDataPath(path));
    if (!surface) return nullptr;
    return (new c_Image())->m_new()->p_Init(surface, frameCount, flags);
}

c_Image* bb_graphics_LoadImage2(String path, int frameWidth, int frameHeight, int frameCount,
                                int flags) {
    c_Image* whole = bb_graphics_LoadImage(path, 1, 0);
    if (!whole) return nullptr;
    return whole->p_GrabImage(0, 0, frameWidth, frameHeight, frameCount, flags);
}
