// Title menu with its score lists and buttons, the game-over overlay with the
// player's rank, and the recording of a finished game's score.
#include "game/app.h"
#include "game/words.h"
#include "game/keys.h"
#include "game/internal.h"

#include <algorithm>
#include <string>

namespace {

// Index of best score i of a difficulty in m_Scores; recent scores follow 30
// entries later.
int BestIndex(int difficulty, int i) { return 10 * (difficulty - 1) + i; }
int RecentIndex(int difficulty, int i) { return 30 + 10 * (difficulty - 1) + i; }

// The score lists are as wide as eleven characters at size 1.5 (the widest
// score), and so may their headings be.
const float kScoreListWidth = 11 * 7 * 1.5f;
// The daily's label beside its star: up to ten characters at size 1.
const float kDailyLabelWidth = 10 * 7;
// The difficulty buttons without their word (common/Buttons frames 16..18).
const int kBlankDifficultyFrame = 16;

bool ValidDifficulty(int difficulty) { return difficulty >= 1 && difficulty <= 3; }

// Trims a float toward zero without undefined behaviour on huge or NaN values.
int Trunc(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return 2147483647;
    if (v <= -2147483520.0f) return -2147483647 - 1;
    return static_cast<int>(v);
}

// The pieces one after the other, each but the first after `separator`,
// made in one piece (the menu joins its score lists at every update).
String Joined(const String* pieces, int count, const String& separator) {
    int length = 0;
    for (int i = 0; i < count; ++i) length += pieces[i].Length() + (i > 0 ? separator.Length() : 0);
    String out(String::Rep::alloc(length));
    String::Char* at = out.rep->chars;
    for (int i = 0; i < count; ++i) {
        if (i > 0) at = std::copy(separator.Data(), separator.Data() + separator.Length(), at);
        at = std::copy(pieces[i].Data(), pieces[i].Data() + pieces[i].Length(), at);
    }
    return out;
}
}  // namespace

// Each list: its heading, then a score right-aligned in 11 places on each
// line (lines are parted by the text's backslash-n escape). Made again only
// when what it shows changes: the menu draws both lists at every update.
const String& c_MyApp::p_ScoreListText(int list, int difficulty, int rows) {
    ScoreListText& c = m_ScoreListText[list != 0 ? 1 : 0];
    auto score = [&](int i) { return m_Scores[list == 0 ? BestIndex(difficulty, i) : RecentIndex(difficulty, i)]; };
    bool same = c.valid && c.difficulty == difficulty && c.rows == rows && c.language == zorbel::CurrentLanguage();
    for (int i = 0; same && i < rows; ++i) same = c.scores[i] == score(i);
    if (same) return c.text;

    const String newLine("\\n"), space(" ");
    String lines[11];
    if (list == 0) {
        lines[0] = words::Text(rows == 1 ? words::Tr("Highscore") : words::Fill(words::Tr("Top %d"), {rows}));
    } else {
        lines[0] = words::Text(rows == 1 ? words::Tr("Last") : words::Fill(words::Tr("Last %d"), {rows}));
    }
    for (int i = 0; i < rows; ++i) {
        c.scores[i] = score(i);
        lines[i + 1] = p_rstr(c.scores[i], 11, space);
    }
    c.text = Joined(lines, rows + 1, newLine);
    c.valid = true;
    c.difficulty = difficulty;
    c.rows = rows;
    c.language = zorbel::CurrentLanguage();
    return c.text;
}

int c_MyApp::p_Menu() {
    const float w = bb_Zorbel_jscrw;
    const float h = bb_Zorbel_jscrh;

    p_CLS2D(0, 0, 80, 1);
    if (m_MenuOffset < 0) m_MenuOffset = Trunc(static_cast<float>(m_MenuOffset) + 0.25f);
    const float s = static_cast<float>(m_MenuOffset);

    // Title and side panel. In portrait the title is fitted between the sound
    // button above it and the side panel on its right (its picture is about
    // 240 wide, 56 above and 48 below its centre).
    p_ResetDraw();
    float titleX = 0.4f * w;
    float titleY = 0.2f * h;
    float titleSize = 1;
    if (!m_Landscape) {
        titleSize = std::min(1.0f, (w - 144) / 240.0f);
        titleX = 0.5f * (w - 140);
        titleY = std::max(titleY, 60 + 56 * titleSize);
        // Above "Continue" when it is offered, and below the sound button
        // (down to 64), smaller where it must be: its whole frame, 128 high,
        // fits between them.
        if (m_SavedGameOffered) {
            float cx, cy, cw, ch;
            zorbel_ContinueButton(w, h, false, &cx, &cy, &cw, &ch);
            const float limit = cy - 0.5f * ch - 4;
            if (titleY + 64 * titleSize > limit) {
                titleSize = std::max(0.2f, std::min(titleSize, (limit - 66) / 128.0f));
                titleY = limit - 64 * titleSize;
            }
        }
    }
    p_SetSize(titleSize);
    p_DrawImg(98, titleX, titleY + 12 * s, 0);
    p_SetCol(0, 0, 0, 0.4f);
    p_Rect(w - 140 - 4 * s, 0, 140, h);

    // Sound button; it stays usable while the credits box is open.
    p_ResetDraw();
    p_SetSize(2);
    p_SetCol(50, 250, 50, 1);
    {
        float bx, by;
        if (m_Landscape) {
            bx = 32 + 4 * s;
            by = static_cast<float>(Trunc(0.5f * h));
        } else {
            bx = static_cast<float>(Trunc(0.5f * w));
            by = 32 + 4 * s;
        }
        int frame = m_Settings[5] != 0 ? 4 : 5;
        if (p_Button(97, bx, by, frame) && m_TouchLatch == 0) {
            m_Settings[5] = zorbel_SoundToggled(m_Settings[5]);
            m_TouchLatch = 1;
            p_PlaySFX(98, 1, 0.5f, 0);
        }
    }

    // Best and last score lists of the selected difficulty; the number of
    // rows follows the visible height.
    const int d = ValidDifficulty(m_Difficulty) ? m_Difficulty : 2;
    p_SetSize(1.5f);
    p_SetCol(255, 200, 100, 1);
    int lineHeight = Trunc(static_cast<float>(m_ImgInfo[3 * m_FontImg + 1]) * 1.5f);
    int rows = lineHeight > 0 ? Trunc(0.5f * h - 90) / lineHeight : 1;
    if (rows < 1) rows = 1;
    if (rows > 10) rows = 10;
    const float listX = w - 140 - 4 * s + 20;
    // Far enough down to clear the controller button in the corner.
    if (m_CreditsOpen == 0) p_TextFit(listX, 72, p_ScoreListText(0, d, rows), 0, 0, kScoreListWidth);
    p_SetCol(200, 255, 100, 1);
    p_SetSize(1.5f);
    if (m_CreditsOpen == 0) p_TextFit(listX, 0.5f * h + 20, p_ScoreListText(1, d, rows), 0, 0, kScoreListWidth);

    // Difficulty buttons, the selected one highlighted.
    p_ResetDraw();
    p_SetSize(1.5f);
    p_Alpha(1);
    for (int diff = 1; diff <= 3; ++diff) {
        float x, y;
        if (m_Landscape) {
            static const float kX[3] = {0.2f, 0.4f, 0.6f};
            static const float kLift[3] = {8, 12, 10};
            x = kX[diff - 1] * w;
            y = 0.7f * h - kLift[diff - 1] * s;
        } else if (diff == 1) {
            x = 0.3f * w - 8 * s;
            y = 0.45f * h;
        } else if (diff == 2) {
            x = 0.3f * w;
            y = 0.65f * h - 12 * s;
        } else {
            x = 0.3f * w + 8 * s;
            y = 0.85f * h;
        }
        // The buttons' art carries the English word; another language's word
        // is written over the disc without it.
        std::string label;
        switch (diff) {
        case 1: label = words::TrC("difficulty button", "EASY"); break;
        case 2: label = words::TrC("difficulty button", "MEDIUM"); break;
        default: label = words::TrC("difficulty button", "HARD"); break;
        }
        static const char* const kEnglish[3] = {"EASY", "MEDIUM", "HARD"};
        const bool english = label == kEnglish[diff - 1];
        const int frame = english ? diff - 1 : kBlankDifficultyFrame + diff - 1;
        const bool pressed = p_Button(95, x, y, frame) != 0;
        if (!english) {
            p_SetCol(255, 255, 255, 1);
            p_TextFit(x, y - 24, words::Text(label), 1, 1, 60);
            p_SetSize(1.5f);
        }
        if (pressed && m_TouchLatch == 0 && m_CreditsOpen == 0) {
            m_Mode = 11;
            m_TouchLatch = 1;
            m_KeyLatch = 1;
            m_Difficulty = diff;
            p_PlaySFX(98, 1, 0.5f, 0);
        }
        if (m_Difficulty == diff) {
            p_Alpha(0.75f);
            p_DrawImg(95, x, y, 15);
            p_Alpha(1);
        }
    }
    p_ResetDraw();

    // S and D are the statistics and daily keys here, not directions.
    m_MenuLetters = 1;
    // "Continue" while a game from before is kept: the button, and the keys'
    // focus ring when they are on it.
    if (m_SavedGameOffered) {
        float cx, cy, cw, ch;
        zorbel_ContinueButton(w, h, m_Landscape == 1, &cx, &cy, &cw, &ch);
        p_ResetDraw();
        p_SetCol(30, 120, 60, 1);
        p_Rect(cx - 0.5f * cw, cy - 0.5f * ch, cw, ch);
        p_SetSize(2);
        p_SetCol(255, 255, 255, 1);
        p_TextFit(cx, cy, words::Text(words::Tr("Continue")), 1, 1, cw - 8);
        if (m_MenuFocus == 1) {
            p_ResetDraw();
            p_SetCol(255, 255, 100, 1);
            p_Rect(cx - 0.5f * cw - 4, cy - 0.5f * ch - 4, cw + 8, 3);
            p_Rect(cx - 0.5f * cw - 4, cy + 0.5f * ch + 1, cw + 8, 3);
            p_Rect(cx - 0.5f * cw - 4, cy - 0.5f * ch - 1, 3, ch + 2);
            p_Rect(cx + 0.5f * cw + 1, cy - 0.5f * ch - 1, 3, ch + 2);
        }
        p_ResetDraw();
        if (p_MouseIn(cx - 0.5f * cw, cy - 0.5f * ch, cw, ch) && m_TouchLatch == 0 && m_CreditsOpen == 0 &&
            m_HelpOpen == 0 && m_Mode == 1) {
            m_TouchLatch = 1;
            m_KeyLatch = 1;
            p_PlaySFX(98, 1, 0.5f, 0);
            zorbel_ContinueSavedGame(this);
        }
        // On "Continue" the action keys continue and a direction key takes
        // the focus to the difficulties; from the easiest, up or left brings
        // it back.
        if (m_MenuFocus == 1 && m_KeyLatch == 0 && m_CreditsOpen == 0) {
            bool action = false;
            for (int key : kActionKeys) action = action || p_PlayKey(key) != 0;
            if (action) {
                m_KeyLatch = 1;
                m_TouchLatch = 1;
                p_PlaySFX(98, 1, 0.5f, 0);
                zorbel_ContinueSavedGame(this);
            }
            if (p_PlayKey(VirtualKey::Up) || p_PlayKey(VirtualKey::Left) || p_PlayKey(VirtualKey::Down) ||
                p_PlayKey(VirtualKey::Right)) {
                m_KeyLatch = 1;
                m_MenuFocus = 0;
                p_PlaySFX(98, 1.2f, 0.5f, 0);
            }
        }
        if (m_MenuFocus == 0 && m_KeyLatch == 0 && m_CreditsOpen == 0 && m_Difficulty == 1 &&
            (p_PlayKey(VirtualKey::Up) || p_PlayKey(VirtualKey::Left))) {
            m_KeyLatch = 1;
            m_MenuFocus = 1;
            p_PlaySFX(98, 0.8f, 0.5f, 0);
        }
    }

    // Keys: up/left and down/right move the difficulty (S and D excepted:
    // below they open the statistics and the daily), action keys start.
    if (m_KeyLatch == 0 && m_CreditsOpen == 0 && (p_PlayKey(VirtualKey::Up) || p_PlayKey(VirtualKey::Left))) {
        if (m_Difficulty > 1) {
            m_Difficulty -= 1;
            m_KeyLatch = 1;
            p_PlaySFX(98, 0.8f, 0.5f, 0);
        }
    }
    if (m_KeyLatch == 0 && m_CreditsOpen == 0 && (p_PlayKey(VirtualKey::Down) || p_PlayKey(VirtualKey::Right))) {
        if (m_Difficulty < 3) {
            m_Difficulty += 1;
            m_KeyLatch = 1;
            p_PlaySFX(98, 1.2f, 0.5f, 0);
        }
    }
    m_MenuLetters = 0;
    // While the game over of a daily still shows, C copies its share text
    // instead of starting a game.
    const bool letters = bb_Zorbel_iCadeControls == 0;
    if (m_KeyLatch == 0 && m_CreditsOpen == 0 && letters && m_GameOverTimer > 0 && m_Daily != 0 &&
        m_DailyResultValid != 0 && p_KeyShown('C')) {
        m_KeyLatch = 1;
        p_CopyShare();
    }
    if (m_KeyLatch == 0 && m_CreditsOpen == 0 && letters && p_KeyShown('S')) {
        m_KeyLatch = 1;
        m_StatsOpen = 1;
        p_PlaySFX(98, 1.2f, 0.5f, 0);
    }
    if (m_KeyLatch == 0 && m_CreditsOpen == 0 && letters && p_KeyShown('D')) {
        m_KeyLatch = 1;
        p_OpenDaily();
    }
    if (m_KeyLatch == 0 && m_CreditsOpen == 0) {
        bool action = false;
        for (int key : kActionKeys) action = action || p_PlayKey(key) != 0;
        if (action) {
            m_Mode = 11;
            m_TouchLatch = 1;
            m_KeyLatch = 1;
            p_PlaySFX(98, 1, 0.5f, 0);
        }
    }

    // Controller-mode button.
    p_ResetDraw();
    if (p_Button(92, w - 38, 38 + 4 * s, bb_Zorbel_iCadeControls) && m_CreditsOpen == 0 && m_TouchLatch == 0) {
        m_TouchLatch = 1;
        p_iCade(bb_Zorbel_iCadeControls == 0 ? 1 : 0);
        p_PlaySFX(99, 1, 1, 0);
    }

    // Studio logo: opens the credits box. Its corner below the side panel is
    // taken by the last list unless the screen is tall; then it moves left of
    // the panel in landscape, and in portrait shrinks into the gap between
    // the difficulty buttons and the lists. Its disc is about 125 across at
    // size 0.5.
    float logoX = w - 70;
    const float logoY = h - 40 - 4 * s;
    float logoSize = 0.5f;
    const float lastBottom = 0.5f * h + 20 + static_cast<float>(lineHeight * (rows + 1)) + 4;
    if (logoY - 64 < lastBottom) {
        if (m_Landscape) {
            logoX = w - 210;
        } else {
            const float gapLeft = 0.3f * w + 48;
            const float gapRight = w - 126;
            logoX = 0.5f * (gapLeft + gapRight);
            logoSize = std::max(0.1f, std::min(0.5f, (gapRight - gapLeft - 8) / 250.0f));
        }
    }
    p_SetSize(logoSize);
    if (p_Button(93, logoX, logoY, 0) && m_TouchLatch == 0 && m_CreditsOpen == 0) {
        m_TouchLatch = 1;
        p_PlaySFX(99, 1, 1, 0);
        m_CreditsOpen = 1;
    }

    // Language: a globe above the help button, or G.
    p_LanguageButton(32 + 4 * s, h - 88);

    // Help: a question-mark button in the bottom left corner, or F1.
    p_ResetDraw();
    p_SetSize(1.5f);
    p_SetCol(100, 200, 255, 1);
    if (p_Button(97, 32 + 4 * s, h - 32, 11) && m_TouchLatch == 0 && m_CreditsOpen == 0 && m_HelpOpen == 0) {
        m_TouchLatch = 1;
        m_HelpOpen = 1;
        p_PlaySFX(98, 1.2f, 0.5f, 0);
    }
    if (bb_input_KeyHit(KeyCodes::F1) > 0 && m_CreditsOpen == 0 && m_HelpOpen == 0) {
        m_KeyLatch = 1;
        m_HelpOpen = 1;
        p_PlaySFX(98, 1.2f, 0.5f, 0);
    }

    // Statistics (a bar chart) and the daily (a star, with today's result
    // beside it once it is played): in landscape above the sound button, in
    // portrait in the top left corner.
    float statsX, statsY, dailyX, dailyY;
    if (m_Landscape) {
        statsX = dailyX = 32 + 4 * s;
        statsY = 0.5f * h - 130;
        dailyY = 0.5f * h - 70;
    } else {
        statsX = 32;
        dailyX = 88;
        statsY = dailyY = 32 + 4 * s;
    }
    p_ResetDraw();
    p_SetCol(0, 0, 0, 0.4f);
    p_Rect(statsX - 22, statsY - 22, 44, 44);
    p_SetCol(100, 200, 255, 1);
    p_Rect(statsX - 16, statsY + 14, 32, 3);
    p_Rect(statsX - 14, statsY - 2, 7, 16);
    p_Rect(statsX - 4, statsY - 14, 7, 28);
    p_SetCol(255, 200, 100, 1);
    p_Rect(statsX + 6, statsY + 4, 7, 10);
    bool statsHit = false, dailyHit = false;
    for (int i = 0; i <= 9; ++i) {
        const float tx = static_cast<float>(m_TouchX[i]), ty = static_cast<float>(m_TouchY[i]);
        if (m_TouchDown[i] == 0) continue;
        if (tx > statsX - 24 && tx < statsX + 24 && ty > statsY - 24 && ty < statsY + 24) statsHit = true;
        if (tx > dailyX - 24 && tx < dailyX + 24 && ty > dailyY - 24 && ty < dailyY + 24) dailyHit = true;
    }
    p_ResetDraw();
    p_SetSize(1.5f);
    p_SetCol(255, 220, 120, 1);
    p_DrawImg(97, dailyX, dailyY, 8);
    p_SetSize(1);
    p_SetCol(255, 255, 255, 1);
    if (p_DailyDoneToday()) {
        const std::string result =
            (m_DailyResult.won ? std::to_string(m_DailyResult.rows.size()) : std::string("X")) + "/" +
            std::to_string(zorbel::kDailyRows);
        p_Text(dailyX + 28, dailyY, String(result.c_str()), 0, 1);
    } else {
        // In portrait the label ends short of the sound button beside it. A
        // word too long for the room goes on two lines when it has a space.
        const float room = m_Landscape ? kDailyLabelWidth : std::min(kDailyLabelWidth, 0.5f * w - 32 - (dailyX + 24.5f));
        std::string label = words::Tr("Daily");
        const size_t space = label.find(' ');
        float y = dailyY;
        if (space != std::string::npos && 7.0f * 0.75f * static_cast<float>(words::CharCount(label)) > room) {
            label = label.substr(0, space) + "\\n" + label.substr(space + 1);
            y -= 5;
        }
        p_TextFit(dailyX + 28, y, words::Text(label), 0, 1, room);
    }
    const bool usable = m_Touching > 0 && m_TouchLatch == 0 && m_CreditsOpen == 0 && m_HelpOpen == 0;
    if (statsHit && usable) {
        m_TouchLatch = 1;
        m_StatsOpen = 1;
        p_PlaySFX(98, 1.2f, 0.5f, 0);
    }
    if (dailyHit && usable) {
        m_TouchLatch = 1;
        p_OpenDaily();
    }
    p_ResetDraw();
    return 0;
}

// The daily button or D: today's result once it is played, else today's
// daily as a new game at medium difficulty.
void c_MyApp::p_OpenDaily() {
    if (zorbel_SavedGameIsDaily(this)) {
        m_TouchLatch = 1;
        m_KeyLatch = 1;
        p_PlaySFX(98, 1, 0.5f, 0);
        zorbel_ContinueSavedGame(this);
        return;
    }
    if (p_DailyDoneToday()) {
        m_DailyOpen = 1;
        p_PlaySFX(98, 1.2f, 0.5f, 0);
        return;
    }
    m_DailyNext = 1;
    m_Difficulty = 2;
    m_Mode = 11;
    m_TouchLatch = 1;
    m_KeyLatch = 1;
    p_PlaySFX(98, 1, 0.5f, 0);
}

int c_MyApp::p_GameOver() {
    const float w = bb_Zorbel_jscrw;
    const float h = bb_Zorbel_jscrh;
    const int t = m_GameOverTimer;
    if (t > 0) {
        float shade = static_cast<float>(t) / 40.0f;
        if (shade > 0.7f) shade = 0.7f;
        p_SetCol(0, 0, 0, shade);
        p_Rect(-1, -1, w + 2, h + 2);
        int b = 12 * t;
        if (static_cast<float>(b) > 0.45f * h) b = Trunc(0.45f * h);
        p_ResetDraw();
        p_SetCol(255, 255, 0, 0.5f);
        p_Rect(-1, 0.45f * h - 8, static_cast<float>(2 * b), 16);
        p_SetCol(255, 128, 0, 0.5f);
        p_Rect(w - 2 * b, 0.55f * h - 8, static_cast<float>(2 * b + 1), 16);
        p_ResetDraw();
        p_SetSize(4);
        p_SetCol(255, 180, 180, 1);
        // TRANSLATORS: "GAME" and "OVER" are shown apart, large, one above
        // the other: the first word of "game over" in capitals.
        p_TextFit(0.35f * w, static_cast<float>(b), words::Text(words::Tr("GAME")), 1, 1, 0.66f * w);
        // TRANSLATORS: the second word of "game over" in capitals.
        p_TextFit(0.65f * w, h - b, words::Text(words::Tr("OVER")), 1, 1, 0.66f * w);
        String rank = p_MyNth();
        if (m_N > 0) {
            p_SetSize(1);
            p_SetCol(0, 125, 255, 0.5f);
            p_Rect(0.35f * w, h - b / 1.5f - 16, 0.3f * w, 32);
            p_SetSize(2);
            p_SetCol(100, 255, 100, 1);
            p_TextFit(0.5f * w, h - b / 1.5f, words::Text(words::Tr("New Highscore")) + String("\\n           ") + rank, 0.5f, 2,
                      0.95f * w);
        }
        // The statistics (S) and, after a daily, its share text (C), one
        // press away while the game over shows over the board.
        if (m_Mode == 10) {
            const bool share = m_Daily != 0 && m_DailyResultValid != 0;
            const float statsX = share ? 0.3f * w : 0.5f * w;
            const bool usable = m_Touching > 0 && m_TouchLatch == 0 && m_StatsOpen == 0;
            if (p_TextButton(statsX, 0.5f * h, 17 * 7 * 1.5f, 22, words::Text(words::Tr("Statistics (S)")), 1.5f) && usable) {
                m_TouchLatch = 1;
                m_StatsOpen = 1;
                p_PlaySFX(98, 1.2f, 0.5f, 0);
            }
            if (share && p_TextButton(0.7f * w, 0.5f * h, 12 * 7 * 1.5f, 22, words::Text(words::Tr("Share (C)")), 1.5f) && usable) {
                m_TouchLatch = 1;
                p_CopyShare();
            }
            // The board's pad has seen the same press (S is also a direction
            // there), so the press taking its turn is read, not the latch.
            const int fresh = bb_Zorbel_iCadeControls == 0 && m_StatsOpen == 0 ? p_FreshKey() : 0;
            if (fresh == 'S') {
                m_KeyLatch = 1;
                m_StatsOpen = 1;
                p_PlaySFX(98, 1.2f, 0.5f, 0);
            } else if (fresh == 'C' && share) {
                m_KeyLatch = 1;
                p_CopyShare();
            }
        }
    }
    if (m_Mode >= 10) {
        m_GameOverTimer += 1;
        if (m_GameOverTimer == 90) {
            m_Mode = 2;
            m_GameOverTimer = 75;
        }
    } else {
        m_GameOverTimer -= 2;
        if (m_GameOverTimer < 0) m_GameOverTimer = 0;
    }
    return 0;
}

// The place a score with points takes in the best list: while the game is
// on, the place it will be inserted at (below equal scores, as p_LoadMenu
// does); once recorded, the place it took. A score of 0, or one that does
// not enter the list, has no rank.
String c_MyApp::p_MyNth() {
    m_N = 0;
    if (ValidDifficulty(m_Difficulty) && m_Score > 0) {
        if (m_Mode >= 10) {
            for (int i = 0; i < 10; ++i) {
                if (m_Score > m_Scores[BestIndex(m_Difficulty, i)]) {
                    m_N = i + 1;
                    break;
                }
            }
        } else {
            m_N = m_ScoreRank;
        }
    }
    // The place a new score takes in the ten best.
    using words::TrC;
    std::string rank;
    switch (m_N) {
    case 1: rank = TrC("place in the best scores", "1st!"); break;
    case 2: rank = TrC("place in the best scores", "2nd"); break;
    case 3: rank = TrC("place in the best scores", "3rd"); break;
    case 4: rank = TrC("place in the best scores", "4th"); break;
    case 5: rank = TrC("place in the best scores", "5th"); break;
    case 6: rank = TrC("place in the best scores", "6th"); break;
    case 7: rank = TrC("place in the best scores", "7th"); break;
    case 8: rank = TrC("place in the best scores", "8th"); break;
    case 9: rank = TrC("place in the best scores", "9th"); break;
    case 10: rank = TrC("place in the best scores", "10th"); break;
    default: break;
    }
    return words::Text(rank);
}

int c_MyApp::p_LoadMenu() {
    const int d = m_Difficulty;
    if (ValidDifficulty(d)) {
        const int place = zorbel_RecordScore(m_Scores.Data(), d, m_Score);
        m_ScoreRank = place >= 0 && m_Score > 0 ? place + 1 : 0;
        zorbel_NoteFinishedGame(d, m_Score);
        p_GC_PostScore(d, m_Scores[BestIndex(d, 0)]);
        p_GC_Badges();
    }
    p_Save();
    // The game is over (finished or quit): nothing is kept to continue.
    zorbel_ForgetSavedGame(this);
    return 0;
}

// Hooks for an external score service; this build has none.
int c_MyApp::p_GC_PostScore(int, int) { return 0; }

int c_MyApp::p_GC_Badges() { return 0; }

// "Continue" lies where no other button of the title menu is, in every
// window shape: in landscape (always 480 high) between the title (its
// frame down to 0.2 h + 64) and the row of difficulty buttons (from
// 0.7 h - 48), under the title; in portrait (always 360 wide) just above the first difficulty
// button (from 0.45 h - 48), left of the side panel (from w - 140), where
// the title is made to give way (p_Menu).
void zorbel_ContinueButton(float w, float h, bool landscape, float* x, float* y, float* bw, float* bh) {
    *bw = 136;
    *bh = 32;
    if (landscape) {
        *x = 0.4f * w;
        *y = 0.45f * h;
    } else {
        *x = 0.5f * (w - 140);
        *y = 0.45f * h - 48 - 8 - 16;
    }
}
