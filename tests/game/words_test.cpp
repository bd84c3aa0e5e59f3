// The game in every language it speaks: the words of words.h (wrapped lines,
// formats filled from a translator's file, numbers and dates as a language
// writes them), and, at every window shape, every screen that shows text
// drawn with each fitted text inside its place and inside the window, read
// from the display list the game drew.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/translate.h"
#include "game/words.h"
#include "tests/game/driver.h"
#include "tests/game/screen_helpers.h"
#include "tests/game/x11_probe.h"

namespace {

zorbel::Catalog CatalogOf(const std::string& language) {
    zorbel::Catalog c;
    if (language == "en") return c;
    const std::string bytes =
        zprobe::ReadFile(std::string(ZORBEL_LOCALE_DIR) + "/" + language + "/LC_MESSAGES/zorbel.mo");
    EXPECT_TRUE(c.Load(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) << language;
    EXPECT_FALSE(c.Empty()) << language;
    return c;
}

void Use(const std::string& language) { zorbel::UseCatalog(CatalogOf(language), language); }

struct EnglishAfter {
    ~EnglishAfter() { zorbel::UseCatalog(zorbel::Catalog(), "en"); }
};

TEST(Words, WrapBreaksAtSpacesByCharactersNotBytes) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"They come in that order and do not say which of your pegs they belong to.", 42,
         {"They come in that order and do not say", "which of your pegs they belong to."}},
        // Eight two-byte letters a word: counted as eight characters.
        {"ёёёёёёёё ёёёёёёёё ёёёёёёёё", 17, {"ёёёёёёёё ёёёёёёёё", "ёёёёёёёё"}},
        // A word longer than a line goes on between two characters.
        {"Spielanleitungsseite ok", 8, {"Spielanl", "eitungss", "eite ok"}},
        {"Größenübersicht", 5, {"Größe", "nüber", "sicht"}},
        {"  two   spaces  ", 20, {"two spaces"}},
        {"", 10, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(words::Wrap(c.text, c.width), c.lines) << c.text;
}

TEST(Words, FormatsFillTheirArgumentsAndShowWhatTheyCannotRead) {
    using A = std::vector<zorbel::FormatArg>;
    struct Case {
        const char* format;
        A args;
        const char* out;
    } cases[] = {
        {"Top %d", A{10}, "Top 10"},
        {"%1$s (%2$d rows)", A{"Easy", 16}, "Easy (16 rows)"},
        {"%2$d rows: %1$s", A{"Easy", 16}, "16 rows: Easy"},  // a translator's order
        {"%3$02d.%2$02d.%1$04d", A{2026, 3, 7}, "07.03.2026"},
        {"%%%d", A{75}, "%75"},
        {"%d %%", A{-5}, "-5 %"},
        {"%03d", A{-5}, "-05"},
        {"%s", A{5}, "%s"},       // a number where a text belongs: shown as written
        {"%3$d", A{1}, "%3$d"},   // an argument the call does not have
        {"%x %n", A{1}, "%x %n"},  // directives this program never writes
        {"100%", A{}, "100%"},
    };
    for (const Case& c : cases) EXPECT_EQ(zorbel::FormatText(c.format, c.args), c.out) << c.format;
}

// Hand-written from each language's habits (the translators' choices).
TEST(Words, NumbersAndDatesAsEachLanguageWritesThem) {
    EnglishAfter english;
    struct Case {
        const char* language;
        const char* decimal;
        const char* percent;
        const char* date;
    } cases[] = {
        {"en", "5.3", "75%", "2026-12-13"},
        {"de", "5,3", "75 %", "13.12.2026"},
        {"fr", "5,3", "75 %", "13/12/2026"},
        {"tr", "5,3", "%75", "13.12.2026"},
        {"ru", "5,3", "75 %", "13.12.2026"},
        {"pt_BR", "5,3", "75%", "13/12/2026"},
    };
    zorbel::Date d;
    d.year = 2026;
    d.month = 12;
    d.day = 13;
    for (const Case& c : cases) {
        Use(c.language);
        EXPECT_EQ(words::Decimal(53), c.decimal) << c.language;
        EXPECT_EQ(words::Percent(75), c.percent) << c.language;
        EXPECT_EQ(words::DateText(d), c.date) << c.language;
    }
}

// Plurals follow the language's own rule: Russian has three forms.
TEST(Words, PluralsFollowTheLanguagesRule) {
    EnglishAfter english;
    Use("ru");
    const std::string one = words::TrN("%1$s (%2$d row)", "%1$s (%2$d rows)", 1);
    const std::string few = words::TrN("%1$s (%2$d row)", "%1$s (%2$d rows)", 3);
    const std::string many = words::TrN("%1$s (%2$d row)", "%1$s (%2$d rows)", 8);
    EXPECT_NE(one, few);
    EXPECT_NE(few, many);
    EXPECT_EQ(words::TrN("%1$s (%2$d row)", "%1$s (%2$d rows)", 21), one);
    EXPECT_EQ(words::TrN("%1$s (%2$d row)", "%1$s (%2$d rows)", 12), many);
    Use("en");
    EXPECT_EQ(words::TrN("%1$s (%2$d row)", "%1$s (%2$d rows)", 1), "%1$s (%2$d row)");
}

// A click on a language's name on the language page puts it in use, closes
// the page and keeps the choice beside the state file; a click beside the
// list only closes the page.
TEST(LanguagePage, AClickOnANameChoosesItAndKeepsIt) {
    EnglishAfter english;
    GameDriver d;
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.Frame(40);
    // The translations beside the working folder's data, as in the build
    // folder (the driver's folder has none, so its other tests stay English).
    std::filesystem::create_directory_symlink(ZORBEL_LOCALE_DIR, d.WorkDir() + "/locale");
    app->m_LanguageOpen = 1;
    d.Frame();
    const std::vector<size_t> at = screens::FindText(d.Records(), app->m_FontImg, "Deutsch");
    ASSERT_EQ(at.size(), 1u) << "the page lists Deutsch once";
    const DrawRecord name = d.Records()[at[0]];
    d.ClickVirtual(name.x, name.y);
    d.Frame(5);
    EXPECT_EQ(app->m_LanguageOpen, 0);
    EXPECT_EQ(zorbel::CurrentLanguage(), "de");
    const std::string kept = zprobe::ReadFile(d.WorkDir() + "/.gorvansettings");
    EXPECT_NE(kept.find("language=de\n"), std::string::npos) << kept;

    app->m_LanguageOpen = 1;
    d.Frame();
    d.ClickVirtual(4, 4);  // the corner, beside the list
    d.Frame(5);
    EXPECT_EQ(app->m_LanguageOpen, 0);
    EXPECT_EQ(zorbel::CurrentLanguage(), "de") << "nothing chosen";
}

struct Shape {
    int w, h;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class LanguagesAtShapes : public ::testing::TestWithParam<Shape> {};

// Every fitted text of the frame just drawn: each of its glyphs (the cell's
// advance across, a line high) inside the text's place and inside the
// window. Returns how many texts were looked at.
int CheckTexts(GameDriver& d, const std::string& what) {
    c_MyApp* app = d.App();
    const std::vector<DrawRecord> recs = d.Records();
    const float w = bb_Zorbel_jscrw, h = bb_Zorbel_jscrh;
    const float advance = static_cast<float>(app->m_ImgInfo[3 * app->m_FontImg]);
    const float lineH = static_cast<float>(app->m_ImgInfo[3 * app->m_FontImg + 1]);
    const float eps = 0.05f;
    for (const c_MyApp::TextPlace& p : app->m_TextPlaces) {
        for (int i = p.firstRecord; i < p.endRecord && i < static_cast<int>(recs.size()); ++i) {
            const DrawRecord& r = recs[size_t(i)];
            if (!r.IsImage(app->m_FontImg)) continue;
            const float x0 = r.x - 0.5f * advance * r.w, x1 = r.x + 0.5f * advance * r.w;
            const float y0 = r.y - 0.5f * lineH * r.h, y1 = r.y + 0.5f * lineH * r.h;
            const bool inPlace = x0 >= p.left - eps && x1 <= p.right + eps && y0 >= p.top - eps && y1 <= p.bottom + eps;
            const bool inWindow = x0 >= -eps && x1 <= w + eps && y0 >= -eps && y1 <= h + eps;
            if (!inPlace || !inWindow) {
                ADD_FAILURE() << what << ": glyph " << r.frame << " of a text at " << x0 << ".." << x1 << " x " << y0
                              << ".." << y1 << (inPlace ? "" : " outside its place ") << p.left << ".." << p.right
                              << " x " << p.top << ".." << p.bottom << (inWindow ? "" : " outside the window ") << w
                              << " x " << h;
                return -1;
            }
        }
    }
    return static_cast<int>(app->m_TextPlaces.size());
}

const char* const kLanguages[] = {"en", "cs", "de", "es", "fr", "it", "nl", "pl", "pt_BR", "ru", "tr", "uk"};

TEST_P(LanguagesAtShapes, EveryTextKeepsToItsPlaceAndTheWindow) {
    EnglishAfter english;
    const Shape s = GetParam();
    GameDriver::Options o;
    o.windowWidth = s.w;
    o.windowHeight = s.h;
    for (const char* name : {"body", "hat", "top", "pants", "shoes", "BadgesA"})
        for (const char* suffix : {".png", "-hd.png", "-hd2.png"}) o.omit.push_back(std::string(name) + suffix);
    GameDriver d(o);
    d.SetWindowSize(s.w, s.h);
    d.SetTimeMs(50000);
    d.StartAndLoad();
    c_MyApp* app = d.App();
    d.Frame(40);  // the menu has slid in

    // Figures as wide as they come: three digits, a whole per cent.
    for (auto& st : app->m_Stats.difficulty) {
        st.played = 999;
        st.won = 998;
        st.currentStreak = 123;
        st.bestStreak = 456;
        st.winRowsTotal = 998 * 7;
    }
    app->m_Stats.dailyCurrentStreak = 365;
    app->m_Stats.dailyBestStreak = 999;
    app->m_DailyResult.won = true;
    app->m_DailyResult.rows.assign(12, zorbel::RowFeedback());

    auto each = [&](const char* screen, const std::function<void()>& open, const std::function<void()>& close) {
        for (const char* language : kLanguages) {
            Use(language);
            open();
            d.Frame();
            const int texts = CheckTexts(d, std::string(screen) + " in " + language);
            EXPECT_GT(texts, 0) << screen << " in " << language << " shows its texts";
            close();
            if (texts < 0) return;
        }
        d.Frame();
    };
    auto none = [] {};
    each("title menu", none, none);
    each("help page", [&] { app->m_HelpOpen = 1; }, [&] { app->m_HelpOpen = 0; });
    each("language page", [&] { app->m_LanguageOpen = 1; }, [&] { app->m_LanguageOpen = 0; });
    each("statistics", [&] { app->m_StatsOpen = 1; }, [&] { app->m_StatsOpen = 0; });
    each("daily page", [&] { app->m_DailyOpen = 1; app->m_DailyResultValid = 1; },
         [&] { app->m_DailyOpen = 0; app->m_DailyResultValid = 0; });
    each("copy message", [&] { app->m_CopiedTimer = 50; app->m_CopyFailed = 1; }, [&] { app->m_CopiedTimer = 0; });
    for (int line = 0; line < 39; line += 7) {
        each("credits", [&] { app->m_CreditsOpen = 1; app->m_CreditsSlide = 30; app->m_CreditLine = line; }, none);
    }
    app->m_CreditsOpen = 0;
    d.Frame(10);

    d.BeginGame(3);
    if (app->m_Phase == 0) d.Frame();
    for (int i = 0; i < 4; ++i) app->m_Code[i] = 9;
    // A row of four pegs, judged.
    auto row = [&](int peg) {
        for (int k = 0; k < 12 && app->m_Phase != 3; ++k) d.Tap('0' + peg);
        for (int i = 0; i < 400 && app->m_Phase == 3; ++i) d.Frame();
        d.Frame(5);
    };
    // One row judged and two pegs of the next: who drew the pieces worn.
    row(1);
    d.Tap('2');
    d.Tap('3');
    d.Frame(10);
    each("game", none, none);
    d.Tap('4');
    d.Tap('5');
    for (int i = 0; i < 200 && app->m_Phase == 3; ++i) d.Frame();
    // The pause menu tells how many codes are still possible.
    d.Tap(27);
    d.Frame(20);
    ASSERT_EQ(app->m_Paused, 1);
    each("pause menu", none, none);
    d.Tap(27);
    d.Frame(20);
    // A lost game: eight rows without a nine.
    for (int r = 2; r < 20 && app->m_Row < 8 && app->m_GameOverFlag == 0; ++r) row(1 + r % 8);
    // Until the game over has come in.
    for (int i = 0; i < 600 && !(app->m_GameOverFlag > 0 && app->m_GameOverTimer >= 40); ++i) d.Frame();
    ASSERT_EQ(app->m_Mode, 10);
    ASSERT_GE(app->m_GameOverTimer, 40) << "row " << app->m_Row << " phase " << app->m_Phase << " paused " << app->m_Paused;
    app->m_Score = 1000;  // a new best score, with its place
    app->m_Daily = 1;     // and the daily's share button
    app->m_DailyResultValid = 1;
    each("game over", none, none);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LanguagesAtShapes,
                         ::testing::Values(Shape{360, 1440}, Shape{480, 640}, Shape{800, 600}, Shape{1280, 720},
                                           Shape{1920, 1080}, Shape{1600, 400}));

}  // namespace
