// The desktop backend on GLFW 3: the clock, the window, the fixed-rate main
// loop, input translation from GLFW's numbering and the process entry.
#ifndef ZORBEL_HOST_GLFW_GLFW_HOST_H
#define ZORBEL_HOST_GLFW_GLFW_HOST_H

#include <csignal>

#include "host/backend.h"

struct GLFWwindow;

// The real clock: CLOCK_MONOTONIC, sleeping to absolute deadlines with a
// 1 ns timer slack, so updates start within tens of microseconds of their
// due time and the process uses no processor time while it waits.
class BBGlfwClock : public BBHostClock {
public:
    BBGlfwClock();
    double Time() override;
    void SleepUntil(double t) override;
    // Restarts the clock at 0 (the window set-up calls it after glfwInit).
    void Reset();
    // The process-wide instance the hosts use by default.
    static BBGlfwClock* Instance();

private:
    long long base_;  // monotonic nanoseconds at time 0
};

// The real window seam over one GLFW 3 window.
class BBGlfwWindow : public BBHostWindow {
public:
    explicit BBGlfwWindow(GLFWwindow* window) : window_(window) {}
    void InstallCallbacks() override;
    void PollEvents() override;
    void WaitEvents() override;
    bool WaitEventsTimeout(double seconds) override;
    unsigned long FramesShown() const override { return framesShown_; }
    bool Opened() override;
    bool Active() override;
    bool Iconified() override;
    void GetMousePos(int* x, int* y) override;
    void GetWindowSize(int* width, int* height) override;
    void GetFramebufferSize(int* width, int* height) override;
    void SwapBuffers() override;
    bool CanPresentPart() override;
    bool PresentPart(int x, int y, int width, int height) override;
    bool TakeExposed() override;
    bool JoystickPresent(int port) override;
    int JoystickAxes(int port, float* axes, int max) override;
    int JoystickButtons(int port, unsigned char* buttons, int max) override;
    GLFWwindow* Handle() const { return window_; }
    // PollEvents calls that went to GLFW (the others had nothing to read),
    // and waits with a limit.
    int GlfwPolls() const { return glfwPolls_; }
    // How many PollEvents / WaitEvents / WaitEventsTimeout calls are under
    // way: window callbacks (and any exit from inside one) run while it is
    // above 0.
    static int eventDepth;

private:
    GLFWwindow* window_;
    // The X server's copy of a rectangle of the back buffer to the window
    // (GLX_MESA_copy_sub_buffer, which Mesa's drivers offer), looked up with
    // the window's context current at the first CanPresentPart; null when the
    // context does not offer it.
    // PollEvents' shortcut (see NothingToPoll): whether the last GLFW poll
    // made no X requests, the connection's request count after it, and the
    // polls skipped since.
    bool NothingToPoll();
    bool quiet_ = false;
    unsigned long requestAfterPoll_ = 0;
    int skippedPolls_ = 0;
    int glfwPolls_ = 0;
    static const int kMostSkippedPolls = 29;
    // GLFW's poll or wait, with the request count noted for NothingToPoll.
    void ReadEvents(double waitSeconds);
    unsigned long framesShown_ = 0;
    bool partLookedUp_ = false;
    void (*copySubBuffer_)(void* display, unsigned long drawable, int x, int y, int width, int height) = nullptr;
    // Focus and iconified state and the window's and framebuffer's sizes,
    // kept by GLFW's callbacks once InstallCallbacks has run, so the loop's
    // queries (the size, at every render) cost no round trip to the window
    // system.
    bool tracking_ = false;
    bool focused_ = false;
    bool iconified_ = false;
    int width_ = 0, height_ = 0;
    int framebufferWidth_ = 0, framebufferHeight_ = 0;
    bool exposed_ = false;
    static void FocusCallback(GLFWwindow* window, int focused);
    static void RefreshCallback(GLFWwindow* window);
    static void IconifyCallback(GLFWwindow* window, int iconified);
    static void SizeCallback(GLFWwindow* window, int width, int height);
    static void FramebufferSizeCallback(GLFWwindow* window, int width, int height);
};

// ---------------------------------------------------------------------------
// The desktop host: one GLFW window, the main loop that sleeps between
// updates, and the process entry.
class BBDesktopHost : public BBBackend {
public:
    BBDesktopHost();
    ~BBDesktopHost() override;

    // Joystick at `port`: false (arrays untouched) when there is none;
    // otherwise fills joyx/joyy/joyz[0..1] by the reported axis count
    //   4 axes: a0 a1 a3 a2 0 0   5 axes: a0 a1 a4 a3 a2 0
    //   other:  a0 a1 a3 a4 a2 a5 (order joyx0 joyy0 joyx1 joyy1 joyz0 joyz1)
    // and sets buttons[i] for each reported button i that is pressed.
    bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                      Array<bool> buttons) override;
    // bb_host_LocalFilePath: files in the current folder.
    String PathToFilePath(String path) override;
    // The host window's TakeExposed.
    bool TakeRedrawRequest() override;
    // The window system's clipboard (glfwSetClipboardString).
    int CopyText(const char* utf8) override;
    // True: the sound device opens at the first sound, which follows the
    // player's first click or key. With the device OpenAL Soft makes room
    // for 256 voices (8.5 MiB, whatever is asked for), which a game left on
    // its menu has no use for; the first sound waits for the device to open,
    // once.
    bool OpensAudioAtFirstSound() override { return true; }

    // The main loop; returns when the window is no longer open.
    virtual void Run();

    // Input from the window system, numbered as GLFW 3 numbers it. The real
    // callbacks call these; tests may call them directly.
    // action: 0 release, 1 press, 2 repeat. F11 on a real GLFW window
    // switches full screen and back instead of reaching the game.
    void OnKey(int key, int action);
    void OnChar(int codepoint);
    void OnMouseButton(int button, int action);  // at the window's pointer position
    void OnMouseButtonAt(int button, int action, int x, int y);  // at (x, y), window units
    void OnMousePos(int x, int y);  // window units
    void OnWindowClose();  // the window stays open

    // Ends the process as the window's close button does: a suspended game
    // is resumed, then the game gets its close key and one update, in which
    // it saves what is unsaved and ends the process (exit code 0). Exits
    // with `code` should the game not end it.
    [[noreturn]] void CloseAndExit(int code);
    // Set by the end signals' handler (SIGTERM, SIGHUP); the main loop
    // notices it within one turn and calls CloseAndExit.
    static volatile std::sig_atomic_t endRequested;

    // The GLFW window opened by the window set-up (null before it).
    static GLFWwindow* GlfwWindow();

    // Window set-up: glfwInit, desktop mode, a resizable 480 x 640 window
    // centred on the desktop and titled "Zorbel" with its OpenGL context
    // current, the clock restarted, then the host built (stored in _game and
    // _desktop) with the window as its window seam. When no display or no
    // window can be opened, says so on standard error with GLFW's reason and
    // whether DISPLAY and WAYLAND_DISPLAY are set, and exits with 1. A
    // display lost later (the X server gone) saves the game through
    // CloseAndExit after a message on standard error.
    // Test drivers call this and then drive the host's events themselves.
    static BBDesktopHost* SetUpWindow();

    // The game's command line and places, before Main: --help and --version
    // print and exit 0, anything else given prints the usage on standard
    // error and exits 2; then the data folder and the state file's place are
    // chosen (host/paths.h), and when no folder holds the game's data the
    // folders tried, with what each lacks, go to standard error and the
    // process exits with 1; so does an installed game whose scores' folder
    // cannot be made (named with the reason). SIGTERM and SIGHUP then end
    // the game through the main loop, saving as the close button does.
    static void PrepareProcess(int argc, const char** argv);

    // SetUpWindow, bb_std_main (an escaped exception goes to Die), Run when
    // a delegate was registered, then glfwTerminate and exit code 0.
    [[noreturn]] static void Main(int argc, const char** argv);

    static BBDesktopHost* _desktop;  // the one desktop host

    // After an Update turn whose next update lies ahead: sleeps until it is
    // due. A screen that has shown no new frame for kStillUpdates updates
    // is looked at less often: the loop waits for the window's next event
    // or until kStillStride updates are due, whichever comes first, and
    // those updates then run together (RunDueUpdates runs every update that
    // is due). An event ends the wait at once, and is read before the update
    // it belongs to, as ever; a change the game makes by itself shows at
    // most kStillStride - 1 updates late, once: the frame it shows ends the
    // stillness. A joystick is read only when the loop wakes, so with one
    // connected the loop wakes for every update.
    void Rest();
    static const int kStillUpdates = 30;
    static const int kStillStride = 4;
    int _stillUpdates = 0;  // updates in a row after which no frame was shown
};

// GLFW 3 key number to the key it names; Key::Unknown for keys the game has no
// use for (print screen, the world keys, unknown keys).
Key GlfwKey(int glfwKey);
// Both steps: GLFW 3 key number to framework key code (0 = no event).
int TranslateKey(int glfwKey);
// GLFW 3 numbers printable keys by their place on a US keyboard. This gives
// the key the keyboard's layout prints on it instead, from the name the
// layout gives the key (glfwGetKeyName; null when it has none): a key
// printed with a single Latin letter is that letter's key wherever it sits;
// a key in a letter's place printed with an ASCII character that has a key
// of its own (",", ";", ...) is that character's key. Anything else, such as
// keys printed with other scripts, keeps its place.
int LayoutKey(int glfwKey, const char* name);

#endif
