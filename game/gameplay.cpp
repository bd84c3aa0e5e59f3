// The game screen: peg pad, dressed character, judging and reveal of each
// guess, the history strip, the game's random numbers and artwork credits.
#include "game/app.h"
#include "game/words.h"

#include <cmath>

namespace {

// m_WorkMaxX before the strip has a judged row: left of any window.
const int kNoJudgedRow = -37171650;

// Rows allowed and score base by difficulty 1..3.
int RowLimit(int difficulty) {
    switch (difficulty) {
    case 1: return 16;
    case 3: return 8;
    default: return 12;
    }
}

int ScoreBase(int difficulty) { return RowLimit(difficulty) + 1; }

const float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace

// Judges one guess against the code. Exact pegs are counted first; then each
// code position looks for an unused guess peg of its kind, trying the guess
// positions in a fixed order. Feedback lists exact pegs (7), then kind pegs
// (3), then misses (8).
void bb_Zorbel_Judge(const int* code, const int* guess, int* feedback, int* black, int* white) {
    static const int kKindOrder[4][3] = {{1, 2, 3}, {0, 2, 3}, {1, 0, 3}, {1, 2, 0}};
    bool codeUsed[4] = {false, false, false, false};
    bool guessUsed[4] = {false, false, false, false};
    int b = 0;
    int w = 0;
    for (int i = 0; i < 4; ++i) {
        if (code[i] == guess[i]) {
            ++b;
            codeUsed[i] = true;
            guessUsed[i] = true;
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int n = 0; n < 3; ++n) {
            int j = kKindOrder[i][n];
            if (code[i] == guess[j] && !codeUsed[i] && !guessUsed[j]) {
                ++w;
                codeUsed[i] = true;
                guessUsed[j] = true;
            }
        }
    }
    for (int k = 0; k < 4; ++k) feedback[k] = 8;
    for (int k = 0; k < b; ++k) feedback[k] = 7;
    for (int k = b; k < b + w; ++k) feedback[k] = 3;
    *black = b;
    *white = w;
}

int c_MyApp::p_Judge() {
    int base = 4 * m_Row;
    int code[4];
    int guess[4];
    int feedback[4];
    for (int i = 0; i < 4; ++i) {
        code[i] = m_Code[i];
        guess[i] = m_Guesses[base + i];
    }
    bb_Zorbel_Judge(code, guess, feedback, &m_Black, &m_White);
    for (int k = 0; k < 4; ++k) m_Feedback[base + k] = feedback[k];
    m_PossibleCodes = bb_Zorbel_CountPossible(m_Guesses.Data(), m_Feedback.Data(), m_Row + 1);
    m_Phase = 3;
    m_PhaseTimer = 119;
    return 0;
}

int c_MyApp::p_Rand(float lo, float hi) {
    float r = bb_random_Rnd();
    return static_cast<int>(std::floor(lo + (hi + 0.99f - lo) * r));
}

String c_MyApp::p_Creator(int index) {
    if (index < 0) return String();
    if (index <= 5) return String("Pixwen");
    if (index <= 8) return String("Morla");
    if (index <= 10) return String("Tesk");
    if (index == 11) return String("Lumo");
    return String("Veyra");
}

int c_MyApp::p_Game() {
    const float w = bb_Zorbel_jscrw;
    const float h = bb_Zorbel_jscrh;

    // Background and character panel.
    p_CLS2D(0, 0, 80, 1);
    p_SetCol(180, 180, 200, 1);
    p_Rect(w - 256, 8, w + 2, 192);
    p_ResetDraw();

    // Peg pad: three by three buttons; a tapped button bounces for 30 updates.
    const int bx = static_cast<int>(0.5f * w - 60);
    const int by = static_cast<int>(h - 180);
    for (int n = 0; n < 9; ++n) {
        int c = n % 3;
        int r = n / 3;
        p_SetSize(0.75f);
        if (m_PegPulse[n] > 0) {
            float swell = static_cast<float>(std::sin(static_cast<double>(m_PegPulse[n] * 12.0f * kDegToRad)));
            p_SetSize(0.75f + 0.2f * swell);
            m_PegPulse[n] -= 1;
        }
        int hit = p_Button(1, static_cast<float>(bx + 60 * c), static_cast<float>(by + 60 * r), n);
        if (hit == 1 && m_Touching > 0 && m_TouchLatch == 0 && m_Phase == 1 && m_PegsPlaced <= 3) {
            m_PegPulse[n] = 30;
            m_TouchLatch = 1;
            p_PlaySFX(99, 1, 1, 0);
            m_Guesses[4 * m_Row + m_PegsPlaced] = n + 1;
            m_PegsPlaced += 1;
        }
    }
    p_PadControls(bx, by);

    // Character: the body, then hat, shoes, trousers and top, each credited.
    p_SetSize(2);
    p_DrawImg(5, w - 128, 96, 1);
    int base = 4 * m_Row;
    if (m_Phase > 9) base -= 4;
    static const int kPositions[4] = {0, 3, 2, 1};
    static const int kSlots[4] = {6, 9, 8, 7};
    static const float kNameY[4] = {40, 180, 150, 96};
    static const float kByY[4] = {30, 170, 140, 86};
    for (int o = 0; o < 4; ++o) {
        int idx = base + kPositions[o];
        if (idx < 0 || idx >= m_Guesses.Length()) continue;
        int peg = m_Guesses[idx];
        if (peg > 0 && peg <= m_PegArt.Length()) {
            int art = m_PegArt[peg - 1];
            p_SetSize(2);
            p_DrawImg(kSlots[o], w - 128, 96, static_cast<float>(art));
            p_SetSize(1);
            p_Text(12, kNameY[o], p_Creator(art), 0, 0);
            p_TextFit(12, kByY[o], words::Text(words::Tr("Drawn by")), 0, 0, 20 * 7);
        }
    }

    // Phase work.
    if (m_PegsPlaced == 4) {
        m_PegsPlaced = 0;
        m_Phase = 2;
    }
    if (m_Phase == 2) {
        p_Judge();
    } else if (m_Phase == 3) {
        m_PhaseTimer -= 1;
        int k = -1;
        switch (m_PhaseTimer) {
        case 110: k = 0; break;
        case 80: k = 1; break;
        case 50: k = 2; break;
        case 20: k = 3; break;
        default: break;
        }
        if (k >= 0) {
            int peg = m_Feedback[4 * m_Row + k];
            if (peg == 7) p_PlaySFX(2, 1, 1, 0);
            else if (peg == 3) p_PlaySFX(1, 1, 1, 0);
            else if (peg == 8) p_PlaySFX(3, 1, 1, 0);
        }
        if (m_PhaseTimer <= 0) {
            // Advance to the next row, or end the game.
            m_PhaseTimer = 120;
            m_StripScroll -= 64;
            m_Row += 1;
            m_StripSlide = static_cast<int>(w + 32);
            m_Phase = 1;
            if (m_Black == 4) {
                m_Phase = 10;
                p_PlaySFX(4, 1, 1, 0);
                m_PhaseTimer = 240;
            } else if (m_Row == RowLimit(m_Difficulty)) {
                m_Phase = 12;
                p_PlaySFX(5, 1, 1, 0);
            }
        }
    }
    if (m_Phase == 10) {
        m_PhaseTimer -= 1;
        if (m_PhaseTimer == 0) m_GameOverFlag = 1;
        int left = ScoreBase(m_Difficulty) - m_Row;
        m_Score = left * left;
    } else if (m_Phase == 12) {
        m_PhaseTimer -= 1;
        if (m_PhaseTimer == 45) m_GameOverFlag = 1;
        m_Score = 0;
    }

    // History strip: one column per row of the difficulty, draggable.
    if (m_StripSlide > 0) {
        m_StripSlide -= 24;
        if (m_StripSlide < 0) m_StripSlide = 0;
    }
    m_WorkMinX = static_cast<int>(2 * w);
    m_WorkMaxX = kNoJudgedRow;
    p_SetCol(140, 140, 100, 1);
    p_Rect(-1, 204, w + 2, 64);
    if (p_MouseIn(-1, 204, w + 2, 64) && m_Touching > 0) {
        m_StripScroll = static_cast<int>(m_StripScroll + (m_MouseX - m_PrevMouseX) * 1.5f);
    }
    p_ResetDraw();
    const int columns = RowLimit(m_Difficulty);
    for (int c = 0; c < columns; ++c) {
        int x = 64 * c + m_StripScroll;
        p_SetCol(255, 255, 255, 1);
        p_SetSize(1);
        p_Text(static_cast<float>(x + 12), 198, String(" ") + String(c + 1), 1, 0);
        p_SetSize(0.2f);
        if (c == m_Row - 1) x += m_StripSlide;
        if (c < m_Row) {
            if (x < m_WorkMinX) m_WorkMinX = x;
            if (x > m_WorkMaxX) m_WorkMaxX = x;
            // Feedback pegs share pictures with three of the pad's pegs; a
            // dark backing of their own sets them apart from the guess.
            if (m_Feedback[4 * c] > 0) {
                p_SetCol(40, 40, 60, 1);
                p_Rect(static_cast<float>(x + 15), 205, 18, 62);
                p_SetCol(255, 255, 255, 1);
            }
            for (int k = 0; k < 4; ++k) {
                int peg = m_Guesses[4 * c + k];
                if (peg > 0) p_DrawImg(1, static_cast<float>(x), static_cast<float>(212 + 16 * k), static_cast<float>(peg - 1));
                int mark = m_Feedback[4 * c + k];
                if (mark > 0) p_DrawImg(1, static_cast<float>(x + 24), static_cast<float>(212 + 16 * k), static_cast<float>(mark));
            }
        }
    }
    if (m_Touching == 0) {
        if (m_WorkMinX > 0.5f * w + 12) m_StripScroll -= 12;
        if (m_WorkMaxX < 0.5f * w - 12) m_StripScroll += 12;
    }

    // Set-up on the first update of a game: artwork per peg kind and the code.
    if (m_Phase == 0) {
        bb_random_Seed = bb_app_Millisecs();
        for (int n = 0; n < 10; ++n) {
            bool again = true;
            while (again) {
                m_PegArt[n] = p_Rand(0, static_cast<float>(bb_Zorbel_MostImgs));
                again = false;
                for (int j = 0; j < n; ++j) {
                    if (m_PegArt[j] == m_PegArt[n]) again = true;
                }
            }
        }
        for (int n = 0; n < 4; ++n) m_Code[n] = p_Rand(1, 9);
        if (m_Daily != 0) {
            int daily[4];
            zorbel::DailyCode(m_DailyDate, daily);
            for (int n = 0; n < 4; ++n) m_Code[n] = daily[n];
        }
        m_Row = 0;
        m_Phase = 1;
        m_PegsPlaced = 0;
    }
    return 0;
}

// Counts the codes that fit every judged row. A code fits a row when it would
// have earned the same number of exact pegs and the same number of pegs of
// the right kind: the exact count is by position, and exact plus kind is the
// sum over the guess's kinds of the smaller count in code and guess. A row
// that repeats an earlier one (same guess, same feedback) adds nothing and is
// skipped. Rows are tried in order and a code is dropped at the first row it
// does not fit, so most codes cost one or two rows.
int bb_Zorbel_CountPossible(const int* guesses, const int* feedback, int rows) {
    if (rows <= 0) return kZorbelCodeCount;
    if (rows > 100) rows = 100;
    struct Row {
        int peg[4];
        int kind[4];   // the guess's distinct kinds
        int count[4];  // how often each occurs in the guess
        int kinds;
        int exact;
        int common;
    };
    Row table[100];
    int used = 0;
    for (int r = 0; r < rows; ++r) {
        Row row;
        row.kinds = 0;
        row.exact = 0;
        row.common = 0;
        for (int i = 0; i < 4; ++i) {
            const int p = guesses[4 * r + i];
            row.peg[i] = p;
            int k = 0;
            while (k < row.kinds && row.kind[k] != p) ++k;
            if (k == row.kinds) {
                row.kind[k] = p;
                row.count[k] = 0;
                row.kinds += 1;
            }
            row.count[k] += 1;
            const int f = feedback[4 * r + i];
            if (f == 7) row.exact += 1;
            if (f == 7 || f == 3) row.common += 1;
        }
        bool repeat = false;
        for (int e = 0; e < used && !repeat; ++e) {
            const Row& o = table[e];
            repeat = o.exact == row.exact && o.common == row.common && o.peg[0] == row.peg[0] &&
                     o.peg[1] == row.peg[1] && o.peg[2] == row.peg[2] && o.peg[3] == row.peg[3];
        }
        if (!repeat) table[used++] = row;
    }
    int count = 0;
    int code[4];
    int kinds[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (code[0] = 1; code[0] <= 9; ++code[0]) {
        for (code[1] = 1; code[1] <= 9; ++code[1]) {
            for (code[2] = 1; code[2] <= 9; ++code[2]) {
                for (code[3] = 1; code[3] <= 9; ++code[3]) {
                    for (int i = 0; i < 4; ++i) kinds[code[i]] += 1;
                    bool fits = true;
                    for (int r = 0; r < used && fits; ++r) {
                        const Row& row = table[r];
                        const int exact = (code[0] == row.peg[0]) + (code[1] == row.peg[1]) +
                                          (code[2] == row.peg[2]) + (code[3] == row.peg[3]);
                        if (exact != row.exact) {
                            fits = false;
                            break;
                        }
                        int common = 0;
                        for (int k = 0; k < row.kinds; ++k) {
                            const int kind = row.kind[k];
                            const int have = kind >= 1 && kind <= 9 ? kinds[kind] : 0;
                            common += have < row.count[k] ? have : row.count[k];
                        }
                        fits = common == row.common;
                    }
                    if (fits) ++count;
                    for (int i = 0; i < 4; ++i) kinds[code[i]] -= 1;
                }
            }
        }
    }
    return count;
}
