// The installed game: installed with `cmake --install` into a fresh prefix,
// and unpacked from the Debian package into a fresh root, then started from
// an unrelated folder with its own HOME under the X display. Checked from
// outside: the window's pictures, a won game's score in the state file in
// the data home and in the best list after a restart, the start folder left
// untouched, full screen on F11, a prefix under a folder name that is not
// UTF-8; and, without a window, the command line, the start-up problems'
// messages and the installed desktop files.
#include "tests/game/code_player.h"
#include "tests/game/x11_probe.h"
#include "tests/game/text_helpers.h"
#include "tests/scratch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using zprobe::Px;
using zprobe::ShowsMenu;

using zprobe::Picture;

// A fresh folder in the test's scratch space, removed with everything in
// it at the end.
class TempDir {
public:
    TempDir() : path_(scratch::NewDir("install")) {}
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs a shell command; its exit status, its standard output and error.
struct Result {
    int status = -1;
    std::string out, err;
};

Result Shell(const TempDir& scratch, const std::string& command) {
    static int n = 0;
    std::string out = scratch.File("out" + std::to_string(++n)), err = scratch.File("err" + std::to_string(n));
    std::string line = "(" + command + ") >" + Quote(out) + " 2>" + Quote(err) + " </dev/null";
    int raw = std::system(line.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = zprobe::ReadFile(out);
    r.err = zprobe::ReadFile(err);
    return r;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using zprobe::WaitFor;

// The sound button, a picture from common/icons tinted (50, 250, 50) (about
// (45, 224, 47) on the screen), shows: the pictures were loaded.
bool ShowsSoundButton(const Picture& p) {
    int x = 0, y = 0;
    return zprobe::SoundButtonPixels(p, &x, &y) >= 20;
}

using zprobe::Look;

bool IsEmptyFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec) && fs::directory_iterator(path, ec) == fs::directory_iterator();
}

// The state text holding one won game of difficulty 1 scoring `score`, from
// the file's rules: 25 settings (sound on, 10 and 11 at 64, 12 at 10) and
// their checksum (sum of index x value: 5 + 640 + 704 + 120 = 1469), 8 badge
// words and their sum, then per difficulty ten pairs of best and recent
// score and a checksum weighting best score i by i + 4 and recent score i by
// i + 3 (the one game is best 0 and recent 0 of difficulty 1: 4s + 3s).
std::string StateWithOneWin(int score, const std::vector<std::string>& badges) {
    using texts::Repeat;
    std::string text = "0|0|0|0|0|1|0|0|0|0|64|64|10|" + Repeat("0|", 12) + "1469|";
    long sum = 0;
    for (const std::string& b : badges) {
        text += b + "|";
        sum += std::atol(b.c_str());
    }
    text += std::to_string(int32_t(uint32_t(sum))) + "|";
    const std::string s = std::to_string(score);
    text += s + "|" + s + "|" + Repeat("0|", 18) + std::to_string(7 * score) + "|";
    return text + Repeat("0|", 21) + Repeat("0|", 21);
}

// The best list of the title menu: the right-hand panel from its heading to
// the middle of the window, where the list of last scores starts.
std::vector<uint32_t> BestList(const Picture& p) {
    std::vector<uint32_t> out;
    for (int y = Px(50); y < Px(250); ++y)
        for (int x = Px(224); x < p.width; ++x) out.push_back(p.pixels[static_cast<size_t>(y) * p.width + x]);
    return out;
}

// The best list once it has stopped changing (the menu slides in).
std::vector<uint32_t> StableBestList(zprobe::Screen& screen, unsigned long win) {
    std::vector<uint32_t> last, now;
    WaitFor(10, [&] {
        last.swap(now);
        now = BestList(Look(screen, win));
        return now == last;
    });
    return now;
}

// Difficulty 1 chosen on the title menu: Up from the default 2.
void ChooseDifficultyOne(zprobe::Screen& screen, unsigned long win) {
    EXPECT_TRUE(zplay::Player(screen, win).Press("Up", [](const Picture&) { return true; }, 0.3));
}

// Starts the installed executable from an empty start folder with the given
// environment, shows the menu, switches to full screen and back, wins a game
// of difficulty 1 with the keys, and starts it again: the title menu opens on
// that difficulty, its best list showing the score. `stateFolder` is where
// the scores must land, created owner-only; `tmp` gets the outputs.
void PlayInstalled(const std::string& exe, const TempDir& tmp, const std::vector<std::string>& env,
                   const std::string& stateFolder) {
    zprobe::Screen screen;
    ASSERT_TRUE(screen.Ok()) << screen.Error();
    const std::string start = tmp.File("start");
    fs::create_directories(start);
    std::ofstream(tmp.File("alsoft.conf")) << "drivers=wave\n\n[wave]\nfile=" << tmp.File("sound.wav") << "\n";
    std::vector<std::string> fullEnv = env;
    fullEnv.push_back("ALSOFT_CONF=" + tmp.File("alsoft.conf"));
    const std::string stateFile = stateFolder + "/.gorvanstate";

    int score = -1;
    std::vector<std::string> fields;
    {
        zprobe::Process game(exe, start, fullEnv, tmp.File("first.txt"));
        unsigned long win = screen.FindWindow(game.Pid(), 30);
        ASSERT_NE(win, 0ul) << "no window; output:\n" << game.Output();
        screen.Move(win, 1100, 0);
        ASSERT_TRUE(WaitFor(30, [&] { return ShowsMenu(Look(screen, win)); }))
            << "menu never appeared; output:\n" << game.Output();

        // F11: the whole 1600 by 1200 screen, and back to the window's size.
        int w = 0, h = 0;
        ASSERT_TRUE(zprobe::PressIn(win, "F11", 0.1));
        EXPECT_TRUE(WaitFor(5, [&] { return screen.Size(win, &w, &h) && w == 1600 && h == 1200; }))
            << "full screen is " << w << " x " << h;
        ASSERT_TRUE(zprobe::PressIn(win, "F11", 0.1));
        EXPECT_TRUE(WaitFor(5, [&] { return screen.Size(win, &w, &h) && w == 480 && h == 640; }))
            << "back from full screen at " << w << " x " << h;
        screen.Move(win, 1100, 0);
        ASSERT_TRUE(WaitFor(10, [&] { return ShowsMenu(Look(screen, win)); })) << "menu after F11";
        EXPECT_FALSE(fs::exists(stateFile)) << "nothing saves before a game ends";

        // A game of difficulty 1 won: (17 - guesses used) squared.
        ASSERT_TRUE(zprobe::Xdo("mousemove --window " + std::to_string(win) + " 5 5"));
        const int guesses = zplay::Player(screen, win).WinGame(false);
        ASSERT_GT(guesses, 0) << game.Output();
        score = (17 - guesses) * (17 - guesses);
        ASSERT_TRUE(WaitFor(20, [&] { return ShowsMenu(Look(screen, win)); })) << "menu did not return";
        ASSERT_TRUE(WaitFor(15, [&] {
            fields = texts::Fields(zprobe::ReadFile(stateFile));
            return fields.size() >= 56 && fields[35] == std::to_string(score);
        })) << "no score " << score << " in " << stateFolder << ": " << zprobe::ReadFile(stateFile) << "\noutput:\n"
            << game.Output();
        struct stat st;
        ASSERT_EQ(stat(stateFolder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << "the scores' folder is the owner's alone";

        screen.Close(win);
        ASSERT_TRUE(game.Wait(15)) << "still running after the close button";
        EXPECT_EQ(game.ExitCode(), 0) << game.Output();
    }
    EXPECT_TRUE(IsEmptyFolder(start)) << "the start folder was written to";
    // The whole file, badges as the game gave them.
    ASSERT_GE(fields.size(), 35u);
    const std::string state = zprobe::ReadFile(stateFile);
    EXPECT_EQ(state, StateWithOneWin(score, std::vector<std::string>(fields.begin() + 26, fields.begin() + 34)));

    // What the best list of difficulty 1 looks like holding that one score:
    // the same game started on a state file written by hand.
    const std::string reference = tmp.File("reference");
    fs::create_directories(reference + "/zorbel");
    std::ofstream(reference + "/zorbel/.gorvanstate") << StateWithOneWin(score, std::vector<std::string>(8, "0"));
    std::vector<std::string> refEnv;
    for (const std::string& e : fullEnv)
        if (e.compare(0, 14, "XDG_DATA_HOME=") != 0) refEnv.push_back(e);
    refEnv.push_back("XDG_DATA_HOME=" + reference);
    std::vector<uint32_t> expected, empty;
    {
        zprobe::Process game(exe, start, refEnv, tmp.File("reference.txt"));
        unsigned long win = screen.FindWindow(game.Pid(), 30);
        ASSERT_NE(win, 0ul) << "no window for the reference; output:\n" << game.Output();
        screen.Move(win, 1100, 0);
        ASSERT_TRUE(WaitFor(30, [&] { return ShowsMenu(Look(screen, win)); })) << game.Output();
        // Difficulty 2 has no scores: the empty list.
        empty = StableBestList(screen, win);
        ChooseDifficultyOne(screen, win);
        EXPECT_TRUE(WaitFor(10, [&] {
            expected = StableBestList(screen, win);
            return expected != empty;
        })) << "a list holding " << score << " looks empty";
        screen.Close(win);
        ASSERT_TRUE(game.Wait(15)) << "still running after the close button";
    }

    // A restart reads the score back from the data home and shows it.
    {
        zprobe::Process game(exe, start, fullEnv, tmp.File("second.txt"));
        unsigned long win = screen.FindWindow(game.Pid(), 30);
        ASSERT_NE(win, 0ul) << "no window on restart; output:\n" << game.Output();
        screen.Move(win, 1100, 0);
        ASSERT_TRUE(WaitFor(30, [&] { return ShowsMenu(Look(screen, win)); })) << "menu after restart";
        // The menu opens on difficulty 1, the one last played.
        EXPECT_TRUE(WaitFor(10, [&] { return StableBestList(screen, win) == expected; }))
            << "the best list of difficulty 1 does not show " << score;
        screen.Close(win);
        ASSERT_TRUE(game.Wait(15)) << "still running after the close button";
        EXPECT_EQ(game.ExitCode(), 0) << game.Output();
    }
    EXPECT_TRUE(IsEmptyFolder(start)) << "the start folder was written to";
    EXPECT_EQ(zprobe::ReadFile(stateFile), state) << "a restart without a game changes no score";
}

// PNG width and height from the IHDR chunk; false when it is not a PNG.
bool PngSize(const std::string& path, int* width, int* height) {
    std::string b = zprobe::ReadFile(path);
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](size_t i) {
        return int((unsigned char)b[i] << 24 | (unsigned char)b[i + 1] << 16 | (unsigned char)b[i + 2] << 8 |
                   (unsigned char)b[i + 3]);
    };
    *width = be32(16);
    *height = be32(20);
    return true;
}

const char kAppId[] = "example.quillon_games.zorbel";

class Installed : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(tmp_.Path().empty()) << "no temporary folder"; }

    // `cmake --install` of the build into tmp/<name>.
    std::string InstallPrefix(const std::string& name = "prefix") {
        std::string prefix = tmp_.File(name);
        Result r = Shell(tmp_, Quote(ZORBEL_CMAKE) + " --install " + Quote(ZORBEL_BUILD_DIR) + " --prefix " + Quote(prefix));
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        return prefix;
    }

    TempDir tmp_;
};

TEST_F(Installed, CommandLine) {
    struct Case {
        std::string args;
        int status;
        std::string out, err;  // expected parts; "" means the stream is empty
    } cases[] = {
        {"--help", 0, "Usage: zorbel [--help | --version]", ""},
        {"--version", 0, "zorbel " ZORBEL_VERSION "\n", ""},
        {"--fullscreen", 2, "", "Usage: zorbel"},
        {"-h", 2, "", "unrecognised argument '-h'"},
        {"--help --version", 2, "", "Usage: zorbel"},
        {"--version extra", 2, "", "unrecognised argument 'extra'"},
    };
    for (const Case& c : cases) {
        // No display: the command line is answered before any window opens.
        Result r = Shell(tmp_, "cd " + Quote(tmp_.Path()) + " && env -u DISPLAY " + Quote(ZORBEL_EXE) + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out << r.err;
        if (c.out.empty())
            EXPECT_EQ(r.out, "") << c.args;
        else
            EXPECT_TRUE(Contains(r.out, c.out)) << c.args << ": " << r.out;
        if (c.err.empty())
            EXPECT_EQ(r.err, "") << c.args;
        else
            EXPECT_TRUE(Contains(r.err, c.err)) << c.args << ": " << r.err;
    }
}

TEST_F(Installed, NoDataFolderAnywhere) {
    // The executable alone in prefix/bin: no ./data in the start folder, no
    // prefix/share/zorbel/data.
    const std::string bin = tmp_.File("lonely/bin"), start = tmp_.File("start");
    fs::create_directories(bin);
    fs::create_directories(start);
    fs::copy_file(ZORBEL_EXE, bin + "/zorbel");
    fs::permissions(bin + "/zorbel", fs::perms::owner_all);
    Result r = Shell(tmp_, "cd " + Quote(start) + " && HOME=" + Quote(tmp_.File("home")) + " " + Quote(bin + "/zorbel"));
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(Contains(r.err, "cannot find the game's data folder")) << r.err;
    EXPECT_TRUE(Contains(r.err, start + "/data\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, tmp_.File("lonely/share/zorbel/data") + "\n")) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(IsEmptyFolder(start));
    EXPECT_FALSE(fs::exists(tmp_.File("home")));
}

// Problems that stop the game before it opens its window, named on standard
// error with exit code 1 and nothing on standard output. All but the
// display's own are found before the display is looked for, so they run
// without one.
TEST_F(Installed, StartUpProblemsAreNamed) {
    const std::string prefix = InstallPrefix();
    const std::string start = tmp_.File("start"), file = tmp_.File("a-file");
    fs::create_directories(start);
    std::ofstream(file) << "x";
    // A prefix whose data lacks the common pictures.
    Result cp = Shell(tmp_, "cp -a " + Quote(prefix) + " " + Quote(tmp_.File("partial")) + " && rm -r " +
                                Quote(tmp_.File("partial/share/zorbel/data/common")));
    ASSERT_EQ(cp.status, 0) << cp.err;
    // An executable with no installed data, started from a folder whose
    // "data" holds only the default font.
    const std::string lonely = tmp_.File("lonely/bin/zorbel"), fontOnly = tmp_.File("font-only");
    fs::create_directories(tmp_.File("lonely/bin"));
    fs::create_directories(fontOnly + "/data");
    fs::copy_file(prefix + "/bin/zorbel", lonely);
    fs::copy_file(prefix + "/share/zorbel/data/vexa_font.png", fontOnly + "/data/vexa_font.png");

    const std::string home = "HOME=" + Quote(tmp_.File("home")) + " ";
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY ";
    struct Case {
        std::string name, command;
        std::vector<std::string> err;  // expected parts of standard error
    } cases[] = {
        {"no display", noDisplay + home + Quote(prefix + "/bin/zorbel"),
         {"zorbel: no display could be opened: ", "The DISPLAY environment variable is missing",
          "(DISPLAY is not set, WAYLAND_DISPLAY is not set)\n"}},
        {"a display nobody serves", "env -u WAYLAND_DISPLAY DISPLAY=:4097 " + home + Quote(prefix + "/bin/zorbel"),
         {"zorbel: no display could be opened: ", "Failed to open display :4097",
          "(DISPLAY is ':4097', WAYLAND_DISPLAY is not set)\n"}},
        {"XDG_DATA_HOME a file", noDisplay + home + "XDG_DATA_HOME=" + Quote(file) + " " + Quote(prefix + "/bin/zorbel"),
         {"zorbel: cannot make the folder for the scores, " + file + "/zorbel: " + file + ": Not a directory\n"}},
        {"installed data without common/", noDisplay + home + Quote(tmp_.File("partial/bin/zorbel")),
         {"zorbel: cannot find the game's data folder. Looked in:\n", start + "/data\n",
          "  " + tmp_.File("partial/share/zorbel/data") + ", which lacks common/\n"}},
        {"a start folder holding only the font", "env -C " + Quote(fontOnly) + " -u DISPLAY -u WAYLAND_DISPLAY " + home + Quote(lonely),
         {"  " + fontOnly + "/data, which lacks common/, fonts/, logo.png, pegs.png, body.png, hat.png, top.png, "
                            "pants.png, shoes.png\n",
          "  " + tmp_.File("lonely/share/zorbel/data") + "\n"}},
    };
    for (const Case& c : cases) {
        // A game that opened its window after all is stopped after a while.
        Result r = Shell(tmp_, "cd " + Quote(start) + " && timeout 30 " + c.command);
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.name;
        for (const std::string& part : c.err) EXPECT_TRUE(Contains(r.err, part)) << c.name << ": " << r.err;
    }
    EXPECT_TRUE(IsEmptyFolder(start));
    EXPECT_FALSE(fs::exists(tmp_.File("home"))) << "nothing was made for the scores";
}

// A prefix and a data home under a Latin-1 folder name (bytes that are not
// UTF-8): the game finds and loads its files, shows the menu, and saves on
// close into the data home.
TEST_F(Installed, PlaysUnderAFolderNameThatIsNotUtf8) {
    const std::string prefix = InstallPrefix("caf\xe9/prefix");
    const std::string start = tmp_.File("start"), xdg = tmp_.File("caf\xe9/data home");
    fs::create_directories(start);
    std::ofstream(tmp_.File("alsoft.conf")) << "drivers=wave\n\n[wave]\nfile=" << tmp_.File("sound.wav") << "\n";
    zprobe::Screen screen;
    ASSERT_TRUE(screen.Ok()) << screen.Error();
    zprobe::Process game(prefix + "/bin/zorbel", start,
                         {"HOME=" + tmp_.File("home"), "XDG_DATA_HOME=" + xdg, "ALSOFT_CONF=" + tmp_.File("alsoft.conf")},
                         tmp_.File("latin1.txt"));
    unsigned long win = screen.FindWindow(game.Pid(), 30);
    ASSERT_NE(win, 0ul) << "no window; output:\n" << game.Output();
    screen.Move(win, 1100, 0);
    EXPECT_TRUE(WaitFor(30, [&] { return ShowsMenu(Look(screen, win)); })) << "no menu; output:\n" << game.Output();
    EXPECT_TRUE(WaitFor(10, [&] { return ShowsSoundButton(Look(screen, win)); })) << "no pictures loaded";
    screen.Close(win);
    ASSERT_TRUE(game.Wait(15)) << "still running after the close button";
    EXPECT_EQ(game.ExitCode(), 0) << game.Output();
    EXPECT_FALSE(Contains(game.Output(), "Invalid UTF-8!")) << game.Output();
    const std::string state = zprobe::ReadFile(xdg + "/zorbel/.gorvanstate");
    EXPECT_EQ(std::count(state.begin(), state.end(), '|'), 98) << "saved on close: " << state;
}

TEST_F(Installed, DesktopFilesIconsAndManualPage) {
    const std::string prefix = InstallPrefix();
    const std::string desktop = prefix + "/share/applications/" + kAppId + ".desktop";
    const std::string metainfo = prefix + "/share/metainfo/" + kAppId + ".metainfo.xml";
    Result d = Shell(tmp_, "desktop-file-validate " + Quote(desktop));
    EXPECT_EQ(d.status, 0) << d.out << d.err;
    EXPECT_EQ(d.out + d.err, "") << "warnings from desktop-file-validate";
    std::string entry = zprobe::ReadFile(desktop);
    EXPECT_TRUE(Contains(entry, "\nCategories=Game;LogicGame;\n")) << entry;
    EXPECT_TRUE(Contains(entry, "\nExec=zorbel\n")) << entry;
    EXPECT_TRUE(Contains(entry, "\nIcon=zorbel\n")) << entry;

    Result a = Shell(tmp_, "appstreamcli validate --no-net " + Quote(metainfo));
    EXPECT_EQ(a.status, 0) << a.out << a.err;
    std::string meta = zprobe::ReadFile(metainfo);
    EXPECT_TRUE(Contains(meta, "<description>")) << meta;
    EXPECT_TRUE(Contains(meta, "<screenshot type=\"default\">")) << meta;
    EXPECT_TRUE(Contains(meta, "<release version=\"" ZORBEL_VERSION "\"")) << meta;

    // The translations: each language's catalogue where gettext's layout
    // puts it, and the entry's and the description's texts in it (the
    // German and Russian ones as their translation files have them).
    for (const char* lang : {"cs", "de", "es", "fr", "it", "nl", "pl", "pt_BR", "ru", "tr", "uk"}) {
        EXPECT_GT(zprobe::FileSize(prefix + "/share/locale/" + lang + "/LC_MESSAGES/zorbel.mo"), 1000) << lang;
        EXPECT_TRUE(Contains(entry, std::string("\nComment[") + lang + "]=")) << lang << "\n" << entry;
        EXPECT_TRUE(Contains(meta, std::string("<summary xml:lang=\"") + lang + "\">")) << lang;
    }
    EXPECT_TRUE(Contains(entry, "\nComment[de]=Finde den geheimen Code aus vier Stiften\n")) << entry;
    EXPECT_TRUE(Contains(entry, "\nGenericName[ru]=")) << entry;

    for (int size : {48, 128, 256}) {
        std::string n = std::to_string(size);
        int w = 0, h = 0;
        ASSERT_TRUE(PngSize(prefix + "/share/icons/hicolor/" + n + "x" + n + "/apps/zorbel.png", &w, &h)) << n;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }

    Result m = Shell(tmp_, "man -l --warnings=w " + Quote(prefix + "/share/man/man6/zorbel.6.gz") + " | col -b");
    EXPECT_EQ(m.status, 0) << m.err;
    EXPECT_EQ(m.err, "") << "manual page warnings";
    EXPECT_TRUE(Contains(m.out, "--version")) << m.out;
    EXPECT_TRUE(Contains(m.out, "XDG_DATA_HOME")) << m.out;

    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/zorbel/data/fonts/editundo.png"));
    EXPECT_FALSE(fs::exists(prefix + "/share/zorbel/data/.zorbel-data-stamp"));
}

TEST_F(Installed, PlaysFromAPrefixWithScoresInTheDataHome) {
    const std::string prefix = InstallPrefix();
    const std::string home = tmp_.File("home"), xdg = tmp_.File("home/xdg-data");
    PlayInstalled(prefix + "/bin/zorbel", tmp_, {"HOME=" + home, "XDG_DATA_HOME=" + xdg}, xdg + "/zorbel");
}

TEST_F(Installed, PlaysFromTheUnpackedDebianPackage) {
    const std::string out = tmp_.File("package"), root = tmp_.File("root");
    Result p = Shell(tmp_, Quote(ZORBEL_CPACK) + " -G DEB --config " + Quote(std::string(ZORBEL_BUILD_DIR) + "/CPackConfig.cmake") +
                             " -B " + Quote(out));
    ASSERT_EQ(p.status, 0) << p.out << p.err;
    const std::string deb = out + "/zorbel_" ZORBEL_VERSION "_amd64.deb";
    ASSERT_TRUE(fs::is_regular_file(deb)) << p.out;

    Result info = Shell(tmp_, "dpkg-deb -f " + Quote(deb) + " Package Section Depends Description");
    EXPECT_TRUE(Contains(info.out, "Section: games\n")) << info.out;
    EXPECT_TRUE(Contains(info.out, "libglfw3")) << "library dependencies computed: " << info.out;
    EXPECT_TRUE(Contains(info.out, "libopenal1")) << info.out;
    // lintian leaves a cache file in the temporary folder: this test's own.
    Result lint = Shell(tmp_, "TMPDIR=" + Quote(tmp_.Path()) + " lintian --fail-on error " + Quote(deb));
    EXPECT_EQ(lint.status, 0) << lint.out << lint.err;
    EXPECT_FALSE(Contains(lint.out, "E: ")) << lint.out;

    Result x = Shell(tmp_, "dpkg-deb -x " + Quote(deb) + " " + Quote(root));
    ASSERT_EQ(x.status, 0) << x.err;
    EXPECT_TRUE(fs::is_regular_file(root + "/usr/share/doc/zorbel/copyright"));
    // No XDG_DATA_HOME: the scores go to ~/.local/share/zorbel.
    const std::string home = tmp_.File("home");
    PlayInstalled(root + "/usr/games/zorbel", tmp_, {"HOME=" + home, "XDG_DATA_HOME="},
                  home + "/.local/share/zorbel");
}

}  // namespace
