// The application frame: what the delegate does at start, per update and per
// render, the application module's functions and the async-event pump.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

#include "host/glfw/glfw_host.h"
#include "tests/framework/support.h"

namespace {

using fwtest::calls;

// Appends to the shared fwtest::calls list. Every recording override and device maker in this file
// writes through it, and tests compare the whole sequence, so the exact text of each entry is what
// the tests match.
void log(const std::string& s) { calls.push_back(s); }

// Records each lifecycle hook into calls and captures what the framework looks like from inside
// the hook. That covers whether all three device globals exist at OnCreate, the hit and down state
// of key code 65 during OnUpdate, and the render device during OnRender. p_FrameUnchanged returns
// `unchanged`, so a test can decide whether a frame counts as unchanged.
class TestApp : public c_App {
public:
    TestApp() {}
    bool devicesAtCreate = false;
    int hitDuringUpdate = -1;
    int downDuringUpdate = -1;
    gxtkGraphics* renderDeviceDuringRender = nullptr;
    int unchanged = 0;  // what p_FrameUnchanged reports

    int p_FrameUnchanged() override { return unchanged; }
    int p_OnCreate() override {
        log("app.OnCreate");
        // True only if the graphics, audio and input device globals are all non-null when OnCreate
        // runs. This proves StartGame installs the devices before calling the app.
        devicesAtCreate = bb_graphics_device && bb_audio_device && bb_input_device;
        return 0;
    }
    int p_OnSuspend() override { log("app.OnSuspend"); return 0; }
    int p_OnResume() override { log("app.OnResume"); return 0; }
    int p_OnUpdate() override {
        log("app.OnUpdate");
        // Hit and down are both sampled in the same update. HitsReachExactlyOneUpdate can then
        // check that two events for this key before one update read as hit 1, down 0 there, and
        // hit 0 in the next update.
        hitDuringUpdate = bb_input_KeyHit(65);
        downDuringUpdate = bb_input_KeyDown(65);
        return 0;
    }
    int p_OnRender() override {
        log("app.OnRender");
        // Captured here because the test checks that it equals bb_graphics_device inside OnRender,
        // but is null again once RenderGame returns.
        renderDeviceDuringRender = bb_graphics_renderDevice;
        return 0;
    }
};

// %g keeps log entries short and exact, where std::to_string would print six decimals. For
// example, 0.5f gives "0.5" and -1 gives "-1", which is what the sound test's expected strings
// contain.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Each override logs its arguments and then forwards to gxtkAudio, so the real audio behaviour is
// unchanged and only the call order is observed.
class RecordingAudio : public gxtkAudio {
public:
    RecordingAudio() {}
    int Suspend() override { log("audio.Suspend"); return gxtkAudio::Suspend(); }
    int Resume() override { log("audio.Resume"); return gxtkAudio::Resume(); }
    gxtkSample* LoadSample(String path) override {
        // The converted C string is released with free once it has been copied into the log entry.
        char* p = path.ToCString<char>();
        log(std::string("audio.LoadSample ") + p);
        free(p);
        return gxtkAudio::LoadSample(path);
    }
    int PlaySample(gxtkSample* sample, int channel, int flags) override {
        log("audio.PlaySample " + std::to_string(channel) + " " + std::to_string(flags));
        return gxtkAudio::PlaySample(sample, channel, flags);
    }
    int StopChannel(int channel) override {
        log("audio.StopChannel " + std::to_string(channel));
        return gxtkAudio::StopChannel(channel);
    }
    int SetVolume(int channel, float v) override {
        log("audio.SetVolume " + std::to_string(channel) + " " + num(v));
        return gxtkAudio::SetVolume(channel, v);
    }
    int SetPan(int channel, float v) override {
        log("audio.SetPan " + std::to_string(channel) + " " + num(v));
        return gxtkAudio::SetPan(channel, v);
    }
    int SetRate(int channel, float v) override {
        log("audio.SetRate " + std::to_string(channel) + " " + num(v));
        return gxtkAudio::SetRate(channel, v);
    }
};

// An 8-bit mono WAV file of `frames` samples at 8000 Hz.
bool writeWav(const std::string& path, int frames) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Writes little-endian, lowest byte first. For example, 836 (0x344) becomes 0x44 0x03 0x00
    // 0x00.
    auto u32 = [f](unsigned v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [f](unsigned v) {
        unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts everything after this field. That is 4 bytes for "WAVE", 8 for the fmt
    // header, 16 for its body and 8 for the data header, giving 36 plus the sample bytes. For 800
    // frames the size is 836.
    u32(36 + frames);
    std::fwrite("WAVEfmt ", 1, 8, f);
    // PCM fmt body: size 16, format 1, one channel, 8000 Hz, byte rate 8000 (8000 × 1 channel × 1
    // byte), block align 1, 8 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    std::fwrite("data", 1, 4, f);
    // One byte per frame for 8-bit mono, so the data length equals frames. The sound test checks
    // that 800 bytes stay pending.
    u32(frames);
    // A square wave around the unsigned 8-bit midpoint. Frames 0–7 are 56 and frames 8–15 are 200,
    // and the pattern repeats every 16 frames.
    for (int i = 0; i < frames; ++i) std::fputc((i / 8) % 2 ? 200 : 56, f);
    // Only fclose's result is checked. It reports a failed flush of the buffered writes, which are
    // themselves unchecked.
    return std::fclose(f) == 0;
}

// Logs each input call and forwards to c_InputDevice. Mouse coordinates are truncated to int in
// the log, so 10.0 appears as "10".
class RecordingInput : public c_InputDevice {
public:
    RecordingInput() {}
    int p_BeginUpdate() override { log("input.BeginUpdate"); return c_InputDevice::p_BeginUpdate(); }
    int p_EndUpdate() override { log("input.EndUpdate"); return c_InputDevice::p_EndUpdate(); }
    void p_KeyEvent(int e, int d) override {
        log("input.KeyEvent " + std::to_string(e) + " " + std::to_string(d));
        c_InputDevice::p_KeyEvent(e, d);
    }
    void p_MouseEvent(int e, int d, float x, float y) override {
        log("input.MouseEvent " + std::to_string(e) + " " + std::to_string(d) + " " +
            std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
        c_InputDevice::p_MouseEvent(e, d, x, y);
    }
    void p_TouchEvent(int e, int d, float x, float y) override {
        log("input.TouchEvent " + std::to_string(e) + " " + std::to_string(d));
        c_InputDevice::p_TouchEvent(e, d, x, y);
    }
    void p_MotionEvent(int e, int d, float x, float y, float z) override {
        log("input.MotionEvent " + std::to_string(e));
        c_InputDevice::p_MotionEvent(e, d, x, y, z);
    }
};

// The three makers replace the framework's defaults in SetUp. Their log entries show exactly when
// the delegate creates each device relative to font loading and OnCreate.
gxtkGraphics* makeGraphics() {
    log("make graphics");
    return new fwtest::RecordingGraphics();
}

gxtkAudio* makeAudio() {
    log("make audio");
    return new RecordingAudio();
}

c_InputDevice* makeInput() {
    log("make input");
    // Unlike the other two makers, the input device is initialised with m_new before it is handed
    // back.
    return (new RecordingInput())->m_new();
}

// Time moves only when a test sets `now`. SleepUntil jumps forward to the target without waiting
// and never moves time backwards.
class FixedClock : public BBHostClock {
public:
    double now = 0;
    double Time() override { return now; }
    void SleepUntil(double t) override {
        if (t > now) now = t;
    }
};

class AppTest : public ::testing::Test {
protected:
    // The temporary folder gets a data folder holding the default-font image, because StartGame
    // loads that file. The working directory is switched into the folder and restored in TearDown.
    void SetUp() override {
        dir = fwtest::MakeTempDir();
        ASSERT_FALSE(dir.empty());
        ASSERT_EQ(mkdir((dir + "/data").c_str(), 0755), 0);
        // A 570-pixel strip: 96 glyphs of 5 pixels, 3 after padding.
        std::vector<unsigned char> font(570 * 12 * 4, 255);
        ASSERT_TRUE(fwtest::WritePng(dir + "/data/vexa_font.png", 570, 12, font));
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        fwtest::UseWaveAudio();

        // The host and its clock are set up before ResetFramework and the device makers. TestApp
        // is constructed last: ConstructorRegistersTheDelegate shows that m_new alone registers
        // the delegate with the host.
        host = std::make_unique<BBDesktopHost>();
        host->SetClock(&clock);
        fwtest::ResetFramework();
        bb_app__deviceMakers = bb_app_DeviceMakers{makeGraphics, makeAudio, makeInput};
        app = new TestApp();
        app->m_new();
    }

    void TearDown() override {
        // Default makers are restored so later tests use the normal devices. The delegate is
        // detached before the host is destroyed. The old directory is re-entered before the
        // temporary tree, which was the working directory, is removed.
        bb_app__deviceMakers = bb_app_DefaultDeviceMakers();
        host->SetDelegate(nullptr);
        host.reset();
        if (!oldDir.empty()) (void)chdir(oldDir.c_str());
        fwtest::RemoveTree(dir);
    }

    // Clears the startup entries so each test compares only what it triggers itself.
    void start() {
        host->StartGame();
        calls.clear();
    }

    // The tests read rec.swaps as the number of frames actually presented.
    GLRecorder rec;
    // Declared before host, so it outlives the host that holds a pointer to it.
    FixedClock clock;
    std::string dir, oldDir;
    std::unique_ptr<BBDesktopHost> host;
    TestApp* app = nullptr;
};

TEST_F(AppTest, ConstructorRegistersTheDelegate) {
    // Construction alone sets the app and delegate globals. The devices stay null and nothing is
    // logged until StartGame.
    EXPECT_EQ(bb_app__app, app);
    ASSERT_NE(bb_app__delegate, nullptr);
    EXPECT_EQ(host->Delegate(), bb_app__delegate);
    EXPECT_EQ(bb_app__delegate->m_graphics, nullptr);
    EXPECT_EQ(bb_app__delegate->m_audio, nullptr);
    EXPECT_EQ(bb_app__delegate->m_input, nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AppTest, StartGameMakesTheDevicesThenCallsOnCreate) {
    // The expected order is: graphics is made and the default font loaded through it before audio
    // and input are made, and OnCreate comes last.
    host->StartGame();
    const std::vector<std::string> expected = {
        "make graphics", "device.LoadSurface gorvan://data/vexa_font.png", "make audio",
        "make input", "app.OnCreate"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(app->devicesAtCreate);
    c_GameDelegate* d = bb_app__delegate;
    EXPECT_EQ(bb_graphics_device, d->m_graphics);
    EXPECT_EQ(bb_audio_device, d->m_audio);
    EXPECT_EQ(bb_input_device, d->m_input);
    ASSERT_NE(d->m_input, nullptr);
    // A non-null entry at index 3 shows the input device was built with at least four joystick
    // states.
    EXPECT_NE(d->m_input->m_joyStates[3], nullptr);
    // The default font: 96 padded glyphs, first character 32.
    c_GraphicsContext* c = bb_graphics_context;
    ASSERT_NE(c->m_defaultFont, nullptr);
    EXPECT_EQ(c->m_font, c->m_defaultFont);
    EXPECT_EQ(c->m_firstChar, 32);
    EXPECT_EQ(c->m_defaultFont->m_frames.Length(), 96);
    EXPECT_EQ(c->m_defaultFont->m_width, 3);
    EXPECT_EQ(c->m_defaultFont->m_frames[1]->m_x, 6);
    EXPECT_EQ(c->m_defaultFont->m_flags, c_Image::PadX);
}

TEST_F(AppTest, DefaultFontLoadsOnceAndAlwaysStartsAt32) {
    start();
    c_Image* font = bb_graphics_context->m_defaultFont;
    // A null font with first character 48 falls back to the default font and first character 32.
    // The empty log proves the font is not loaded again.
    bb_graphics_SetFont(nullptr, 48);
    EXPECT_EQ(bb_graphics_context->m_firstChar, 32);
    EXPECT_EQ(bb_graphics_context->m_defaultFont, font);
    EXPECT_TRUE(calls.empty());  // no second load
}

TEST_F(AppTest, MissingDefaultFontLeavesNoFont) {
    // Without the font file, startup still reaches OnCreate, leaving both font pointers null and
    // the first character at 32.
    ASSERT_EQ(unlink((dir + "/data/vexa_font.png").c_str()), 0);
    host->StartGame();
    EXPECT_EQ(bb_graphics_context->m_font, nullptr);
    EXPECT_EQ(bb_graphics_context->m_defaultFont, nullptr);
    EXPECT_EQ(bb_graphics_context->m_firstChar, 32);
    EXPECT_EQ(calls.back(), "app.OnCreate");
}

TEST_F(AppTest, EachFrameUpdatesThenRenders) {
    start();
    host->UpdateGame();
    host->RenderGame();
    // Update wraps OnUpdate between the input device's BeginUpdate and EndUpdate. Render resets
    // colour, alpha, blend and scissor before OnRender, then ends the render with exactly one
    // swap.
    const std::vector<std::string> expected = {
        "input.BeginUpdate", "app.OnUpdate", "input.EndUpdate", "device.BeginRender",
        "device.SetColor", "device.SetAlpha", "device.SetBlend", "device.SetScissor",
        "app.OnRender", "device.EndRender"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(app->renderDeviceDuringRender, bb_graphics_device);
    EXPECT_EQ(bb_graphics_renderDevice, nullptr);
    EXPECT_EQ(rec.swaps, 1);
}

// A window seam that reports lost contents when told to.
class ExposingWindow : public BBHostWindow {
public:
    bool exposed = false;
    bool TakeExposed() override {
        const bool e = exposed;
        exposed = false;
        return e;
    }
    void InstallCallbacks() override {}
    void PollEvents() override {}
    void WaitEvents() override {}
    bool Opened() override { return true; }
    bool Active() override { return true; }
    bool Iconified() override { return false; }
    void GetMousePos(int* x, int* y) override { *x = *y = 0; }
    void GetWindowSize(int* w, int* h) override { *w = 640, *h = 480; }
    void SwapBuffers() override {}
    bool JoystickPresent(int) override { return false; }
    int JoystickAxes(int, float*, int) override { return 0; }
    int JoystickButtons(int, unsigned char*, int) override { return 0; }
};

TEST_F(AppTest, UnchangedFrameIsSkippedUnlessTheWindowLostItsPicture) {
    ExposingWindow window;
    host->SetHostWindow(&window);
    start();
    struct Case {
        int unchanged;
        bool exposed;
        bool drawn;
    };
    // A frame is drawn unless unchanged is 1 and the window was not exposed. In the third case, an
    // unchanged frame is still drawn because the picture was lost. The final case repeats the
    // second to show an earlier exposure does not stick.
    const Case cases[] = {{0, false, true}, {1, false, false}, {1, true, true}, {0, true, true}, {1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "unchanged " << c.unchanged << ", exposed " << c.exposed);
        app->unchanged = c.unchanged;
        window.exposed = c.exposed;
        calls.clear();
        rec.ClearLog();
        host->RenderGame();
        EXPECT_EQ(rec.swaps, c.drawn ? 1 : 0);
        const bool rendered = std::find(calls.begin(), calls.end(), "app.OnRender") != calls.end();
        const bool begun = std::find(calls.begin(), calls.end(), "device.BeginRender") != calls.end();
        EXPECT_EQ(rendered, c.drawn);
        EXPECT_EQ(begun, c.drawn);
        // Holds even in the cases where the frame is drawn anyway, such as {0, true}.
        EXPECT_FALSE(window.exposed) << "the request is taken by the render";
    }
    // Detached before the local window goes out of scope.
    host->SetHostWindow(nullptr);
}

TEST_F(AppTest, HitsReachExactlyOneUpdate) {
    start();
    // Both events reach the device before any update. The first update sees one hit and the key
    // not down, and the next update sees no hit, so a hit is counted once.
    host->KeyEvent(1, 65);
    host->KeyEvent(2, 65);
    host->UpdateGame();
    EXPECT_EQ(app->hitDuringUpdate, 1);
    EXPECT_EQ(app->downDuringUpdate, 0);
    host->UpdateGame();
    EXPECT_EQ(app->hitDuringUpdate, 0);
}

TEST_F(AppTest, InputEventsAreForwardedUnchanged) {
    start();
    host->KeyEvent(3, 97);
    host->MouseEvent(4, 2, 10, 20);
    host->TouchEvent(9, 5, 1, 2);
    host->MotionEvent(10, 0, 1, 2, 3);
    host->DiscardGraphics();
    // DiscardGraphics itself makes the host send key event 1 with code 3 to the input device,
    // which is why that entry sits between the forwarded mouse and touch events.
    const std::vector<std::string> expected = {"input.KeyEvent 3 97", "input.MouseEvent 4 2 10 20",
                                               "input.KeyEvent 1 3", "input.TouchEvent 9 5",
                                               "input.MotionEvent 10"};
    EXPECT_EQ(calls, expected);
    // Touch index 5 stores x exactly as sent.
    EXPECT_EQ(bb_input_TouchX(5), 1.0f);
}

TEST_F(AppTest, SuspendAndResumeWrapTheAudio) {
    start();
    // The UpdateGame call adds no log entries. Suspend runs the app hook before audio, and resume
    // mirrors it with audio first.
    host->SuspendGame();
    host->UpdateGame();  // not delivered while suspended
    host->ResumeGame();
    const std::vector<std::string> expected = {"app.OnSuspend", "audio.Suspend", "audio.Resume",
                                               "app.OnResume"};
    EXPECT_EQ(calls, expected);
}

TEST_F(AppTest, ApplicationModuleFunctionsUseTheHost) {
    start();
    // The rate is stored both in the framework global and in the host. Millisecs truncates rather
    // than rounds, so 1.9999 s gives 1999.
    EXPECT_EQ(bb_app_SetUpdateRate(30), 0);
    EXPECT_EQ(bb_app__updateRate, 30);
    EXPECT_EQ(host->UpdateRate(), 30);
    clock.now = 1.9999;
    EXPECT_EQ(bb_app_Millisecs(), 1999);
    // Saved state starts empty and round-trips text outside ASCII unchanged.
    EXPECT_EQ(bb_app_LoadState(), String());
    EXPECT_EQ(bb_app_SaveState(String(u"level=3 caf\u00e9")), 0);
    EXPECT_EQ(bb_app_LoadState(), String(u"level=3 caf\u00e9"));
}

TEST_F(AppTest, ImagesLoadFromTheDataFolder) {
    start();
    std::vector<unsigned char> px(64 * 64 * 4, 128);
    ASSERT_TRUE(fwtest::WritePng(dir + "/data/grid.png", 64, 64, px));
    // Cells of 32×32 taken from a 64×64 image run left to right, then down, so frame 3 is at (32,
    // 32). CentreHandle puts the handle at half the cell width, 16. The source image keeps a
    // single frame over the whole surface.
    c_Image* grid = bb_graphics_LoadImage2(String("grid.png"), 32, 32, 4, c_Image::CentreHandle);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->m_frames.Length(), 4);
    EXPECT_EQ(grid->m_frames[3]->m_x, 32);
    EXPECT_EQ(grid->m_frames[3]->m_y, 32);
    EXPECT_EQ(grid->m_handleX, 16.0f);
    ASSERT_NE(grid->m_source, nullptr);
    EXPECT_EQ(grid->m_source->m_frames.Length(), 1);
    EXPECT_EQ(grid->m_surface->Width(), 64);
    EXPECT_NE(grid->m_surface->texture, 0u);

    // A 4-frame strip from the 64-pixel-wide image gives cells 64/4 = 16 wide and full height, 64.
    c_Image* strip = bb_graphics_LoadImage(String("grid.png"), 4, 0);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->m_width, 16);
    EXPECT_EQ(strip->m_height, 64);

    EXPECT_EQ(bb_graphics_LoadImage(String("missing.png"), 1, 0), nullptr);
    EXPECT_EQ(bb_graphics_LoadImage2(String("missing.png"), 8, 8, 1, 0), nullptr);
    // Each load reaches LoadSurface exactly once, failed loads included. Names are resolved under
    // the data folder before reaching the device.
    const std::vector<std::string> expected = {"device.LoadSurface gorvan://data/grid.png",
                                               "device.LoadSurface gorvan://data/grid.png",
                                               "device.LoadSurface gorvan://data/missing.png",
                                               "device.LoadSurface gorvan://data/missing.png"};
    EXPECT_EQ(calls, expected);
}

TEST_F(AppTest, SoundsLoadAndPlayOnTheChosenChannel) {
    start();
    ASSERT_TRUE(writeWav(dir + "/data/beep.wav", 800));
    c_Sound* beep = bb_audio_LoadSound(String("beep.wav"));
    ASSERT_NE(beep, nullptr);
    ASSERT_NE(beep->m_sample, nullptr);
    // A path starting with "./" reaches LoadSample unchanged, while "beep.wav" was given the
    // data-folder prefix. The missing file yields a null sound.
    EXPECT_EQ(bb_audio_LoadSound(String("./missing.wav")), nullptr);
    // The device opens at the first sound: until then the sample keeps its
    // sound in memory.
    EXPECT_EQ(bb_audio_device->alcDevice, nullptr);
    EXPECT_EQ(beep->m_sample->alBuffer, 0u);
    EXPECT_EQ(beep->m_sample->pending.size(), 800u);

    bb_audio_SetChannelVolume(5, 0.5f);
    bb_audio_SetChannelPan(5, -1);
    bb_audio_SetChannelRate(5, 2);
    // Volume, pan and rate set on channel 5 before playing are passed straight to the device.
    // PlaySound forwards channel 5 and flags 1, opens the device and uploads the pending bytes.
    bb_audio_PlaySound(beep, 5, 1);
    EXPECT_NE(bb_audio_device->alcDevice, nullptr);
    EXPECT_NE(beep->m_sample->alBuffer, 0u);
    EXPECT_TRUE(beep->m_sample->pending.empty());
    EXPECT_EQ(bb_audio_device->ChannelState(5), 1);
    bb_audio_StopChannel(5);
    EXPECT_EQ(bb_audio_device->ChannelState(5), 0);
    // A sound without a sample, or none at all, plays nothing.
    bb_audio_PlaySound((new c_Sound())->m_new2(), 6, 0);
    bb_audio_PlaySound(nullptr, 6, 0);
    const std::vector<std::string> expected = {
        "audio.LoadSample gorvan://data/beep.wav", "audio.LoadSample ./missing.wav",
        "audio.SetVolume 5 0.5", "audio.SetPan 5 -1", "audio.SetRate 5 2",
        "audio.PlaySample 5 1", "audio.StopChannel 5"};
    EXPECT_EQ(calls, expected);
}

// An event source for the pump.
class Source : public Object, public virtual c_IAsyncEventSource {
public:
    Source() {}
    std::string name;
    bool removeSelf = false;
    bool nest = false;

    void p_UpdateAsyncEvents() override {
        log("source " + name);
        if (nest) {
            bb_asyncevent_UpdateAsyncEvents();
            log("nested pump returned");
        }
        if (removeSelf) {
            // Finds this source's index, shifts later entries down one with gc_assign, shrinks the
            // length, then clears bb_asyncevent__current.
            // SourceThatRemovesItselfDoesNotSkipTheNext shows the pump still reaches the following
            // source after this.
            c_Stack* s = bb_asyncevent__sources;
            int at = 0;
            while (s->m_data[at] != this) ++at;
            for (int i = at; i + 1 < s->m_length; ++i) gc_assign(s->m_data[i], s->m_data[i + 1]);
            s->m_length -= 1;
            bb_asyncevent__current = nullptr;
            removeSelf = false;
        }
    }
};

class PumpTest : public ::testing::Test {
protected:
    void SetUp() override { fwtest::ResetFramework(); }

    // The sources are copied into an Array, and a new c_Stack built from it replaces the pump's
    // global source stack through gc_assign.
    void install(std::vector<Source*> sources) {
        Array<c_IAsyncEventSource*> a(static_cast<int>(sources.size()));
        for (size_t i = 0; i < sources.size(); ++i) a[static_cast<int>(i)] = sources[i];
        gc_assign(bb_asyncevent__sources, (new c_Stack())->m_new2(a));
    }

    Source* source(const char* name) {
        Source* s = new Source();
        s->name = name;
        // Kept in fwtest::extraRoots, since the test holds only raw pointers to each source.
        fwtest::extraRoots.push_back(s);
        return s;
    }
};

TEST_F(PumpTest, EmptyStackReturnsAtOnce) {
    // ResetFramework leaves an empty source stack. The pump then returns 0 without touching
    // current or logging.
    EXPECT_EQ(bb_asyncevent__sources->p_Length(), 0);
    EXPECT_EQ(bb_asyncevent_UpdateAsyncEvents(), 0);
    EXPECT_EQ(bb_asyncevent__current, nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PumpTest, EverySourceOnceInOrder) {
    install({source("a"), source("b"), source("c")});
    bb_asyncevent_UpdateAsyncEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"source a", "source b", "source c"}));
    EXPECT_EQ(bb_asyncevent__current, nullptr);
}

TEST_F(PumpTest, SourceThatRemovesItselfDoesNotSkipTheNext) {
    Source* b = source("b");
    b->removeSelf = true;
    install({source("a"), b, source("c")});
    // The first pump runs a, b (which removes itself), then c. The second runs only a and c.
    bb_asyncevent_UpdateAsyncEvents();
    bb_asyncevent_UpdateAsyncEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"source a", "source b", "source c", "source a",
                                               "source c"}));
}

TEST_F(PumpTest, NestedPumpDoesNothing) {
    Source* a = source("a");
    a->nest = true;
    install({a, source("b")});
    bb_asyncevent_UpdateAsyncEvents();
    // The inner pump started from source a runs no source. It returns at once, and the outer pump
    // then continues with b.
    EXPECT_EQ(calls, (std::vector<std::string>{"source a", "nested pump returned", "source b"}));
}

TEST_F(PumpTest, StackCopiesItsArray) {
    Source* a = source("a");
    Array<c_IAsyncEventSource*> arr(1);
    arr[0] = a;
    c_Stack* s = (new c_Stack())->m_new2(arr);
    // Clearing the caller's array afterwards leaves element 0 of the stack intact, so m_new2
    // stores its own copy.
    arr[0] = nullptr;
    EXPECT_EQ(s->p_Length(), 1);
    EXPECT_EQ(s->p_Get(0), static_cast<c_IAsyncEventSource*>(a));
}

}  // namespace
