// The language page: the languages the game speaks, each in its own words,
// and "Same as the system" (the language the platform asks for, or English).
// It opens from the globe button on the title menu or G, and is drawn over
// everything and closed like the how-to-play page (Escape or the
// controller's back button, or a click beside the list). A click on a
// language, or Enter on the one the arrows moved to, puts it in use at once
// and keeps the choice in the settings file beside the state file.
#include <algorithm>
#include <string>

#include "framework/translate.h"
#include "game/app.h"
#include "game/internal.h"
#include "game/keys.h"
#include "game/words.h"

namespace {

// Entry 0 is "same as the system", entry i > 0 language i - 1 of kLanguages.
int EntryCount() { return zorbel::kLanguageCount + 1; }

std::string EntryCode(int entry) { return entry <= 0 ? std::string() : zorbel::kLanguages[entry - 1].code; }

std::string EntryName(int entry) {
    return entry <= 0 ? words::Tr("Same as the system") : std::string(zorbel::kLanguages[entry - 1].name);
}

int EntryOf(const std::string& code) { return code.empty() ? 0 : zorbel::LanguageIndex(code) + 1; }

}  // namespace

// The globe button: in the left column above the help button.
void c_MyApp::p_LanguageButton(float x, float y) {
    p_ResetDraw();
    p_SetCol(0, 0, 0, 0.4f);
    p_Rect(x - 22, y - 22, 44, 44);
    p_SetCol(100, 200, 255, 1);
    p_Oval(x, y, 16, 16);
    p_SetCol(0, 0, 80, 1);
    p_Oval(x, y, 13, 13);
    p_SetCol(100, 200, 255, 1);
    p_Oval(x, y, 7, 14);
    p_SetCol(0, 0, 80, 1);
    p_Oval(x, y, 4, 12);
    p_SetCol(100, 200, 255, 1);
    p_Rect(x - 14, y - 1, 28, 3);
    p_Rect(x - 12, y - 8, 24, 2);
    p_Rect(x - 12, y + 7, 24, 2);
    p_ResetDraw();
    bool hit = false;
    for (int i = 0; i <= 9; ++i) {
        const float tx = static_cast<float>(m_TouchX[i]), ty = static_cast<float>(m_TouchY[i]);
        if (m_TouchDown[i] != 0 && tx > x - 22 && tx < x + 22 && ty > y - 22 && ty < y + 22) hit = true;
    }
    const bool usable = m_Touching > 0 && m_TouchLatch == 0 && m_CreditsOpen == 0 && m_HelpOpen == 0 &&
                        m_StatsOpen == 0 && m_DailyOpen == 0 && m_LanguageOpen == 0;
    const bool key = m_KeyLatch == 0 && m_CreditsOpen == 0 && bb_Zorbel_iCadeControls == 0 && m_LanguageOpen == 0 &&
                     p_KeyShown('G');
    if ((hit && usable) || key) {
        m_TouchLatch = hit ? 1 : m_TouchLatch;
        m_KeyLatch = 1;
        m_LanguageOpen = 1;
        m_LanguageFocus = EntryOf(m_Language);
        p_PlaySFX(98, 1.2f, 0.5f, 0);
    }
}

void c_MyApp::p_ChooseLanguage(const std::string& code) {
    m_Language = code;
    zorbel::StartLanguage(m_Language);
    p_SaveSettings();
}

// The page's rows: the title (two lines), a gap, the entries, a gap, the hint.
static void zorbel_LanguageRows(float w, float h, float adv, float lineH, float* size, float* top, float* rowH) {
    const float rows = 2 + 1 + static_cast<float>(EntryCount()) * 1.5f + 1 + 1;
    const float needW = 40 * adv;
    const float needH = rows * lineH;
    *size = std::min(1.5f, std::min(w / needW, h / needH));
    *rowH = 1.5f * lineH * *size;
    *top = 0.5f * (h - needH * *size) + 3 * lineH * *size;
}

int c_MyApp::p_LanguageInput() {
    if (m_LanguageOpen == 0) return 0;
    const int count = EntryCount();
    bool close = m_KeyLatch == 0 && p_PlayKey(VirtualKey::Pause);
    if (m_KeyLatch == 0 && (p_PlayKey(VirtualKey::Up) || p_PlayKey(VirtualKey::Left))) {
        m_LanguageFocus = (m_LanguageFocus + count - 1) % count;
        m_KeyLatch = 1;
        p_PlaySFX(98, 1.2f, 0.5f, 0);
    }
    if (m_KeyLatch == 0 && (p_PlayKey(VirtualKey::Down) || p_PlayKey(VirtualKey::Right))) {
        m_LanguageFocus = (m_LanguageFocus + 1) % count;
        m_KeyLatch = 1;
        p_PlaySFX(98, 1.2f, 0.5f, 0);
    }
    int chosen = -1;
    if (m_KeyLatch == 0 && p_PlayKey(VirtualKey::Confirm)) chosen = m_LanguageFocus;
    if (m_Touching > 0 && m_TouchLatch == 0) {
        float adv, lineH;
        p_PageFont(&adv, &lineH);
        float size, top, rowH;
        zorbel_LanguageRows(bb_Zorbel_jscrw, bb_Zorbel_jscrh, adv, lineH, &size, &top, &rowH);
        const float halfW = 0.5f * std::min(bb_Zorbel_jscrw, 30 * adv * size);
        for (int i = 0; i <= 9 && rowH > 0; ++i) {
            if (m_TouchDown[i] == 0) continue;
            const float tx = static_cast<float>(m_TouchX[i]), ty = static_cast<float>(m_TouchY[i]);
            if (ty < top || ty >= top + static_cast<float>(count) * rowH) continue;
            const int row = std::min(count - 1, static_cast<int>((ty - top) / rowH));
            if (std::fabs(tx - 0.5f * bb_Zorbel_jscrw) < halfW) chosen = row;
        }
        if (chosen < 0) close = true;
    }
    if (chosen >= 0) {
        p_ChooseLanguage(EntryCode(chosen));
        close = true;
    }
    if (close) {
        m_LanguageOpen = 0;
        p_PlaySFX(98, 0.8f, 0.5f, 0);
    }
    p_PageTakesPresses();
    return 0;
}

int c_MyApp::p_LanguagePage() {
    if (m_LanguageOpen == 0) return 0;
    const float w = bb_Zorbel_jscrw;
    const float h = bb_Zorbel_jscrh;
    p_PageBackdrop();
    float adv, lineH;
    p_PageFont(&adv, &lineH);
    float size, top, rowH;
    zorbel_LanguageRows(w, h, adv, lineH, &size, &top, &rowH);
    const float lineW = std::min(w, 40 * adv * size);
    const float boxW = std::min(w, 30 * adv * size);

    p_SetSize(2 * size);
    p_SetCol(255, 200, 100, 1);
    p_TextFit(0.5f * w, top - 2 * lineH * size, words::Text(words::Tr("Language")), 1, 1, lineW);
    const int current = EntryOf(m_Language);
    for (int e = 0; e < EntryCount(); ++e) {
        const float cy = top + (static_cast<float>(e) + 0.5f) * rowH;
        if (e == m_LanguageFocus) {
            p_ResetDraw();
            p_SetCol(255, 255, 100, 1);
            p_Rect(0.5f * (w - boxW), cy - 0.5f * rowH, boxW, 2);
            p_Rect(0.5f * (w - boxW), cy + 0.5f * rowH - 2, boxW, 2);
        }
        p_SetSize(size);
        if (e == current) p_SetCol(255, 200, 100, 1);
        else p_SetCol(255, 255, 255, 1);
        p_TextFit(0.5f * w, cy, words::Text(EntryName(e)), 1, 1, boxW);
    }
    p_SetSize(size);
    p_SetCol(200, 200, 220, 1);
    p_TextFit(0.5f * w, top + static_cast<float>(EntryCount()) * rowH + lineH * size,
              words::Text(words::Tr("Click a language, or choose with the arrows and Enter. Escape or Back closes "
                                    "this page.")),
              1, 0, lineW);
    p_ResetDraw();
    return 0;
}
