// The real program speaks the player's language, watched from outside under
// the X display: started with LANG=de_DE.UTF-8 (or ru_RU.UTF-8) its help
// page is the German (Russian) one, pixel for pixel the page the program
// shows when the player has chosen that language on the language page; and
// that choice, made with the globe button, is kept for the next start.
#include "tests/game/real_program.h"
#include "tests/game/x11_probe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using zprobe::Picture;
using zprobe::Px;
using zprobe::WaitFor;

// The environment of a player whose language is `lang`, whatever the test's
// own environment says.
std::vector<std::string> Locale(const std::string& lang) {
    return {"LANG=" + lang, "LANGUAGE=", "LC_ALL=", "LC_MESSAGES="};
}

// A page over the title menu: its shade darkens the menu's blue corner.
bool ShowsPage(const Picture& p) {
    const zprobe::Rgb c = p.At(2, 2);
    return c.r < 10 && c.g < 10 && c.b > 20 && c.b < 60;
}

// The help page's texts: every pixel of the page's middle. The menu behind
// the shade moves a little (the highlighted button's sparkle shows through
// at 7 %), so pixels within 24 of each other count as the same.
int Differences(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const zprobe::Rgb p = a.At(x, y), q = b.At(x, y);
            if (std::abs(p.r - q.r) > 24 || std::abs(p.g - q.g) > 24 || std::abs(p.b - q.b) > 24) ++n;
        }
    return n;
}

class LanguageEndToEnd : public RealProgramTest {
protected:
    void Launch(const std::string& name, const std::vector<std::string>& env) {
        zprobe::Started started = zprobe::StartProgram(screen_, folder_, ZORBEL_EXE, name, 1100, env);
        game_ = std::move(started.process);
        win_ = started.window;
        ASSERT_NE(win_, 0ul) << "no window; output:\n" << game_->Output();
        ASSERT_TRUE(WaitFor(30, [&] { return zprobe::ShowsMenu(Look()); })) << "no menu; output:\n" << game_->Output();
        zprobe::Sleep(0.8);
    }
    Picture Look() { return zprobe::Look(screen_, win_); }

    // F1, and the help page once it has settled.
    Picture Help() {
        EXPECT_TRUE(zprobe::PressUntil(screen_, win_, "F1", ShowsPage)) << "F1 did not open the help page";
        zprobe::Sleep(0.5);
        return Look();
    }
    void Close() {
        screen_.Close(win_);
        ASSERT_TRUE(game_->Wait(15)) << "still running after the close button";
        EXPECT_EQ(game_->ExitCode(), 0) << game_->Output();
        game_.reset();
    }
    // The help page of a program started with `env`.
    Picture HelpOf(const std::string& name, const std::vector<std::string>& env) {
        Launch(name, env);
        Picture p = Help();
        Close();
        return p;
    }
};

TEST_F(LanguageEndToEnd, HelpPageInTheEnvironmentsLanguage) {
    const Picture english = HelpOf("english", Locale("C.UTF-8"));
    if (HasFatalFailure()) return;
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {{"de_DE.UTF-8", "de"}, {"ru_RU.UTF-8", "ru"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const Picture byEnvironment = HelpOf(std::string("env-") + c.language, Locale(c.locale));
        if (HasFatalFailure()) return;
        // The same page when the player chose the language in the game, the
        // environment saying English.
        zprobe::WriteFile(folder_.File(".gorvansettings"), std::string("difficulty=2\nlanguage=") + c.language + "\n");
        const Picture bySetting = HelpOf(std::string("setting-") + c.language, Locale("C.UTF-8"));
        if (HasFatalFailure()) return;
        ASSERT_EQ(std::remove(folder_.File(".gorvansettings").c_str()), 0);
        EXPECT_LT(Differences(byEnvironment, bySetting), byEnvironment.width * byEnvironment.height / 200)
            << "the page of the environment's language is the page of the chosen one";
        EXPECT_GT(Differences(byEnvironment, english), english.width * english.height / 50)
            << "not the English page";
    }
}

TEST_F(LanguageEndToEnd, TheGlobesChoiceIsKeptForTheNextStart) {
    Launch("choose", Locale("C.UTF-8"));
    if (HasFatalFailure()) return;
    const Picture english = Help();
    ASSERT_TRUE(zprobe::PressUntil(screen_, win_, "Escape", [](const Picture& p) { return !ShowsPage(p); }));
    // The globe above the help button, (32, 392) in the menu's 360 by 480.
    ASSERT_TRUE(WaitFor(10, [&] {
        zprobe::Click(win_, Px(32), Px(392), 0.1);
        zprobe::Sleep(0.5);
        return ShowsPage(Look());
    })) << "the globe did not open the language page";
    // The list: the system's language, English, Čeština, Deutsch ...; the
    // keys start on the one in use.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(zprobe::PressIn(win_, "Down", 0.1));
        zprobe::Sleep(0.3);
    }
    ASSERT_TRUE(zprobe::PressIn(win_, "Return", 0.1));
    ASSERT_TRUE(WaitFor(5, [&] { return !ShowsPage(Look()); })) << "Enter did not choose and close";
    const Picture german = Help();
    EXPECT_GT(Differences(german, english), english.width * english.height / 50) << "the page changed language at once";
    Close();
    if (HasFatalFailure()) return;
    EXPECT_NE(zprobe::ReadFile(folder_.File(".gorvansettings")).find("language=de\n"), std::string::npos)
        << zprobe::ReadFile(folder_.File(".gorvansettings"));

    Launch("again", Locale("C.UTF-8"));
    if (HasFatalFailure()) return;
    const Picture again = Help();
    EXPECT_LT(Differences(again, german), german.width * german.height / 200) << "German again after the restart";
    Close();
}

}  // namespace
