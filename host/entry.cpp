// Process start: the window, the host and the runtime.
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "host/host.h"

namespace {
GLFWwindow* gWindow = nullptr;

// Decoding an image or a sound needs a few large buffers that live only
// until the texture or the sample is made. By default the C library maps
// each of them fresh from the system and unmaps it when it is freed, so
// every load pays for faulting in megabytes of new pages (about ten times
// the cost of decoding itself). Keeping large blocks in the heap lets the
// next load reuse the pages the previous one touched.
void KeepLargeBlocksInTheHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}
// The game usually ends the process itself (the close button ends in
// exit(0)); the window and GLFW are closed then too. Not from inside a
// window callback, where GLFW must not be shut down (the process is ending
// on an error there and the window system cleans up after it).
void CloseWindowAtExit() {
    if (!gWindow || BBGlfwWindow::eventDepth > 0) return;
    glfwDestroyWindow(gWindow);
    gWindow = nullptr;
    glfwTerminate();
}
}  // namespace

GLFWwindow* BBGlfwGame::GlfwWindow() { return gWindow; }

BBGorvanGame* BBGorvanGame::SetUpWindow() {
    if (!glfwInit()) {
        std::printf("glfwInit failed\n");
        std::fflush(stdout);
        std::exit(-1);
    }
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
    gWindow = glfwCreateWindow(480, 640, "Zorbel", nullptr, nullptr);
    if (!gWindow) {
        std::printf("glfwOpenWindow failed\n");
        std::fflush(stdout);
        std::exit(-1);
    }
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
    BBGorvanGame* game = new BBGorvanGame();
    game->SetHostWindow(new BBGlfwWindow(gWindow));
    return game;
}

void BBGorvanGame::Main(int argc, const char** argv) {
    KeepLargeBlocksInTheHeap();
    BBGorvanGame* game = SetUpWindow();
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

int bb_std_main(int, const char**) {
    bb_install_signal_handlers();
    gc_init1();
    bbInit();
    gc_init2();
    bbMain();
    return 0;
}
