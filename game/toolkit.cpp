// Drawing toolkit: the display list the render replays, and the hit tests.
// Text is drawn a character at a time as frames of the game font, in the
// order of framework/glyph_set.h; characters 1..32 only advance.
//
// A record is 15 floats: kind (image slot, or kRecordRect, kRecordEllipse),
// x, y, rotation, width or x size, height or y size, frame, alpha, two
// unused, red, green, blue, blend code, one unused.
#include "framework/glyph_set.h"
#include "game/app.h"
#include "game/internal.h"

namespace {

// Degrees to radians, held as a 32-bit float.
const float kDegToRad = (float)(3.14159265358979323846 / 180.0);

float zorbel_Sin(float degrees) { return (float)std::sin((double)(degrees * kDegToRad)); }
float zorbel_Cos(float degrees) { return (float)std::cos((double)(degrees * kDegToRad)); }

}  // namespace

int c_MyApp::p_ResetDraw() {
    m_SizeX = 1.0f;
    m_SizeY = 1.0f;
    m_Rot = 0.0f;
    m_ColR = 255.0f;
    m_ColG = 255.0f;
    m_ColB = 255.0f;
    m_Alpha = 1.0f;
    m_Blend = 1;
    return 0;
}

int c_MyApp::p_CLS2D(float r, float g, float b, float a) {
    if (r > kOmitted) {
        m_ClsR = r;
        m_ClsG = g;
        m_ClsB = b;
        m_ClsA = a;
    }
    p_ResetDraw();
    m_DrawCount = 0;
    m_TextPlaces.clear();
    return 0;
}

int c_MyApp::p_SetSize(float w, float h) {
    m_SizeX = w;
    m_SizeY = (h > kOmitted) ? h : w;
    return 0;
}

int c_MyApp::p_SetCol(float r, float g, float b, float a) {
    m_ColR = r;
    m_ColG = g;
    m_ColB = b;
    if (a > kOmitted) m_Alpha = a;
    return 0;
}

int c_MyApp::p_Alpha(float a) {
    m_Alpha = a;
    return 0;
}

// Appends one record when it still fits; drops it otherwise.
static void zorbel_Append(c_MyApp* app, float kind, float x, float y, float w, float h, float frame) {
    if (app->m_DrawCount > c_MyApp::kLastRecordStart) return;
    float* e = app->m_DrawList.Data() + app->m_DrawCount;
    e[0] = kind;
    e[1] = x;
    e[2] = y;
    e[3] = app->m_Rot;
    e[4] = w;
    e[5] = h;
    e[6] = frame;
    e[7] = app->m_Alpha;
    e[10] = app->m_ColR;
    e[11] = app->m_ColG;
    e[12] = app->m_ColB;
    e[13] = (float)app->m_Blend;
    app->m_DrawCount += c_MyApp::kRecordFloats;
}

int c_MyApp::p_DrawImg(int slot, float x, float y, float frame) {
    DeferredImage d{};
    if (!m_Deferred.empty() && p_TakeDeferred(slot, &d))
        p_LoadImg(d.slot, d.name, d.frameWidth, d.frameHeight, d.frameCount, d.flags);
    zorbel_Append(this, (float)slot, x, y, m_SizeX, m_SizeY, frame);
    return 0;
}

int c_MyApp::p_Rect(float x, float y, float w, float h) {
    zorbel_Append(this, kRecordRect, x, y, w, h, 0.0f);
    return 0;
}

int c_MyApp::p_Oval(float x, float y, float rx, float ry) {
    zorbel_Append(this, kRecordEllipse, x, y, rx, ry, 0.0f);
    return 0;
}

void c_MyApp::p_FontCell(float* advance, float* lineHeight) const {
    *advance = 0.0f;
    *lineHeight = 0.0f;
    if (m_FontImg >= 0 && m_FontImg < m_Img.Length()) {
        *advance = (float)m_ImgInfo[3 * m_FontImg];
        *lineHeight = (float)m_ImgInfo[3 * m_FontImg + 1];
    }
}

int c_MyApp::p_Text(float x, float y, String text, float alignX, float alignY) {
    const int n = text.Length();
    const float r = m_Rot;
    float adv, lh;
    p_FontCell(&adv, &lh);
    adv *= m_SizeX;
    lh *= m_SizeY;
    // Alignment always spans the whole string, line breaks included.
    const float W = adv * (float)(n - 1);
    const float hx = alignX * 0.5f;
    float a = -r - 90.0f;
    const float x1 = x + zorbel_Sin(a) * W * hx;
    const float y1 = y - zorbel_Cos(a) * W * hx;
    const float vy = (alignY - 1.0f) * 0.5f;
    a = -r;
    const float x2 = x1 + zorbel_Sin(a) * lh * vy;
    const float y2 = y1 - zorbel_Cos(a) * lh * vy;
    float cx = x2;
    float cy = y2;
    int line = 0;
    const float stepX = zorbel_Sin(90.0f - r) * adv;
    const float stepY = -zorbel_Cos(90.0f - r) * adv;
    for (int i = 0; i < n; ++i) {
        const int c = text[i];
        if (c == '\\' && i + 1 < n && text[i + 1] == 'n') {
            ++line;
            a = 180.0f - r;
            cx = x2 + zorbel_Sin(a) * lh * (float)line;
            cy = y2 - zorbel_Cos(a) * lh * (float)line;
            ++i;
            continue;
        }
        if (c == 0) continue;
        if (c >= 33) {
            // A surrogate pair is one character (outside the font: a box);
            // a lone surrogate, or any character without a glyph, is a box.
            long code = c;
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                code = 0x10000 + (((long)c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            }
            int frame = glyphset::FrameOf(code);
            if (frame == glyphset::kNoGlyph) frame = glyphset::kBoxFrame;
            p_DrawImg(m_FontImg, cx, cy, (float)frame);
        }
        cx += stepX;
        cy += stepY;
    }
    return 0;
}

// Text that keeps to a place: drawn as p_Text draws it at the current size,
// or, when its longest line would be wider than `maxWidth`, at the size that
// makes it exactly that wide. The place is `maxWidth` across, left-aligned
// text starting at its left edge, right-aligned ending at its right edge,
// centred text in its middle. Lines of "\\n" count one by one.
int c_MyApp::p_TextFit(float x, float y, String text, float alignX, float alignY, float maxWidth) {
    float adv, lh;
    p_FontCell(&adv, &lh);
    const int n = text.Length();
    int longest = 0, lines = 1, run = 0;
    for (int i = 0; i < n; ++i) {
        if (text[i] == '\\' && i + 1 < n && text[i + 1] == 'n') {
            ++lines;
            run = 0;
            ++i;
            continue;
        }
        if (text[i] >= 0xDC00 && text[i] <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF) continue;
        if (++run > longest) longest = run;
    }
    const float sizeX = m_SizeX, sizeY = m_SizeY;
    float scale = 1.0f;
    if (longest > 0 && adv * sizeX * (float)longest > maxWidth && maxWidth > 0.0f)
        scale = maxWidth / (adv * sizeX * (float)longest);
    // p_Text aligns by the whole string (every character and line break
    // counted), its first glyph's cell starting alignX / 2 of that width to
    // the left of x. The place lies the same way around x, with alignX / 2
    // of its room to spare on the left; the shrunk text keeps that share.
    const float a0 = adv * sizeX;
    const float spare = 0.5f * alignX * (float)(n - longest - 1) * a0 + 0.5f * a0;
    const float left = x - spare - 0.5f * alignX * maxWidth;
    const float shift = (scale - 1.0f) * spare;
    const float top = y - 0.5f * alignY * lh * sizeY;
    TextPlace place{left, left + maxWidth, top, top + lh * sizeY * (float)lines, m_DrawCount / kRecordFloats, 0};
    m_SizeX = sizeX * scale;
    m_SizeY = sizeY * scale;
    p_Text(x + shift, y, text, alignX, alignY);
    m_SizeX = sizeX;
    m_SizeY = sizeY;
    place.endRecord = m_DrawCount / kRecordFloats;
    m_TextPlaces.push_back(place);
    return 0;
}

// Half the drawn size of a slot's frame in virtual pixels.
static void zorbel_HalfSize(c_MyApp* app, int slot, float& hw, float& hh) {
    float fw = 0.0f;
    float fh = 0.0f;
    if (slot >= 0 && slot < app->m_Img.Length()) {
        fw = (float)app->m_ImgInfo[3 * slot];
        fh = (float)app->m_ImgInfo[3 * slot + 1];
    }
    hw = app->m_ArtInvScale * fw * app->m_SizeX * 0.5f;
    hh = app->m_ArtInvScale * fh * app->m_SizeY * 0.5f;
}

static bool zorbel_Inside(float x, float y, float hw, float hh, int tx, int ty) {
    const float fx = (float)tx;
    const float fy = (float)ty;
    return x - hw < fx && fx < x + hw && y - hh < fy && fy < y + hh;
}

int c_MyApp::p_Button(int slot, float x, float y, int frame) {
    p_DrawImg(slot, x, y, (float)frame);
    m_ButtonHit = 0;
    float hw, hh;
    zorbel_HalfSize(this, slot, hw, hh);
    for (int i = 0; i <= 9; ++i) {
        if (zorbel_Inside(x, y, hw, hh, m_TouchX[i], m_TouchY[i]) && m_Touching > 0) m_ButtonHit = 1;
    }
    return m_ButtonHit;
}

int c_MyApp::p_Button0(int slot, float x, float y, int frame) {
    p_DrawImg(slot, x, y, (float)frame);
    float hw, hh;
    zorbel_HalfSize(this, slot, hw, hh);
    return (zorbel_Inside(x, y, hw, hh, m_TouchX[0], m_TouchY[0]) && m_Touching > 0) ? 1 : 0;
}

int c_MyApp::p_MouseIn(float x, float y, float w, float h) {
    for (int i = 0; i <= 9; ++i) {
        if (m_TouchDown[i] == 0) continue;
        const float tx = (float)m_TouchX[i];
        const float ty = (float)m_TouchY[i];
        if (x < tx && tx < x + w && y < ty && ty < y + h) return 1;
    }
    return 0;
}
