/*
 * Runs the real game inside the test process through the desktop host. A once-per-process set-up
 * opens the display, writes an OpenAL Soft config that sends sound to a wave file, and wraps the
 * host's window and clock in the test classes below. Each GameDriver then gets its own temporary
 * working folder and, after the first driver, a re-run of the program's initialisation. The
 * globals g_clock, g_window, g_host and g_audio are shared by every driver in the process. Each
 * constructor resets the window size, pad and clock it relies on, and time moves only through the
 * test's calls.
 */
#include "tests/game/driver.h"

#include <GLFW/glfw3.h>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/glfw/glfw_host.h"
#include "tests/scratch.h"

#ifndef ZORBEL_DATA_DIR
#error "ZORBEL_DATA_DIR must name the generated data folder"
#endif

namespace fs = std::filesystem;

namespace {

// The host's clock seam: time moves only when the test moves it.
class TestClock : public BBHostClock {
public:
    // Starts at 10 s. Each new driver moves it a further second on, so time keeps rising across
    // drivers unless a test sets it with SetTimeMs or UpdateAtMs.
    double t = 10.0;
    double Time() override { return t; }
    // A wait returns at once with the clock moved forward to the deadline; it never moves the
    // clock back.
    void SleepUntil(double until) override {
        if (until > t) t = until;
    }
};

// The real window, with a window size the test may override.
class SizedWindow : public BBHostWindow {
public:
    // real may be null; the overrides then answer opened, active, not iconified, with the mouse at
    // 0, 0.
    explicit SizedWindow(BBHostWindow* real) : real_(real) {}
    int width = 0;
    int height = 0;
    void InstallCallbacks() override { if (real_) real_->InstallCallbacks(); }
    void PollEvents() override { if (real_) real_->PollEvents(); }
    void WaitEvents() override { if (real_) real_->WaitEvents(); }
    bool Opened() override { return real_ ? real_->Opened() : true; }
    bool Active() override { return real_ ? real_->Active() : true; }
    bool Iconified() override { return real_ ? real_->Iconified() : false; }
    void GetMousePos(int* x, int* y) override {
        if (real_) {
            real_->GetMousePos(x, y);
        } else {
            *x = 0;
            *y = 0;
        }
    }
    // Either value being non-zero makes both come from the test: width 800 with height 0 reports
    // 800 x 0. Only 0, 0 with a real window passes the real size through.
    void GetWindowSize(int* w, int* h) override {
        if (width > 0 || height > 0 || !real_) {
            *w = width;
            *h = height;
            return;
        }
        real_->GetWindowSize(w, h);
    }
    void SwapBuffers() override { if (real_) real_->SwapBuffers(); }
    // Parts are shown by the real window unless a test turns them off, or
    // pretends a size the real window's buffer does not have.
    bool presentsParts = true;
    // Partial presents are refused while any size is overridden, since the real back buffer lacks
    // that size. They are also refused when presentsParts is off or there is no real window.
    bool CanPresentPart() override {
        return presentsParts && width <= 0 && height <= 0 && real_ && real_->CanPresentPart();
    }
    bool PresentPart(int x, int y, int w, int h) override {
        return CanPresentPart() && real_->PresentPart(x, y, w, h);
    }
    // A test machine's own pads never leak in; a test may plug a pretend pad
    // into port 0 (SetPad).
    bool padPresent = false;
    float padAxes[6] = {0, 0, 0, 0, 0, 0};
    unsigned char padButtons[32] = {0};
    bool JoystickPresent(int port) override { return port == 0 && padPresent; }
    // Always reports six axes, even when max is smaller, but copies only the first min(6, max).
    int JoystickAxes(int port, float* axes, int max) override {
        if (!JoystickPresent(port)) return 0;
        for (int i = 0; i < 6 && i < max; ++i) axes[i] = padAxes[i];
        return 6;
    }
    int JoystickButtons(int port, unsigned char* buttons, int max) override {
        if (!JoystickPresent(port)) return 0;
        for (int i = 0; i < 32 && i < max; ++i) buttons[i] = padButtons[i];
        return 32;
    }

private:
    BBHostWindow* real_;
};

TestClock g_clock;
SizedWindow* g_window = nullptr;
BBDesktopHost* g_host = nullptr;
gxtkAudio* g_audio = nullptr;  // one OpenAL device per process, shared by every driver
std::string g_procDir;

// Opened at once, as the tests read the channels' sources before the first
// sound (the program itself opens its device at the first sound).
gxtkAudio* SharedAudio() {
    if (!g_audio) {
        // Built with the default maker and not through bb_app__deviceMakers.audio, which
        // SetUpProcess points at this very function.
        g_audio = bb_app_DefaultDeviceMakers().audio();
        g_audio->Open();
    }
    return g_audio;
}

// Registered as a collector root marker so the one device, kept across program restarts, is marked
// on every collection.
void MarkSharedAudio() {
    if (g_audio) gc_mark_q(g_audio);
}

// Records a gtest failure, then throws, so a constructor that fails never returns a half-built
// driver.
[[noreturn]] void Fail(const std::string& message) {
    ADD_FAILURE() << message;
    throw std::runtime_error(message);
}

// Once per process: the display, the audio configuration, the window and
// the program's start-up.
void SetUpProcess() {
    // g_host is set only after the window set-up succeeds, so a set-up that failed is tried again
    // by the next driver.
    if (g_host) return;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        Fail("No DISPLAY: the game tests need a display; run them through scripts/with-xvfb.sh");
    }
    g_procDir = scratch::Root();
    const std::string conf = g_procDir + "/alsoft.conf";
    {
        std::ofstream out(conf);
        out << "[general]\ndrivers=wave\n[wave]\nfile=" << g_procDir << "/out.wav\n";
    }
    // The config file exists and ALSOFT_CONF is overwritten before the program can open any OpenAL
    // device.
    setenv("ALSOFT_CONF", conf.c_str(), 1);

    BBDesktopHost* host = BBDesktopHost::SetUpWindow();
    if (!host) Fail("window set-up failed");
    g_host = host;
    g_host->SetClock(&g_clock);
    g_window = new SizedWindow(g_host->HostWindow());
    g_host->SetHostWindow(g_window);
    // Replaced before bb_std_main, so the program's own audio device is the shared, already opened
    // one.
    bb_app__deviceMakers.audio = &SharedAudio;

    // Static because the program may keep argv beyond this call.
    static const char* argv[] = {"zorbel_tests", nullptr};
    bb_std_main(1, argv);
    // Added after bb_std_main, as the start-up empties the collector's lists.
    gc_add_root_marker(&MarkSharedAudio);
}

// Order matters: bbInit resets the program, so the audio root is registered again before gc_init2
// and bbMain. ForgetStart then lets the next Start run as a first start.
void RestartProgram() {
    bbInit();
    gc_add_root_marker(&MarkSharedAudio);
    gc_init2();
    bbMain();
    g_host->ForgetStart();
}

bool g_firstDriver = true;

}  // namespace

std::string GameDriver::DataDir() { return ZORBEL_DATA_DIR; }

void GameDriver::StartProgram() { SetUpProcess(); }

GameDriver::GameDriver() : GameDriver(Options()) {}

// The process set-up precedes MakeWorkDir because g_procDir comes from it. The chdir follows, so
// the game's relative data/ and .gorvanstate paths resolve inside the new folder.
GameDriver::GameDriver(const Options& options) {
    if (!fs::is_directory(DataDir())) Fail("generated data folder missing: " + DataDir());
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) oldCwd_ = cwd;
    SetUpProcess();
    MakeWorkDir(options);
    if (chdir(workDir_.c_str()) != 0) Fail("cannot enter " + workDir_);
    g_window->width = options.windowWidth;
    g_window->height = options.windowHeight;
    g_window->padPresent = false;
    g_host->SetArtArriving(false);
    g_clock.t += 1.0;
    if (g_firstDriver) {
        g_firstDriver = false;
    } else {
        RestartProgram();
    }
    // Stops every channel of the shared device, so sounds from the previous driver's game do not
    // carry into this one.
    if (g_audio) {
        for (int ch = 0; ch < gxtkAudio::kChannels; ++ch) g_audio->StopChannel(ch);
    }
}

// The old directory is restored before the working folder is removed. The error_code overload
// keeps a failed removal from throwing in a destructor.
GameDriver::~GameDriver() {
    if (!oldCwd_.empty()) {
        if (chdir(oldCwd_.c_str()) != 0) {
        }
    }
    std::error_code ec;
    fs::remove_all(workDir_, ec);
}

// mkdtemp rewrites the XXXXXX in place, so the template is copied into a writable, null-terminated
// buffer.
void GameDriver::MakeWorkDir(const Options& options) {
    std::string base = g_procDir + "/run-XXXXXX";
    std::vector<char> tmpl(base.begin(), base.end());
    tmpl.push_back('\0');
    if (!mkdtemp(tmpl.data())) Fail("cannot make a working folder");
    workDir_ = tmpl.data();
    const fs::path data = fs::path(workDir_) / "data";
    // With nothing omitted, one link to the whole data folder is enough. Otherwise directories are
    // recreated and each remaining file is linked on its own.
    if (options.omit.empty()) {
        fs::create_directory_symlink(fs::absolute(DataDir()), data);
    } else {
        // A tree of per-file links, without the omitted files.
        const fs::path src = fs::absolute(DataDir());
        fs::create_directory(data);
        for (auto it = fs::recursive_directory_iterator(src); it != fs::recursive_directory_iterator(); ++it) {
            const fs::path rel = fs::relative(it->path(), src);
            if (it->is_directory()) {
                fs::create_directories(data / rel);
                continue;
            }
            bool omitted = false;
            for (const std::string& o : options.omit) {
                // generic_string uses '/' separators, so an entry such as "sfx/003.wav" matches
                // whatever the platform's separator is.
                if (rel.generic_string() == o) omitted = true;
            }
            if (!omitted) fs::create_symlink(it->path(), data / rel);
        }
    }
    // writeState allows an empty state file to be written on purpose.
    if (!options.stateText.empty() || options.writeState) {
        std::ofstream out(workDir_ + "/.gorvanstate", std::ios::binary);
        out << options.stateText;
    }
}

void GameDriver::Start() { g_host->StartGame(); }

void GameDriver::Update(int count) {
    for (int i = 0; i < count; ++i) {
        // Each step moves the clock 1/60 s before updating, so Update(60) advances exactly one
        // second.
        g_clock.t += 1.0 / 60.0;
        g_host->UpdateGame();
    }
}

void GameDriver::UpdateAtMs(double ms) {
    // Sets the clock outright, so it can also move time backwards.
    g_clock.t = ms / 1000.0;
    g_host->UpdateGame();
}

void GameDriver::Render() { g_host->RenderGame(); }

void GameDriver::ForgetShownFrame() {
    if (App()) App()->m_Shown.valid = false;
}

void GameDriver::Frame(int count) {
    for (int i = 0; i < count; ++i) {
        Update();
        Render();
    }
}

void GameDriver::Suspend() { g_host->SuspendGame(); }
void GameDriver::Resume() { g_host->ResumeGame(); }

int GameDriver::FinishLoading() {
    for (int n = 1; n <= 200; ++n) {
        Frame();
        // Returns n, the number of Frame calls made, counting the one that saw m_LoadStep reach 0.
        if (App()->m_LoadStep == 0) return n;
    }
    return -1;
}

void GameDriver::StartAndLoad() {
    Start();
    Render();
    FinishLoading();
}

void GameDriver::BeginGame(int difficulty) {
    App()->m_Difficulty = difficulty;
    App()->m_Mode = 11;
    Frame();
    Frame();
}

void GameDriver::KeyDown(int key) { g_host->KeyEvent(1, key); }
void GameDriver::KeyUp(int key) { g_host->KeyEvent(2, key); }
void GameDriver::Char(int code) { g_host->KeyEvent(3, code); }

void GameDriver::Tap(int key) {
    KeyDown(key);
    Frame();
    KeyUp(key);
    Frame();
}

void GameDriver::MouseMove(float x, float y) { g_host->MouseEvent(6, -1, x, y); }

void GameDriver::RightClick() {
    // Right button 1 is pressed where the game last saw the pointer; no move event is sent.
    g_host->MouseEvent(4, 1, static_cast<float>(bb_input_MouseX()), static_cast<float>(bb_input_MouseY()));
    Frame();
    g_host->MouseEvent(5, 1, static_cast<float>(bb_input_MouseX()), static_cast<float>(bb_input_MouseY()));
    Frame();
}

void GameDriver::RightDown() {
    g_host->MouseEvent(4, 1, static_cast<float>(bb_input_MouseX()), static_cast<float>(bb_input_MouseY()));
}

void GameDriver::RightUp() {
    g_host->MouseEvent(5, 1, static_cast<float>(bb_input_MouseX()), static_cast<float>(bb_input_MouseY()));
}

void GameDriver::MouseDown(float x, float y) {
    // The move event goes first so the game sees the new position before the button changes.
    MouseMove(x, y);
    g_host->MouseEvent(4, 0, x, y);
}

void GameDriver::MouseUp(float x, float y) {
    MouseMove(x, y);
    g_host->MouseEvent(5, 0, x, y);
}

void GameDriver::Click(float x, float y) {
    MouseDown(x, y);
    Frame();
    MouseUp(x, y);
    Frame();
}

// A scale of 0 or less, as before the first render, counts as 1. With m_ScaleX 2,
// ClickVirtual(100, y) clicks at window x 200.
static float ScaleOf(float s) { return s > 0.0f ? s : 1.0f; }

void GameDriver::ClickVirtual(float vx, float vy) {
    Click(vx * ScaleOf(App()->m_ScaleX), vy * ScaleOf(App()->m_ScaleY));
}

void GameDriver::MouseDownVirtual(float vx, float vy) {
    MouseDown(vx * ScaleOf(App()->m_ScaleX), vy * ScaleOf(App()->m_ScaleY));
}

void GameDriver::SetTimeMs(double ms) { g_clock.t = ms / 1000.0; }
double GameDriver::TimeMs() const { return g_clock.t * 1000.0; }
void GameDriver::AdvanceMs(double ms) { g_clock.t += ms / 1000.0; }

void GameDriver::SetWindowSize(int width, int height) {
    g_window->width = width;
    g_window->height = height;
}

c_MyApp* GameDriver::App() const { return static_cast<c_MyApp*>(bb_app__app); }

std::vector<DrawRecord> GameDriver::Records() const {
    std::vector<DrawRecord> out;
    c_MyApp* app = App();
    const float* e = app->m_DrawList.Data();
    // Records are 15 floats; only whole records count, and floats 8, 9 and 14 are not copied.
    for (int n = 0; n + 15 <= app->m_DrawCount; n += 15, e += 15) {
        DrawRecord r;
        r.kind = e[0];
        r.x = e[1];
        r.y = e[2];
        r.rot = e[3];
        r.w = e[4];
        r.h = e[5];
        r.frame = e[6];
        r.alpha = e[7];
        r.r = e[10];
        r.g = e[11];
        r.b = e[12];
        r.blend = e[13];
        out.push_back(r);
    }
    return out;
}

std::string GameDriver::ReadStateFile() const {
    std::ifstream in(StatePath(), std::ios::binary);
    if (!in) return std::string();
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void GameDriver::Pixel(int x, int y, int rgb[3]) const {
    int fw = 0, fh = 0;
    glfwGetFramebufferSize(BBDesktopHost::GlfwWindow(), &fw, &fh);
    unsigned char px[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows count from the bottom, so the row is flipped: with a framebuffer 600 high, y 0 reads
    // row 599. Alignment 1 keeps the 3-byte read unpadded.
    glReadPixels(x, fh - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    rgb[0] = px[0];
    rgb[1] = px[1];
    rgb[2] = px[2];
}

int GameDriver::ChannelState(int channel) const {
    // -1 while the program has no audio device.
    if (!bb_audio_device) return -1;
    return bb_audio_device->ChannelState(channel);
}

void GameDriver::SetPad(bool present, const std::vector<int>& buttonsDown, float stickX, float stickY) {
    g_window->padPresent = present;
    // Every call clears all buttons and axes first, so it replaces the pad's state. Buttons
    // outside 0..31 are ignored, and only axes 0 and 1 are set.
    for (unsigned char& b : g_window->padButtons) b = 0;
    for (int b : buttonsDown) {
        if (b >= 0 && b < 32) g_window->padButtons[b] = 1;
    }
    for (float& a : g_window->padAxes) a = 0;
    g_window->padAxes[0] = stickX;
    g_window->padAxes[1] = stickY;
}
