// The desktop backend: the clock, the GLFW 3 window seam, the main loop,
// input callbacks and the joystick.
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_EXPOSE_NATIVE_GLX
#include <GLFW/glfw3native.h>
#include <poll.h>
#include <sys/prctl.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>

#include "host/glfw/glfw_host.h"
#include "host/paths.h"

// ---------------------------------------------------------------------------
// Clock

namespace {
long long MonotonicNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}
}  // namespace

BBGlfwClock::BBGlfwClock() : base_(MonotonicNs()) {
    // Default timer slack is 50 us, which would show as lateness.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

void BBGlfwClock::Reset() { base_ = MonotonicNs(); }

double BBGlfwClock::Time() { return double(MonotonicNs() - base_) * 1e-9; }

void BBGlfwClock::SleepUntil(double t) {
    if (!(t > Time())) return;
    if (t > 1e9) t = 1e9;  // keeps the nanosecond deadline in range
    const long long deadline = base_ + (long long)(t * 1e9);
    timespec ts;
    ts.tv_sec = time_t(deadline / 1000000000LL);
    ts.tv_nsec = long(deadline % 1000000000LL);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

BBGlfwClock* BBGlfwClock::Instance() {
    static BBGlfwClock clock;
    return &clock;
}

// ---------------------------------------------------------------------------
// Window seam over GLFW 3

namespace {

void KeyCallback(GLFWwindow*, int key, int scancode, int action, int) {
    if (!BBDesktopHost::_desktop) return;
    // Letters count by what the keyboard's layout prints on the key.
    if (key >= GLFW_KEY_SPACE && key <= GLFW_KEY_WORLD_2) key = LayoutKey(key, glfwGetKeyName(key, scancode));
    BBDesktopHost::_desktop->OnKey(key, action);
}
void CharCallback(GLFWwindow*, unsigned int codepoint) {
    if (BBDesktopHost::_desktop) BBDesktopHost::_desktop->OnChar(int(codepoint));
}
// The pointer's place as the window system's events last reported it. A
// button event comes after the motion events that led to it, so this is
// where the button went down or up; asking the window system instead gives
// where the pointer is by the time the event is handled, which after a quick
// click and move is already elsewhere.
struct CursorSeen {
    bool seen = false;
    double x = 0, y = 0;
};
CursorSeen cursorSeen;

void MouseButtonCallback(GLFWwindow* window, int button, int action, int) {
    if (!BBDesktopHost::_desktop) return;
    if (!cursorSeen.seen) glfwGetCursorPos(window, &cursorSeen.x, &cursorSeen.y);
    cursorSeen.seen = true;
    BBDesktopHost::_desktop->OnMouseButtonAt(button, action, int(cursorSeen.x), int(cursorSeen.y));
}
void CursorPosCallback(GLFWwindow*, double x, double y) {
    cursorSeen.seen = true;
    cursorSeen.x = x;
    cursorSeen.y = y;
    if (BBDesktopHost::_desktop) BBDesktopHost::_desktop->OnMousePos(int(x), int(y));
}
void CloseCallback(GLFWwindow* window) {
    // The window stays open; the game decides whether to quit.
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    if (BBDesktopHost::_desktop) BBDesktopHost::_desktop->OnWindowClose();
}

}  // namespace

void BBGlfwWindow::InstallCallbacks() {
    // GLFW 3 always reports key repeats (as GLFW_REPEAT, delivered here as
    // presses) and only polls when asked, so only the callbacks remain.
    glfwSetKeyCallback(window_, KeyCallback);
    glfwSetCharCallback(window_, CharCallback);
    glfwSetMouseButtonCallback(window_, MouseButtonCallback);
    glfwSetCursorPosCallback(window_, CursorPosCallback);
    glfwSetWindowCloseCallback(window_, CloseCallback);
    glfwSetWindowUserPointer(window_, this);
    focused_ = glfwGetWindowAttrib(window_, GLFW_FOCUSED) != 0;
    iconified_ = glfwGetWindowAttrib(window_, GLFW_ICONIFIED) != 0;
    glfwGetWindowSize(window_, &width_, &height_);
    glfwGetFramebufferSize(window_, &framebufferWidth_, &framebufferHeight_);
    glfwSetWindowSizeCallback(window_, SizeCallback);
    glfwSetFramebufferSizeCallback(window_, FramebufferSizeCallback);
    glfwSetWindowFocusCallback(window_, FocusCallback);
    glfwSetWindowIconifyCallback(window_, IconifyCallback);
    glfwSetWindowRefreshCallback(window_, RefreshCallback);
    tracking_ = true;
}

void BBGlfwWindow::FocusCallback(GLFWwindow* window, int focused) {
    if (auto* self = static_cast<BBGlfwWindow*>(glfwGetWindowUserPointer(window)))
        self->focused_ = focused != 0;
}

void BBGlfwWindow::IconifyCallback(GLFWwindow* window, int iconified) {
    if (auto* self = static_cast<BBGlfwWindow*>(glfwGetWindowUserPointer(window)))
        self->iconified_ = iconified != 0;
}

void BBGlfwWindow::SizeCallback(GLFWwindow* window, int width, int height) {
    if (auto* self = static_cast<BBGlfwWindow*>(glfwGetWindowUserPointer(window))) {
        self->width_ = width;
        self->height_ = height;
    }
}

void BBGlfwWindow::FramebufferSizeCallback(GLFWwindow* window, int width, int height) {
    if (auto* self = static_cast<BBGlfwWindow*>(glfwGetWindowUserPointer(window))) {
        self->framebufferWidth_ = width;
        self->framebufferHeight_ = height;
    }
}

void BBGlfwWindow::RefreshCallback(GLFWwindow* window) {
    if (auto* self = static_cast<BBGlfwWindow*>(glfwGetWindowUserPointer(window))) self->exposed_ = true;
}

bool BBGlfwWindow::TakeExposed() {
    const bool exposed = exposed_;
    exposed_ = false;
    return exposed;
}

int BBGlfwWindow::eventDepth = 0;

// GLFW's poll asks the X connection, the joystick watch and its own wake-up
// pipe for news: half a dozen reads that fail, once per update, on a screen
// where nothing happens. The poll is skipped when nothing can be waiting:
// the last poll made no requests of the X server (so it left no event behind
// in the connection's queues), nothing has made one since (a reply would
// have brought the events that came before it into those queues), no event
// is queued and the connection has nothing to read. Any change goes through
// GLFW at once; GLFW polls anyway at least twice a second (joysticks plugged
// in are found then).
bool BBGlfwWindow::NothingToPoll() {
    Display* display = glfwGetX11Display();
    if (!display || !quiet_ || skippedPolls_ >= kMostSkippedPolls) return false;
    if (NextRequest(display) != requestAfterPoll_ || XEventsQueued(display, QueuedAlready) > 0) return false;
    pollfd x = {ConnectionNumber(display), POLLIN, 0};
    return poll(&x, 1, 0) == 0;
}

void BBGlfwWindow::PollEvents() {
    if (NothingToPoll()) {
        ++skippedPolls_;
        return;
    }
    ReadEvents(0);
}

// A wait ends with GLFW's poll of everything that came, as PollEvents does.
bool BBGlfwWindow::WaitEventsTimeout(double seconds) {
    ReadEvents(seconds > 0 ? seconds : 0);
    return true;
}

void BBGlfwWindow::ReadEvents(double waitSeconds) {
    skippedPolls_ = 0;
    ++glfwPolls_;
    Display* display = glfwGetX11Display();
    const unsigned long before = display ? NextRequest(display) : 0;
    ++eventDepth;
    if (waitSeconds > 0)
        glfwWaitEventsTimeout(waitSeconds);
    else
        glfwPollEvents();
    --eventDepth;
    requestAfterPoll_ = display ? NextRequest(display) : 0;
    quiet_ = display && requestAfterPoll_ == before;
}

void BBGlfwWindow::WaitEvents() {
    ++eventDepth;
    glfwWaitEvents();
    --eventDepth;
}
bool BBGlfwWindow::Opened() { return window_ && !glfwWindowShouldClose(window_); }
bool BBGlfwWindow::Active() {
    return tracking_ ? focused_ : glfwGetWindowAttrib(window_, GLFW_FOCUSED) != 0;
}
bool BBGlfwWindow::Iconified() {
    return tracking_ ? iconified_ : glfwGetWindowAttrib(window_, GLFW_ICONIFIED) != 0;
}

void BBGlfwWindow::GetMousePos(int* x, int* y) {
    double dx = 0, dy = 0;
    glfwGetCursorPos(window_, &dx, &dy);
    *x = int(dx);
    *y = int(dy);
}

void BBGlfwWindow::GetWindowSize(int* width, int* height) {
    if (!tracking_) return glfwGetWindowSize(window_, width, height);
    *width = width_;
    *height = height_;
}

void BBGlfwWindow::GetFramebufferSize(int* width, int* height) {
    if (!tracking_) return glfwGetFramebufferSize(window_, width, height);
    *width = framebufferWidth_;
    *height = framebufferHeight_;
}

void BBGlfwWindow::SwapBuffers() {
    glfwSwapBuffers(window_);
    ++framesShown_;
}

// A part is shown by the X server copying it from the back buffer to the
// window: the back buffer keeps the whole frame, whatever the driver does
// with swapped buffers. Like any copy to the window it is not timed to the
// screen's refresh; the game uses it for small, slow changes (the credits'
// scrolling lines), where that cannot show.
bool BBGlfwWindow::CanPresentPart() {
    if (!partLookedUp_) {
        partLookedUp_ = true;
        if (window_ && glfwGetCurrentContext() == window_ && glfwGetX11Display() &&
            glfwExtensionSupported("GLX_MESA_copy_sub_buffer")) {
            copySubBuffer_ = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(
                glfwGetProcAddress("glXCopySubBufferMESA"));
        }
    }
    return copySubBuffer_ != nullptr;
}

namespace {
bool gPartRefused = false;
int NotePartRefused(Display*, XErrorEvent*) {
    gPartRefused = true;
    return 0;
}
}  // namespace

// A rectangle the driver's buffer does not hold (the window resized under it
// before the size reached the game) makes the X server answer with an error,
// which would end the process: it is caught here, the caller swaps instead,
// and the window shows whole frames from then on.
bool BBGlfwWindow::PresentPart(int x, int y, int width, int height) {
    if (!CanPresentPart() || width <= 0 || height <= 0 || x < 0 || y < 0) return false;
    int w = 0, h = 0;
    GetFramebufferSize(&w, &h);
    if (x + width > w || y + height > h) return false;
    Display* display = glfwGetX11Display();
    gPartRefused = false;
    XErrorHandler previous = XSetErrorHandler(NotePartRefused);
    copySubBuffer_(display, glfwGetGLXWindow(window_), x, y, width, height);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (gPartRefused) copySubBuffer_ = nullptr;
    else ++framesShown_;
    return !gPartRefused;
}

bool BBGlfwWindow::JoystickPresent(int port) {
    return port >= GLFW_JOYSTICK_1 && port <= GLFW_JOYSTICK_LAST && glfwJoystickPresent(port);
}

int BBGlfwWindow::JoystickAxes(int port, float* axes, int max) {
    int count = 0;
    const float* a = JoystickPresent(port) ? glfwGetJoystickAxes(port, &count) : nullptr;
    if (!a) return 0;
    for (int i = 0; i < count && i < max; ++i) axes[i] = a[i];
    return count;
}

int BBGlfwWindow::JoystickButtons(int port, unsigned char* buttons, int max) {
    int count = 0;
    const unsigned char* b = JoystickPresent(port) ? glfwGetJoystickButtons(port, &count) : nullptr;
    if (!b) return 0;
    for (int i = 0; i < count && i < max; ++i) buttons[i] = b[i] == GLFW_PRESS ? 1 : 0;
    return count;
}

// ---------------------------------------------------------------------------
// BBDesktopHost

BBDesktopHost* BBDesktopHost::_desktop = nullptr;

BBDesktopHost::BBDesktopHost() : BBBackend(BBGlfwClock::Instance()) { _desktop = this; }

BBDesktopHost::~BBDesktopHost() {
    if (_desktop == this) _desktop = nullptr;
}

bool BBDesktopHost::PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                              Array<bool> buttons) {
    BBHostWindow* w = _hostWindow;
    if (!w || !w->JoystickPresent(port)) return false;
    float a[6] = {0, 0, 0, 0, 0, 0};
    unsigned char b[32] = {0};
    int axes = w->JoystickAxes(port, a, 6);
    int nbuttons = w->JoystickButtons(port, b, 32);

    float x0 = a[0], y0 = a[1], x1, y1, z0, z1;
    if (axes == 4) {
        x1 = a[3]; y1 = a[2]; z0 = 0; z1 = 0;
    } else if (axes == 5) {
        x1 = a[4]; y1 = a[3]; z0 = a[2]; z1 = 0;
    } else {
        x1 = a[3]; y1 = a[4]; z0 = a[2]; z1 = a[5];
    }
    // The framework hands in arrays of at least two elements; shorter ones
    // get what fits.
    auto put = [](Array<float>& arr, int i, float v) {
        if (i < arr.Length()) arr[i] = v;
    };
    put(joyx, 0, x0); put(joyy, 0, y0); put(joyx, 1, x1); put(joyy, 1, y1);
    put(joyz, 0, z0); put(joyz, 1, z1);
    if (nbuttons > 32) nbuttons = 32;
    for (int i = 0; i < nbuttons && i < buttons.Length(); ++i) buttons[i] = b[i] != 0;
    return true;
}

String BBDesktopHost::PathToFilePath(String path) { return bb_host_LocalFilePath(path); }

bool BBDesktopHost::TakeRedrawRequest() { return _hostWindow && _hostWindow->TakeExposed(); }

// The window system's clipboard, as UTF-8; the window keeps offering the
// text to other programs while it is open.
int BBDesktopHost::CopyText(const char* utf8) {
    BBGlfwWindow* window = dynamic_cast<BBGlfwWindow*>(_hostWindow);
    if (!window || !window->Handle() || !utf8) return -1;
    glfwSetClipboardString(window->Handle(), utf8);
    return 0;
}

// ---------------------------------------------------------------------------
// Input

namespace {
// F11: the window fills the monitor it is on, and F11 again brings back the
// window's earlier place and size.
struct WindowedPlace {
    int x = 0, y = 0, width = 480, height = 640;
};

void ToggleFullScreen(GLFWwindow* window) {
    static WindowedPlace before;
    if (!window) return;
    if (glfwGetWindowMonitor(window)) {
        glfwSetWindowMonitor(window, nullptr, before.x, before.y, before.width, before.height, 0);
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return;
    glfwGetWindowPos(window, &before.x, &before.y);
    glfwGetWindowSize(window, &before.width, &before.height);
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}
}  // namespace

void BBDesktopHost::OnKey(int key, int action) {
    // F11 belongs to a real window, not to the game.
    auto* real = dynamic_cast<BBGlfwWindow*>(_hostWindow);
    if (key == GLFW_KEY_F11 && real && real->Handle()) {
        if (action == GLFW_PRESS) ToggleFullScreen(real->Handle());
        return;
    }
    if (action == GLFW_PRESS || action == GLFW_REPEAT || action == GLFW_RELEASE)
        DeliverKey(GlfwKey(key), action != GLFW_RELEASE);
}

void BBDesktopHost::OnChar(int codepoint) { KeyEvent(3, codepoint); }

namespace {

// Window units to the framebuffer pixels the game draws in.
void WindowToPixels(BBHostWindow* w, int x, int y, float* px, float* py) {
    *px = float(x);
    *py = float(y);
    if (!w) return;
    int ww = 0, wh = 0, fw = 0, fh = 0;
    w->GetWindowSize(&ww, &wh);
    w->GetFramebufferSize(&fw, &fh);
    if (ww > 0 && fw > 0 && ww != fw) *px = float(double(x) * fw / ww);
    if (wh > 0 && fh > 0 && wh != fh) *py = float(double(y) * fh / wh);
}

}  // namespace

void BBDesktopHost::OnMouseButton(int button, int action) {
    if (button < 0 || button > 2) return;
    int x = 0, y = 0;
    if (_hostWindow) _hostWindow->GetMousePos(&x, &y);
    OnMouseButtonAt(button, action, x, y);
}

void BBDesktopHost::OnMouseButtonAt(int button, int action, int x, int y) {
    if (button < 0 || button > 2) return;
    if (action != GLFW_PRESS && action != GLFW_RELEASE) return;
    float px, py;
    WindowToPixels(_hostWindow, x, y, &px, &py);
    DeliverMouseButton(button, action == GLFW_PRESS, px, py);
}

void BBDesktopHost::OnMousePos(int x, int y) {
    float px, py;
    WindowToPixels(_hostWindow, x, y, &px, &py);
    DeliverMouseMove(px, py);
}

void BBDesktopHost::OnWindowClose() { DeliverClose(); }

volatile std::sig_atomic_t BBDesktopHost::endRequested = 0;

void BBDesktopHost::CloseAndExit(int code) {
    if (_suspended) ResumeGame();
    OnWindowClose();
    UpdateGame();
    std::exit(code);
}

// ---------------------------------------------------------------------------
// Main loop

void BBDesktopHost::Run() {
    BBHostWindow* w = _hostWindow;
    if (w) w->InstallCallbacks();

    StartGame();
    RenderGame();

    for (;;) {
        w = _hostWindow;
        if (!w) return;
        w->PollEvents();
        if (endRequested) CloseAndExit(0);
        if (!w->Opened()) return;

        switch (NextTurn()) {
            case Turn::Wait:
                if (!_iconified) RenderGame();
                w->WaitEvents();
                break;
            case Turn::Sleep:
                _clock->SleepUntil(_nextUpdate);
                break;
            case Turn::Update: {
                const unsigned long shown = w->FramesShown();
                RunDueUpdates();
                _stillUpdates = w->FramesShown() == shown ? _stillUpdates + 1 : 0;
                // Straight to rest when the next update is not yet due:
                // the events that come meanwhile are read when it is, right
                // before it, so a poll now would give the game nothing
                // sooner (it would only wake the X connection and the
                // joystick watch once more per update).
                if (NextTurn() == Turn::Sleep) Rest();
                break;
            }
        }
    }
}

void BBDesktopHost::Rest() {
    BBHostWindow* w = _hostWindow;
    bool still = w && _stillUpdates >= kStillUpdates;
    for (int port = 0; still && port < 4; ++port) still = !w->JoystickPresent(port);
    if (still && w->WaitEventsTimeout(_nextUpdate + (kStillStride - 1) * _updatePeriod - _clock->Time())) return;
    _clock->SleepUntil(_nextUpdate);
}
