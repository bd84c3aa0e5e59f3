// The state text: building it, reading it back section by section, the
// checksums with their 32-bit wrap-around and the loading messages.
#include "game/app.h"
#include "tests/game/text_helpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using texts::Narrow;
using texts::Fields;
using texts::Join;
using texts::Repeat;
using texts::kAllLoaded;

// Settings, badges and scores as the game keeps them.
struct Saved {
    // Twenty-five settings make fields 0 to 24 of the text, and field 25 holds their checksum.
    int settings[25];
    // Packed 32 to a word into fields 26 to 33, with badge i at bit i mod 32 of word i / 32, and
    // field 34 is their checksum.
    bool badges[256];
    // Index 10 × (difficulty − 1) + i is best score i and 30 + 10 × (difficulty − 1) + i is recent
    // score i of that difficulty; each difficulty is a 21-field block at 35, 56 or 77.
    int scores[60];

    // The defaults the game installs before loading.
    Saved() {
        for (int& v : settings) v = 0;
        // Only setting 5 starts at 1; settings 10, 11 and 12 stay 0 here and reach 64, 64 and 10
        // only through the corrections loading applies.
        settings[5] = 1;
        for (bool& b : badges) b = false;
        for (int& v : scores) v = 0;
    }
    // Builds the text from the current arrays; Narrow turns the game's string into a std::string
    // for comparison.
    std::string Text() const { return Narrow(bb_Zorbel_StateText(settings, badges, scores)); }
    // Reads a text and returns what loading printed.
    std::string Read(const std::string& text) {
        ::testing::internal::CaptureStdout();
        // Fills the three arrays in place, so any section that is not loaded keeps whatever the
        // object held before the call.
        bb_Zorbel_ReadStateText(String(text.c_str()), settings, badges, scores);
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST(StateText, FirstStartSavesTheDefaultText) {
    Saved saved;
    // An empty text prints no section message, yet the corrections still run, which is why the
    // expected text below holds 64, 64 and 10.
    std::string printed = saved.Read("");  // no state file yet
    EXPECT_EQ(printed, "");
    // Thirteen listed settings plus twelve zeros make 25, then the settings checksum, eight badge
    // words and their checksum, and three blocks of 21 zeros.
    const std::string expected = "0|0|0|0|0|1|0|0|0|0|64|64|10|" + Repeat("0|", 12) + "1469|" + Repeat("0|", 9) + Repeat("0|", 63);
    EXPECT_EQ(saved.Text(), expected);
    EXPECT_EQ(Fields(saved.Text()).size(), 99u);  // 98 fields and the empty piece after the last "|"
}

TEST(StateText, DefaultTextLoadsCleanlyAndChangesNothing) {
    Saved first;
    first.Read("");
    const std::string text = first.Text();
    Saved again = first;
    // A clean load prints one line per section, five in all, and writes nothing back that differs.
    EXPECT_EQ(again.Read(text), kAllLoaded);
    EXPECT_EQ(again.Text(), text);
}

TEST(StateText, RoundTripKeepsEverything) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> any(-100000, 100000);
    std::bernoulli_distribution coin(0.3);
    Saved out;
    for (int i = 0; i < 25; ++i) out.settings[i] = any(rng);
    // These three are set inside their corrected ranges so that loading keeps them and the
    // comparison can be exact.
    out.settings[10] = 100;
    out.settings[11] = 64;
    out.settings[12] = 8;
    for (bool& b : out.badges) b = coin(rng);
    for (int& v : out.scores) v = any(rng);
    const std::string text = out.Text();

    Saved in;
    EXPECT_EQ(in.Read(text), kAllLoaded);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(in.settings[i], out.settings[i]) << "setting " << i;
    for (int i = 0; i < 256; ++i) EXPECT_EQ(in.badges[i], out.badges[i]) << "badge " << i;
    for (int i = 0; i < 60; ++i) EXPECT_EQ(in.scores[i], out.scores[i]) << "score " << i;
    // Writing again after loading must reproduce the text byte for byte.
    EXPECT_EQ(in.Text(), text);
}

TEST(StateText, EditedScoreResetsOnlyItsDifficulty) {
    Saved out;
    out.settings[10] = 64;
    out.settings[11] = 64;
    out.settings[12] = 10;
    out.settings[5] = 0;
    out.badges[3] = true;
    for (int i = 0; i < 60; ++i) out.scores[i] = 100 + i;
    std::vector<std::string> fields = Fields(out.Text());
    // Best score 3 of difficulty 2: block 1 starts at field 56.
    ASSERT_EQ(fields[56 + 6], "113");
    // Field 56 + 6 is best score 3 because a block interleaves best i at 2i and recent i at 2i +
    // 1.
    fields[56 + 6] = "999";

    Saved in;
    EXPECT_EQ(in.Read(Join(fields)),
              "Settings Loaded\nBadges Loaded\nHighscore 0 Loaded\nHighscore 1 Checksum Invalid\nHighscore 2 Loaded\n");
    EXPECT_EQ(in.settings[5], 0);
    EXPECT_TRUE(in.badges[3]);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(in.scores[i], 100 + i);
        EXPECT_EQ(in.scores[30 + i], 130 + i);
        // A failed block checksum zeroes both the best and recent scores of that difficulty, and
        // no other block is touched.
        EXPECT_EQ(in.scores[10 + i], 0) << "best " << i << " of difficulty 2";
        EXPECT_EQ(in.scores[40 + i], 0) << "recent " << i << " of difficulty 2";
        EXPECT_EQ(in.scores[20 + i], 120 + i);
        EXPECT_EQ(in.scores[50 + i], 150 + i);
    }
}

// One edited block per difficulty, every field and checksum written out by
// hand. Block q weighs best score i by i + 4 and recent score i by q + i + 3:
// best 100, 81, 64, 49, 36, 25, 16, 9, 4, 1 weigh 2365; recent 25, 0, 144,
// 9, 0, 1, 16, 0, 4, 49 (sum 248) weigh 1633 + 248q.
struct BlockCase {
    int difficulty;
    // Checksum text expected in field 21 of the edited block, 2365 + 1633 + 248 × (difficulty −
    // 1).
    const char* checksum;
};

// Lets gtest name each instance by difficulty instead of dumping the struct's bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << "difficulty " << c.difficulty; }

class EditedBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(EditedBlock, SavesAndLoadsWithItsOwnWeights) {
    const BlockCase& c = GetParam();
    const int best[10] = {100, 81, 64, 49, 36, 25, 16, 9, 4, 1};
    const int recent[10] = {25, 0, 144, 9, 0, 1, 16, 0, 4, 49};
    const std::string head = "0|0|0|0|0|1|0|0|0|0|64|64|10|" + Repeat("0|", 12) + "1469|" + Repeat("0|", 9);
    const std::string zeros = Repeat("0|", 21);
    // Pairs best i with recent i, which is the order the score arrays are written in, ending with
    // the block checksum.
    const std::string edited = std::string("100|25|81|0|64|144|49|9|36|0|25|1|16|16|9|0|4|4|1|49|") + c.checksum + "|";
    std::string text = head;
    for (int d = 1; d <= 3; ++d) text += d == c.difficulty ? edited : zeros;

    Saved out;
    out.Read("");
    for (int i = 0; i < 10; ++i) {
        out.scores[10 * (c.difficulty - 1) + i] = best[i];
        out.scores[30 + 10 * (c.difficulty - 1) + i] = recent[i];
    }
    EXPECT_EQ(out.Text(), text);

    Saved in;
    EXPECT_EQ(in.Read(text), kAllLoaded);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(in.scores[10 * (c.difficulty - 1) + i], best[i]) << "best " << i;
        EXPECT_EQ(in.scores[30 + 10 * (c.difficulty - 1) + i], recent[i]) << "recent " << i;
    }
}

// For difficulty 1, 2365 + 1633 = 3998, and each higher difficulty adds another 248.
INSTANTIATE_TEST_SUITE_P(Difficulties, EditedBlock,
                         ::testing::Values(BlockCase{1, "3998"}, BlockCase{2, "4246"}, BlockCase{3, "4494"}));

TEST(StateText, SettingsAreCorrectedAfterLoading) {
    struct Case {
        int index;
        int saved;
        int loaded;
    };
    // Each case reads as setting index, value saved and value loaded: setting 12 below 8 becomes
    // 10, setting 10 below 64 becomes 64, and setting 11 below zero becomes 64, while 300 is kept.
    const Case cases[] = {{12, 5, 10}, {12, 7, 10}, {12, 8, 8}, {10, 63, 64}, {10, 64, 64}, {11, -5, 64}, {11, 300, 300}};
    for (const Case& c : cases) {
        Saved out;
        out.settings[10] = 80;
        out.settings[11] = 90;
        out.settings[12] = 20;
        // The other corrected settings start at valid values that differ from the defaults, so
        // only the case under test can move.
        out.settings[c.index] = c.saved;
        Saved in;
        EXPECT_EQ(in.Read(out.Text()), kAllLoaded);
        EXPECT_EQ(in.settings[c.index], c.loaded) << "setting " << c.index << " saved as " << c.saved;
    }
}

TEST(StateText, BadSettingsChecksumResetsSettingsOnly) {
    Saved out;
    out.settings[3] = 9;
    out.scores[0] = 50;
    std::vector<std::string> fields = Fields(out.Text());
    // Setting 3 was saved as 9, so 10 leaves the stored checksum unmatched.
    fields[3] = "10";
    Saved in;
    in.settings[7] = 4;
    EXPECT_EQ(in.Read(Join(fields)),
              "Settings Checksum Invalid\nBadges Loaded\nHighscore 0 Loaded\nHighscore 1 Loaded\nHighscore 2 Loaded\n");
    for (int i = 0; i < 25; ++i) {
        // Every setting goes back to its default and is then corrected, which also wipes the 4
        // placed in setting 7 before the read.
        int want = i == 5 ? 1 : (i == 10 || i == 11 ? 64 : (i == 12 ? 10 : 0));
        EXPECT_EQ(in.settings[i], want) << "setting " << i;
    }
    EXPECT_EQ(in.scores[0], 50);
}

TEST(StateText, BadgeThirtyOneIsTheSignBit) {
    Saved out;
    out.badges[31] = true;
    std::vector<std::string> fields = Fields(out.Text());
    // Badge 31 is the top bit of word 0, so the signed field prints as the smallest 32-bit int.
    EXPECT_EQ(fields[26], "-2147483648");
    EXPECT_EQ(fields[34], "-2147483648");  // the checksum of the eight words
    Saved in;
    EXPECT_EQ(in.Read(out.Text()), kAllLoaded);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(in.badges[i], i == 31) << "badge " << i;
}

TEST(StateText, BadBadgeChecksumClearsEveryBadge) {
    Saved out;
    out.badges[0] = true;
    out.badges[200] = true;
    std::vector<std::string> fields = Fields(out.Text());
    // Any mismatched badge checksum clears all 256 badges, including badge 17, which was set
    // before the read.
    fields[34] = "5";
    Saved in;
    in.badges[17] = true;
    EXPECT_EQ(in.Read(Join(fields)),
              "Settings Loaded\nBadge Checksum Invalid\nHighscore 0 Loaded\nHighscore 1 Loaded\nHighscore 2 Loaded\n");
    for (int i = 0; i < 256; ++i) EXPECT_FALSE(in.badges[i]) << "badge " << i;
}

TEST(StateText, LargeScoresWrapTheChecksum) {
    Saved out;
    for (int i = 0; i < 10; ++i) {
        out.scores[20 + i] = 2000000000;
        out.scores[50 + i] = 2147483647;
    }
    std::vector<std::string> fields = Fields(out.Text());
    long long sum = 0;
    // Block 2 weights best i by i + 4 and recent i by 2 + i + 3; the sum is far beyond 32 bits.
    for (int i = 0; i < 10; ++i) sum += (i + 4) * 2000000000LL + (2 + i + 3) * 2147483647LL;
    // Keeps only the low 32 bits and reads them as signed, which is the value the text stores.
    int wrapped = static_cast<int>(static_cast<unsigned int>(sum & 0xffffffffLL));
    EXPECT_EQ(fields[97], std::to_string(wrapped));
    Saved in;
    EXPECT_EQ(in.Read(out.Text()), kAllLoaded);
    EXPECT_EQ(in.scores[29], 2000000000);
    EXPECT_EQ(in.scores[59], 2147483647);
}

TEST(StateText, TextCutShortLoadsCompleteSectionsOnly) {
    Saved out;
    out.settings[2] = 33;
    out.badges[40] = true;
    for (int i = 0; i < 60; ++i) out.scores[i] = 1 + i;
    const std::string full = out.Text();
    std::vector<std::string> fields = Fields(full);

    // Keep settings, badges, block 0 and part of block 1 (cut inside a field).
    std::vector<std::string> cut(fields.begin(), fields.begin() + 60);
    // The trailing "1" is an unfinished field of block 1; together with the fields kept, block 1
    // is short, so it is neither loaded nor reported.
    std::string text = Join(cut) + "|1";
    Saved in;
    // Marks the blocks that will be missing so the test can show they are left alone rather than
    // reset.
    for (int i = 10; i < 30; ++i) in.scores[i] = -7;
    for (int i = 40; i < 60; ++i) in.scores[i] = -7;
    EXPECT_EQ(in.Read(text), "Settings Loaded\nBadges Loaded\nHighscore 0 Loaded\n");
    EXPECT_EQ(in.settings[2], 33);
    EXPECT_TRUE(in.badges[40]);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(in.scores[i], 1 + i);
        EXPECT_EQ(in.scores[30 + i], 31 + i);
        EXPECT_EQ(in.scores[10 + i], -7) << "difficulty 2 keeps what it had";
        EXPECT_EQ(in.scores[20 + i], -7) << "difficulty 3 keeps what it had";
    }

    // Cut inside the settings: nothing is read and the corrections apply.
    Saved early;
    // Eight characters hold only a few settings, so no section is complete and nothing is printed.
    EXPECT_EQ(early.Read(full.substr(0, 8)), "");
    EXPECT_EQ(early.settings[5], 1);
    EXPECT_EQ(early.settings[10], 64);
    EXPECT_EQ(early.settings[12], 10);
}

TEST(StateText, TwentyFiveElementsReadNoSettings) {
    // 24 separators give 25 elements: no settings checksum field exists.
    std::vector<std::string> fields(25, "0");
    // Without a settings checksum field the reader starts at the badges, so element 0 becomes
    // badge word 0.
    fields[0] = "5";  // would be setting 0; read as badge word 0 instead
    fields[8] = "5";  // its checksum
    Saved in;
    in.settings[3] = 12;
    // Word 0 = 5 sets bits 0 and 2, so badges 0 and 2 are on; the settings keep the 12 set before
    // the read, apart from the corrections.
    EXPECT_EQ(in.Read(Join(fields)), "Badges Loaded\n");
    EXPECT_EQ(in.settings[0], 0);
    EXPECT_EQ(in.settings[3], 12);
    EXPECT_EQ(in.settings[10], 64);
    EXPECT_TRUE(in.badges[0]);
    EXPECT_TRUE(in.badges[2]);
    EXPECT_FALSE(in.badges[1]);

    // One more element and the settings are read.
    // Setting 0 weighs nothing in the checksum, so 0 matches.
    fields.push_back("0");
    // Field 8 is now setting 8, so it must be 0 for the checksum in element 25, also 0, to match.
    fields[8] = "0";
    Saved more;
    EXPECT_EQ(more.Read(Join(fields)), "Settings Loaded\n");
    EXPECT_EQ(more.settings[0], 5);
}

TEST(StateText, NonNumericFieldsReadAsTheirLeadingNumber) {
    Saved out;
    out.scores[0] = 42;
    std::vector<std::string> fields = Fields(out.Text());
    // The leading digits count, so 42 still matches block 0's checksum.
    fields[35] = "42abc";
    Saved in;
    EXPECT_EQ(in.Read(Join(fields)), kAllLoaded);
    EXPECT_EQ(in.scores[0], 42);
    // With no leading number the field no longer reads as 42, so block 0 fails its checksum and is
    // reset.
    fields[35] = "x";
    Saved bad;
    EXPECT_EQ(bad.Read(Join(fields)),
              "Settings Loaded\nBadges Loaded\nHighscore 0 Checksum Invalid\nHighscore 1 Loaded\nHighscore 2 Loaded\n");
    EXPECT_EQ(bad.scores[0], 0);
}

}  // namespace

