// Saved data through the running application: p_Load at start-up from the
// state file in the working folder, p_Save at suspension, and the messages
// loading prints.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/game/driver.h"
#include "tests/game/text_helpers.h"

namespace {

using texts::Narrow;
using texts::Fields;
using texts::Join;
using texts::Repeat;
using texts::kAllLoaded;

struct Saved {
    int settings[25];
    bool badges[256];
    int scores[60];
    Saved() {
        for (int& v : settings) v = 0;
        settings[5] = 1;
        settings[10] = settings[11] = 64;
        settings[12] = 10;
        for (bool& b : badges) b = false;
        for (int& v : scores) v = 0;
    }
    std::string Text() const { return Narrow(bb_Zorbel_StateText(settings, badges, scores)); }
};

std::string StartAndCapture(GameDriver& d) {
    ::testing::internal::CaptureStdout();
    d.Start();
    return ::testing::internal::GetCapturedStdout();
}

TEST(SavedState, FirstStartLoadsNothingAndSuspendSavesTheDefaultText) {
    GameDriver d;
    EXPECT_EQ(StartAndCapture(d), "");
    c_MyApp* app = d.App();
    EXPECT_EQ(app->m_Settings[5], 1);
    EXPECT_EQ(app->m_Settings[10], 64);
    EXPECT_EQ(app->m_Settings[12], 10);
    EXPECT_EQ(d.ReadStateFile(), "") << "nothing is written at start-up";
    d.Suspend();
    EXPECT_EQ(d.ReadStateFile(), "0|0|0|0|0|1|0|0|0|0|64|64|10|" + Repeat("0|", 12) + "1469|" + Repeat("0|", 72));
}

TEST(SavedState, RoundTripThroughTheStateFile) {
    Saved out;
    out.settings[5] = 0;
    out.settings[10] = 200;
    out.settings[11] = 90;
    out.settings[12] = 12;
    out.settings[24] = -3;
    out.badges[31] = true;
    out.badges[255] = true;
    for (int i = 0; i < 60; ++i) out.scores[i] = 3 * i + 1;
    GameDriver::Options options;
    options.stateText = out.Text();
    GameDriver d(options);
    EXPECT_EQ(StartAndCapture(d), kAllLoaded);
    c_MyApp* app = d.App();
    for (int i = 0; i < 25; ++i) EXPECT_EQ(app->m_Settings[i], out.settings[i]) << "setting " << i;
    for (int i = 0; i < 256; ++i) EXPECT_EQ(app->m_BadgeGot[i], out.badges[i]) << "badge " << i;
    for (int i = 0; i < 60; ++i) EXPECT_EQ(app->m_Scores[i], out.scores[i]) << "score " << i;
    for (int i = 60; i < 150; ++i) EXPECT_EQ(app->m_Scores[i], 0) << "score " << i;
    d.Suspend();
    EXPECT_EQ(d.ReadStateFile(), out.Text());
}

TEST(SavedState, EditedFileResetsOnlyTheDamagedDifficulty) {
    Saved out;
    for (int i = 0; i < 60; ++i) out.scores[i] = 10 + i;
    std::vector<std::string> fields = Fields(out.Text());
    fields[77 + 1] = "12345";  // recent score 0 of difficulty 3
    GameDriver::Options options;
    options.stateText = Join(fields);
    GameDriver d(options);
    EXPECT_EQ(StartAndCapture(d),
              "Settings Loaded\nBadges Loaded\nHighscore 0 Loaded\nHighscore 1 Loaded\nHighscore 2 Checksum Invalid\n");
    c_MyApp* app = d.App();
    EXPECT_EQ(app->m_Scores[0], 10);
    EXPECT_EQ(app->m_Scores[40], 50);
    EXPECT_EQ(app->m_Scores[20], 0);
    EXPECT_EQ(app->m_Scores[50], 0);
}

TEST(SavedState, DebugModeLogsTheRawText) {
    Saved out;
    const std::string text = out.Text();
    GameDriver::Options options;
    options.stateText = text;
    GameDriver d(options);
    bb_Zorbel_DebugMode = 1;
    std::string printed = StartAndCapture(d);
    bb_Zorbel_DebugMode = 0;
    EXPECT_EQ(printed.rfind(text + "\n", 0), 0u) << printed;
}

void WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// Difficulty 2's lists: best at 10..19, recent at 40..49.
void SetLists(Saved& s, std::vector<int> best, std::vector<int> recent) {
    for (size_t i = 0; i < best.size(); ++i) s.scores[10 + i] = best[i];
    for (size_t i = 0; i < recent.size(); ++i) s.scores[40 + i] = recent[i];
}

// A game finished by this copy, recorded as the menu records it.
void FinishGame(c_MyApp* app, int difficulty, int score) {
    app->m_Difficulty = difficulty;
    app->m_Score = score;
    app->p_LoadMenu();
}

TEST(SavedState, GamesSavedMeanwhileByAnotherCopyAreKept) {
    Saved start;
    start.scores[0] = 7;   // difficulty 1, untouched by both copies
    start.scores[30] = 7;
    SetLists(start, {90, 40}, {40, 90});
    GameDriver::Options options;
    options.stateText = start.Text();
    GameDriver d(options);
    StartAndCapture(d);
    c_MyApp* app = d.App();

    // The other copy, started from the same file, finished a 50 and saved;
    // it also turned its sound off.
    Saved other = start;
    SetLists(other, {90, 50, 40}, {50, 40, 90});
    other.settings[5] = 0;
    WriteText(d.StatePath(), other.Text());

    FinishGame(app, 2, 100);

    Saved want = start;
    SetLists(want, {100, 90, 50, 40}, {100, 50, 40, 90});  // both games; this copy's settings
    EXPECT_EQ(d.ReadStateFile(), want.Text());
    for (int i = 0; i < 60; ++i) EXPECT_EQ(app->m_Scores[i], want.scores[i]) << "shown score " << i;

    // Nothing is counted twice by the next save.
    d.Suspend();
    EXPECT_EQ(d.ReadStateFile(), want.Text());
}

TEST(SavedState, AGameWhoseSaveFailedIsSavedNextTime) {
    GameDriver d;
    StartAndCapture(d);
    c_MyApp* app = d.App();
    ASSERT_EQ(mkdir(d.StatePath().c_str(), 0755), 0);  // no save can go there
    ::testing::internal::CaptureStderr();
    FinishGame(app, 2, 100);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "reported once: " << err;
    ASSERT_EQ(rmdir(d.StatePath().c_str()), 0);

    // Meanwhile another copy saved a 50.
    Saved other;
    SetLists(other, {50}, {50});
    WriteText(d.StatePath(), other.Text());
    d.Suspend();

    Saved want;
    SetLists(want, {100, 50}, {100, 50});
    EXPECT_EQ(d.ReadStateFile(), want.Text());
}

// A file that fails any checksum is kept, as it was, beside the new one
// before the first save replaces it; said once on standard error.
TEST(SavedState, ADamagedFileIsKeptBesideTheNewOne) {
    Saved orig;
    orig.scores[0] = 7;  // difficulty 1
    orig.scores[30] = 7;
    SetLists(orig, {90}, {90});
    orig.scores[20] = 5;  // difficulty 3
    orig.scores[50] = 5;
    const std::string good = orig.Text();

    Saved allLost;  // every section failed: defaults, plus the new game
    SetLists(allLost, {100}, {100});
    Saved thirdLost = orig;  // only difficulty 3 failed
    thirdLost.scores[20] = thirdLost.scores[50] = 0;
    SetLists(thirdLost, {100, 90}, {100, 90});

    std::vector<std::string> fields = Fields(good);
    fields[77 + 1] = "12345";  // recent score 0 of difficulty 3
    struct Case {
        const char* name;
        std::string text;
        Saved want;
    } cases[] = {
        {"a | inserted in the settings", "0|" + good, allLost},
        {"a | deleted in the settings", good.substr(2), allLost},
        {"a score edited", Join(fields), thirdLost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver::Options options;
        options.stateText = c.text;
        GameDriver d(options);
        StartAndCapture(d);
        const std::string kept = d.StatePath() + ".damaged";
        ::testing::internal::CaptureStderr();
        FinishGame(d.App(), 2, 100);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(".gorvanstate.damaged"), std::string::npos) << err;
        EXPECT_EQ(d.ReadStateFile(), c.want.Text());
        FILE* f = std::fopen(kept.c_str(), "rb");
        ASSERT_NE(f, nullptr) << "no copy at " << kept;
        std::string copy(4096, '\0');
        copy.resize(std::fread(&copy[0], 1, copy.size(), f));
        std::fclose(f);
        EXPECT_EQ(copy, c.text);

        // The new file is whole: the next save keeps no second copy.
        ::testing::internal::CaptureStderr();
        d.Suspend();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(::access((kept + "-2").c_str(), F_OK), 0);
        EXPECT_EQ(d.ReadStateFile(), c.want.Text());
    }
}

// While another copy holds the state lock a save writes nothing; the
// finished game waits in memory for the next save, which adds it once.
TEST(SavedState, AGameFinishedWhileAnotherCopySavesIsSavedNextTime) {
    Saved start;
    SetLists(start, {90}, {90});
    GameDriver::Options options;
    options.stateText = start.Text();
    GameDriver d(options);
    StartAndCapture(d);
    c_MyApp* app = d.App();

    const std::string folder = d.StatePath().substr(0, d.StatePath().rfind('/'));
    int other = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);  // the other copy's lock
    ::testing::internal::CaptureStderr();
    FinishGame(app, 2, 100);
    FinishGame(app, 2, 50);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(d.ReadStateFile(), start.Text()) << "nothing written without the lock";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "reported once: " << err;
    EXPECT_NE(err.find("another copy of the game is saving"), std::string::npos) << err;
    EXPECT_NE(err.find(".gorvanstate"), std::string::npos) << err;
    ::close(other);  // its save is done

    Saved want;
    SetLists(want, {100, 90, 50}, {50, 100, 90});
    d.Suspend();
    EXPECT_EQ(d.ReadStateFile(), want.Text());
    d.Suspend();
    EXPECT_EQ(d.ReadStateFile(), want.Text()) << "each game once";
}

}  // namespace
