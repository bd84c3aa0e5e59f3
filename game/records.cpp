// The game's records beside the state file: the history of finished games
// (".gorvanhistory", game/history.h), the last daily's result
// (".gorvandaily", game/daily.h) and the settings (".gorvansettings": the
// difficulty last played). They are read once at start; a finished game is
// appended to the history as it ends, and the statistics are worked out
// again from the whole history then.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/translate.h"
#include "game/app.h"
#include "game/internal.h"
#include "game/words.h"

namespace {

const char kHistoryFile[] = ".gorvanhistory";
const char kDailyFile[] = ".gorvandaily";
const char kSettingsFile[] = ".gorvansettings";

std::string Utf8(const String& s) {
    std::vector<unsigned char> bytes;
    s.Save(bytes);
    return std::string(bytes.begin(), bytes.end());
}

// "YYYY-MM-DD HH:MM:SS" to its parts; false when it is not one.
bool ParseLocalTime(const std::string& text, zorbel::FinishedGame* g) {
    // Anything not exactly 19 characters with a space at 10 and colons at 13 and 16 is rejected
    // before any field is read; the first ten characters go to ParseIsoDate.
    if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') return false;
    if (!zorbel::ParseIsoDate(text.data(), text.data() + 10, &g->date)) return false;
    int v[3] = {0, 0, 0};
    // Each time field is the two digits at offset 11 + 3 * f, so a time part of "07:05:09" gives v
    // = {7, 5, 9}.
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < 2; ++i) {
            const char c = text[size_t(11 + 3 * f + i)];
            if (c < '0' || c > '9') return false;
            v[f] = v[f] * 10 + (c - '0');
        }
    }
    // A second of 60 is accepted. Hour, minute and second are written only after every check has
    // passed.
    if (v[0] > 23 || v[1] > 59 || v[2] > 60) return false;
    g->hour = v[0];
    g->minute = v[1];
    g->second = v[2];
    return true;
}

}  // namespace

// Only the date part of the host's local time text is used, and the parse result is not checked.
zorbel::Date c_MyApp::p_Today() {
    zorbel::FinishedGame now;
    ParseLocalTime(Utf8(bb_app_LocalTime()), &now);
    return now.date;
}

void c_MyApp::p_LoadRecords() {
    // Today is taken first so that the statistics below are worked out relative to it.
    const zorbel::Date today = p_Today();
    const std::string settings = Utf8(bb_app_LoadSideFile(String(kSettingsFile)));
    // The difficulty already in m_Difficulty is passed along as the value to keep when the
    // settings text gives none.
    m_Difficulty = zorbel::SettingsDifficulty(settings, m_Difficulty);
    m_Language = zorbel::SettingsLanguage(settings);
    zorbel::StartLanguage(m_Language);

    m_History = zorbel::ParseHistory(Utf8(bb_app_LoadSideFile(String(kHistoryFile))));
    // Damaged history lines are only counted and reported here; the rest of the history is still
    // used.
    if (m_History.damaged > 0) {
        std::fprintf(stderr, "Zorbel: %d damaged line%s of %s skipped\n", m_History.damaged,
                     m_History.damaged == 1 ? "" : "s", kHistoryFile);
    }
    m_Stats = zorbel::ComputeStatistics(m_History, today);

    const std::string daily = Utf8(bb_app_LoadSideFile(String(kDailyFile)));
    m_DailyResultValid = zorbel::ParseDailyResult(daily, &m_DailyResult) ? 1 : 0;
    // An empty daily file just means no result. Only text that is present but fails to parse is
    // reported, and in both cases m_DailyResultValid is 0, so p_DailyDoneToday returns 0.
    if (!daily.empty() && m_DailyResultValid == 0)
        std::fprintf(stderr, "Zorbel: %s is damaged; today's daily can be played\n", kDailyFile);
}

void c_MyApp::p_SaveSettings() {
    bb_app_SaveSideFile(String(kSettingsFile), words::Text(zorbel::SettingsText(m_Difficulty, m_Language)));
}

int c_MyApp::p_DailyDoneToday() {
    return m_DailyResultValid != 0 && m_DailyResult.date == p_Today() ? 1 : 0;
}

// Called once, in the update the game over begins: won, lost or given up.
void c_MyApp::p_RecordGameOver() {
    m_GameRecorded = 1;
    // A difficulty outside 1 to 3 is recorded as 2, and only a daily played at difficulty 2 counts
    // as a daily.
    const int difficulty = m_Difficulty >= 1 && m_Difficulty <= 3 ? m_Difficulty : 2;
    const int limit = zorbel::RowsOfDifficulty(difficulty);
    zorbel::FinishedGame g;
    ParseLocalTime(Utf8(bb_app_LocalTime()), &g);
    g.difficulty = difficulty;
    g.daily = m_Daily != 0 && difficulty == 2;
    // Rows are clamped to 0..limit. If RowsOfDifficulty gives 10 and the game won on its 3rd row,
    // left = 10 + 1 - 3 = 8 and the score is 64; a loss always scores 0.
    g.rows = m_Row < 0 ? 0 : m_Row > limit ? limit : m_Row;
    g.won = m_Phase == 10 && g.rows >= 1;
    const int left = limit + 1 - g.rows;
    g.score = g.won ? left * left : 0;
    // The game is appended to the file, then to the history in memory, and the statistics are
    // recomputed with the game's own date as today.
    bb_app_AppendSideFile(String(kHistoryFile), words::Text(zorbel::HistoryLine(g)));
    m_History.games.push_back(g);
    m_Stats = zorbel::ComputeStatistics(m_History, g.date);

    if (g.daily) {
        zorbel::DailyResult r;
        r.date = m_DailyDate;
        r.won = g.won;
        // Each played row's four stored feedback marks are counted: 7 as exact, 3 as right kind,
        // anything else as a miss.
        for (int row = 0; row < g.rows; ++row) {
            zorbel::RowFeedback f;
            for (int k = 0; k < 4; ++k) {
                const int mark = m_Feedback[4 * row + k];
                if (mark == 7) f.exact += 1;
                else if (mark == 3) f.kind += 1;
                else f.miss += 1;
            }
            r.rows.push_back(f);
        }
        m_DailyResult = r;
        m_DailyResultValid = 1;
        // The daily file is overwritten, so it holds only the latest daily's result.
        bb_app_SaveSideFile(String(kDailyFile), words::Text(zorbel::DailyResultText(r) + "\n"));
    }
}

// Compares m_Code with the daily codes of today and then yesterday, so a daily begun before
// midnight keeps its date; when neither matches, today is returned.
zorbel::Date c_MyApp::p_DateOfDailyCode() {
    const zorbel::Date today = p_Today();
    const zorbel::Date yesterday = zorbel::FromDayNumber(zorbel::DayNumber(today) - 1);
    for (const zorbel::Date& d : {today, yesterday}) {
        int code[4];
        zorbel::DailyCode(d, code);
        if (code[0] == m_Code[0] && code[1] == m_Code[1] && code[2] == m_Code[2] && code[3] == m_Code[3]) return d;
    }
    return today;
}

void c_MyApp::p_CopyShare() {
    if (m_DailyResultValid == 0) return;
    const std::string text = zorbel::ShareText(m_DailyResult.date, m_DailyResult.won, m_DailyResult.rows);
    // Any nonzero return from bb_app_CopyText marks the copy as failed; the 120 timer starts
    // either way.
    m_CopyFailed = bb_app_CopyText(text.c_str()) == 0 ? 0 : 1;
    m_CopiedTimer = 120;
    p_PlaySFX(98, 1.2f, 0.5f, 0);
}
