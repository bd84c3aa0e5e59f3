// Message catalogues: plural rules of real languages worked by hand, a
// catalogue compiled by GNU msgfmt from a translator's file, damaged files,
// and the choice of language from the environment.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/catalog.h"
#include "host/host.h"
#include "tests/scratch.h"

namespace {

// Form 0 is for n ending in 1 except 11, and form 1 for n ending in 2–4 except 12–14. Form 2 is
// everything else. For example, 6561 has n%10=1 and n%100=61, giving 0, while 111 has n%100=11,
// giving 2.
const char kSlavic[] =
    "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";

TEST(PluralRule, FormsOfRealLanguages) {
    struct Case {
        const char* rule;
        std::vector<std::pair<unsigned long, unsigned long>> forms;  // n -> form
    } cases[] = {
        {"n != 1", {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},  // English, German, Spanish...
        {"(n > 1)", {{0, 0}, {1, 0}, {2, 1}, {100, 1}}},  // French, Brazilian Portuguese
        // Russian, Ukrainian.
        {kSlavic, {{0, 2}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {11, 2}, {12, 2}, {14, 2}, {21, 0}, {22, 1}, {25, 2},
                   {111, 2}, {112, 2}, {122, 1}, {6561, 0}}},
        // Polish.
        {"(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)",
         {{1, 0}, {2, 1}, {5, 2}, {12, 2}, {21, 2}, {22, 1}, {0, 2}}},
        // Czech.
        {"(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2", {{0, 2}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {22, 2}}},
        // Operators the languages above do not use.
        {"n*2+1-n/2 == 3 || !(n<=5)", {{0, 0}, {1, 1}, {2, 0}, {5, 0}, {6, 1}}},
        {"n % 0 + n / 0", {{7, 0}}},  // division by zero gives 0, never a crash
    };
    // Each rule is parsed once, then evaluated at every listed n. In the operator case, n=6 gives
    // 12+1-3=10≠3, but !(6<=5) is true, so the result is 1. For n=5, 10+1-2=9 and !(5<=5) is
    // false, so the result is 0.
    for (const Case& c : cases) {
        zorbel::PluralRule rule;
        ASSERT_TRUE(rule.Parse(c.rule)) << c.rule;
        for (const auto& f : c.forms) EXPECT_EQ(rule.Evaluate(f.first), f.second) << c.rule << " n=" << f.first;
    }
    // One hundred nested parentheses around n are rejected like the malformed rules.
    std::string deep(100, '(');
    deep += "n" + std::string(100, ')');
    for (std::string bad : {"", "n ==", "(n", "n ? 1", "x", "n != 1 )", "1 2", "n = 1", deep.c_str()}) {
        zorbel::PluralRule rule;
        EXPECT_FALSE(rule.Parse(bad)) << bad;
        // A failed Parse leaves the rule behaving like n != 1: 1 gives form 0 and 3 gives form 1.
        EXPECT_EQ(rule.Evaluate(1), 0u) << "the English rule is kept after " << bad;
        EXPECT_EQ(rule.Evaluate(3), 1u);
    }
}

std::vector<unsigned char> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes. A file that cannot be opened gives an empty vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A small Russian catalogue as a translator writes it, compiled by msgfmt.
std::vector<unsigned char> CompiledRussian() {
    // The header entry's Plural-Forms holds the same three-form rule as kSlavic. A failing msgfmt
    // is reported but does not stop the test, and Slurp then returns whatever output exists,
    // possibly none.
    const std::string dir = scratch::NewDir("catalog");
    std::ofstream(dir + "/ru.po") << R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"

msgid "Resume"
msgstr "Продолжить"

msgid "Codes still possible: %d"
msgid_plural "Codes still possible: %d"
msgstr[0] "Возможен %d код"
msgstr[1] "Возможны %d кода"
msgstr[2] "Возможно %d кодов"

#, fuzzy
msgid "Quit"
msgstr "Выход"

msgid "Credits"
msgstr ""
)";
    // The paths are wrapped in single quotes for the shell.
    const std::string cmd = "msgfmt -o '" + dir + "/ru.mo' '" + dir + "/ru.po'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return Slurp(dir + "/ru.mo");
}

TEST(Catalog, ReadsWhatMsgfmtWrites) {
    const std::vector<unsigned char> mo = CompiledRussian();
    ASSERT_FALSE(mo.empty());
    zorbel::Catalog c;
    ASSERT_TRUE(c.Load(mo.data(), mo.size()));
    EXPECT_STREQ(c.Translate("Resume"), "Продолжить");
    EXPECT_EQ(c.PluralCount(), 3);
    const char* id = "Codes still possible: %d";
    // The catalogue's own rule chooses the form: 1 gives 0, 3 gives 1, 11 gives 2 and 6561 gives
    // 0.
    EXPECT_STREQ(c.TranslatePlural(id, id, 1), "Возможен %d код");
    EXPECT_STREQ(c.TranslatePlural(id, id, 3), "Возможны %d кода");
    EXPECT_STREQ(c.TranslatePlural(id, id, 11), "Возможно %d кодов");
    EXPECT_STREQ(c.TranslatePlural(id, id, 6561), "Возможен %d код");
    // msgfmt leaves fuzzy entries out, and an empty translation means none:
    // both show the original.
    EXPECT_STREQ(c.Translate("Quit"), "Quit");
    EXPECT_STREQ(c.Translate("Credits"), "Credits");
    EXPECT_STREQ(c.Translate("Not in the catalogue"), "Not in the catalogue");
    // An id the catalogue lacks falls back to the English choice: the singular id for 1 and the
    // plural id otherwise.
    EXPECT_STREQ(c.TranslatePlural("%d row", "%d rows", 1), "%d row");
    EXPECT_STREQ(c.TranslatePlural("%d row", "%d rows", 2), "%d rows");
}

TEST(Catalog, DamagedFilesLoadAsEmpty) {
    const std::vector<unsigned char> mo = CompiledRussian();
    // The catalogue must be larger than the 28-byte header, so the cuts and byte edits below stay
    // inside the file.
    ASSERT_GT(mo.size(), 28u);
    std::vector<std::vector<unsigned char>> damaged;
    damaged.push_back({});
    damaged.push_back(std::vector<unsigned char>(mo.begin(), mo.begin() + 10));  // header cut short
    damaged.push_back(std::vector<unsigned char>(mo.begin(), mo.end() - 20));    // last text cut off
    std::vector<unsigned char> badMagic = mo;
    badMagic[0] ^= 0xff;
    damaged.push_back(badMagic);
    std::vector<unsigned char> farTable = mo;
    // Bytes 12–15 hold the offset of the table of originals. All four are set to 0xff.
    farTable[12] = farTable[13] = farTable[14] = farTable[15] = 0xff;  // originals far past the end
    damaged.push_back(farTable);
    std::vector<unsigned char> hugeCount = mo;
    // Three of the four bytes of the string count at offset 8 are set to 0xff, making the count
    // far larger than the file can hold.
    hugeCount[8] = hugeCount[9] = hugeCount[10] = 0xff;
    damaged.push_back(hugeCount);
    for (size_t i = 0; i < damaged.size(); ++i) {
        zorbel::Catalog c;
        // Every damaged file fails to load, leaves the catalogue empty, and translations return
        // the id unchanged.
        EXPECT_FALSE(c.Load(damaged[i].data(), damaged[i].size())) << "case " << i;
        EXPECT_TRUE(c.Empty());
        EXPECT_STREQ(c.Translate("Resume"), "Resume");
    }
}

TEST(Catalog, LanguageComesFromTheEnvironmentInGettextsOrder) {
    using V = std::vector<std::string>;
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        V expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", V{"de_DE", "de"}},
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8@euro", V{"pt_BR", "pt"}},
        {nullptr, "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8", V{"fr_FR", "fr"}},
        {nullptr, "", "ru_RU.UTF-8", "de_DE.UTF-8", V{"ru_RU", "ru"}},
        {"uk:pl", "fr_FR.UTF-8", nullptr, nullptr, V{"uk", "pl"}},
        {"", nullptr, nullptr, "cs_CZ", V{"cs_CZ", "cs"}},
        {"nl:en:de", nullptr, nullptr, nullptr, V{"nl"}},  // English ends the list
        {nullptr, nullptr, nullptr, "C.UTF-8", V{}},
        {nullptr, nullptr, nullptr, "POSIX", V{}},
        {nullptr, nullptr, nullptr, "en_GB.UTF-8", V{}},
        {nullptr, nullptr, nullptr, nullptr, V{}},
        {"tr_TR:tr", nullptr, nullptr, nullptr, V{"tr_TR", "tr"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zorbel::LanguageCandidates(bb_environment_languages(c.language, c.lcAll, c.lcMessages, c.lang)),
                  c.expected)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(Catalog, BrowserLanguagesAreNamedLikeCatalogues) {
    using V = std::vector<std::string>;
    struct Case {
        V wanted, expected;
    } cases[] = {
        {V{"fr-FR", "de"}, V{"fr_FR", "fr", "de"}},
        {V{"pt-BR", "pt"}, V{"pt_BR", "pt"}},
        {V{"ru", "uk", "en-US", "pl"}, V{"ru", "uk"}},
        {V{"en-GB", "fr"}, V{}},
        {V{"", "cs"}, V{"cs"}},
    };
    for (const Case& c : cases) EXPECT_EQ(zorbel::LanguageCandidates(c.wanted), c.expected) << c.wanted[0];
}

}  // namespace
