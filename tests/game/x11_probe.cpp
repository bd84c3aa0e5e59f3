/*
 * Runs the game as a child process and watches it from outside, through the X server, xdotool and
 * the wave file its sound goes to. A GameFolder makes the working folder. StartProgram writes the
 * folder's OpenAL configuration, starts a Process with the extra environment, and asks a Screen
 * for the window whose _NET_WM_PID is the child's pid. Screen opens whatever DISPLAY names when it
 * is built, so a PrivateDisplay, which points DISPLAY at its own Xvfb, has to exist before the
 * Screen. Grabbed Pictures are judged by colour checks at scaled points. ReadWave, PeakBetween and
 * BurstsBetween turn the captured sound into numbers, and every wait polls the monotonic clock.
 */
#include "tests/game/x11_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "tests/scratch.h"

// The current environment, which Process copies into the child after dropping the entries the
// caller replaces.
extern char** environ;

namespace zprobe {

// The monotonic clock, so a change of wall time never moves a deadline; for example 5 s and
// 250,000,000 ns give 5.25.
double Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

void Sleep(double seconds) {
    if (seconds <= 0) return;
    timespec ts;
    // Splits the seconds, so 0.05 gives tv_sec 0 and tv_nsec 50,000,000.
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - ts.tv_sec) * 1e9);
    // On a signal, nanosleep writes the time still left back into ts, so the loop sleeps only the
    // rest instead of starting over.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

bool WaitFor(double seconds, const std::function<bool()>& done) {
    const double end = Now() + seconds;
    while (Now() < end) {
        if (done()) return true;
        Sleep(0.05);
    }
    // One last ask after the deadline lets a condition that came true during the final sleep
    // count, and lets a time of 0 or less still ask once.
    return done();
}

Picture Look(Screen& screen, unsigned long window) {
    screen.Raise(window);
    // Gives the game a few frames to redraw what another window covered before the picture is
    // taken.
    Sleep(0.05);
    return screen.Grab(window);
}

bool PressUntil(Screen& screen, unsigned long window, const std::string& key,
                const std::function<bool(const Picture&)>& effect, double seconds) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        screen.Raise(window);
        // A failed xdotool run ends the tries at once; only a press whose effect did not show is
        // repeated.
        if (!PressIn(window, key, 0.15)) return false;
        // Each try takes fresh pictures until the effect shows or `seconds` pass, so three failed
        // tries take about three times (seconds + 0.15).
        if (WaitFor(seconds, [&] { return effect(Look(screen, window)); })) return true;
    }
    return false;
}

// Rounds to the nearest window pixel: at 4/3, 235 gives 313.83, so 313, and 3 gives 4.5, so 4.
int Px(float virtualPixels, float scale) { return static_cast<int>(virtualPixels * scale + 0.5f); }

bool ShowsMenuAt(const Picture& p, float scale, float panelX) {
    // Both points must match. A point outside the picture reads -1 in each channel, 81 and 49 away
    // from the wanted blues, so an empty picture is never taken for the menu.
    return p.Near(Px(3, scale), Px(3, scale), {0, 0, 80}, 6) && p.Near(Px(panelX, scale), Px(235, scale), {0, 0, 48}, 8);
}

bool ShowsMenu(const Picture& p) { return ShowsMenuAt(p, kStandardScale, 224); }

// A single point near the strip's left end; an empty picture's -1 channels are far from 140.
bool ShowsGameAt(const Picture& p, float scale) { return p.Near(Px(8, scale), Px(262, scale), {140, 140, 100}, 8); }

bool ShowsGame(const Picture& p) { return ShowsGameAt(p, kStandardScale); }

Started StartProgram(Screen& screen, const GameFolder& folder, const std::string& exe, const std::string& name,
                     int left, const std::vector<std::string>& env, const std::string& outputFile) {
    std::vector<std::string> entries = env;
    // The folder has one alsoft.conf, rewritten on each call to point at this program's NAME.wav.
    entries.push_back("ALSOFT_CONF=" + folder.WriteWaveConfig(folder.File(name + ".wav")));
    // The wave file writer cannot be paused and resumed: the device opens at
    // the start and keeps running while the game is silent, unless the
    // caller's entries say otherwise.
    bool alwaysOnGiven = false;
    // rfind(prefix, 0) == 0 is a prefix test. Only the caller's entries are searched, not the
    // inherited environment.
    for (const std::string& e : env) alwaysOnGiven = alwaysOnGiven || e.rfind("ZORBEL_AUDIO_ALWAYS_ON=", 0) == 0;
    if (!alwaysOnGiven) entries.push_back("ZORBEL_AUDIO_ALWAYS_ON=1");
    Started started;
    started.process = std::make_unique<Process>(exe, folder.Path(), entries,
                                                outputFile.empty() ? folder.File(name + ".txt") : outputFile);
    // Waits up to 30 s for a mapped window. On 0 the window is not moved, and the caller reads the
    // output file.
    started.window = screen.FindWindow(started.process->Pid(), 30);
    if (started.window) screen.Move(started.window, left, 0);
    return started;
}

// Only text ended by a bar becomes a field, so "a|b|c" gives {"a", "b"}, "||" gives two empty
// fields, and empty text gives none.
std::vector<std::string> StateFields(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t bar; (bar = text.find('|', at)) != std::string::npos; at = bar + 1)
        out.push_back(text.substr(at, bar - at));
    return out;
}

int SoundButtonPixels(const Picture& p, int* x, int* y) {
    long sx = 0, sy = 0, n = 0;
    for (int j = 0; j < p.height; ++j) {
        for (int i = 0; i < p.width; ++i) {
            const Rgb c = p.At(i, j);
            // Each channel must be within 15 of (45, 224, 47).
            if (std::abs(c.r - 45) <= 15 && std::abs(c.g - 224) <= 15 && std::abs(c.b - 47) <= 15) {
                sx += i;
                sy += j;
                ++n;
            }
        }
    }
    // The middle is the integer mean of the matching coordinates. With no match, *x and *y keep
    // their earlier values.
    if (n > 0) {
        *x = int(sx / n);
        *y = int(sy / n);
    }
    return int(n);
}

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    // Truncates the file. A failure to open or write is not reported.
    std::ofstream(path, std::ios::binary) << text;
}

long FileSize(const std::string& path) {
    struct stat st;
    // -1 when stat fails, for example because the file does not exist yet.
    if (stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

// ---- GameFolder ----

GameFolder::GameFolder(const std::string& dataDir) {
    path_ = scratch::NewDir("e2e");
    // A failed link is only printed. The test then fails later, when the game cannot find its
    // data.
    if (symlink(dataDir.c_str(), (path_ + "/data").c_str()) != 0) std::perror("symlink data");
    // The translations beside the data folder, as in the build folder.
    const std::string locale = dataDir.substr(0, dataDir.find_last_of('/') + 1) + "locale";
    if (symlink(locale.c_str(), (path_ + "/locale").c_str()) != 0) std::perror("symlink locale");
}

GameFolder::~GameFolder() {
    if (path_.empty()) return;
    // rm -rf removes the data and locale links themselves without following them into the folders
    // they name.
    std::string cmd = "rm -rf '" + path_ + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", path_.c_str());
}

std::string GameFolder::WriteWaveConfig(const std::string& wav) const {
    std::string conf = File("alsoft.conf");
    std::ofstream out(conf);
    // The wave backend writes to the file named in its [wave] section once "drivers=wave" selects
    // it.
    out << "drivers=wave\n\n[wave]\nfile=" << wav << "\n";
    return conf;
}

// ---- Process ----

Process::Process(const std::string& exe, const std::string& dir, const std::vector<std::string>& env,
                 const std::string& outputFile)
    : output_(outputFile) {
    std::vector<std::string> entries;
    // An inherited entry is dropped when it starts with an extra's "NAME=". Because the '=' is
    // included, FOO=1 replaces FOO but not FOOBAR.
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& extra : env) {
            std::string name = extra.substr(0, extra.find('=') + 1);
            if (entry.compare(0, name.size(), name) == 0) replaced = true;
        }
        if (!replaced) entries.push_back(entry);
    }
    // The extras come last, so each replaced name appears once, with the caller's value.
    for (const std::string& extra : env) entries.push_back(extra);
    std::vector<char*> envp;
    // envp points into the strings in entries, which stay alive through fork and execve.
    for (std::string& e : entries) envp.push_back(&e[0]);
    envp.push_back(nullptr);

    // Taken before fork, so StartTime is never later than the child's real start.
    start_ = Now();
    pid_ = fork();
    if (pid_ == 0) {
        // Standard output and error both go to the truncated output file. If it cannot be opened,
        // the child keeps the parent's.
        int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        // The distinct codes 120 for chdir and 121 for execve show in ExitCode which step failed.
        if (chdir(dir.c_str()) != 0) _exit(120);
        // The only argument is the program's own path.
        char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
        execve(exe.c_str(), argv, envp.data());
        _exit(121);
    }
}

Process::~Process() {
    if (pid_ > 0 && !done_) {
        // Kills and reaps within 5 s, so no unreaped child is left behind.
        kill(pid_, SIGKILL);
        Wait(5);
    }
}

bool Process::Running() {
    if (done_ || pid_ <= 0) return false;
    // Wait(0) makes one non-blocking check, and reaping there records the exit code and peak
    // memory.
    return !Wait(0);
}

bool Process::Wait(double timeoutSeconds) {
    if (done_) return true;
    if (pid_ <= 0) return false;
    double end = Now() + timeoutSeconds;
    for (;;) {
        int status = 0;
        struct rusage usage;
        // Polls without blocking every 10 ms until the deadline; a timeout of 0 checks once.
        pid_t r = wait4(pid_, &status, WNOHANG, &usage);
        if (r == pid_) {
            done_ = true;
            // On Linux ru_maxrss is in KiB.
            maxRssKiB_ = usage.ru_maxrss;
            // exit(-1) reads back as 255; a SIGKILL gives 128 + 9 = 137.
            if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
            else if (WIFSIGNALED(status)) exitCode_ = 128 + WTERMSIG(status);
            return true;
        }
        if (Now() >= end) return false;
        Sleep(0.01);
    }
}

// While running, reads the kernel's high-water mark of resident memory.
long Process::PeakKiB() {
    if (done_) return maxRssKiB_;
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        // For a line like "VmHWM:   12345 kB", atol skips the spaces and stops at the blank before
        // kB, giving 12345. The result is -1 when the file or line is missing.
        if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

std::string Process::Output() const { return ReadFile(output_); }

// ---- Picture ----

Rgb Picture::At(int x, int y) const {
    // An out-of-range read gives -1 in each channel, outside the 0 to 255 of any real pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    uint32_t p = pixels[static_cast<size_t>(y) * width + x];
    // Unpacks 0xRRGGBB.
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

bool Picture::Near(int x, int y, Rgb want, int tolerance) const {
    Rgb got = At(x, y);
    // The tolerance is inclusive and applies per channel: (2, 1, 85) is near (0, 0, 80) at 6 but
    // not at 4.
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

// ---- PrivateDisplay ----

PrivateDisplay::PrivateDisplay(int width, int height) {
    int fds[2];
    // The server writes its display number into this pipe.
    if (pipe(fds) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    // Width x height x depth, for example "1600x1200x24".
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = fork();
    if (pid_ == 0) {
        // The server writes its display number to descriptor 3. It never
        // resets between clients (-noreset), so a client that connects while
        // another disconnects is not refused, and its root window is black
        // (-br), as is any part of a window not yet drawn. It ends with the
        // test process, even one killed at its time limit.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        // -displayfd 3 names descriptor 3, so the write end is moved there unless pipe already
        // gave 3.
        if (fds[1] != 3) {
            dup2(fds[1], 3);
            close(fds[1]);
        }
        // The server's messages go to /dev/null instead of mixing into the test's output.
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            close(null);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               "-br", static_cast<char*>(nullptr));
        // Reached only when Xvfb cannot be run. The parent then reads end of file.
        _exit(127);
    }
    // The parent closes its write end so that read returns 0 once the server or the failed child
    // has gone; otherwise the loop would wait the whole ten seconds.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        error_ = std::string("fork: ") + std::strerror(errno);
        return;
    }
    // The number, ended by a newline, within ten seconds.
    std::string number;
    const double end = Now() + 10;
    // Non-blocking reads let the loop check its deadline between bytes. For example, "5\n" becomes
    // the name ":5".
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    while (Now() < end && (number.empty() || number.back() != '\n')) {
        char c;
        ssize_t n = read(fds[0], &c, 1);
        if (n == 1) number += c;
        else if (n == 0) break;  // the server ended
        else Sleep(0.01);
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n') {
        error_ = "Xvfb did not start (is it installed?)";
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        // With pid_ at -1 the destructor does nothing, and Ok() is false because name_ stays
        // empty.
        pid_ = -1;
        return;
    }
    number.pop_back();
    name_ = ":" + number;
    // The earlier DISPLAY is kept so the destructor can put it back.
    if (const char* previous = std::getenv("DISPLAY")) {
        hadPrevious_ = true;
        previous_ = previous;
    }
    // From here on, any Screen built in this process and any Process started from it (its
    // environment is copied from environ) use this server.
    setenv("DISPLAY", name_.c_str(), 1);
}

PrivateDisplay::~PrivateDisplay() {
    if (pid_ <= 0) return;
    // DISPLAY is restored before the server stops.
    if (hadPrevious_) setenv("DISPLAY", previous_.c_str(), 1);
    else unsetenv("DISPLAY");
    kill(pid_, SIGTERM);
    // Waits up to 500 × 10 ms = 5 s after SIGTERM before sending SIGKILL.
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        Sleep(0.01);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

// ---- Screen ----

namespace {
// Xlib's default handler ends the program on any protocol error, such as one about a window that
// closed between two requests. Returning 0 ignores the error, and the failing call reports it
// instead.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

Screen::Screen() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        error_ = "DISPLAY is not set: run the tests through scripts/with-xvfb.sh";
        return;
    }
    display_ = XOpenDisplay(name);
    if (!display_) error_ = std::string("cannot open X display ") + name;
    // The handler is process-wide and is set even when the open failed.
    XSetErrorHandler(IgnoreXErrors);
}

Screen::~Screen() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

unsigned long Screen::FindWindow(pid_t pid, double timeoutSeconds) {
    Display* d = static_cast<Display*>(display_);
    if (!d) return 0;
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    double end = Now() + timeoutSeconds;
    for (;;) {
        // Only direct children of the root are searched. Without a window manager, the game's
        // top-level window is one of them.
        Window root = DefaultRootWindow(d);
        Window parent, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree(d, root, &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !found; ++i) {
                Atom type;
                int format;
                unsigned long items, after;
                unsigned char* prop = nullptr;
                // Asks for one 32-bit item. Xlib returns format-32 data as an array of long, hence
                // the unsigned long read below.
                if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                       &after, &prop) == Success &&
                    prop) {
                    if (items == 1 && format == 32 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(prop)) == pid) {
                        XWindowAttributes attr;
                        // Only a mapped, viewable window counts, so FindWindow waits until the
                        // window can be grabbed.
                        if (XGetWindowAttributes(d, children[i], &attr) && attr.map_state == IsViewable) found = children[i];
                    }
                    XFree(prop);
                }
            }
            if (children) XFree(children);
        }
        if (found) return found;
        if (Now() >= end) return 0;
        Sleep(0.05);
    }
}

void Screen::Move(unsigned long window, int x, int y) {
    Display* d = static_cast<Display*>(display_);
    XMoveWindow(d, window, x, y);
    XRaiseWindow(d, window);
    // XSync waits until the server has handled the requests, so a following grab sees the window
    // moved.
    XSync(d, False);
}

void Screen::Raise(unsigned long window) {
    Display* d = static_cast<Display*>(display_);
    XRaiseWindow(d, window);
    XSync(d, False);
}

void Screen::Resize(unsigned long window, int width, int height) {
    Display* d = static_cast<Display*>(display_);
    XResizeWindow(d, window, width, height);
    XSync(d, False);
}

bool Screen::Size(unsigned long window, int* width, int* height) {
    Display* d = static_cast<Display*>(display_);
    XWindowAttributes attr;
    // false when the window no longer exists, since the error handler lets the call fail quietly.
    if (!XGetWindowAttributes(d, window, &attr)) return false;
    *width = attr.width;
    *height = attr.height;
    return true;
}

Picture Screen::Grab(unsigned long window) {
    Picture pic;
    Display* d = static_cast<Display*>(display_);
    int w = 0, h = 0;
    // On failure the Picture is 0 by 0, and At then reads -1 everywhere.
    if (!Size(window, &w, &h)) return pic;
    XImage* img = XGetImage(d, window, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!img) return pic;
    pic.width = w;
    pic.height = h;
    pic.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(img, x, y);
            // Shifts each masked channel down by the mask's trailing zeros: a red_mask of 0xFF0000
            // gives a shift of 16 and a value from 0 to 255.
            uint32_t r = (p & img->red_mask) >> __builtin_ctzl(img->red_mask);
            uint32_t g = (p & img->green_mask) >> __builtin_ctzl(img->green_mask);
            uint32_t b = (p & img->blue_mask) >> __builtin_ctzl(img->blue_mask);
            pic.pixels[static_cast<size_t>(y) * w + x] = (r << 16) | (g << 8) | b;
        }
    }
    XDestroyImage(img);
    return pic;
}

void Screen::Close(unsigned long window) {
    Display* d = static_cast<Display*>(display_);
    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    // The same WM_PROTOCOLS client message a window manager sends: WM_DELETE_WINDOW in l[0] and a
    // timestamp of CurrentTime in l[1]. With NoEventMask it goes to the client that created the
    // window.
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &ev);
    XSync(d, False);
}

// ---- input ----

bool Xdo(const std::string& args) {
    // Output is discarded; only the exit status decides success.
    std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

namespace {
std::string Seconds(double s) {
    char buf[32];
    // Three decimals, so 0.15 becomes "0.150".
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}
}  // namespace

// One xdotool run per action keeps other programs' input from slipping in
// between the pointer move (or focus) and the button (or key).
bool Click(unsigned long window, int x, int y, double holdSeconds) {
    // For example, Click(w, 10, 20, 0.1) runs "mousemove --window W 10 20 sleep 0.05 mousedown 1
    // sleep 0.100 mouseup 1". The coordinates are relative to the window.
    return Xdo("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y) +
               " sleep 0.05 mousedown 1 sleep " + Seconds(holdSeconds) + " mouseup 1");
}

bool Press(const std::string& key, double holdSeconds) {
    // The key goes to whatever window has the focus.
    return Xdo("keydown " + key + " sleep " + Seconds(holdSeconds) + " keyup " + key);
}

bool PressIn(unsigned long window, const std::string& key, double holdSeconds) {
    const std::string w = std::to_string(window);
    // Focusing again before the key comes up sends the release to the same window as the press.
    return Xdo("windowfocus " + w + " keydown " + key + " sleep " + Seconds(holdSeconds) + " windowfocus " + w +
               " keyup " + key);
}

// ---- wave files ----

namespace {
uint32_t U32(const std::string& s, size_t at) {
    // Little-endian. The top byte is widened to 32 bits before its shift by 24, so it never shifts
    // into the sign bit of int. For example, 44 AC 00 00 gives 44100.
    return static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8) |
           (static_cast<uint8_t>(s[at + 2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24);
}
uint16_t U16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8));
}
}  // namespace

bool ReadWave(const std::string& path, Wave* wave, std::string* error) {
    std::string bytes = ReadFile(path);
    // A RIFF file begins with "RIFF", a 4-byte size and "WAVE"; the chunks start at byte 12.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        *error = "not a RIFF WAVE file (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    size_t at = 12;
    int format = 0, bits = 0;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        std::string id = bytes.substr(at, 4);
        uint32_t size = U32(bytes, at + 4);
        size_t body = at + 8;
        // The fmt body holds the format tag, channels, rate, a byte rate (skipped), the block size
        // per frame and the bits per sample.
        if (id == "fmt " && body + 16 <= bytes.size()) {
            format = U16(bytes, body);
            wave->channels = U16(bytes, body + 2);
            wave->rate = static_cast<int>(U32(bytes, body + 4));
            wave->bytesPerFrame = U16(bytes, body + 12);
            bits = U16(bytes, body + 14);
            // For the extensible tag 0xFFFE, the real tag is the first two bytes of the subformat
            // at body + 24; 3 means IEEE float.
            if (format == 0xFFFE && size >= 40 && body + 26 <= bytes.size()) format = U16(bytes, body + 24);
            haveFormat = true;
        } else if (id == "data") {
            wave->dataOffset = static_cast<long>(body);
            // The data chunk's own size is never read, so the samples run to the end of the file.
            break;
        }
        // Chunk bodies are padded to even length: a size of 17 puts the next chunk at body + 18.
        at = body + size + (size & 1);
    }
    if (!haveFormat || wave->dataOffset == 0 || wave->channels <= 0 || wave->bytesPerFrame <= 0) {
        *error = "no format or data chunk";
        return false;
    }
    // A trailing partial frame is dropped. For example, 1002 bytes after the offset at 4 bytes per
    // frame give 250 frames, 500 samples in stereo.
    size_t frames = (bytes.size() - wave->dataOffset) / wave->bytesPerFrame;
    size_t count = frames * wave->channels;
    wave->samples.resize(count);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + wave->dataOffset;
    for (size_t i = 0; i < count; ++i) {
        float v = 0;
        if (bits == 8) {
            // 8-bit samples are unsigned and centred on 128, 16- and 32-bit integer samples are
            // signed, and format 3 stores floats as they are.
            v = (p[i] - 128) / 128.0f;
        } else if (bits == 16) {
            int16_t s;
            std::memcpy(&s, p + 2 * i, 2);
            v = s / 32768.0f;
        } else if (bits == 32 && format == 3) {
            std::memcpy(&v, p + 4 * i, 4);
        } else if (bits == 32) {
            int32_t s;
            std::memcpy(&s, p + 4 * i, 4);
            v = static_cast<float>(s / 2147483648.0);
        } else {
            *error = "unsupported sample size " + std::to_string(bits);
            return false;
        }
        wave->samples[i] = v;
    }
    return true;
}

namespace {
void FrameRange(const Wave& wave, long fromOffset, long toOffset, size_t* first, size_t* last) {
    size_t frames = wave.samples.size() / wave.channels;
    // Turns file offsets, such as FileSize taken at two moments, into frames: with dataOffset 44
    // and 4 bytes per frame, offset 444 is frame 100.
    long a = (fromOffset - wave.dataOffset) / wave.bytesPerFrame;
    long b = (toOffset - wave.dataOffset) / wave.bytesPerFrame;
    if (a < 0) a = 0;
    if (b < 0) b = 0;
    *first = std::min(static_cast<size_t>(a), frames);
    *last = std::min(static_cast<size_t>(b), frames);
}
}  // namespace

float PeakBetween(const Wave& wave, long fromOffset, long toOffset) {
    size_t first, last;
    FrameRange(wave, fromOffset, toOffset, &first, &last);
    float peak = 0;
    for (size_t f = first; f < last; ++f) {
        for (int c = 0; c < wave.channels; ++c) peak = std::max(peak, std::fabs(wave.samples[f * wave.channels + c]));
    }
    // 0 for an empty range.
    return peak;
}

int BurstsBetween(const Wave& wave, long fromOffset, long toOffset, float threshold, double gapSeconds) {
    size_t first, last;
    FrameRange(wave, fromOffset, toOffset, &first, &last);
    // The gap in frames: 0.1 s at 48000 Hz is 4800.
    size_t gap = static_cast<size_t>(gapSeconds * wave.rate);
    int bursts = 0;
    // Starting at `gap` lets a sound at the first frame count as a burst.
    size_t quiet = gap;  // start as if after a long silence
    for (size_t f = first; f < last; ++f) {
        float peak = 0;
        for (int c = 0; c < wave.channels; ++c) peak = std::max(peak, std::fabs(wave.samples[f * wave.channels + c]));
        if (peak > threshold) {
            // A loud frame opens a new burst only after at least `gap` quiet frames. With gap
            // 4800, a pause of 3000 frames keeps one burst and a pause of 5000 makes two.
            if (quiet >= gap) ++bursts;
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return bursts;
}

}  // namespace zprobe
