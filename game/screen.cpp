// The render: scale the virtual screen to the window and replay the display
// list that the last updates wrote.
//
// A frame is only drawn when it can differ from the one on screen: the render
// remembers what it drew (window size, clear colour, art scale, images loaded,
// the records) and p_FrameUnchanged tells the framework to skip a render whose
// inputs all match, so a still screen costs no GL work and no buffer swap.
//
// An animated screen often changes only the end of its list: the credits'
// lines scroll over a still card and its frame of tiles. When a frame begins
// with the same records as the one before and those records cover the window
// a few times over, the render keeps the picture they drew in a texture
// (bb_graphics_KeepScreen) and the frames after it that begin the same way
// start from that picture, one window-sized quad, then draw only the rest.
// The picture is the framebuffer's own pixels, so a frame drawn from it is
// the frame drawn from its records, pixel for pixel. The keep point moves
// later when a frame shares more of its list with the one before (the
// credits keep their corner badges once their figures settle). When a few
// of the kept records change (a badge's figure), the picture is mended
// rather than dropped: it is drawn, then its records are drawn again over
// it inside the box of what changed only, and what the window then holds is
// kept anew at the same point (outside that box no record drew anything
// different, so the mended picture is the one the new records draw).
//
// Where the window can show part of its buffer and keep the rest, a frame
// drawn from the kept picture redraws and shows only the box around what it
// draws over the picture and what the frame before drew over it: outside
// that box both frames are the kept picture.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/app.h"
#include "game/internal.h"

namespace {

// The render rate counts every render, drawn or skipped: a skipped frame
// still leaves the current picture on screen.
void MeasureRenderRate(c_MyApp& app) {
    int t = bb_app_Millisecs();
    int dt = zorbel_WrapSub(t, app.m_RenderLastMs);
    if (dt > 0) app.m_RenderFps = 1000 / dt;
    app.m_RenderFpsAvg = zorbel_WrapAdd(zorbel_WrapMul(9, app.m_RenderFpsAvg), app.m_RenderFps) / 10;
    app.m_RenderLastMs = bb_app_Millisecs();
}

int RecordFloats(int drawCount) {
    if (drawCount < 0) return 0;
    return drawCount > c_MyApp::kDrawListFloats ? c_MyApp::kDrawListFloats : drawCount;
}

// Records drawn again from the kept picture must cover at least this many
// windows: below it, drawing them costs less than copying the picture.
const float kKeepCoverage = 2.0f;

// Widens `into` to take in `box` (whole pixels, left, top, right, bottom); a
// box whose right edge is not beyond its left is empty and adds nothing, and
// an empty `into` becomes `box`.
void UniteBox(int* into, const int* box) {
    if (box[2] <= box[0]) return;
    if (into[2] <= into[0]) {
        std::memcpy(into, box, sizeof(int) * 4);
        return;
    }
    into[0] = std::min(into[0], box[0]), into[1] = std::min(into[1], box[1]);
    into[2] = std::max(into[2], box[2]), into[3] = std::max(into[3], box[3]);
}

// Floats of the whole records at the start of two lists that are the same,
// bit for bit.
int CommonFloats(const float* a, int aCount, const float* b, int bCount) {
    const int n = aCount < bCount ? aCount : bCount;
    const int k = c_MyApp::kRecordFloats;
    int same = 0;
    while (same + k <= n && std::memcmp(a + same, b + same, sizeof(float) * size_t(k)) == 0) same += k;
    return same;
}
}  // namespace

bool c_MyApp::p_SameInputs(const ShownFrame& f) const {
    return f.valid && f.width == bb_graphics_DeviceWidth() && f.height == bb_graphics_DeviceHeight() &&
           f.cls[0] == m_ClsR && f.cls[1] == m_ClsG && f.cls[2] == m_ClsB && f.cls[3] == m_ClsA &&
           f.artInvScale == m_ArtInvScale && f.imgLoads == m_ImgLoads;
}

int c_MyApp::p_KeepPoint(int end) const {
    if (!p_SameInputs(m_Shown)) return -1;
    const float* list = m_DrawList.Data();
    const int same = CommonFloats(list, end, m_Shown.records.data(), RecordFloats(m_Shown.drawCount));
    if (same <= 0 || same >= end) return -1;
    // The area the records draw, in virtual pixels.
    const int slots = m_Img.Length();
    float area = 0;
    for (int n = 0; n < same; n += kRecordFloats) {
        const float* e = list + n;
        float a = std::fabs(e[4] * e[5]);
        if (e[0] == kRecordEllipse) {
            a *= 3.14159265f;
        } else if (e[0] != kRecordRect) {
            const int slot = e[0] > -1.0f ? zorbel_ToInt(e[0]) : -1;
            a = 0;
            if (slot >= 0 && slot < slots && m_Img[slot]) {
                const float fw = float(m_ImgInfo[3 * slot]) * m_ArtInvScale;
                const float fh = float(m_ImgInfo[3 * slot + 1]) * m_ArtInvScale;
                a = std::fabs(fw * fh * e[4] * e[5]);
            }
        }
        if (a > 0) area += a;  // NaN counts for nothing
    }
    const float window = bb_Zorbel_jscrw * bb_Zorbel_jscrh;
    return window > 0 && area >= kKeepCoverage * window ? same : -1;
}

bool c_MyApp::p_RecordsBox(int from, int to, int* box) const {
    return p_RecordsBox(m_DrawList.Data(), from, to, box);
}

bool c_MyApp::p_KeptChangeBox(int kept, int* box) const {
    const float* list = m_DrawList.Data();
    const float* was = m_Kept.records.data();
    int b[4] = {0, 0, 0, 0};
    for (int n = 0; n + kRecordFloats <= kept; n += kRecordFloats) {
        if (std::memcmp(list + n, was + n, sizeof(float) * size_t(kRecordFloats)) == 0) continue;
        for (const float* version : {list, was}) {
            int r[4];
            if (!p_RecordsBox(version, n, n + kRecordFloats, r)) return false;
            UniteBox(b, r);
        }
    }
    std::memcpy(box, b, sizeof b);
    return b[2] > b[0];
}

bool c_MyApp::p_RecordsBox(const float* list, int from, int to, int* box) const {
    const float sx = m_ScaleX, sy = m_ScaleY;
    const int slots = m_Img.Length();
    float b[4] = {0, 0, 0, 0};
    bool any = false;
    for (int n = from; n <= to - kRecordFloats; n += kRecordFloats) {
        const float* e = list + n;
        // Drawn at alpha 0 (the credits' lines fading at either end), a
        // record leaves every pixel as it was: its colour is all zeros
        // whatever the blend.
        if (e[7] == 0.0f && std::isfinite(e[10]) && std::isfinite(e[11]) && std::isfinite(e[12])) continue;
        float r[4];
        if (e[0] == kRecordRect) {
            const float x = e[1] * sx, y = e[2] * sy, w = e[4] * sx, h = e[5] * sy;
            r[0] = std::fmin(x, x + w), r[2] = std::fmax(x, x + w);
            r[1] = std::fmin(y, y + h), r[3] = std::fmax(y, y + h);
        } else if (e[0] == kRecordEllipse) {
            const float x = e[1] * sx, y = e[2] * sy, w = std::fabs(e[4] * sx), h = std::fabs(e[5] * sy);
            r[0] = x - w, r[2] = x + w, r[1] = y - h, r[3] = y + h;
        } else if (e[0] > -1.0f) {
            // As the replay draws it; a slot or frame it skips draws nothing.
            const int slot = zorbel_ToInt(e[0]);
            if (slot >= slots || !m_Img[slot]) continue;
            if (!bb_graphics_ImageBounds(m_Img[slot], e[1] * sx, e[2] * sy, e[3], e[4] * sx * m_ArtInvScale,
                                         e[5] * sy * m_ArtInvScale, zorbel_ToInt(e[6]), r))
                continue;
        } else {
            continue;
        }
        for (float v : r) {
            if (!std::isfinite(v) || std::fabs(v) > 1e8f) return false;
        }
        if (!any) {
            std::memcpy(b, r, sizeof b);
            any = true;
        } else {
            b[0] = std::fmin(b[0], r[0]), b[1] = std::fmin(b[1], r[1]);
            b[2] = std::fmax(b[2], r[2]), b[3] = std::fmax(b[3], r[3]);
        }
    }
    if (!any) {
        box[0] = box[1] = box[2] = box[3] = 0;
        return true;
    }
    box[0] = int(std::floor(b[0])) - 1;
    box[1] = int(std::floor(b[1])) - 1;
    box[2] = int(std::ceil(b[2])) + 1;
    box[3] = int(std::ceil(b[3])) + 1;
    return true;
}

int c_MyApp::p_FrameUnchanged() {
    const ShownFrame& f = m_Shown;
    if (!p_SameInputs(f) || f.drawCount != m_DrawCount) return 0;
    const int n = RecordFloats(m_DrawCount);
    // Bitwise, so that a record holding a NaN still matches itself.
    if (n > 0 && std::memcmp(f.records.data(), m_DrawList.Data(), sizeof(float) * size_t(n)) != 0) return 0;
    MeasureRenderRate(*this);
    return 1;
}

int c_MyApp::p_OnRender() {
    MeasureRenderRate(*this);

    const int devW = bb_graphics_DeviceWidth();
    const int devH = bb_graphics_DeviceHeight();
    const float* list = m_DrawList.Data();
    const int end = m_DrawCount > 14 ? RecordFloats(m_DrawCount) : 0;

    // Start from the kept picture when this frame begins with the records
    // that drew it; otherwise clear: one filled rectangle a pixel larger than
    // the window all round.
    int start = 0;
    int box[4] = {0, 0, 0, 0};
    bool boxed = false;
    // When a few of the kept picture's records changed (the credits' corner
    // figures), the picture is mended instead of drawn again: its records are
    // drawn once more inside the box of the change only, over the picture,
    // which is then kept anew (patchTo: the floats drawn so).
    int patchTo = 0;
    int patch[4] = {0, 0, 0, 0};
    if (m_Kept.valid) {
        const int kept = m_Kept.drawCount;
        const bool inputs = p_SameInputs(m_Kept) && kept <= end;
        const bool same = inputs && std::memcmp(list, m_Kept.records.data(), sizeof(float) * size_t(kept)) == 0;
        boxed = same && p_RecordsBox(kept, end, box);
        // Only the part that this frame and the one on screen draw over the
        // picture, when it is a small part of the window and the window
        // still holds that frame; else the whole picture.
        bool part = false;
        if (boxed && m_Shown.overKept && p_SameInputs(m_Shown)) {
            int u[4] = {box[0], box[1], box[2], box[3]};
            UniteBox(u, m_Shown.box);
            const float area = float(u[2] - u[0]) * float(u[3] - u[1]);
            part = u[2] > u[0] && area <= 0.5f * float(devW) * float(devH) &&
                   bb_graphics_DrawKeptScreenPart(u[0], u[1], u[2] - u[0], u[3] - u[1]);
        }
        if (same && (part || bb_graphics_DrawKeptScreen())) {
            start = kept;
        } else if (!same && inputs && kept < end && p_KeptChangeBox(kept, patch) &&
                   float(patch[2] - patch[0]) * float(patch[3] - patch[1]) <= 0.5f * float(devW) * float(devH) &&
                   bb_graphics_DrawKeptScreen()) {
            patchTo = kept;
            bb_graphics_SetScissor(float(patch[0]), float(patch[1]), float(patch[2] - patch[0]),
                                   float(patch[3] - patch[1]));
        } else {
            m_Kept.valid = false;
            bb_graphics_ForgetScreen();
        }
    }
    if (start == 0 && patchTo == 0) {
        bb_graphics_SetColor(m_ClsR, m_ClsG, m_ClsB);
        bb_graphics_SetAlpha(m_ClsA);
        bb_graphics_DrawRect(-1.0f, -1.0f, (float)(devW + 2), (float)(devH + 2));
        bb_graphics_SetColor(255.0f, 255.0f, 255.0f);
        bb_graphics_SetAlpha(1.0f);
    }

    // A window with no area (some window managers allow it) has no scale:
    // keep the last good one and do not restart loading for it.
    if (devW > 0 && devH > 0) {
        if (m_DevW != devW || m_DevH != devH) {
            m_LoadStep = 1;
            m_DevW = devW;
            m_DevH = devH;
        }
        // The visible virtual screen is at least 480 high and at least 360
        // wide (the portrait shape), and exactly one of the two: windows
        // from 3:4 to 4:3 show 480 of the design height, as the screens are
        // laid out for; wider windows show more width, taller ones more
        // height, so nothing a screen draws within 360 by 480 is cut off.
        const float sx = (float)devW / (0.75f * bb_Zorbel_rawscrh);
        const float sy = (float)devH / bb_Zorbel_rawscrh;
        const float s = (sx < sy) ? sx : sy;
        if (zorbel_UsableScale(s)) {
            m_ScaleX = s;
            m_ScaleY = s;
            bb_Zorbel_jscrw = (float)devW / s;
            bb_Zorbel_jscrh = (float)devH / s;
        }
    }
    m_Landscape = (bb_Zorbel_jscrh <= bb_Zorbel_jscrw) ? 1 : 0;

    // Replay, keeping the picture where this frame's records part from the
    // last frame's, if worth it.
    const float sx = m_ScaleX;
    const float sy = m_ScaleY;
    int keepAt = -1;
    if (patchTo > 0) {
        keepAt = patchTo;
    } else if (!m_Kept.valid) {
        keepAt = p_KeepPoint(end);
    } else if (start > 0) {
        const int later = p_KeepPoint(end);
        if (later > start) keepAt = later;
    }
    bool keptNow = false;
    const int slots = m_Img.Length();
    for (int n = start; n <= end - kRecordFloats; n += kRecordFloats) {
        if (n == keepAt) {
            // A mended picture's records end here: the rest draws anywhere.
            if (patchTo > 0) bb_graphics_SetScissor(0, 0, float(devW), float(devH));
            if (bb_graphics_KeepScreen()) {
                p_RememberFrame(m_Kept, keepAt, keepAt);
                keptNow = true;
            } else if (patchTo > 0) {
                // The picture kept is the one before the change.
                m_Kept.valid = false;
                bb_graphics_ForgetScreen();
            }
        }
        const float* e = list + n;
        bb_graphics_SetAlpha(e[7]);
        bb_graphics_SetColor(e[10], e[11], e[12]);
        bb_graphics_SetBlend(0);
        if (e[13] == 3.0f) bb_graphics_SetBlend(1);
        if (e[0] == kRecordRect) {
            bb_graphics_DrawRect(e[1] * sx, e[2] * sy, e[4] * sx, e[5] * sy);
        } else if (e[0] == kRecordEllipse) {
            bb_graphics_DrawEllipse(e[1] * sx, e[2] * sy, e[4] * sx, e[5] * sy);
        } else if (e[0] > -1.0f) {
            const int slot = zorbel_ToInt(e[0]);
            if (slot < slots) {
                c_Image* image = m_Img[slot];
                const int frame = zorbel_ToInt(e[6]);
                // A frame the image does not have is skipped like an empty slot.
                if (image && frame >= 0 && frame < image->m_frames.Length()) {
                    bb_graphics_DrawImage2(image, e[1] * sx, e[2] * sy, e[3], e[4] * sx * m_ArtInvScale,
                                           e[5] * sy * m_ArtInvScale, frame);
                }
            }
        }
    }
    bb_graphics_SetColor(255.0f, 255.0f, 255.0f);

    p_RememberFrame(m_Shown, m_DrawCount, RecordFloats(m_DrawCount));
    // What this frame drew over the picture it started from or kept.
    m_Shown.overKept = start > 0 ? boxed : keptNow && p_RecordsBox(keepAt, end, box);
    if (m_Shown.overKept) std::memcpy(m_Shown.box, box, sizeof box);
    return 0;
}

// The copy of the records grows to the longest list kept so far and is then
// reused.
void c_MyApp::p_RememberFrame(ShownFrame& f, int drawCount, int floats) {
    f.valid = true;
    f.width = bb_graphics_DeviceWidth();
    f.height = bb_graphics_DeviceHeight();
    f.cls[0] = m_ClsR;
    f.cls[1] = m_ClsG;
    f.cls[2] = m_ClsB;
    f.cls[3] = m_ClsA;
    f.artInvScale = m_ArtInvScale;
    f.imgLoads = m_ImgLoads;
    f.drawCount = drawCount;
    if (f.records.size() < size_t(floats)) f.records.resize(size_t(floats));
    if (floats > 0) std::memcpy(f.records.data(), m_DrawList.Data(), sizeof(float) * size_t(floats));
}
