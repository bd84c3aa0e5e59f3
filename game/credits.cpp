// The credits box over the title menu: a frame of tiles that flies in, a test
// card with the scrolling credit lines, four corner badges and the logo.
#include "game/app.h"
#include "game/words.h"

#include <cmath>

namespace {

// A credit line fits the test card's middle: twenty characters at size 1.
const float kCreditLineWidth = 20 * 7;

// Float to int toward zero, defined for every input (NaN gives 0).
int Trunc(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return 2147483647;
    if (v <= -2147483520.0f) return -2147483647 - 1;
    return static_cast<int>(v);
}

int Clamp255(float v) {
    int i = Trunc(v);
    if (i < 0) return 0;
    if (i > 255) return 255;
    return i;
}

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

int c_MyApp::p_CreditBox() {
    const float W = Finite(bb_Zorbel_jscrw);
    const float H = Finite(bb_Zorbel_jscrh);
    const int k = m_CreditsSlide;

    p_ResetDraw();
    // Square tiles sized by the longer side; the grid is centred.
    float s = W / 12;
    float t = H / 12;
    if (t > s) s = t;
    if (!(s > 0)) s = 1;  // an empty window still gets a defined layout
    const int C = Trunc(W / s);
    const int R = Trunc(H / s);
    const float ox = W / 2 - s * C / 2;
    const float oy = H / 2 - s * R / 2;
    const int d = 30 - k;
    const float fade = k / 30.0f;
    p_Alpha(fade);
    const float z = k >= 20 ? s : k / 20.0f * s;
    const float half = z / 2;

    // Colour ramps along the border run over the inner span of C - 2 columns
    // and R - 2 rows. A grid of exactly two columns or rows has no inner span;
    // its ramp divides by one instead of by zero, so no infinity or NaN ever
    // reaches a colour.
    const float spanX = C - 2 != 0 ? static_cast<float>(C - 2) : 1.0f;
    const float spanY = R - 2 != 0 ? static_cast<float>(R - 2) : 1.0f;

    for (int x = 0; x <= C; ++x) {
        for (int y = 0; y <= R; ++y) {
            int dx = x - C / 2;
            if (dx <= 0) dx -= 1;
            int dy = y - R / 2;
            if (dy <= 0) dy -= 1;
            const float px = s * x + static_cast<float>(d * dx * std::abs(dx)) + ox - half;
            const float py = s * y + static_cast<float>(d * dy * std::abs(dy)) + oy - half;
            const bool border = x == 0 || y == 0 || x == C || y == R;
            if (border) p_SetCol(0, 0, 0);
            else p_SetCol(255, 255, 255);
            p_Rect(px, py, z + 1, z + 1);
            if (!border) {
                p_SetCol(128, 128, 128);
                float left = 2;
                float less = 4;
                if (y == R - 1) {
                    // The last inner row joins into one grey bar.
                    if (3 < x && x < C - 2) {
                        left = -6;
                        less = -24;
                    }
                    if (x == C - 3) less = -4;
                }
                p_Rect(px + left, py + 2, z - less, z - 4);
            } else {
                const float across = (x - 1) * (512 / spanX);
                const float down = (y - 1) * (512 / spanY);
                const float grey = (x - 1) * (255 / spanX);
                float r = 0, g = 0, b = 0;
                if (y == 0) {
                    r = Clamp255(across);
                    g = Clamp255(512 - across);
                    b = 0;
                }
                if (x == 0) {
                    r = 0;
                    g = Clamp255(512 - down);
                    b = Clamp255(down);
                }
                if (x == C) {
                    r = Clamp255(512 - down);
                    g = 0;
                    b = Clamp255(down);
                }
                if (y == R) {
                    r = g = b = Clamp255(grey);
                }
                p_SetCol(r, g, b);
                const bool sideX = x == 0 || x == C;
                const bool sideY = y == 0 || y == R;
                if (sideX && sideY) {
                    // corners carry no strip
                } else if (sideY) {
                    p_Rect(px + 8, py, z - 16, z);
                } else {
                    p_Rect(px, py + 8, z, z - 16);
                }
            }
        }
    }

    // Test card and the credit lines scrolling over it.
    p_Alpha(fade);
    p_SetSize(1);
    p_SetCol(255, 255, 255);
    p_DrawImg(91, W / 2, H / 2 - d * 24, 0);
    p_Alpha(fade);
    p_SetCol(255, 255, 255);
    p_SetSize(0.4f);
    p_DrawImg(98, W / 2, s * (R - 1) + d * 4 + oy, 0);
    p_ResetDraw();
    p_Alpha(fade);

    // Corner badges.
    const float leftX = 1.5f * s + ox - 6 * d;
    const float rightX = (C - 1.5f) * s + ox + 6 * d;
    const float topY = 1.5f * s + oy - 3 * d;
    const float bottomY = (R - 1.5f) * s + oy + 3 * d;
    auto disc = [&](float cx, float cy) {
        p_Oval(cx, cy, z, z);
        p_SetCol(128, 128, 128);
        p_Oval(cx, cy, z - 3, z - 3);
        p_SetCol(255, 255, 255);
    };
    disc(leftX, topY);
    p_Text(leftX, topY - 16, String(bb_graphics_DeviceWidth()), 0.8f, 0.8f);
    p_Text(leftX, topY, String(" ") + String(bb_graphics_DeviceHeight()), 0.8f, 0.8f);
    p_Text(leftX, topY + 16, String(" ") + String(m_UpdateFpsAvg), 0.8f, 0.8f);
    disc(rightX, topY);
    p_Text(rightX, topY - 16, String(Trunc(std::floor(W))), 0.8f, 0.8f);
    p_Text(rightX, topY, String(" ") + String(Trunc(std::floor(H))), 0.8f, 0.8f);
    p_Text(rightX, topY + 16, String(" ") + String(m_RenderFpsAvg), 0.8f, 0.8f);
    disc(leftX, bottomY);
    p_SetSize(1);
    p_DrawImg(95, leftX, bottomY, 12);
    disc(rightX, bottomY);
    p_SetSize(0.3f);
    p_DrawImg(93, rightX, bottomY, 0);

    // The credit lines scroll over the card. They come last: everything
    // else stays still once the box is open, so the render keeps the picture
    // drawn before them and redraws only the lines.
    p_SetSize(1);
    p_SetCol(255, 255, 255);
    m_CreditScroll -= 0.3f;
    if (m_CreditScroll < -16) {
        m_CreditScroll += 16;
        m_CreditLine += 1;
    }
    const int lines = bb_Zorbel_CreditText.Length() - 1;
    if (lines > 0) {
        const int first = m_CreditLine % lines;
        for (int i = -3; i <= 4; ++i) {
            float f = std::fabs((i * 16 + m_CreditScroll) / 40) - 0.3f;
            if (f < 0) f = 0;
            if (f > 1) f = 1;
            p_Alpha(1 - f);
            int index = (i + first) % lines;
            if (index < 0) index += lines;
            p_TextFit(W / 2 + 24, H / 2 - d * 24 + i * 16 + m_CreditScroll,
                      words::Text(words::Tr(bb_Zorbel_CreditLine(index))), 0.8f, 0.8f, kCreditLineWidth);
        }
    }

    // A new click closes the box; it then slides shut.
    if (m_Touching > 0 && m_TouchLatch == 0) {
        m_TouchLatch = 1;
        m_CreditsOpen = 0;
        p_PlaySFX(99, 1, 1, 0);
    }
    return 0;
}

// Earned badges are kept but not shown; only the drawing state is reset.
int c_MyApp::p_ShowBadges() {
    p_ResetDraw();
    return 0;
}
