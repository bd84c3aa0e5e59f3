// Lasting data: settings, badge flags and score lists as one state text of
// 98 "|"-terminated integers, each section guarded by a weighted checksum.
// Sums wrap at 32 bits.
#include "game/app.h"
#include "game/internal.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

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

// Games finished since the last successful save: (difficulty, score).
std::vector<std::pair<int, int>> gUnsaved;

// How long the next p_Save waits for the state lock (-1: the host's short
// try).
int gLockWaitMs = -1;

// Which sections of a state text passed their checksums.
struct SectionsRead {
    bool settings = false;
    bool badges = false;
    bool scores[3] = {false, false, false};
    bool All() const { return settings && badges && scores[0] && scores[1] && scores[2]; }
};

SectionsRead ParseStateText(String text, int* settings, bool* badges, int* scores, bool report);

}  // namespace

int zorbel_RecordScore(int* scores, int d, int score) {
    int* best = scores + 10 * (d - 1);
    int* recent = scores + 30 + 10 * (d - 1);
    int entered = -1;
    for (int place = 0; place < 10; ++place) {
        if (score > best[place]) {
            for (int i = 9; i > place; --i) best[i] = best[i - 1];
            best[place] = score;
            entered = place;
            break;
        }
    }
    for (int i = 9; i > 0; --i) recent[i] = recent[i - 1];
    recent[0] = score;
    return entered;
}

void zorbel_NoteFinishedGame(int difficulty, int score) { gUnsaved.emplace_back(difficulty, score); }

int zorbel_SaveBeforeExit(c_MyApp* app) {
    gLockWaitMs = 3000;
    int rc = app->p_Save();
    gLockWaitMs = -1;
    // The game on screen is kept for the next start (or its file goes when
    // it is over), waiting for the lock as the state's save did.
    bb_app_LockState(3000);
    zorbel_KeepGameInProgress(app);
    bb_app_UnlockState();
    return rc;
}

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
    //
    // Another copy of the game may have saved since this one loaded: under
    // the state lock, the score lists of the file as it is now, plus the
    // games this copy finished since its last save, are what gets written
    // (and shown from now on). A list the file does not hold intact is
    // written from this copy's own, and the damaged file is kept aside by
    // the host. Settings are this copy's; badges earned in either copy are
    // kept. Without the lock nothing is written: the finished games stay
    // in gUnsaved for the next save. They leave it exactly when the host
    // reports that the new text replaced the file, so each is added to the
    // file once.
    const bool locked = bb_app_LockState(gLockWaitMs);
    int disk[60] = {0};
    int diskSettings[25] = {0};
    bool diskBadges[256] = {false};
    String diskText = bb_app_LoadState();
    SectionsRead found = ParseStateText(diskText, diskSettings, diskBadges, disk, false);
    bb_app_SetStateDamaged(locked && diskText.Length() > 0 && !found.All());
    int merged[60];
    for (int i = 0; i < 60; ++i) merged[i] = m_Scores[i];
    for (int q = 0; q < 3; ++q) {
        if (!found.scores[q]) continue;
        for (int i = 0; i < 10; ++i) {
            merged[10 * q + i] = disk[10 * q + i];
            merged[30 + 10 * q + i] = disk[30 + 10 * q + i];
        }
        for (const auto& game : gUnsaved) {
            if (game.first == q + 1) zorbel_RecordScore(merged, game.first, game.second);
        }
    }
    bool badges[256];
    for (int i = 0; i < 256; ++i) badges[i] = m_BadgeGot[i] || (found.badges && diskBadges[i]);

    String text = bb_Zorbel_StateText(m_Settings.Data(), badges, merged);
    if (bb_Zorbel_DebugMode == 1) DebugLog(text);
    if (bb_app_SaveState(text) == 0) {
        gUnsaved.clear();
        for (int i = 0; i < 60; ++i) m_Scores[i] = merged[i];
        for (int i = 0; i < 256; ++i) m_BadgeGot[i] = badges[i];
    }
    bb_app_UnlockState();
    return 0;
}

// Applies a state text to the given settings (25), badge flags (256) and
// scores (60), section by section; a section whose checksum fails is reset.
void bb_Zorbel_ReadStateText(String text, int* settings, bool* badges, int* scores) {
    ParseStateText(text, settings, badges, scores, true);
}

namespace {

// The reading rule of bb_Zorbel_ReadStateText; `report` prints the section
// messages.
SectionsRead ParseStateText(String text, int* settings, bool* badges, int* scores, bool report) {
    SectionsRead found;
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
        found.settings = Wrap(sum) == stored;
        if (found.settings) {
            if (report) DebugLog(String("Settings Loaded"));
        } else {
            if (report) DebugLog(String("Settings Checksum Invalid"));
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
        found.badges = Wrap(sum) == stored;
        if (found.badges) {
            if (report) DebugLog(String("Badges Loaded"));
        } else {
            if (report) DebugLog(String("Badge Checksum Invalid"));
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
        found.scores[q] = Wrap(sum) == stored;
        if (found.scores[q]) {
            if (report) Print(String("Highscore ") + String(q) + String(" Loaded"));
        } else {
            if (report) Print(String("Highscore ") + String(q) + String(" Checksum Invalid"));
            for (int i = 0; i < 10; ++i) {
                scores[10 * q + i] = 0;
                scores[30 + 10 * q + i] = 0;
            }
        }
    }
    return found;
}

}  // namespace

int c_MyApp::p_Load() {
    gUnsaved.clear();
    String text = bb_app_LoadState();
    if (bb_Zorbel_DebugMode == 1) DebugLog(text);
    bb_Zorbel_ReadStateText(text, m_Settings.Data(), m_BadgeGot.Data(), m_Scores.Data());
    return 0;
}
