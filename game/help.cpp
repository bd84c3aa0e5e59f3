// The how-to-play page: the goal, the three feedback pegs with their
// pictures, the scoring of each difficulty with an example, and the controls
// for mouse, keys and controllers. It opens from the title menu (help button
// or F1) and from the pause menu, is drawn over everything in the game's own
// font and peg art, and closes by a click or touch, Escape or the
// controller's back button. While it is open it takes every press itself.
#include "game/app.h"
#include "game/keys.h"
#include "game/internal.h"

namespace {

// One line of the page: a section heading, a line of text, or a line that
// starts with a picture of feedback peg frame `peg`.
struct HelpLine {
    int kind;  // 0 heading, 1 text, 2 feedback peg and text
    int peg;
    const char* text;
};

// The page in two halves; a wide screen shows them side by side, a narrow
// one one below the other. No line is longer than 42 characters.
const HelpLine kLeft[] = {
    {0, 0, "The goal"},
    {1, 0, "A hidden code of four pegs is drawn from"},
    {1, 0, "nine kinds; a kind may repeat. Guess it:"},
    {1, 0, "enter four pegs on the pad. The four pegs"},
    {1, 0, "of a guess dress the character."},
    {0, 0, "Feedback"},
    {2, 7, "right kind in the right place"},
    {2, 3, "right kind in the wrong place"},
    {2, 8, "a miss"},
    {1, 0, "They come in that order and do not say"},
    {1, 0, "which of your pegs they belong to."},
    {0, 0, "Scoring"},
    {1, 0, "Easy 16 guesses: (17 - guesses used)^2"},
    {1, 0, "Medium 12 guesses: (13 - guesses used)^2"},
    {1, 0, "Hard 8 guesses: (9 - guesses used)^2"},
    {1, 0, "Medium, solved with the 3rd guess:"},
    {1, 0, "(13 - 3) x (13 - 3) = 100. A loss: 0."},
};

const HelpLine kRight[] = {
    {0, 0, "Mouse"},
    {1, 0, "Click a peg on the pad to enter it. Right"},
    {1, 0, "click or the arrow beside the pad takes"},
    {1, 0, "the last peg back before the fourth."},
    {1, 0, "Pause icon top left: pause menu."},
    {0, 0, "Keys"},
    {1, 0, "1 to 9 enter that peg. Arrows or W A S D"},
    {1, 0, "move the ring; Enter, Space or Z enters"},
    {1, 0, "its peg. X, K or Ctrl takes a peg back."},
    {1, 0, "Escape pauses; F1 shows this page."},
    {0, 0, "Gamepad and iCade"},
    {1, 0, "D-pad or stick moves the ring, button A"},
    {1, 0, "enters, button B takes back, Back pauses."},
    {1, 0, "iCade: stick moves, H enters, J takes"},
    {1, 0, "back; switch it on in the title menu."},
    {0, 0, ""},
    {1, 0, "Click, Escape or Back closes this page."},
};

const int kLeftLines = sizeof(kLeft) / sizeof(kLeft[0]);
const int kRightLines = sizeof(kRight) / sizeof(kRight[0]);
const int kLongestLine = 42;

}  // namespace

int c_MyApp::p_HelpInput() {
    if (m_HelpOpen == 0) return 0;
    // Presses already held when the page opened count only once released.
    if ((m_Touching > 0 && m_TouchLatch == 0) || (m_KeyLatch == 0 && (p_PlayKey(VirtualKey::Pause) || p_PlayKey(VirtualKey::Confirm)))) {
        m_HelpOpen = 0;
        p_PlaySFX(98, 0.8f, 0.5f, 0);
    }
    p_PageTakesPresses();
    return 0;
}

// The screens under a page (how to play, statistics, the daily's result)
// see every press as already used: the latches are set while anything is
// held, and clear as usual once all is released.
void c_MyApp::p_PageTakesPresses() {
    if (m_Touching > 0) m_TouchLatch = 1;
    for (int k : kAllVirtualKeys) {
        if (p_PlayKey(k)) m_KeyLatch = 1;
    }
    if (p_DigitKey()) m_KeyLatch = 1;
}

void c_MyApp::p_PageBackdrop() {
    p_ResetDraw();
    p_SetCol(0, 0, 40, 0.93f);
    p_Rect(-1, -1, bb_Zorbel_jscrw + 2, bb_Zorbel_jscrh + 2);
}

int c_MyApp::p_Help() {
    if (m_HelpOpen == 0) return 0;
    const float w = bb_Zorbel_jscrw;
    const float h = bb_Zorbel_jscrh;
    p_PageBackdrop();

    // Glyph advance and line height of the font at size 1.
    const float adv = static_cast<float>(m_ImgInfo[3 * m_FontImg]);
    const float lineH = static_cast<float>(m_ImgInfo[3 * m_FontImg + 1]) + 3;
    const float colW = adv * (kLongestLine + 2);
    const bool sideBySide = w >= 1.2f * h;
    const int rows = sideBySide ? (kLeftLines > kRightLines ? kLeftLines : kRightLines) : kLeftLines + kRightLines;
    const float titleH = 3 * lineH;
    // One size for the whole page: as large as fits, at most 1.5.
    const float needW = (sideBySide ? 2 * colW + 2 * adv : colW) + 2 * adv;
    const float needH = titleH + rows * lineH + lineH;
    float size = 1.5f;
    if (size * needW > w) size = w / needW;
    if (size * needH > h) size = h / needH;
    const float step = lineH * size;
    const float blockW = (needW - 2 * adv) * size;
    const float x0 = 0.5f * (w - blockW) + adv * size;
    const float y0 = 0.5f * (h - needH * size) + step;

    p_SetSize(2 * size);
    p_SetCol(255, 200, 100, 1);
    p_Text(0.5f * w, y0 + 0.5f * step, String("How to play"), 1, 1);

    auto drawColumn = [&](const HelpLine* lines, int count, float x, float y) {
        for (int i = 0; i < count; ++i) {
            const HelpLine& l = lines[i];
            const float ly = y + step * i;
            if (l.kind == 0) {
                p_SetSize(size);
                p_SetCol(120, 220, 255, 1);
                p_Text(x, ly, String(l.text), 0, 1);
            } else if (l.kind == 1) {
                p_SetSize(size);
                p_SetCol(255, 255, 255, 1);
                p_Text(x + adv * size, ly, String(l.text), 0, 1);
            } else {
                // The peg art is 64 pixels; one line high.
                p_SetSize(step / 64.0f * 1.1f);
                p_SetCol(255, 255, 255, 1);
                p_DrawImg(1, x + 2 * adv * size, ly, static_cast<float>(l.peg));
                p_SetSize(size);
                p_Text(x + 5 * adv * size, ly, String(l.text), 0, 1);
            }
        }
    };
    const float top = y0 + titleH * size - step;
    if (sideBySide) {
        drawColumn(kLeft, kLeftLines, x0, top);
        drawColumn(kRight, kRightLines, x0 + (colW + 2 * adv) * size, top);
    } else {
        drawColumn(kLeft, kLeftLines, x0, top);
        drawColumn(kRight, kRightLines, x0, top + step * kLeftLines);
    }
    p_ResetDraw();
    return 0;
}
