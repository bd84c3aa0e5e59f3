// Lasting data: settings, badge flags and score lists as one state text of
// 98 "|"-terminated integers, each section guarded by a weighted checksum.
// Sums wrap at 32 bits.
#include "game/app.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

int Wrap(uint32_t v) { return static_cast<int>(v); }

void AppendField(std::string& out, int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%i|", value);
    out += buf;
}

// Checksum weight of recent score i in block q.
uint32_t RecentWeight(int q, int i) { return static_cast<uint32_t>(q + i + 3); }
uint32_t BestWeight(int i) { return static_cast<uint32_t>(i + 4); }

}  // namespace

String bb_Zorbel_StateText(const int* settings, const bool* badges, const int* scores) {
    std::string out;
    out.reserve(600);
    uint32_t sum = 0;
    for (int i = 0; i < 25; ++i) {
        AppendField(out, settings[i]);
        sum += static_cast<uint32_t>(i) * static_cast<uint32_t>(settings[i]);
    }
    AppendField(out, Wrap(sum));

    sum = 0;
    for (int j = 0; j < 8; ++j) {
        uint32_t word = 0;
        for (int k = 0; k < 32; ++k) {
            if (badges[32 * j + k]) word |= 1u << k;
        }
        AppendField(out, Wrap(word));
        sum += word;
    }
    AppendField(out, Wrap(sum));

    for (int q = 0; q < 3; ++q) {
        sum = 0;
        for (int i = 0; i < 10; ++i) {
            int best = scores[10 * q + i];
            int recent = scores[30 + 10 * q + i];
            AppendField(out, best);
            AppendField(out, recent);
            sum += BestWeight(i) * static_cast<uint32_t>(best) + RecentWeight(q, i) * static_cast<uint32_t>(recent);
        }
        AppendField(out, Wrap(sum));
    }
    return String(out.c_str());
}

int c_MyApp::p_Save() {
    // The arrays are never shorter than the text's 25 settings, 256 badges
    // and 60 scores (their lengths are fixed by the constructor).
    String text = bb_Zorbel_StateText(m_Settings.Data(), m_BadgeGot.Data(), m_Scores.Data());
    if (bb_Zorbel_DebugMode == 1) DebugLog(text);
    bb_app_SaveState(text);
    return 0;
}

// Applies a state text to the given settings (25), badge flags (256) and
// scores (60), section by section; a section whose checksum fails is reset.
void bb_Zorbel_ReadStateText(String text, int* settings, bool* badges, int* scores) {
    Array<String> fields = text.Split(String("|"));
    const int count = fields.Length();
    int c = 0;

    // Settings.
    if (count > 25) {
        uint32_t sum = 0;
        for (int i = 0; i < 25; ++i) {
            int v = fields[i].ToInt();
            settings[i] = v;
            sum += static_cast<uint32_t>(i) * static_cast<uint32_t>(v);
        }
        int stored = fields[25].ToInt();
        c = 26;
        if (Wrap(sum) == stored) {
            DebugLog(String("Settings Loaded"));
        } else {
            DebugLog(String("Settings Checksum Invalid"));
            for (int i = 0; i < 25; ++i) settings[i] = 0;
            settings[5] = 1;
        }
    }
    // Control position and size corrections, applied in every case.
    if (settings[10] < 64) settings[10] = 64;
    if (settings[11] < 64) settings[11] = 64;
    if (settings[12] < 8) settings[12] = 10;

    // Badges: eight words of 32 flags each.
    if (c + 8 < count) {
        uint32_t sum = 0;
        for (int j = 0; j < 8; ++j) {
            int word = fields[c + j].ToInt();
            sum += static_cast<uint32_t>(word);
            for (int k = 0; k < 32; ++k) badges[32 * j + k] = ((static_cast<uint32_t>(word) >> k) & 1u) != 0;
        }
        int stored = fields[c + 8].ToInt();
        c += 9;
        if (Wrap(sum) == stored) {
            DebugLog(String("Badges Loaded"));
        } else {
            DebugLog(String("Badge Checksum Invalid"));
            for (int i = 0; i < 256; ++i) badges[i] = false;
        }
    }

    // Score blocks, one per difficulty.
    for (int q = 0; q < 3; ++q) {
        if (!(c + 20 < count)) continue;
        uint32_t sum = 0;
        for (int i = 0; i < 10; ++i) {
            int best = fields[c + 2 * i].ToInt();
            int recent = fields[c + 2 * i + 1].ToInt();
            scores[10 * q + i] = best;
            scores[30 + 10 * q + i] = recent;
            sum += BestWeight(i) * static_cast<uint32_t>(best) + RecentWeight(q, i) * static_cast<uint32_t>(recent);
        }
        int stored = fields[c + 20].ToInt();
        c += 21;
        if (Wrap(sum) == stored) {
            Print(String("Highscore ") + String(q) + String(" Loaded"));
        } else {
            Print(String("Highscore ") + String(q) + String(" Checksum Invalid"));
            for (int i = 0; i < 10; ++i) {
                scores[10 * q + i] = 0;
                scores[30 + 10 * q + i] = 0;
            }
        }
    }
}

int c_MyApp::p_Load() {
    String text = bb_app_LoadState();
    if (bb_Zorbel_DebugMode == 1) DebugLog(text);
    bb_Zorbel_ReadStateText(text, m_Settings.Data(), m_BadgeGot.Data(), m_Scores.Data());
    return 0;
}
