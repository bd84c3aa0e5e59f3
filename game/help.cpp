// The how-to-play page: the goal, the three feedback pegs with their
// pictures, the scoring of each difficulty with an example, and the controls
// for mouse, keys and controllers. It opens from the title menu (help button
// or F1) and from the pause menu, is drawn over everything in the game's own
// font and peg art, and closes by a click or touch, Escape or the
// controller's back button. While it is open it takes every press itself.
#include <string>
#include <vector>

#include "game/app.h"
#include "game/keys.h"
#include "game/internal.h"
#include "game/words.h"

namespace {

// One piece of the page: a section heading, a paragraph (wrapped to the
// column's width in the player's language), or a line that starts with a
// picture of feedback peg frame `peg`.
struct HelpPart {
    int kind;  // 0 heading, 1 paragraph, 2 feedback peg and text
    int peg;
    std::string text;
};

// A column holds at most this many characters a line; with the margins the
// page is as wide as 44 of them.
const int kLongestLine = 42;
// The peg lines' text starts after the picture, 4 characters in.
const int kPegIndent = 4;

// The page in two halves; a wide screen shows them side by side, a narrow
// one one below the other.
std::vector<HelpPart> LeftHalf() {
    using words::Tr;
    return {
        {0, 0, Tr("The goal")},
        {1, 0, Tr("A hidden code of four pegs is drawn from nine kinds; a kind may repeat. Guess it: enter four "
                  "pegs on the pad. The four pegs of a guess dress the character.")},
        {0, 0, Tr("Feedback")},
        {2, 7, Tr("right kind in the right place")},
        {2, 3, Tr("right kind in the wrong place")},
        {2, 8, Tr("a miss")},
        {1, 0, Tr("They come in that order and do not say which of your pegs they belong to.")},
        {0, 0, Tr("Scoring")},
        {1, 0, Tr("Easy 16 guesses: (17 - guesses used)^2")},
        {1, 0, Tr("Medium 12 guesses: (13 - guesses used)^2")},
        {1, 0, Tr("Hard 8 guesses: (9 - guesses used)^2")},
        {1, 0, Tr("Medium, solved with the 3rd guess:")},
        {1, 0, Tr("(13 - 3) x (13 - 3) = 100. A loss: 0.")},
    };
}

std::vector<HelpPart> RightHalf() {
    using words::Tr;
    return {
        {0, 0, Tr("Mouse")},
        {1, 0, Tr("Click a peg on the pad to enter it. Right click or the arrow beside the pad takes the last peg "
                  "back before the fourth.")},
        {1, 0, Tr("Pause icon top left: pause menu.")},
        {0, 0, Tr("Keys")},
        {1, 0, Tr("1 to 9 enter that peg. Arrows or W A S D move the ring; Enter, Space or Z enters its peg. X, K "
                  "or Ctrl takes a peg back.")},
        {1, 0, Tr("Escape pauses; F1 shows this page.")},
        {0, 0, Tr("Gamepad and iCade")},
        {1, 0, Tr("D-pad or stick moves the ring, button A enters, button B takes back, Back pauses.")},
        {1, 0, Tr("iCade: stick moves, H enters, J takes back; switch it on in the title menu.")},
        {0, 0, ""},
        {1, 0, Tr("Click, Escape or Back closes this page.")},
    };
}

// One drawn line of the page.
struct HelpLine {
    int kind;  // as HelpPart; a paragraph's lines are all kind 1
    int peg;
    std::string text;
};

std::vector<HelpLine> Lines(const std::vector<HelpPart>& parts) {
    std::vector<HelpLine> lines;
    for (const HelpPart& p : parts) {
        // A paragraph is indented by one character, a peg line by four.
        const int width = p.kind == 0 ? kLongestLine + 1 : p.kind == 1 ? kLongestLine : kLongestLine - kPegIndent;
        const std::vector<std::string> wrapped = words::Wrap(p.text, width);
        for (size_t i = 0; i < wrapped.size(); ++i)
            lines.push_back({i == 0 ? p.kind : 1, p.peg, wrapped[i]});
    }
    return lines;
}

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

// The font's advance and a page's line height (the font's, and a gap of
// three) at size 1.
void c_MyApp::p_PageFont(float* advance, float* lineHeight) const {
    p_FontCell(advance, lineHeight);
    *lineHeight += 3;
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
    float adv, lineH;
    p_PageFont(&adv, &lineH);
    const float colW = adv * (kLongestLine + 2);
    const bool sideBySide = w >= 1.2f * h;
    const std::vector<HelpLine> left = Lines(LeftHalf());
    const std::vector<HelpLine> right = Lines(RightHalf());
    const int leftLines = static_cast<int>(left.size());
    const int rightLines = static_cast<int>(right.size());
    const int rows = sideBySide ? (leftLines > rightLines ? leftLines : rightLines) : leftLines + rightLines;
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
    p_TextFit(0.5f * w, y0 + 0.5f * step, words::Text(words::Tr("How to play")), 1, 1, blockW);

    auto drawColumn = [&](const std::vector<HelpLine>& lines, float x, float y) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const HelpLine& l = lines[i];
            const float ly = y + step * i;
            // Each line keeps to the column, 43 characters from its left edge.
            const float a = adv * size;
            if (l.kind == 0) {
                p_SetSize(size);
                p_SetCol(120, 220, 255, 1);
                p_TextFit(x, ly, words::Text(l.text), 0, 1, (kLongestLine + 1) * a);
            } else if (l.kind == 1) {
                p_SetSize(size);
                p_SetCol(255, 255, 255, 1);
                p_TextFit(x + a, ly, words::Text(l.text), 0, 1, kLongestLine * a);
            } else {
                // The peg art is 64 pixels; one line high.
                p_SetSize(step / 64.0f * 1.1f);
                p_SetCol(255, 255, 255, 1);
                p_DrawImg(1, x + 2 * a, ly, static_cast<float>(l.peg));
                p_SetSize(size);
                p_TextFit(x + (1 + kPegIndent) * a, ly, words::Text(l.text), 0, 1, (kLongestLine - kPegIndent) * a);
            }
        }
    };
    const float top = y0 + titleH * size - step;
    if (sideBySide) {
        drawColumn(left, x0, top);
        drawColumn(right, x0 + (colW + 2 * adv) * size, top);
    } else {
        drawColumn(left, x0, top);
        drawColumn(right, x0, top + step * leftLines);
    }
    p_ResetDraw();
    return 0;
}
