/*
 * Builds c_Image objects in three ways: p_Init cuts a surface into a row of equal frames, p_Grab
 * cuts frames from another image's surface, and p_InitPacked takes frames from a frame table's
 * records. Each path ends in p_ApplyFlags, which applies padding, centres the handle and sets
 * WholeSurface. bb_graphics_LoadImage2 looks for a ".frames" table beside the picture and reads it
 * through bb_graphics_ParseFrameTable and the FrameTableWords reader. Without a table it loads the
 * picture as one frame and grabs frames from it.
 */
#include "framework/image.h"

#include <cstdlib>
#include <cstring>

#include "framework/graphics.h"
#include "host/host.h"

// Set to 0 at start-up by bb_framework_InitGlobals.
int c_Image::m_DefaultFlags = 0;

c_Frame::c_Frame() {}

// Leaves m_w at -1, so the frame counts as whole rather than packed.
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
    // Because of this, after p_ApplyFlags centres the handle, m_flags no longer holds
    // CentreHandle.
    m_flags &= ~CentreHandle;
    return 0;
}

namespace {

// Pads one axis of a packed frame: the frame loses its first and last pixel
// (the new frame is `size` wide), so its rectangle moves one pixel towards the
// frame's origin and loses what falls outside.
void padPacked(int& source, int& offset, int& length, int size) {
    // Example: a frame 16 wide padded to 14, with offset 0, length 10 and source 40. Here cut = 1,
    // so source becomes 41, length 9 and offset 0, and 0 + 9 fits in 14.
    if (offset < 1) {
        // The cut is capped at the length, so a rectangle lying wholly in the dropped column ends
        // with length 0 and draws nothing.
        const int cut = length < 1 - offset ? length : 1 - offset;
        source += cut;
        length -= cut;
        offset = 1;
    }
    offset -= 1;
    // Example: offset 5 becomes 4 and length 12 becomes 10, since 4 + 12 > 14. An offset at or
    // past size leaves length 0.
    if (offset + length > size) length = offset < size ? size - offset : 0;
}

} // namespace

int c_Image::p_ApplyFlags(int flags) {
    // Replaces any earlier flags, including WholeSurface.
    m_flags = flags;
    int count = m_frames.Length();
    if ((m_flags & PadX) != 0) {
        // Padding shrinks the frame by one pixel on each side. Whole frames move their origin in
        // by one pixel, and packed frames are clipped by padPacked.
        m_width -= 2;
        for (int i = 0; i < count; ++i) {
            c_Frame* f = m_frames[i];
            if (f->m_w < 0) f->m_x += 1;
            else padPacked(f->m_x, f->m_offsetX, f->m_w, m_width);
        }
    }
    if ((m_flags & PadY) != 0) {
        m_height -= 2;
        for (int i = 0; i < count; ++i) {
            c_Frame* f = m_frames[i];
            if (f->m_w < 0) f->m_y += 1;
            else padPacked(f->m_y, f->m_offsetY, f->m_h, m_height);
        }
    }
    if ((m_flags & CentreHandle) != 0) {
        p_SetHandle(static_cast<float>(m_width) * 0.5f, static_cast<float>(m_height) * 0.5f);
    }
    // WholeSurface is set only for a single unshifted whole frame exactly the surface's size, and
    // drawFrame then draws it with DrawSurface.
    if (count == 1 && m_frames[0]->m_w < 0 && m_frames[0]->m_x == 0 && m_frames[0]->m_y == 0 && m_surface &&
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
    // Integer division: a surface 100 wide with 3 frames gives frames 33 wide at x 0, 33 and 66,
    // and the last pixel column is left out.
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
    // A negative count gives an image with no frames.
    if (frameCount < 0) frameCount = 0;
    gc_assign(m_source, source);
    gc_assign(m_surface, source->m_surface);
    m_width = width;
    m_height = height;
    gc_assign(m_frames, Array<c_Frame*>(frameCount));
    int originX = 0;
    int originY = 0;
    // Offsets are taken from the source's first frame, so grabbing from an image that was itself
    // cut from a larger surface stays in that surface's coordinates.
    if (source->m_frames.Length() > 0) {
        originX = source->m_frames[0]->m_x;
        originY = source->m_frames[0]->m_y;
    }
    int cx = x;
    int cy = y;
    for (int i = 0; i < frameCount; ++i) {
        // Example: a source 64 wide, frames 16 wide and x = 32 gives frames at 32 and 48, then 0
        // on the next row, with y increased by 16.
        if (cx + m_width > source->m_width) {
            // Rows after the first start at the left edge.
            cx = 0;
            cy += m_height;
            // A frame wider than the source cannot fit even at the start of a row.
            if (m_width > source->m_width) Error(String("Image frame outside surface"));
        }
        if (cy + m_height > source->m_height) Error(String("Image frame outside surface"));
        gc_assign(m_frames[i], (new c_Frame())->m_new(cx + originX, cy + originY));
        cx += m_width;
    }
    p_ApplyFlags(flags);
    return this;
}

c_Image* c_Image::p_InitPacked(gxtkSurface* surface, int frameWidth, int frameHeight,
                               const std::vector<int>& rects, int flags) {
    // Integer division, so a partial record at the end is ignored.
    const int frameCount = static_cast<int>(rects.size() / 6);
    gc_assign(m_surface, surface);
    m_width = frameWidth;
    m_height = frameHeight;
    gc_assign(m_frames, Array<c_Frame*>(frameCount));
    for (int i = 0; i < frameCount; ++i) {
        const int* r = &rects[6 * static_cast<size_t>(i)];
        c_Frame* f = (new c_Frame())->m_new(r[2], r[3]);
        f->m_offsetX = r[0];
        f->m_offsetY = r[1];
        f->m_w = r[4];
        f->m_h = r[5];
        gc_assign(m_frames[i], f);
    }
    p_ApplyFlags(flags);
    return this;
}

c_Image* c_Image::p_GrabImage(int x, int y, int width, int height, int frameCount, int flags) {
    // Grabs only from single-frame images; any other frame count gives null.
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
    // Without a device there is nothing to load with, so the result is null.
    if (!bb_graphics_device) return nullptr;
    gxtkSurface* surface = bb_graphics_device->LoadSurface(bb_data_FixDataPath(path));
    if (!surface) return nullptr;
    return (new c_Image())->m_new()->p_Init(surface, frameCount, flags);
}

namespace {

// The words of a frame table, read in place: a stream's number reading runs
// through its locale for every digit, which cost the browser's loader about
// 10 ms a table (five tables, the clothing sheets').
class FrameTableWords {
public:
    // Holds pointers into `text`, so the string must outlive the reader.
    explicit FrameTableWords(const std::string& text) : at_(text.data()), end_(text.data() + text.size()) {}

    // The next word is `word`.
    bool Is(const char* word) {
        const char* w = nullptr;
        size_t n = 0;
        // Consumes the next word even when it does not match.
        return Next(&w, &n) && std::strlen(word) == n && std::memcmp(w, word, n) == 0;
    }
    // The next word is a number of decimal digits alone, at most 2^31 - 1.
    bool Number(int* out) {
        const char* w = nullptr;
        size_t n = 0;
        // Signs are not digits, so negative numbers are rejected, and the header count can never
        // be negative.
        if (!Next(&w, &n)) return false;
        long long v = 0;
        for (size_t i = 0; i < n; ++i) {
            if (w[i] < '0' || w[i] > '9') return false;
            v = v * 10 + (w[i] - '0');
            // Checked after every digit, so 2147483648 fails and the sum cannot grow past a long
            // long.
            if (v > 0x7fffffffLL) return false;
        }
        *out = static_cast<int>(v);
        return true;
    }
    // Nothing but white space is left.
    bool AtEnd() {
        const char* w = nullptr;
        size_t n = 0;
        // Consumes a word if one is left, so it is only asked as the last step.
        return !Next(&w, &n);
    }

private:
    static bool Space(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
    bool Next(const char** word, size_t* length) {
        while (at_ < end_ && Space(*at_)) ++at_;
        if (at_ == end_) return false;
        *word = at_;
        while (at_ < end_ && !Space(*at_)) ++at_;
        *length = static_cast<size_t>(at_ - *word);
        return true;
    }

    const char* at_;
    const char* end_;
};

}  // namespace

bool bb_graphics_ParseFrameTable(const std::string& text, int frameWidth, int frameHeight,
                                 std::vector<int>* rects) {
    // Cleared first so that every false return, including a bad header, leaves `rects` empty.
    rects->clear();
    FrameTableWords in(text);
    int version = 0, w = 0, h = 0, count = 0;
    // The header is the words zorbel-frames, 1, cell, width, height and count. The cell must match
    // the requested frame size, and the cap keeps the resize below bounded.
    if (!in.Is("zorbel-frames") || !in.Number(&version) || version != 1 || !in.Is("cell") || !in.Number(&w) ||
        !in.Number(&h) || !in.Number(&count) || w != frameWidth || h != frameHeight || count > (1 << 20)) {
        return false;
    }
    rects->resize(6 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int* r = &(*rects)[6 * static_cast<size_t>(i)];
        for (int k = 0; k < 6; ++k) {
            if (!in.Number(&r[k])) {
                rects->clear();
                return false;
            }
        }
        // Summed as 64-bit numbers: two large ones must not wrap round.
        if (static_cast<long long>(r[0]) + r[4] > w || static_cast<long long>(r[1]) + r[5] > h) {
            rects->clear();
            return false;
        }
    }
    // Words left after the last record make the whole table invalid.
    if (!in.AtEnd()) {
        rects->clear();
        return false;
    }
    return true;
}

namespace {

// The frame table beside a picture: "x.frames" for "x.png"; empty when there is none.
std::string frameTableText(const String& path) {
    String table = path;
    // "a/b.png" gives "a/b.frames", while any other name has ".frames" added to it whole:
    // "a/b.jpg" gives "a/b.jpg.frames".
    if (path.EndsWith(String(".png"))) table = path.Slice(0, path.Length() - 4);
    table = table + String(".frames");
    int length = 0;
    unsigned char* data = BBGame::_game->LoadData(bb_data_FixDataPath(table), &length);
    // A missing table, or an empty one, gives the empty string, which bb_graphics_LoadImage2
    // treats as an unpacked picture.
    if (!data) return std::string();
    std::string text(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    // The text holds its own copy, so the loaded buffer is released here.
    std::free(data);
    return text;
}

} // namespace

c_Image* bb_graphics_LoadImage2(String path, int frameWidth, int frameHeight, int frameCount,
                                int flags) {
    if (!bb_graphics_device) return nullptr;
    const std::string table = frameTableText(path);
    if (!table.empty()) {
        std::vector<int> rects;
        // A table that exists but does not parse makes the load fail instead of falling back to
        // cutting the whole sheet.
        if (!bb_graphics_ParseFrameTable(table, frameWidth, frameHeight, &rects)) return nullptr;
        // The table must hold at least frameCount records; any further records are dropped.
        if (frameCount < 0 || static_cast<size_t>(frameCount) * 6 > rects.size()) return nullptr;
        rects.resize(static_cast<size_t>(frameCount) * 6);
        gxtkSurface* surface = bb_graphics_device->LoadSurface(bb_data_FixDataPath(path));
        if (!surface) return nullptr;
        for (int i = 0; i < frameCount; ++i) {
            const int* r = &rects[6 * static_cast<size_t>(i)];
            // ParseFrameTable only checks rectangles against their cell, so the sheet position is
            // checked against the loaded surface here.
            if (static_cast<long long>(r[2]) + r[4] > surface->Width() ||
                static_cast<long long>(r[3]) + r[5] > surface->Height())
                Error(String("Image frame outside surface"));
        }
        return (new c_Image())->m_new()->p_InitPacked(surface, frameWidth, frameHeight, rects, flags);
    }
    // The whole picture is loaded with flags 0, and `flags` apply only to the grabbed image.
    c_Image* whole = bb_graphics_LoadImage(path, 1, 0);
    if (!whole) return nullptr;
    return whole->p_GrabImage(0, 0, frameWidth, frameHeight, frameCount, flags);
}
