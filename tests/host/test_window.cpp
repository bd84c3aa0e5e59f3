// The real window under the X display: size, title, position, the close
// button, and the start-up failure without a display.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool, ...) clash with its templates.
#include <X11/Xlib.h>

namespace {

// Turns a missing or empty DISPLAY into a test failure rather than a skip. FAIL() returns from the
// enclosing function, so the macro only works inside functions returning void, such as test
// bodies.
#define REQUIRE_DISPLAY()                                                                   \
    do {                                                                                    \
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))                            \
            FAIL() << "no DISPLAY: run the tests through scripts/with-xvfb.sh";             \
    } while (0)

// The window program, its standard output read line by line.
class Child {
public:
    // Forks and execs HOST_WINDOW_CHILD, passing args after the program path. The child's standard
    // output goes into a pipe whose read end the parent keeps in fd_. A failed pipe aborts the
    // whole test process, and a failed execv makes the child exit with 127.
    explicit Child(std::vector<std::string> args, bool keepDisplay = true) {
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            // This has to come before the two closes: dup2 first gives standard output its own
            // descriptor for the pipe's write end, so closing fds[1] afterwards still leaves the
            // pipe open.
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            // With keepDisplay false, both display variables are removed and standard error is
            // sent into the pipe as well, so the start-up failure message can be read with
            // WaitLine.
            if (!keepDisplay) {
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                dup2(1, 2);  // the reason goes to standard error
            }
            std::vector<char*> argv;
            std::string prog = HOST_WINDOW_CHILD;
            // The argv pointers point into prog and args, which stay alive until execv replaces
            // the process image.
            argv.push_back(const_cast<char*>(prog.c_str()));
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(prog.c_str(), argv.data());
            _exit(127);
        }
        // The parent closes its own write end so that read returns 0 once the child has exited,
        // instead of blocking forever.
        close(fds[1]);
        fd_ = fds[0];
    }
    ~Child() {
        // A child that is still running is ended with SIGTERM and reaped, so no window outlives
        // the test. A child already reaped by Running or Wait is left alone.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        close(fd_);
    }
    // Reads until a line starting with `prefix` arrives; "" on time-out or end.
    std::string WaitLine(const std::string& prefix, double seconds) {
        // Every complete line taken from buf_ is appended to lines, whether it matches or not. An
        // empty prefix matches the first line, and a partial line stays in buf_ for the next call.
        // For example, seconds 5 sets a deadline 5000 ms ahead, and the remaining time is
        // recomputed on each pass.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            size_t nl;
            while ((nl = buf_.find('\n')) != std::string::npos) {
                std::string line = buf_.substr(0, nl);
                buf_.erase(0, nl + 1);
                lines.push_back(line);
                if (line.compare(0, prefix.size(), prefix) == 0) return line;
            }
            // The remaining time is rounded down to whole milliseconds. Once it reaches 0 or less,
            // "" is returned, but only after the lines already buffered have been scanned.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0) return "";
            pollfd p = {fd_, POLLIN, 0};
            // A poll time-out or error loops back, and the deadline check then ends the wait.
            if (poll(&p, 1, int(left)) <= 0) continue;
            char tmp[512];
            ssize_t n = read(fd_, tmp, sizeof tmp);
            // End of file or a read error also returns "", so callers cannot tell it apart from a
            // time-out.
            if (n <= 0) return "";
            buf_.append(tmp, size_t(n));
        }
    }
    // A non-blocking check. When the exit is seen, the status is stored so that Wait and the
    // destructor do not wait again on a pid that has already been reaped.
    bool Running() {
        if (exited_) return false;
        int st;
        pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            exited_ = true;
            status_ = st;
        }
        return !exited_;
    }
    // Blocks until the child exits and returns the raw waitpid status, for use with WIFEXITED and
    // WEXITSTATUS.
    int Wait() {
        if (!exited_) {
            waitpid(pid_, &status_, 0);
            exited_ = true;
        }
        return status_;
    }
    // Every line WaitLine has consumed, in the order it arrived.
    std::vector<std::string> lines;

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::string buf_;
};

// Runs cmd through the shell and returns all of its standard output. An empty string is returned
// if popen fails, and the command's exit status is ignored.
std::string Run(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// "Key: value" lines of xwininfo.
std::map<std::string, std::string> WindowInfo(const std::string& args) {
    // Each line with a colon becomes a key and value, with leading spaces trimmed from both. A
    // later line with the same key overwrites the earlier one, and lines without a colon are
    // skipped.
    std::map<std::string, std::string> info;
    std::string out = Run("xwininfo " + args + " 2>/dev/null");
    size_t pos = 0;
    while (pos < out.size()) {
        size_t nl = out.find('\n', pos);
        std::string line = out.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? out.size() : nl + 1;
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        key.erase(0, key.find_first_not_of(' '));
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        info[key] = value;
    }
    // The "Window id:" line carries both the id and the quoted title, so it is parsed separately.
    // 11 is the length of "Window id: ". For example, `Window id: 0x1a00003 "Zorbel"` gives id
    // "0x1a00003" and name "Zorbel".
    if (out.find("Window id: ") != std::string::npos) {
        size_t at = out.find("Window id: ") + 11;
        info["id"] = out.substr(at, out.find(' ', at) - at);
        size_t q = out.find('"', at);
        size_t q2 = q == std::string::npos ? q : out.find('"', q + 1);
        if (q2 != std::string::npos) info["name"] = out.substr(q + 1, q2 - q - 1);
    }
    return info;
}

// Asks the window to close, as a window manager does for the close button.
void SendCloseRequest(unsigned long window) {
    // Uses its own connection. If it fails, ASSERT_NE returns from this void helper and the test
    // records the failure.
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    // A WM_PROTOCOLS client message with WM_DELETE_WINDOW in its first data word. Format 32
    // matches the data being written as longs.
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &ev);
    // Flushes so the event is actually sent before the connection closes.
    XFlush(d);
    XCloseDisplay(d);
}

// The X window id the program reports right after its start line.
std::string WindowId(Child& child) {
    // substr(7) drops the "window " prefix and keeps the hex id the child printed. "none" matches
    // no window, so the xwininfo checks that follow then fail.
    std::string line = child.WaitLine("window ", 5);
    return line.empty() ? std::string("none") : line.substr(7);
}

// For a centred window, a 1024x768 root gives x = (1024-480)/2 = 272 and y = (768-640)/2 = 64.
// After the close request, the test expects exactly two key lines, and the program keeps running
// with its window in place.
TEST(Window, OpensCentred480x640TitledZorbelAndACloseRequestEndsNothing) {
    REQUIRE_DISPLAY();
    Child child({});
    ASSERT_EQ(child.WaitLine("start", 20), "start 480 640");
    std::string id = WindowId(child);
    ASSERT_NE(child.WaitLine("updates", 10), "") << "the loop does not update";

    auto info = WindowInfo("-id " + id);
    ASSERT_EQ(info["id"], id) << "the program's window is not there";
    EXPECT_EQ(info["name"], "Zorbel");
    EXPECT_EQ(info["Width"], "480");
    EXPECT_EQ(info["Height"], "640");
    auto root = WindowInfo("-root");
    int rootW = std::atoi(root["Width"].c_str()), rootH = std::atoi(root["Height"].c_str());
    EXPECT_EQ(std::atoi(info["Absolute upper-left X"].c_str()), (rootW - 480) / 2);
    EXPECT_EQ(std::atoi(info["Absolute upper-left Y"].c_str()), (rootH - 640) / 2);

    // Base 0 lets strtoul accept the 0x prefix of the id.
    SendCloseRequest(std::strtoul(info["id"].c_str(), nullptr, 0));
    EXPECT_EQ(child.WaitLine("key 1", 10), "key 1 432");
    // The prefix "key" takes whatever the very next key line is.
    EXPECT_EQ(child.WaitLine("key", 5), "key 2 432");
    // Still running, still updating, window still there.
    ASSERT_NE(child.WaitLine("updates", 5), "");
    EXPECT_TRUE(child.Running());
    EXPECT_EQ(WindowInfo("-id " + id)["id"], id);
}

// Watched from the root window: where the window stood when it was mapped
// (shown). It must not be shown at the corner and then moved.
TEST(Window, IsShownWhereItStays) {
    REQUIRE_DISPLAY();
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    Window root = DefaultRootWindow(d);
    // Selecting SubstructureNotify on the root, and syncing before the child starts, makes the
    // server queue the create, configure and map events of the child's window on this connection.
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    Child child({});
    ASSERT_EQ(child.WaitLine("start", 20), "start 480 640");
    unsigned long id = std::strtoul(WindowId(child).c_str(), nullptr, 0);
    ASSERT_NE(child.WaitLine("updates", 10), "");
    std::map<unsigned long, std::pair<int, int>> at;  // latest position of each window
    bool mapped = false;
    int mapX = -1, mapY = -1, moves = 0;
    // Drains only the events already queued. Each window's latest position is tracked, and moves
    // counts position changes of the child's window after its first MapNotify.
    while (XPending(d)) {
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type == CreateNotify) {
            at[ev.xcreatewindow.window] = {ev.xcreatewindow.x, ev.xcreatewindow.y};
        } else if (ev.type == ConfigureNotify) {
            // operator[] inserts (0, 0) for a window whose creation was not seen.
            auto& p = at[ev.xconfigure.window];
            if (ev.xconfigure.window == id && mapped && (p.first != ev.xconfigure.x || p.second != ev.xconfigure.y))
                ++moves;
            p = {ev.xconfigure.x, ev.xconfigure.y};
        } else if (ev.type == MapNotify && ev.xmap.window == id && !mapped) {
            mapped = true;
            mapX = at[id].first;
            mapY = at[id].second;
        }
    }
    XCloseDisplay(d);
    auto root_info = WindowInfo("-root");
    int rootW = std::atoi(root_info["Width"].c_str()), rootH = std::atoi(root_info["Height"].c_str());
    ASSERT_TRUE(mapped) << "the window's map was not seen";
    EXPECT_EQ(mapX, (rootW - 480) / 2);
    EXPECT_EQ(mapY, (rootH - 640) / 2);
    EXPECT_EQ(moves, 0) << "moved after it was shown";
}

TEST(Window, RealKeysAndClicksArriveTranslated) {
    REQUIRE_DISPLAY();
    Child child({});
    ASSERT_EQ(child.WaitLine("start", 20), "start 480 640");
    std::string id = WindowId(child);
    ASSERT_NE(child.WaitLine("updates", 10), "");
    // xdotool focuses the window, sends the keys, then clicks at 10,20 in window coordinates, all
    // within a 20-second limit. system returns 0 only when the whole command succeeds.
    ASSERT_EQ(std::system(("timeout 20 xdotool windowfocus --sync " + id +
                           " key Left Delete Shift_L KP_5 Alt_L F13 q "
                           "mousemove --window " + id + " 10 20 click 1").c_str()),
              0)
        << "xdotool failed";
    std::vector<std::string> got;
    // Collects every line except "updates" lines, stopping at the "mouse 5" line or after 5
    // seconds without output.
    for (;;) {
        std::string line = child.WaitLine("", 5);
        if (line.empty()) break;
        if (line.compare(0, 7, "updates") == 0) continue;
        got.push_back(line);
        if (line.compare(0, 7, "mouse 5") == 0) break;
    }
    std::vector<std::string> want = {
        "key 1 37", "key 3 65573", "key 2 37",  // left arrow
        "key 1 46", "key 3 127", "key 2 46",    // delete
        "key 1 16", "key 2 16",                 // shift
        "key 3 53",                             // keypad 5: only its character
        "key 1 81", "key 3 113", "key 2 81",    // q
        "mouse 4 0 10 20", "mouse 5 0 10 20",
    };
    EXPECT_EQ(got, want);
}

// A still window is polled through GLFW about twice a second (nothing else
// can be waiting); a key is delivered by the next poll whether it just
// arrived or a request's reply read it off the connection first.
TEST(Window, AStillWindowIsRarelyPolledAndNoKeyWaits) {
    REQUIRE_DISPLAY();
    Child child({"--poll"});
    const std::string polled = child.WaitLine("polled", 20);
    int n = -1;
    // sscanf returns 1 only if the line has the form the child prints; otherwise the raw line is
    // shown in the failure message.
    ASSERT_EQ(std::sscanf(polled.c_str(), "polled %d of 120", &n), 1) << polled;
    EXPECT_GE(n, 4) << "every 30th poll goes to GLFW";
    EXPECT_LE(n, 6);
    std::vector<std::string> got;
    for (;;) {
        std::string line = child.WaitLine("", 10);
        // "end" or 10 seconds without output stops the collection.
        if (line.empty() || line == "end") break;
        got.push_back(line);
    }
    const std::vector<std::string> want = {"after a reply", "key 1 65", "key 3 97", "arrives", "key 2 65"};
    EXPECT_EQ(got, want);
}

TEST(Window, WithoutADelegateTheLoopIsSkippedAndTheProgramEndsWithZero) {
    REQUIRE_DISPLAY();
    Child child({"--no-delegate"});
    // Blocks until the child exits. Without a delegate, the child is expected to exit on its own
    // with status 0.
    int st = child.Wait();
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
}

TEST(Window, TestDriversCanSetUpTheWindowAndDriveEventsAndTimeThemselves) {
    REQUIRE_DISPLAY();
    Child child({"--drive"});
    // The expected numbers follow from the child's hand-set clock values of 1.5 and 2.25.
    EXPECT_EQ(child.WaitLine("start", 20), "start 480 640");
    EXPECT_EQ(child.WaitLine("next", 5), "next update 1517 ms");
    EXPECT_EQ(child.WaitLine("updates", 5), "updates 30");
    EXPECT_EQ(child.WaitLine("render", 5), "render");
    EXPECT_EQ(child.WaitLine("key", 5), "key 1 65");
    EXPECT_EQ(child.WaitLine("millisecs", 5), "millisecs 2250");
    int st = child.Wait();
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
}

TEST(Window, NoDisplaySaysWhyAndExitsWithOne) {
    // No REQUIRE_DISPLAY here: the child is started without any display variables, and its error
    // text arrives through the pipe.
    Child child({}, false);
    EXPECT_EQ(child.WaitLine("zorbel", 20),
              "zorbel: no display could be opened: X11: The DISPLAY environment variable is missing "
              "(DISPLAY is not set, WAYLAND_DISPLAY is not set)");
    int st = child.Wait();
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 1);
}

}  // namespace
