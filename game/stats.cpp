// The statistics page and the page of today's daily result, both drawn over
// everything like the how-to-play page and closed the same way (a click or
// touch, Escape or the controller's back button).
//
// The statistics page has one panel per difficulty: games played, the share
// won, the current and best winning streak, the average rows of a win and a
// bar chart of wins by rows used (the bar of the last game marked), then the
// daily code's streak. A difficulty without games shows an empty chart and
// what fills it instead of figures. The panels stand side by side or one
// below the other, whichever lets them be larger, at one size that fits the
// window.
//
// The daily page shows how today's daily went, row by row as feedback pegs
// (what the share text tells), and a button (or C) that copies the share
// text.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/app.h"
#include "game/internal.h"
#include "game/keys.h"
#include "game/words.h"

namespace {

// A panel in font units: its width in glyph advances and its lines.
const float kPanelAdvances = 26;
const int kPanelLines = 12;  // heading, three lines of figures, chart of 6, labels, gap
const int kChartLines = 6;

using words::Fill;
using words::Text;
using words::Tr;

std::string DifficultyName(int d) {
    return d == 0 ? Tr("Easy") : d == 1 ? Tr("Medium") : Tr("Hard");
}

}  // namespace

// A framed text button; 1 while a finger or the mouse presses it and the
// press is not already used.
int c_MyApp::p_TextButton(float x, float y, float w, float h, String text, float size) {
    p_ResetDraw();
    p_SetCol(0, 0, 0, 0.6f);
    p_Rect(x - 0.5f * w, y - 0.5f * h, w, h);
    p_SetCol(100, 200, 255, 1);
    p_Rect(x - 0.5f * w, y - 0.5f * h, w, 2);
    p_Rect(x - 0.5f * w, y + 0.5f * h - 2, w, 2);
    p_SetSize(size);
    p_SetCol(255, 255, 255, 1);
    p_TextFit(x, y, text, 1, 1, w - 8);
    p_ResetDraw();
    int hit = 0;
    for (int i = 0; i <= 9; ++i) {
        const float tx = static_cast<float>(m_TouchX[i]);
        const float ty = static_cast<float>(m_TouchY[i]);
        if (m_TouchDown[i] != 0 && tx > x - 0.5f * w && tx < x + 0.5f * w && ty > y - 0.5f * h && ty < y + 0.5f * h)
            hit = 1;
    }
    return hit != 0 && m_Touching > 0 && m_TouchLatch == 0 ? 1 : 0;
}

// Opening and closing the statistics and daily pages. While either is open
// it takes every press itself, as the how-to-play page does.
int c_MyApp::p_PageInput() {
    if (m_StatsOpen == 0 && m_DailyOpen == 0) return 0;
    bool close = m_KeyLatch == 0 && (p_PlayKey(VirtualKey::Pause) || p_PlayKey(VirtualKey::Confirm));
    if (m_DailyOpen != 0 && bb_Zorbel_iCadeControls == 0 && m_KeyLatch == 0 && p_KeyShown('C')) {
        p_CopyShare();
        close = false;
        m_KeyLatch = 1;
    }
    // A click on the page closes it, except on the daily page's copy button
    // (where p_DailyPage last drew it).
    if (m_Touching > 0 && m_TouchLatch == 0) {
        bool onCopy = false;
        for (int i = 0; i <= 9 && m_DailyOpen != 0; ++i) {
            const float tx = static_cast<float>(m_TouchX[i]), ty = static_cast<float>(m_TouchY[i]);
            if (m_TouchDown[i] != 0 && tx > m_CopyRect[0] && tx < m_CopyRect[2] && ty > m_CopyRect[1] &&
                ty < m_CopyRect[3])
                onCopy = true;
        }
        if (onCopy) p_CopyShare();
        else close = true;
    }
    if (close) {
        m_StatsOpen = 0;
        m_DailyOpen = 0;
        p_PlaySFX(98, 0.8f, 0.5f, 0);
    }
    p_PageTakesPresses();
    return 0;
}

int c_MyApp::p_Stats() {
    if (m_StatsOpen == 0) return 0;
    const float w = bb_Zorbel_jscrw;
    const float h = bb_Zorbel_jscrh;
    p_PageBackdrop();

    float adv, lineH;
    p_PageFont(&adv, &lineH);
    // Title (two lines), the panels, the daily streak, a gap and the closing
    // hint; side by side or stacked, whichever is larger.
    const float extraLines = 2 + 1 + 1 + 1 + 1;
    auto sizeFor = [&](int columns) {
        const int rows = 3 / columns;
        // The closing hint, 39 characters, is the widest line below the panels.
        const float needW = std::max(columns * kPanelAdvances + (columns - 1) * 2 + 2, 41.0f) * adv;
        const float needH = (rows * kPanelLines + extraLines) * lineH;
        return std::min(1.5f, std::min(w / needW, h / needH));
    };
    const int columns = sizeFor(3) >= sizeFor(1) ? 3 : 1;
    const float size = sizeFor(columns);
    const float step = lineH * size;
    const float a = adv * size;
    const float panelW = kPanelAdvances * a;
    const float blockW = columns * panelW + (columns - 1) * 2 * a;
    const float blockH = ((3 / columns) * kPanelLines + extraLines) * step;
    const float x0 = 0.5f * (w - blockW);
    const float y0 = 0.5f * (h - blockH);

    p_SetSize(2 * size);
    p_SetCol(255, 200, 100, 1);
    p_TextFit(0.5f * w, y0 + step, Text(Tr("Statistics")), 1, 1, blockW);

    const int lastDifficulty = m_History.games.empty() ? 0 : m_History.games.back().difficulty;
    for (int d = 0; d < 3; ++d) {
        const zorbel::DifficultyStatistics& st = m_Stats.difficulty[d];
        const float px = x0 + (columns == 3 ? d * (panelW + 2 * a) : 0);
        const float py = y0 + 2 * step + (columns == 3 ? 0 : d * kPanelLines * step);
        auto line = [&](int i) { return py + (i + 0.5f) * step; };
        const int rows = zorbel::RowsOfDifficulty(d + 1);

        p_SetSize(size);
        p_SetCol(120, 220, 255, 1);
        // TRANSLATORS: a difficulty and its number of rows, "Easy (16 rows)".
        p_TextFit(px, line(0), Text(Fill(words::TrN("%1$s (%2$d row)", "%1$s (%2$d rows)", rows), {DifficultyName(d), rows})),
                  0, 1, panelW);
        p_SetCol(255, 255, 255, 1);
        const float textW = panelW - a;
        if (st.played == 0) {
            p_TextFit(px + a, line(1), Text(Tr("No games yet.")), 0, 1, textW);
        } else {
            p_TextFit(px + a, line(1),
                      Text(Fill(Tr("Played %1$d  Won %2$s"), {st.played, words::Percent(st.WonPercent())})), 0, 1,
                      textW);
            p_TextFit(px + a, line(2), Text(Fill(Tr("Streak %1$d  Best %2$d"), {st.currentStreak, st.bestStreak})), 0,
                      1, textW);
            p_TextFit(px + a, line(3),
                      Text(st.won > 0 ? Fill(Tr("Average win %s rows"), {words::Decimal(st.AverageWinRowsTenths())})
                                      : Tr("No wins yet")),
                      0, 1, textW);
        }

        // The chart: one bar per row count, its height by the wins in that
        // many rows, the count above it; the row counts below.
        const float chartX = px + a;
        const float chartW = panelW - 2 * a;
        const float chartTop = py + 4 * step;
        const float chartBottom = chartTop + kChartLines * step;
        const float slot = chartW / static_cast<float>(rows);
        // Row counts of two digits at the panel's size: every row where they
        // fit side by side, else every second or fourth.
        int every = 1;
        while (every < 4 && 0.9f * static_cast<float>(every) * slot < 2 * adv * size) every *= 2;
        const float labelSize = std::min(size, 0.9f * static_cast<float>(every) * slot / (2 * adv));
        int most = 0;
        for (int n : st.winsByRows) most = std::max(most, n);
        p_ResetDraw();
        p_SetCol(160, 160, 190, 1);
        p_Rect(chartX, chartBottom, chartW, std::max(1.0f, 0.15f * step));
        for (int r = 1; r <= rows; ++r) {
            const float cx = chartX + (static_cast<float>(r) - 0.5f) * slot;
            const int wins = st.winsByRows[size_t(r - 1)];
            if (wins > 0 && most > 0) {
                const float barH = (kChartLines - 1) * step * static_cast<float>(wins) / static_cast<float>(most);
                const bool last = d + 1 == lastDifficulty && st.lastWinRows == r;
                p_ResetDraw();
                if (last) p_SetCol(255, 200, 100, 1);
                else p_SetCol(100, 200, 255, 1);
                p_Rect(cx - 0.35f * slot, chartBottom - barH, 0.7f * slot, barH);
                const std::string count = std::to_string(wins);
                p_SetSize(std::min(size, 0.9f * slot / (static_cast<float>(count.size()) * adv)));
                p_SetCol(255, 255, 255, 1);
                p_Text(cx, chartBottom - barH - 0.5f * step, Text(count), 1, 1);
            }
            if (r % every == 0 || every == 1) {
                p_SetSize(labelSize);
                p_SetCol(200, 200, 220, 1);
                p_Text(cx, chartBottom + 0.7f * step, Text(std::to_string(r)), 1, 1);
            }
        }
        if (most == 0) {
            p_SetSize(std::min(size, chartW / (30 * adv)));
            p_SetCol(200, 200, 220, 1);
            p_TextFit(chartX + 0.5f * chartW, chartTop + 0.5f * kChartLines * step,
                      Text(st.played == 0 ? Tr("Finish a game to fill this") : Tr("A win fills this chart")), 1, 1,
                      chartW);
        }
    }

    const float bottom = y0 + blockH;
    p_SetSize(size);
    p_SetCol(255, 200, 100, 1);
    const float lineW = std::min(w, std::max(blockW, 41 * a));
    p_TextFit(0.5f * w, bottom - 3.5f * step,
              Text(Fill(Tr("Daily streak %1$d  Best %2$d"), {m_Stats.dailyCurrentStreak, m_Stats.dailyBestStreak})), 1,
              1, lineW);
    p_SetCol(255, 255, 255, 1);
    p_TextFit(0.5f * w, bottom - 1.5f * step, Text(Tr("Click, Escape or Back closes this page.")), 1, 1, lineW);
    p_ResetDraw();
    return 0;
}

int c_MyApp::p_DailyPage() {
    if (m_DailyOpen == 0 || m_DailyResultValid == 0) return 0;
    const float w = bb_Zorbel_jscrw;
    const float h = bb_Zorbel_jscrh;
    p_PageBackdrop();

    const zorbel::DailyResult& r = m_DailyResult;
    float adv, lineH;
    p_PageFont(&adv, &lineH);
    // Title (two lines), the result, a gap, one line a row, a gap, the copy
    // button (two lines), its note and the closing hint.
    const int rowLines = std::max(1, int(r.rows.size()));
    const float needW = 42 * adv;
    const float needH = (2 + 1 + 1 + rowLines + 1 + 2 + 1 + 1 + 1) * lineH;
    const float size = std::min(1.5f, std::min(w / needW, h / needH));
    const float step = lineH * size;
    const float y0 = 0.5f * (h - needH * size);
    auto line = [&](float i) { return y0 + (i + 0.5f) * step; };

    p_SetSize(2 * size);
    p_SetCol(255, 200, 100, 1);
    const float lineW = std::min(w, needW * size);
    p_TextFit(0.5f * w, line(0.5f), Text(Fill(Tr("Daily %s"), {words::DateText(r.date)})), 1, 1, lineW);
    p_SetSize(size);
    p_SetCol(255, 255, 255, 1);
    const std::string result =
        r.won ? Fill(Tr("Solved in %1$d of %2$d rows"), {static_cast<int>(r.rows.size()), zorbel::kDailyRows})
              : Tr("Not solved");
    p_TextFit(0.5f * w, line(2), Text(result), 1, 1, lineW);
    // Each row's feedback as the game shows it: exact, right kind, miss.
    // The feedback pictures fill about half of their 64-pixel frame.
    const float peg = step * 1.6f / 64.0f;
    for (size_t i = 0; i < r.rows.size(); ++i) {
        const zorbel::RowFeedback& f = r.rows[i];
        const int marks[4] = {f.exact > 0 ? 7 : f.kind > 0 ? 3 : 8, f.exact > 1 ? 7 : f.exact + f.kind > 1 ? 3 : 8,
                              f.exact > 2 ? 7 : f.exact + f.kind > 2 ? 3 : 8, f.exact > 3 ? 7 : f.exact + f.kind > 3 ? 3 : 8};
        const float y = line(4 + static_cast<float>(i));
        p_SetSize(size);
        p_SetCol(200, 200, 220, 1);
        p_Text(0.5f * w - 4 * step, y, Text(std::to_string(i + 1)), 2, 1);
        p_SetSize(peg);
        p_SetCol(255, 255, 255, 1);
        for (int k = 0; k < 4; ++k)
            p_DrawImg(1, 0.5f * w - 1.8f * step + 1.2f * k * step, y, static_cast<float>(marks[k]));
    }
    const float buttonY = line(4 + rowLines + 1.5f);
    const float buttonW = 16 * adv * size;
    p_TextButton(0.5f * w, buttonY, buttonW, 2 * step, Text(Tr("Copy (C)")), size);
    m_CopyRect[0] = 0.5f * (w - buttonW);
    m_CopyRect[1] = buttonY - step;
    m_CopyRect[2] = 0.5f * (w + buttonW);
    m_CopyRect[3] = buttonY + step;
    if (m_CopiedTimer > 0) {
        p_SetSize(size);
        p_SetCol(100, 255, 100, 1);
        p_TextFit(0.5f * w, line(4 + rowLines + 3), Text(m_CopyFailed != 0 ? Tr("No clipboard here") : Tr("Copied")), 1, 1,
                  lineW);
    }
    p_SetSize(size);
    p_SetCol(255, 255, 255, 1);
    p_TextFit(0.5f * w, line(4 + rowLines + 4), Text(Tr("Click, Escape or Back closes this page.")), 1, 1, lineW);
    p_ResetDraw();
    return 0;
}
