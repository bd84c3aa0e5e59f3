// Saved data through the running application: p_Load at start-up from the
// state file in the working folder, p_Save at suspension, and the messages
// loading prints.
#include <gtest/gtest.h>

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

}  // namespace
