// A small program on the real host: the window set-up, the runtime start and
// the main loop, with a delegate that reports its events on standard output.
//   host_window_child               run the loop at 60 updates per second
//   host_window_child --no-delegate register no delegate: the loop never runs
//   host_window_child --drive       a test driver's way: window set-up, then
//                                   events and time driven by hand
//   host_window_child --poll        polls of a still window, and keys sent
//                                   from another connection of the display
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "host/glfw/glfw_host.h"

namespace {

bool gRegister = true;

void Say(const char* fmt, int a = 0, int b = 0) {
    std::printf(fmt, a, b);
    std::printf("\n");
    std::fflush(stdout);
}

class ChildDelegate : public BBGameDelegate {
public:
    int updates = 0;
    int renders = 0;
    ChildDelegate() {}
    void StartGame() override {
        BBGame::_game->SetUpdateRate(60);
        int w = 0, h = 0;
        BBDesktopHost::_desktop->HostWindow()->GetWindowSize(&w, &h);
        Say("start %d %d", w, h);
        // Tests find their own window by this id, even when other programs
        // have windows of the same title open.
        std::printf("window 0x%lx\n", (unsigned long)glfwGetX11Window(BBDesktopHost::GlfwWindow()));
        std::fflush(stdout);
    }
    void UpdateGame() override {
        if (++updates % 30 == 0) Say("updates %d", updates);
    }
    void RenderGame() override {
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        BBDesktopHost::_desktop->HostWindow()->SwapBuffers();
        if (++renders == 1) Say("render");
    }
    void KeyEvent(int event, int data) override { Say("key %d %d", event, data); }
    void MouseEvent(int event, int data, float x, float y) override {
        if (event != 6) std::printf("mouse %d %d %d %d\n", event, data, int(x), int(y));
        std::fflush(stdout);
    }
};

}  // namespace

int bbInit() { return 0; }

int bbMain() {
    if (gRegister) BBGame::_game->SetDelegate(new ChildDelegate());
    return 0;
}

// A clock the driver sets by hand.
class HandClock : public BBHostClock {
public:
    double now = 0;
    double Time() override { return now; }
    void SleepUntil(double t) override {
        if (t > now) now = t;
    }
};

int Drive(int argc, char** argv) {
    BBDesktopHost* game = BBDesktopHost::SetUpWindow();
    HandClock clock;
    game->SetClock(&clock);
    bb_std_main(argc, const_cast<const char**>(argv));
    clock.now = 1.5;
    game->StartGame();  // sets the update rate from the hand clock
    Say("next update %d ms", int(game->_nextUpdate * 1000 + 0.5));
    for (int i = 0; i < 30; ++i) game->UpdateGame();
    game->RenderGame();
    game->KeyEvent(1, 65);
    clock.now = 2.25;
    Say("millisecs %d", game->Millisecs());
    return 0;
}

// Sends a key event for A to the window from another connection, and waits
// until the X server has taken it.
void SendKeyA(Display* other, unsigned long window, int type) {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xkey.type = type;
    e.xkey.display = other;
    e.xkey.window = window;
    e.xkey.root = DefaultRootWindow(other);
    e.xkey.same_screen = True;
    e.xkey.keycode = XKeysymToKeycode(other, XK_a);
    XSendEvent(other, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
    XSync(other, False);
}

int Poll(int argc, char** argv) {
    BBDesktopHost* game = BBDesktopHost::SetUpWindow();
    bb_std_main(argc, const_cast<const char**>(argv));
    game->StartGame();
    BBGlfwWindow* window = static_cast<BBGlfwWindow*>(game->HostWindow());
    window->InstallCallbacks();
    Display* display = glfwGetX11Display();
    const unsigned long id = glfwGetX11Window(BBDesktopHost::GlfwWindow());
    // The window's first events (mapping, exposure, focus).
    for (int i = 0; i < 20; ++i) {
        window->PollEvents();
        usleep(10000);
    }
    const int before = window->GlfwPolls();
    for (int i = 0; i < 120; ++i) {
        window->PollEvents();
        usleep(1000);
    }
    Say("polled %d of 120", window->GlfwPolls() - before);

    Display* other = XOpenDisplay(nullptr);
    if (!other) return 1;
    // A key that a reply carries in: the round trip reads it off the
    // connection before the poll.
    SendKeyA(other, id, KeyPress);
    XSync(display, False);
    Say("after a reply");
    window->PollEvents();
    // A key that just arrives.
    SendKeyA(other, id, KeyRelease);
    Say("arrives");
    window->PollEvents();
    Say("end");
    XCloseDisplay(other);
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--drive") == 0) return Drive(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--poll") == 0) return Poll(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--no-delegate") == 0) gRegister = false;
    BBDesktopHost::Main(argc, const_cast<const char**>(argv));
}
