// The installed game: installed with `cmake --install` into a fresh prefix,
// and unpacked from the Debian package into a fresh root, then started from
// an unrelated folder with its own HOME under the X display. Checked from
// outside: the window's pictures, the state file in the data home, the start
// folder left untouched, full screen on F11; and, without a window, the
// command line, the missing-data message and the installed desktop files.
#include "tests/game/x11_probe.h"
#include "tests/game/text_helpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#ifndef ZORBEL_EXE
#error "ZORBEL_EXE must name the zorbel executable"
#endif

namespace fs = std::filesystem;

namespace {

using zprobe::Picture;

// A fresh temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/zorbel-install-XXXXXX";
        if (char* made = mkdtemp(pattern)) path_ = made;
    }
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

// The 480 by 640 window shows 360 by 480 virtual pixels.
int Px(float virtualPixels) { return static_cast<int>(virtualPixels * 4.0f / 3.0f + 0.5f); }

// The title menu: blue in the top left corner and the translucent side
// panel between the two score lists.
bool ShowsMenu(const Picture& p) {
    return p.Near(Px(3), Px(3), {0, 0, 80}, 6) && p.Near(Px(224), Px(235), {0, 0, 48}, 8);
}
// The game screen: the history strip's colour at its left end.
bool ShowsGame(const Picture& p) { return p.Near(Px(8), Px(262), {140, 140, 100}, 8); }
// The pause panel's orange body over the strip's left end.
bool ShowsPause(const Picture& p) {
    zprobe::Rgb c = p.At(Px(60), Px(250));
    return c.r > 170 && c.g > 90 && c.g < 170 && c.b < 80;
}

Picture Look(zprobe::Screen& screen, unsigned long win) {
    screen.Raise(win);
    zprobe::Sleep(0.05);
    return screen.Grab(win);
}

bool PressUntil(zprobe::Screen& screen, unsigned long win, const std::string& key,
                const std::function<bool(const Picture&)>& effect) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        screen.Raise(win);
        if (!zprobe::PressIn(win, key, 0.15)) return false;
        if (WaitFor(3, [&] { return effect(Look(screen, win)); })) return true;
    }
    return false;
}

// The state text after one game quit at the default difficulty (2) before
// any guess: settings with the game count, then an empty first block, the
// second block's best and last score 0 and its checksum (4 x best + 4 x
// last = 0), an empty third block.
std::string StateAfterOneQuitGame() {
    using texts::Repeat;
    return "0|0|0|0|0|1|0|0|0|0|64|64|10|" + Repeat("0|", 12) + "1469|" + Repeat("0|", 9) +
           Repeat("0|", 21) + "0|0|" + Repeat("0|", 18) + "0|" + Repeat("0|", 21);
}

bool IsEmptyFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec) && fs::directory_iterator(path, ec) == fs::directory_iterator();
}

// Starts the installed executable from an empty start folder with the given
// environment, shows the menu, switches to full screen and back, quits one
// game from the pause menu, and starts it again to see the scores loaded.
// `stateFile` is where the scores must land; `stateFolder` must be created
// owner-only.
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

        // Enter starts a game; the pause menu's quit button (84, 152) ends it.
        ASSERT_TRUE(zprobe::Xdo("mousemove --window " + std::to_string(win) + " 5 5"));
        ASSERT_TRUE(PressUntil(screen, win, "Return", ShowsGame)) << "Enter did not start a game";
        ASSERT_TRUE(PressUntil(screen, win, "Escape", ShowsPause)) << "Escape did not open the pause menu";
        zprobe::Sleep(0.5);
        screen.Raise(win);
        ASSERT_TRUE(zprobe::Click(win, Px(84), Px(152), 0.12));
        std::string state;
        ASSERT_TRUE(WaitFor(15, [&] {
            state = zprobe::ReadFile(stateFile);
            return !state.empty();
        })) << "no state file in " << stateFolder << "; output:\n" << game.Output();
        zprobe::Sleep(0.2);
        EXPECT_EQ(zprobe::ReadFile(stateFile), StateAfterOneQuitGame());
        struct stat st;
        ASSERT_EQ(stat(stateFolder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << "the scores' folder is the owner's alone";

        screen.Close(win);
        ASSERT_TRUE(game.Wait(15)) << "still running after the close button";
        EXPECT_EQ(game.ExitCode(), 0) << game.Output();
    }
    EXPECT_TRUE(IsEmptyFolder(start)) << "the start folder was written to";

    // A restart reads the scores back from the data home.
    {
        zprobe::Process game(exe, start, fullEnv, tmp.File("second.txt"));
        unsigned long win = screen.FindWindow(game.Pid(), 30);
        ASSERT_NE(win, 0ul) << "no window on restart; output:\n" << game.Output();
        screen.Move(win, 1100, 0);
        EXPECT_TRUE(WaitFor(20, [&] { return Contains(game.Output(), "Highscore 2 Loaded"); }))
            << game.Output();
        EXPECT_TRUE(WaitFor(30, [&] { return ShowsMenu(Look(screen, win)); })) << "menu after restart";
        screen.Close(win);
        ASSERT_TRUE(game.Wait(15)) << "still running after the close button";
        EXPECT_EQ(game.ExitCode(), 0) << game.Output();
    }
    EXPECT_TRUE(IsEmptyFolder(start)) << "the start folder was written to";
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

    // `cmake --install` of the build into tmp/prefix.
    std::string InstallPrefix() {
        std::string prefix = tmp_.File("prefix");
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
