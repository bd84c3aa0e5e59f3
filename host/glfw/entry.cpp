// Process start: the window, the host and the runtime.
#include <GLFW/glfw3.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "host/glfw/glfw_host.h"
#include "host/paths.h"

#ifndef ZORBEL_VERSION
#define ZORBEL_VERSION "0"
#endif

namespace {
GLFWwindow* gWindow = nullptr;

// Decoding an image or a sound needs a few large buffers that live only
// until the texture or the sample is made. By default the C library maps
// each of them fresh from the system and unmaps it when it is freed, so
// every load pays for faulting in megabytes of new pages (about ten times
// the cost of decoding itself). Keeping large blocks in the heap lets the
// next load reuse the pages the previous one touched; host/heap.cpp gives
// the free pages back once loading has ended.
void KeepLargeBlocksInTheHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}
const char kUsage[] =
    "Usage: zorbel [--help | --version]\n"
    "Zorbel, a code-breaking puzzle game: find the hidden code of four pegs.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "In the game, F11 switches between full screen and a window.\n";

// --help or --version alone prints and ends the process; anything else given
// on the command line is an error: usage on standard error, exit code 2.
bool IsOption(const char* arg) {
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0;
}

void HandleCommandLine(int argc, const char** argv) {
    if (argc < 2) return;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        std::exit(std::fflush(stdout) == 0 ? 0 : 1);
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("zorbel " ZORBEL_VERSION "\n", stdout);
        std::exit(std::fflush(stdout) == 0 ? 0 : 1);
    }
    int bad = 1;
    while (bad < argc && IsOption(argv[bad])) ++bad;
    if (bad < argc)
        std::fprintf(stderr, "zorbel: unrecognised argument '%s'\n", argv[bad]);
    else
        std::fprintf(stderr, "zorbel: one option at a time\n");
    std::fputs(kUsage, stderr);
    std::exit(2);
}

// The data folder and the state file's place; without the game's data the
// game cannot show anything, so it says where it looked, what each folder
// lacks, and stops. So it does when an installed game's scores could never
// be kept: their folder cannot be made.
void FindLocations(const char* argv0) {
    BBHostLocations at;
    std::vector<std::string> tried;
    if (!bb_choose_locations(argv0, &at, &tried)) {
        std::fprintf(stderr, "zorbel: cannot find the game's data folder. Looked in:\n");
        for (const std::string& folder : tried) {
            std::vector<std::string> missing = bb_missing_game_data(folder);
            struct stat st;
            if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || missing.empty()) {
                std::fprintf(stderr, "  %s\n", folder.c_str());
                continue;
            }
            std::string list;
            for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
            std::fprintf(stderr, "  %s, which lacks %s\n", folder.c_str(), list.c_str());
        }
        std::exit(1);
    }
    bb_set_locations(at);
    const std::string problem = bb_state_folder_problem();
    if (!problem.empty()) {
        std::fprintf(stderr, "zorbel: cannot make the folder for the scores, %s: %s\n", at.stateDir.c_str(),
                     problem.c_str());
        std::exit(1);
    }
}

// GLFW's last error, for the start-up messages.
std::string gGlfwError;
void NoteGlfwError(int, const char* text) { gGlfwError = text ? text : ""; }

std::string Variable(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::string(name) + " is not set";
    return std::string(name) + " is '" + v + "'";
}

// No display or no window: the reason GLFW gave and the variables that
// choose the display.
[[noreturn]] void CannotOpen(const char* what) {
    std::fprintf(stderr, "zorbel: %s: %s (%s, %s)\n", what,
                 gGlfwError.empty() ? "no reason given" : gGlfwError.c_str(), Variable("DISPLAY").c_str(),
                 Variable("WAYLAND_DISPLAY").c_str());
    std::exit(1);
}

// The X server went away (a logout): Xlib calls this and ends the process
// when it returns, so the game is saved and ended from here. Nothing may
// touch the display any more; the window is left to the process's end.
int OnDisplayLost(Display*) {
    static bool lost = false;
    if (lost) std::_Exit(0);  // the save below ran already
    lost = true;
    ++BBGlfwWindow::eventDepth;  // keeps the exit from closing the window
    std::fprintf(stderr, "zorbel: the connection to the display was lost (%s); saving and ending\n",
                 Variable("DISPLAY").c_str());
    std::fflush(stderr);
    if (BBDesktopHost::_desktop) BBDesktopHost::_desktop->CloseAndExit(0);
    std::exit(0);
}

// SIGTERM and SIGHUP only set the loop's flag and write a byte to a pipe;
// a thread of its own waits on the pipe and wakes the loop from
// glfwWaitEvents (where a suspended game waits), which the handler itself
// may not call.
int gWakePipe[2] = {-1, -1};

void OnEndSignal(int) {
    const int saved = errno;
    BBDesktopHost::endRequested = 1;
    if (gWakePipe[1] >= 0) {
        ssize_t n = ::write(gWakePipe[1], "x", 1);
        (void)n;
    }
    errno = saved;
}

void WakeLoopOnEndSignal() {
    char c;
    for (;;) {
        ssize_t n = ::read(gWakePipe[0], &c, 1);
        if (n == 1) glfwPostEmptyEvent();
        else if (n == 0 || errno != EINTR) return;
    }
}

void InstallEndSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    if (::pipe2(gWakePipe, O_CLOEXEC) == 0) std::thread(WakeLoopOnEndSignal).detach();
    struct sigaction sa = {};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
}

// The game usually ends the process itself (the close button ends in
// exit(0)); the window and its GL context are closed then too. Not from
// inside a window callback, where GLFW must not be shut down (the process is
// ending on an error there and the window system cleans up after it). GLFW
// itself is left to the process's end: shutting it down unloads the GL
// driver, whose own blocks would then show as lost to a leak checker.
void CloseWindowAtExit() {
    if (!gWindow || BBGlfwWindow::eventDepth > 0) return;
    glfwDestroyWindow(gWindow);
    gWindow = nullptr;
}
}  // namespace

GLFWwindow* BBDesktopHost::GlfwWindow() { return gWindow; }

BBDesktopHost* BBDesktopHost::SetUpWindow() {
    glfwSetErrorCallback(NoteGlfwError);
    if (!glfwInit()) CannotOpen("no display could be opened");
    XSetIOErrorHandler(OnDisplayLost);
    BBGlfwClock::Instance()->Reset();

    int desktopW = 0, desktopH = 0;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
            desktopW = mode->width;
            desktopH = mode->height;
        }
    }

    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // Made hidden and shown once it stands in the middle of the desktop, so
    // it never flashes up in a corner first.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    // Everything is drawn in painter's order: no depth or stencil buffer
    // (with a software renderer they are memory the size of the window).
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    gWindow = glfwCreateWindow(480, 640, "Zorbel", nullptr, nullptr);
    if (!gWindow) CannotOpen("no window could be opened");
    glfwMakeContextCurrent(gWindow);
    glfwSetWindowPos(gWindow, (desktopW - 480) / 2, (desktopH - 640) / 2);
    glfwSetWindowTitle(gWindow, "Zorbel");
    glfwShowWindow(gWindow);
    static bool closeRegistered = false;
    if (!closeRegistered) {
        closeRegistered = true;
        std::atexit(CloseWindowAtExit);
    }

    // One window and one host per call; both live until the process ends.
    BBDesktopHost* game = new BBDesktopHost();
    game->SetHostWindow(new BBGlfwWindow(gWindow));
    return game;
}

void BBDesktopHost::PrepareProcess(int argc, const char** argv) {
    HandleCommandLine(argc, argv);
    FindLocations(argc > 0 ? argv[0] : nullptr);
}

void BBDesktopHost::Main(int argc, const char** argv) {
    KeepLargeBlocksInTheHeap();
    BBDesktopHost* game = SetUpWindow();
    InstallEndSignals();
    try {
        bb_std_main(argc, argv);
    } catch (ThrowableObject* ex) {
        game->Die(ex);
    }
    if (game->Delegate()) game->Run();
    CloseWindowAtExit();
    glfwTerminate();
    std::exit(0);
}

int bb_host_main(int argc, const char** argv) {
    BBDesktopHost::PrepareProcess(argc, argv);
    BBDesktopHost::Main(argc, argv);
}
