// The game in progress in ".gorvangame" (savedgame.h tells the format): its
// text, its reading with every check, and the application's side: keeping
// the game when the program goes away, offering it at the next start,
// continuing it and removing the file once the game is over.
#include "game/savedgame.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <vector>

#include "game/app.h"
#include "game/history.h"
#include "game/internal.h"

namespace zorbel {

const char kSavedGameFile[] = ".gorvangame";

namespace {

// ParseSavedGame rejects any file whose first line is not exactly this.
const char kVersionLine[] = "zorbel game 1";
// No strip is dragged this far; a scroll beyond it is not the game's.
const int kMaxScroll = 100000;

// 32-bit FNV-1a with its standard offset basis and prime. Bytes are taken as unsigned, so the hash
// does not depend on whether char is signed.
uint32_t Fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// "name v1 v2 ..." with exactly `count` whole numbers (an optional '-' and
// one to six digits each, one space before each).
bool Numbers(const std::string& line, const char* name, int count, int* out) {
    const std::string head(name);
    // The line must start with the name. With count 0 it must be the name alone, since p must then
    // reach the line end.
    if (line.compare(0, head.size(), head) != 0) return false;
    size_t p = head.size();
    for (int i = 0; i < count; ++i) {
        // Exactly one space before each number: a double space leaves no digits and fails, and so
        // does a lone "-".
        if (p >= line.size() || line[p] != ' ') return false;
        ++p;
        bool negative = false;
        if (p < line.size() && line[p] == '-') {
            negative = true;
            ++p;
        }
        int v = 0, digits = 0;
        while (p < line.size() && line[p] >= '0' && line[p] <= '9') {
            // The six-digit cap keeps the value below 1,000,000, so it cannot overflow; "-0" is
            // read as 0.
            if (++digits > 6) return false;
            v = v * 10 + (line[p++] - '0');
        }
        if (digits == 0) return false;
        out[i] = negative ? -v : v;
    }
    // Trailing characters fail the line. For example, "code 3 1 4" read with count 4 fails at the
    // fourth number.
    return p == line.size();
}

bool Peg(int v) { return v >= 1 && v <= 9; }

}  // namespace

std::string SavedGameText(const SavedGame& g) {
    std::ostringstream out;
    out << kVersionLine << "\n";
    out << "difficulty " << g.difficulty << "\n";
    out << "daily " << (g.daily ? 1 : 0) << "\n";
    out << "code";
    for (int v : g.code) out << ' ' << v;
    out << "\noutfits";
    for (int v : g.outfits) out << ' ' << v;
    out << "\nscroll " << g.scroll << "\n";
    // Rows are capped at 16 and placed pegs at 4 so that the writer never reads past the arrays.
    for (int r = 0; r < g.rows && r < 16; ++r) {
        out << "row";
        for (int v : g.guesses[r]) out << ' ' << v;
        for (int v : g.feedback[r]) out << ' ' << v;
        out << "\n";
    }
    out << "pegs";
    for (int i = 0; i < g.pegs && i < 4; ++i) out << ' ' << g.current[i];
    out << "\n";
    std::string text = out.str();
    char check[32];
    // %08x gives exactly eight lower-case, zero-padded hex digits, which is the 14-character form
    // the parser insists on. The hash covers every byte before the check line, including the
    // preceding line end.
    std::snprintf(check, sizeof check, "check %08x\n", Fnv1a(text));
    return text + check;
}

bool ParseSavedGame(const std::string& text, int outfitKinds, SavedGame* out, std::string* why) {
    auto fail = [why](const char* reason) {
        *why = reason;
        return false;
    };
    // Because the text must end with a line end, every find in the split loop below finds one (nl
    // is never npos), and no empty line is added after the last one.
    if (text.empty() || text.back() != '\n') return fail("it is cut short");
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    if (lines[0] != kVersionLine) return fail("it is not a saved game of this version");
    // The check first: a tampered or cut file is told as such.
    const std::string& last = lines.back();
    uint32_t stored = 0;
    if (last.size() != 14 || last.compare(0, 6, "check ") != 0) return fail("it is cut short");
    for (size_t i = 6; i < 14; ++i) {
        const char c = last[i];
        const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) return fail("its check is not a number");
        stored = stored << 4 | uint32_t(v);
    }
    // The hashed span is the text minus the check line and its own line end, which is exactly the
    // text SavedGameText hashed.
    if (Fnv1a(text.substr(0, text.size() - last.size() - 1)) != stored) return fail("its check does not match");

    SavedGame g;
    int v[8];
    size_t n = 1;
    // Eight lines is the smallest valid file: the version, five header lines, pegs and check, with
    // no rows.
    if (lines.size() < 8) return fail("lines are missing");
    if (!Numbers(lines[n++], "difficulty", 1, v) || v[0] < 1 || v[0] > 3) return fail("its difficulty is wrong");
    g.difficulty = v[0];
    if (!Numbers(lines[n++], "daily", 1, v) || v[0] < 0 || v[0] > 1) return fail("its daily mark is wrong");
    g.daily = v[0] == 1;
    if (!Numbers(lines[n++], "code", 4, g.code)) return fail("its code is wrong");
    for (int c : g.code) {
        if (!Peg(c)) return fail("its code holds a peg outside 1 to 9");
    }
    if (!Numbers(lines[n++], "outfits", 10, g.outfits)) return fail("its outfits are wrong");
    for (int i = 0; i < 10; ++i) {
        // Outfit 0 is allowed, and all ten outfits must differ from one another.
        if (g.outfits[i] < 0 || g.outfits[i] > outfitKinds) return fail("an outfit is outside the pictures");
        for (int j = 0; j < i; ++j) {
            if (g.outfits[i] == g.outfits[j]) return fail("two peg kinds share an outfit");
        }
    }
    if (!Numbers(lines[n++], "scroll", 1, v) || v[0] < -kMaxScroll || v[0] > kMaxScroll)
        return fail("its scroll is wrong");
    g.scroll = v[0];
    const int limit = RowsOfDifficulty(g.difficulty);
    // Row lines are read while at least the pegs and check lines remain after them; a "row" line
    // needs its trailing space to match.
    while (n + 2 < lines.size() && lines[n].compare(0, 4, "row ") == 0) {
        // This is checked before a row is added, so a difficulty of L rows allows at most L - 1
        // judged rows.
        if (g.rows >= limit - 1) return fail("it holds more rows than its difficulty lets a game go on");
        if (!Numbers(lines[n++], "row", 8, v)) return fail("a row is wrong");
        int judged[4], black = 0, white = 0;
        for (int i = 0; i < 4; ++i) {
            if (!Peg(v[i])) return fail("a row holds a peg outside 1 to 9");
            g.guesses[g.rows][i] = v[i];
            g.feedback[g.rows][i] = v[4 + i];
        }
        // The feedback is recomputed from the code, and any difference from the stored feedback
        // rejects the file.
        bb_Zorbel_Judge(g.code, g.guesses[g.rows], judged, &black, &white);
        for (int i = 0; i < 4; ++i) {
            if (judged[i] != g.feedback[g.rows][i]) return fail("a row's feedback contradicts the code");
        }
        if (black == 4) return fail("a row guessed the code, so the game was over");
        g.rows += 1;
    }
    // After the rows, exactly the pegs and check lines must remain; a stray line in between fails
    // here.
    if (n + 2 != lines.size()) return fail("its lines are out of order");
    const std::string& pegs = lines[n];
    int count = 0;
    // Tries 3, then 2, 1 and 0 numbers. "pegs" alone gives zero pegs, and four or more numbers
    // fail every try.
    for (int c = 3; c >= 0; --c) {
        if (Numbers(pegs, "pegs", c, g.current)) {
            count = c;
            break;
        }
        if (c == 0) return fail("its placed pegs are wrong");
    }
    for (int i = 0; i < count; ++i) {
        if (!Peg(g.current[i])) return fail("a placed peg is outside 1 to 9");
    }
    g.pegs = count;
    *out = g;
    return true;
}

}  // namespace zorbel

// ---------------------------------------------------------------------------
// The application's side

namespace {

using zorbel::SavedGame;

// The game the title menu offers (valid while m_SavedGameOffered is 1).
SavedGame gOffered;

// Returns true when the screen is not a game in play, the game is over or ending, or the phase is
// outside 1 to 3. A row being revealed counts as ending when it is all exact or is the last row:
// for example, with m_Row 9 and 10 rows, 9 + 1 >= 10.
bool Finishing(const c_MyApp* app) {
    if (app->m_Mode != 10 || app->m_GameOverFlag > 0) return true;
    if (app->m_Phase < 1 || app->m_Phase > 3) return true;
    // A row being revealed counts as judged; one that guessed the code or
    // used the last row ends the game.
    if (app->m_Phase >= 2) {
        return app->m_Black == 4 || app->m_Row + 1 >= zorbel::RowsOfDifficulty(app->m_Difficulty);
    }
    return false;
}

SavedGame FromApp(const c_MyApp* app) {
    SavedGame g;
    g.difficulty = app->m_Difficulty;
    g.daily = app->m_Daily != 0;
    for (int i = 0; i < 4; ++i) g.code[i] = app->m_Code[i];
    for (int i = 0; i < 10; ++i) g.outfits[i] = app->m_PegArt[i];
    // While a row is revealed, it is counted as judged, the scroll is taken 64 back and no placed
    // pegs are kept.
    const bool revealing = app->m_Phase >= 2;
    g.rows = app->m_Row + (revealing ? 1 : 0);
    // A row being revealed is kept as the judged row it becomes, with the
    // strip moved on as it is then.
    g.scroll = app->m_StripScroll - (revealing ? 64 : 0);
    for (int r = 0; r < g.rows && r < 16; ++r) {
        for (int i = 0; i < 4; ++i) {
            g.guesses[r][i] = app->m_Guesses[4 * r + i];
            g.feedback[r][i] = app->m_Feedback[4 * r + i];
        }
    }
    g.pegs = revealing ? 0 : app->m_PegsPlaced;
    // Placed pegs are read from the current row, m_Row, of the guess array.
    for (int i = 0; i < g.pegs && i < 4; ++i) g.current[i] = app->m_Guesses[4 * app->m_Row + i];
    return g;
}

}  // namespace

int zorbel_KeepGameInProgress(c_MyApp* app) {
    // Outside mode 10, nothing is written or removed. Otherwise the host's result for the removal
    // or the save is returned.
    if (app->m_Mode != 10) return 0;
    if (Finishing(app)) return bb_app_RemoveSideFile(String(zorbel::kSavedGameFile));
    return bb_app_SaveSideFile(String(zorbel::kSavedGameFile), String(zorbel::SavedGameText(FromApp(app)).c_str()));
}

void zorbel_LookForSavedGame(c_MyApp* app) {
    // The offer is cleared first, so an empty or damaged file leaves nothing offered. A damaged
    // file is reported but not removed.
    app->m_SavedGameOffered = 0;
    app->m_MenuFocus = 0;
    String text = bb_app_LoadSideFile(String(zorbel::kSavedGameFile));
    if (text.Length() == 0) return;
    std::vector<unsigned char> bytes;
    text.Save(bytes);
    std::string why;
    SavedGame g;
    // bb_Zorbel_MostImgs serves as the highest outfit number allowed.
    if (!zorbel::ParseSavedGame(std::string(bytes.begin(), bytes.end()), bb_Zorbel_MostImgs, &g, &why)) {
        std::fprintf(stderr, "zorbel: the saved game in %s is damaged (%s); it is not offered\n",
                     zorbel::kSavedGameFile, why.c_str());
        std::fflush(stderr);
        return;
    }
    gOffered = g;
    app->m_SavedGameOffered = 1;
    app->m_MenuFocus = 1;
}

void zorbel_ContinueSavedGame(c_MyApp* app) {
    if (!app->m_SavedGameOffered) return;
    const SavedGame& g = gOffered;
    // The offer is cleared so that the same game cannot be continued twice. The file itself stays
    // until zorbel_KeepGameInProgress rewrites or removes it.
    app->m_SavedGameOffered = 0;
    app->m_MenuFocus = 0;
    app->m_Difficulty = g.difficulty;
    app->m_Daily = g.daily ? 1 : 0;
    app->m_Paused = 0;
    app->m_Score = 0;
    app->m_GameOverFlag = 0;
    app->m_GameOverTimer = 0;
    app->m_Mode = 10;
    // Entries 0 to 100 of both boards are cleared before the saved rows are copied in.
    for (int n = 0; n <= 100; ++n) {
        app->m_Feedback[n] = 0;
        app->m_Guesses[n] = 0;
    }
    for (int i = 0; i < 4; ++i) app->m_Code[i] = g.code[i];
    for (int i = 0; i < 10; ++i) app->m_PegArt[i] = g.outfits[i];
    for (int r = 0; r < g.rows; ++r) {
        for (int i = 0; i < 4; ++i) {
            app->m_Guesses[4 * r + i] = g.guesses[r][i];
            app->m_Feedback[4 * r + i] = g.feedback[r][i];
        }
    }
    // The next row to play is the one after the judged rows, and it already holds the saved placed
    // pegs.
    app->m_Row = g.rows;
    for (int i = 0; i < g.pegs; ++i) app->m_Guesses[4 * g.rows + i] = g.current[i];
    app->m_PegsPlaced = g.pegs;
    app->m_Phase = 1;
    app->m_PhaseTimer = 120;
    app->m_Black = 0;
    app->m_White = 0;
    app->m_StripScroll = g.scroll;
    app->m_StripSlide = 0;
    // The count of codes still possible is recomputed from the restored rows and their feedback.
    app->m_PossibleCodes = bb_Zorbel_CountPossible(app->m_Guesses.Data(), app->m_Feedback.Data(), g.rows);
    // A daily goes on as the daily of the day it began (today or, past
    // midnight, yesterday); its end is written down like any game's.
    app->m_GameRecorded = 0;
    if (app->m_Daily) app->m_DailyDate = app->p_DateOfDailyCode();
}

// A game counts as daily only while it is still on offer.
bool zorbel_SavedGameIsDaily(c_MyApp* app) { return app->m_SavedGameOffered != 0 && gOffered.daily; }

// Drops both the offer and the file, so the same game is not offered at the next start.
void zorbel_ForgetSavedGame(c_MyApp* app) {
    app->m_SavedGameOffered = 0;
    app->m_MenuFocus = 0;
    bb_app_RemoveSideFile(String(zorbel::kSavedGameFile));
}
